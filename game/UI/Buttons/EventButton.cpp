/*
 * With an empty `eventId` the button acts exactly like its base: the click runs and nothing is
 * notified.
 */
#include "UI/Buttons/EventButton.h"

#include "ObserverSystem/ObserverService.h"

namespace Mirefold::Kavo2::UI::Buttons {

void EventButton::InvokeOnClick() {
    CustomButton::InvokeOnClick();
    if (!eventId.empty()) ObserverSystem::ObserverService::instance->Notify(eventId);
}

}  // namespace Mirefold::Kavo2::UI::Buttons
