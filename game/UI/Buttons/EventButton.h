#pragma once

#include "UI/Buttons/CustomButton.h"

#include <string>

namespace Mirefold::Kavo2::UI::Buttons {

/// A button that announces itself: after the click's sound and callbacks it notifies `eventId`
/// without payload (the menu's play button notifies "UI_OnPlayPressed").
class EventButton : public CustomButton {
public:
    /// Scene data: the event to notify.
    std::string eventId;

    void InvokeOnClick() override;
};

}  // namespace Mirefold::Kavo2::UI::Buttons
