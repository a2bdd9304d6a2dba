#pragma once

#include "Gameplay/Character.h"

#include <vector>

namespace Mirefold::Engine {
struct Bone;
}

namespace Mirefold::Kavo2::Gameplay {

/// A figure in a run (the hero or an enemy): a `Character` that also lists the bones a ragdoll
/// copies when it dies, in the ragdoll's part order (the rig's "ragdoll" list,
/// `Scenes/RagdollTemplate`). Bones belong to `skeleton`; the list is wired by the figure template.
class IngameCharacter : public Character {
public:
    std::vector<const Engine::Bone*> bones;
};

}  // namespace Mirefold::Kavo2::Gameplay
