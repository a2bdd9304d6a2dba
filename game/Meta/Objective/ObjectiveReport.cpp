#include "Meta/Objective/ObjectiveReport.h"

#include "engine/Core/Engine.h"

#include <utility>

namespace Mirefold::Kavo2::Meta::Objective {

using Enums::ObjectiveType;

namespace {
/// The current engine context's receiver.
struct ReportReceiver {
    ObjectiveReport::Receiver receiver;
};

/// The context's receiver; null without a context, or when `make` is false and none was set.
ObjectiveReport::Receiver* GetReceiver(bool make) {
    Engine::Engine* engine = Engine::Engine::TryCurrent();
    if (!engine) return nullptr;
    ReportReceiver* found =
        make ? &engine->GetSystem<ReportReceiver>() : engine->FindSystem<ReportReceiver>();
    return found ? &found->receiver : nullptr;
}
}  // namespace

void ObjectiveReport::GainProgress(ObjectiveType type, int value) {
    const Receiver* installed = GetReceiver(false);
    if (!installed) return;
    // A copy, so a receiver that replaces itself while it runs stays alive for this call.
    if (const Receiver receiver = *installed) receiver(type, value);
}

ObjectiveReport::Receiver ObjectiveReport::SetReceiver(Receiver receiver) {
    Receiver* installed = GetReceiver(true);
    if (!installed) return {};
    return std::exchange(*installed, std::move(receiver));
}

bool ObjectiveReport::HasReceiver() {
    const Receiver* installed = GetReceiver(false);
    return installed && static_cast<bool>(*installed);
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
