#include "Meta/Objective/ObjectiveReport.h"

#include <utility>

namespace Mirefold::Kavo2::Meta::Objective {

namespace {
ObjectiveReport::Receiver& GetReceiver() {
    static ObjectiveReport::Receiver receiver;
    return receiver;
}
}  // namespace

void ObjectiveReport::GainProgress(Enums::ObjectiveType type, int value) {
    // A copy, so a receiver that replaces itself while it runs stays alive for this call.
    if (const Receiver receiver = GetReceiver()) receiver(type, value);
}

ObjectiveReport::Receiver ObjectiveReport::SetReceiver(Receiver receiver) {
    return std::exchange(GetReceiver(), std::move(receiver));
}

}  // namespace Mirefold::Kavo2::Meta::Objective
