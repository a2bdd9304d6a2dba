#include "Meta/Savables/EconomyData.h"

#include "Meta/Economy/EconomyID.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "Utility/EnumText.h"
#include "Utility/Language.h"
#include "Utility/UpperCase.h"
#include "engine/Core/Log.h"

#include <cmath>
#include <memory>

namespace Mirefold::Kavo2::Meta::Savables {

using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;

namespace {

// The longest event suffix, so that one buffer holds every identifier of an id.
constexpr std::size_t SuffixRoom = 32;

std::string WithSuffix(const std::string& id, std::string_view suffix) {
    std::string identifier;
    identifier.reserve(id.size() + SuffixRoom);
    identifier.append(id).append(suffix);
    return identifier;
}

void SetSuffix(std::string& identifier, std::size_t idLength, std::string_view suffix) {
    identifier.resize(idLength);
    identifier.append(suffix);
}

}  // namespace

void EconomyData::OnNonFirstLoad() {
    for (auto& [id, balance] : _balanceDictionary) {
        if (std::isfinite(balance) && balance >= 0.0) continue;
        Engine::Log::Error("Save: " + GetPrefix() + "._balanceDictionary[\"" + id + "\"] was " +
                           std::to_string(balance) + "; a balance below 0 or not finite is read as 0");
        balance = 0.0;
        SetDirty();
    }
}

double EconomyData::GetBalance(std::string_view id) const {
    const auto found = _balanceDictionary.find(Utilities::ToUpperInvariant(id));
    return found == _balanceDictionary.end() ? 0.0 : found->second;
}

const double* EconomyData::FindBalance(std::string_view id) const {
    const auto found = _balanceDictionary.find(Utilities::ToUpperInvariant(id));
    return found == _balanceDictionary.end() ? nullptr : &found->second;
}

void EconomyData::Gain(std::string_view id, double amount, bool openRewardPopup) {
    if (amount == 0.0) return;
    const std::string key = Utilities::ToUpperInvariant(id);
    if (!std::isfinite(amount)) {
        // A balance that is not a number could not be saved and would cost the whole table.
        Engine::Log::Error("Economy: refused to gain a non-finite amount of " + key);
        return;
    }
    double& balance = _balanceDictionary[key];
    balance += amount;
    const double newBalance = balance;

    // One identifier buffer for both events: a summon gains item after item, and each gain
    // allocating its identifiers twice over showed in the balancing tool's runs.
    std::string identifier = WithSuffix(key, ObserverEvent::OnEconomy::BalanceChanged);
    ObserverService::instance->Notify(identifier, key, newBalance);
    SetSuffix(identifier, key.size(), ObserverEvent::OnEconomy::BalanceGained);
    ObserverService::instance->Notify(identifier, key, amount);
    if (openRewardPopup) {
        ObserverService::instance->Notify(ObserverEvent::OnEconomy::RewardsGained,
                                          std::make_shared<Structs::Reward>(key, amount, false));
    }
    SetDirty();
}

void EconomyData::Gain(std::span<const Structs::Reward> rewards) {
    for (const auto& reward : rewards) Gain(reward.id, reward.amount, true);
}

void EconomyData::Gain(std::span<const Structs::RewardPtr> rewards) {
    for (const auto& reward : rewards) {
        if (reward) Gain(reward->id, reward->amount, true);
    }
}

bool EconomyData::TrySpend(std::string_view id, double amount, bool showToast) {
    if (id == EconomyID::Currency::Energy && GetBalance(EconomyID::Special::NoAd) > 0.0) return true;

    const std::string key = Utilities::ToUpperInvariant(id);
    amount = std::abs(amount);
    const auto found = _balanceDictionary.find(key);
    if (found != _balanceDictionary.end() && found->second >= amount) {
        Spend(key, amount);
        return true;
    }
    if (showToast) {
        const std::string text =
            Utilities::Language::Format(Utilities::Language::GetString("Toast/NotEnoughX"),
                                        Utilities::Language::GetString("Economy/" + key));
        ObserverService::instance->Notify(ObserverEvent::UI::OnToast, text);
    }
    ObserverService::instance->Notify(key + std::string(ObserverEvent::OnEconomy::BalanceNotEnough));
    return false;
}

void EconomyData::Spend(const std::string& id, double amount) {
    double& balance = _balanceDictionary[id];
    balance -= amount;
    const double newBalance = balance;
    std::string identifier = WithSuffix(id, ObserverEvent::OnEconomy::BalanceChanged);
    ObserverService::instance->Notify(identifier, id, newBalance);
    SetSuffix(identifier, id.size(), ObserverEvent::OnEconomy::BalanceSpent);
    ObserverService::instance->Notify(identifier, id, amount);
    SetDirty();
}

}  // namespace Mirefold::Kavo2::Meta::Savables
