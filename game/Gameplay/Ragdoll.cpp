#include "Gameplay/Ragdoll.h"

namespace Mirefold::Kavo2::Gameplay {

// Interim bodies: the ragdoll is being built.
void Ragdoll::Activate(Engine::Vector2, const IngameCharacter&, int, bool) {}
void Ragdoll::Deactivate() {}
void Ragdoll::Restart() {}

}  // namespace Mirefold::Kavo2::Gameplay
