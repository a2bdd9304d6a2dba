#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/Vector.h"

namespace Mirefold::Kavo2::Gameplay {

class IngameCharacter;

/// The ragdoll that replaces a killed enemy: its parts take the figure's pose and fly off with
/// the blow; it greys, bleeds, fades after 3 s of real time and goes back to its pool (a critical
/// kill's ragdoll breaks apart and is destroyed instead).
class Ragdoll final : public Engine::Component {
public:
    /// Takes `figure`'s pose (its `bones`) and flies with `hitVector`; `massacre` for a critical
    /// kill. `sortingOrder` is unused.
    void Activate(Engine::Vector2 hitVector, const IngameCharacter& figure, int sortingOrder, bool massacre);
    void Deactivate();
    void Restart();
};

}  // namespace Mirefold::Kavo2::Gameplay
