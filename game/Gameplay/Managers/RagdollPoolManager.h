#pragma once

#include "Extensions/Singleton.h"

namespace Mirefold::Kavo2::Gameplay {

class Ragdoll;

/// The stack of spare ragdolls.
class RagdollPoolManager final : public Extensions::Singleton<RagdollPoolManager> {
public:
    /// The most recently returned ragdoll, or a new one from the template. Owned by the scene.
    Ragdoll* Get();
    void Destroy(Ragdoll* ragdoll);
};

}  // namespace Mirefold::Kavo2::Gameplay
