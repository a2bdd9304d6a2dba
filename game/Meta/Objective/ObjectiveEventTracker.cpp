/*
 * Passes each progress report to the objectives listening for its type. Subscribing fills a
 * per-type list in the current engine context and connects the tracker to ObjectiveReport if
 * nothing else is; reports then enter through GainProgress. GetList is the shared way in, and its
 * null result turns the other calls into no-ops.
 */
#include "Meta/Objective/ObjectiveEventTracker.h"

#include "Meta/Objective/ObjectiveReport.h"
#include "engine/Core/Engine.h"

#include <algorithm>

namespace Mirefold::Kavo2::Meta::Objective {

using Enums::ObjectiveType;

namespace {
/// The current engine context's lists.
struct TrackerLists {
    // Indexed by the type's numeric value; a list stays unset until the first Subscribe for it.
    std::array<std::optional<std::vector<ObjectiveEventTracker::Handler>>,
               static_cast<std::size_t>(ObjectiveType::count)>
        OnCustomEventLists{};
};
}  // namespace

std::optional<ObjectiveEventTracker::HandlerList>* ObjectiveEventTracker::GetList(ObjectiveType type) {
    const auto index = static_cast<std::size_t>(type);
    Engine::Engine* engine = Engine::Engine::TryCurrent();
    // A negative type becomes a huge index in the unsigned cast, so one comparison covers both
    // ends.
    if (index >= TypeCount || !engine) return nullptr;
    return &engine->GetSystem<TrackerLists>().OnCustomEventLists[index];
}

void ObjectiveEventTracker::GainProgress(ObjectiveType type, int value) {
    const auto* list = GetList(type);
    if (list == nullptr || !list->has_value() || (*list)->empty()) return;
    // A handler removed during the loop is still called in this round.
    const HandlerList handlers = **list;
    for (const Handler& handler : handlers) handler(type, value);
}

void ObjectiveEventTracker::Subscribe(ObjectiveType type, const Handler& handler) {
    auto* list = GetList(type);
    if (list == nullptr) return;
    if (!list->has_value()) list->emplace();
    (*list)->push_back(handler);
    // Leaves a receiver set by someone else in place.
    if (!ObjectiveReport::HasReceiver()) Install();
}

void ObjectiveEventTracker::Unsubscribe(ObjectiveType type, const Handler& handler) {
    auto* list = GetList(type);
    if (list == nullptr || !list->has_value()) return;
    auto& handlers = **list;
    const auto found = std::find(handlers.begin(), handlers.end(), handler);
    // Erases one entry, so a handler added twice stays registered once.
    if (found != handlers.end()) handlers.erase(found);
}

void ObjectiveEventTracker::Install() {
    ObjectiveReport::SetReceiver(&ObjectiveEventTracker::GainProgress);
}

std::size_t ObjectiveEventTracker::GetHandlerCount(ObjectiveType type) {
    const auto* list = GetList(type);
    return list != nullptr && list->has_value() ? (*list)->size() : 0;
}

}  // namespace Mirefold::Kavo2::Meta::Objective
