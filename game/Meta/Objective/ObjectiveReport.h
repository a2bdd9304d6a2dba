#pragma once

#include "Structs/Enums/ObjectiveType.h"

#include <functional>

namespace Mirefold::Kavo2::Meta::Objective {

/// Where the records report objective progress (stage advances, equips): one receiver that the
/// objective tracker installs when it starts, so the records need not know the tracker. With no
/// receiver installed a report goes nowhere. Single-threaded.
class ObjectiveReport {
public:
    using Receiver = std::function<void(Enums::ObjectiveType type, int value)>;

    /// Passes (type, value) to the receiver, if one is installed.
    static void GainProgress(Enums::ObjectiveType type, int value);
    /// Installs the receiver (an empty one removes it); returns the previous one.
    static Receiver SetReceiver(Receiver receiver);
};

}  // namespace Mirefold::Kavo2::Meta::Objective
