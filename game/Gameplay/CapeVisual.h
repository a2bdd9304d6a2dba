#pragma once

#include "engine/Core/Component.h"

namespace Mirefold::Kavo2::Gameplay {

/// The physics cape on a cape template ("Capes/<item id>").
class CapeVisual final : public Engine::Component {
public:
    /// Pushes the cloth behind a figure facing `side`.
    void UpdateForces(int side);
    /// Moves the cloth to the menu preview's drawing layer.
    void SetUI();
};

}  // namespace Mirefold::Kavo2::Gameplay
