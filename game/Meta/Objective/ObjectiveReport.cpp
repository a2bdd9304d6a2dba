#include "Meta/Objective/ObjectiveReport.h"

#include <utility>

namespace Mirefold::Kavo2::Meta::Objective {

using Enums::ObjectiveType;

namespace {
ObjectiveReport::Receiver& GetReceiver() {
    static ObjectiveReport::Receiver receiver;
    return receiver;
}
}  // namespace

void ObjectiveReport::GainProgress(ObjectiveType type, int value) {
    // A copy, so a receiver that replaces itself while it runs stays alive for this call.
    if (const Receiver receiver = GetReceiver()) receiver(type, value);
}

ObjectiveReport::Receiver ObjectiveReport::SetReceiver(Receiver receiver) {
    return std::exchange(GetReceiver(), std::move(receiver));
}

bool ObjectiveReport::HasReceiver() {
    return static_cast<bool>(GetReceiver());
}

void ObjectiveReport::ReportEnemyDeath(bool special, bool instantKill, bool autoPlay) {
    if (instantKill || autoPlay) return;
    GainProgress(ObjectiveType::DefeatXEnemies, 1);
    if (special) GainProgress(ObjectiveType::DefeatXSpecialEnemies, 1);
}

void ObjectiveReport::ReportRuneCollected() {
    GainProgress(ObjectiveType::CollectXRunes, 1);
}

void ObjectiveReport::ReportSpellCast() {
    GainProgress(ObjectiveType::CastXSpells, 1);
}

}  // namespace Mirefold::Kavo2::Meta::Objective
