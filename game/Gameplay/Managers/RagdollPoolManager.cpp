#include "Gameplay/Managers/RagdollPoolManager.h"

#include "Gameplay/Ragdoll.h"

namespace Mirefold::Kavo2::Gameplay {

// Interim bodies: the ragdoll pool is being built.
Ragdoll* RagdollPoolManager::Get() { return nullptr; }
void RagdollPoolManager::Destroy(Ragdoll*) {}

}  // namespace Mirefold::Kavo2::Gameplay
