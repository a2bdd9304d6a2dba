/*
 * Builds identifiers known only at run time by joining a fixed text of the catalogue to a name or
 * id from the caller. The helpers all go through Compose and differ in order: economy events put
 * the id first, the others the fixed text. Sender and subscriber must pass the same name, as the
 * bus compares identifiers exactly.
 */
#include "ObserverSystem/ObserverEvent.h"

namespace Mirefold::ObserverSystem {

std::string ObserverEvent::Compose(std::string_view first, std::string_view second) {
    std::string identifier;
    identifier.reserve(first.size() + second.size());
    identifier.append(first).append(second);
    return identifier;
}

// The prefix ends in an underscore, so "MainMenu" gives the same identifier as the MainMenu field.
std::string ObserverEvent::OnMetaStateBegin::ForState(std::string_view stateName) {
    return Compose(Prefix, stateName);
}

std::string ObserverEvent::OnMetaStateEnd::ForState(std::string_view stateName) {
    return Compose(Prefix, stateName);
}

// No separator is added: "CURRENCY_GOLD" gives "CURRENCY_GOLDOnEconomy_BalanceChanged".
std::string ObserverEvent::OnEconomy::BalanceChangedFor(std::string_view economyId) {
    return Compose(economyId, BalanceChanged);
}

std::string ObserverEvent::OnEconomy::BalanceGainedFor(std::string_view economyId) {
    return Compose(economyId, BalanceGained);
}

std::string ObserverEvent::OnEconomy::BalanceSpentFor(std::string_view economyId) {
    return Compose(economyId, BalanceSpent);
}

std::string ObserverEvent::OnEconomy::BalanceNotEnoughFor(std::string_view economyId) {
    return Compose(economyId, BalanceNotEnough);
}

// The id follows the text directly: "X" gives "Gameplay_OnSkillFillChangedX".
std::string ObserverEvent::Gameplay::OnSkillFillChangedFor(std::string_view skillId) {
    return Compose(OnSkillFillChanged, skillId);
}

std::string ObserverEvent::Gameplay::OnSkillActivatedFor(std::string_view skillId) {
    return Compose(OnSkillActivated, skillId);
}

std::string ObserverEvent::Gameplay::OnSkillDeactivatedFor(std::string_view skillId) {
    return Compose(OnSkillDeactivated, skillId);
}

std::string ObserverEvent::Gameplay::OnSkillHitFor(std::string_view skillId) {
    return Compose(OnSkillHit, skillId);
}

std::string ObserverEvent::TimedAttempt::OnTimedAttemptAdSuccessFor(std::string_view rewardedTypeName) {
    return Compose(OnTimedAttemptAdSuccess, rewardedTypeName);
}

}  // namespace Mirefold::ObserverSystem
