#pragma once

#include "ObserverSystem/Handler.h"
#include "Structs/Enums/ObjectiveType.h"

#include <optional>
#include <vector>

namespace Mirefold::Kavo2::Meta::Objective {

/// The dispatcher of objective progress: per objective type, the handlers of the objectives that
/// listen to it. Every report of `ObjectiveReport` reaches `GainProgress` once the tracker is
/// installed as its receiver, which the first `Subscribe` does. Static; the lists belong to the
/// current engine context, so a new context starts with none.
class ObjectiveEventTracker {
public:
    /// A listener of (type, value); identity is (receiver, operation), as on the event bus.
    using Handler = ObserverSystem::Handler<Enums::ObjectiveType, int>;

    ObjectiveEventTracker() = delete;

    /// Calls every handler registered for `type` with (type, value), in registration order, over
    /// a copy of the list taken first: a handler may register or remove handlers meanwhile. A
    /// type outside the enumeration reaches nobody.
    static void GainProgress(Enums::ObjectiveType type, int value);
    /// Appends `handler` to the type's list, and installs the tracker as the receiver of
    /// `ObjectiveReport` when none is installed.
    static void Subscribe(Enums::ObjectiveType type, const Handler& handler);
    /// Removes the first handler of the type's list equal to `handler`; none equal, nothing.
    static void Unsubscribe(Enums::ObjectiveType type, const Handler& handler);
    /// Installs `GainProgress` as the receiver of `ObjectiveReport`, replacing any other.
    static void Install();
    /// Handlers registered for `type`.
    static std::size_t GetHandlerCount(Enums::ObjectiveType type);

private:
    using HandlerList = std::vector<Handler>;
    static constexpr std::size_t TypeCount = static_cast<std::size_t>(Enums::ObjectiveType::count);

    /// The type's list, or null for a type outside the enumeration or without an engine context.
    static std::optional<HandlerList>* GetList(Enums::ObjectiveType type);
};

}  // namespace Mirefold::Kavo2::Meta::Objective
