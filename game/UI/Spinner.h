#pragma once

#include "engine/Core/Component.h"
#include "engine/Tween/Tween.h"

namespace Mirefold::Kavo2::UI {

/// Turns its object while it is shown, on unscaled time: the waiting indicators of advert buttons
/// (clockwise, 200° a second), the slow rays behind the rewards.
class Spinner final : public Engine::Component {
public:
    /// Negative turns clockwise.
    float degreesPerSecond = -200.0f;

    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Tween _spin;
};

}  // namespace Mirefold::Kavo2::UI
