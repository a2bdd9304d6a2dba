#include "Gameplay/CapeVisual.h"

namespace Mirefold::Kavo2::Gameplay {

// Interim bodies: the cape is being built.
void CapeVisual::UpdateForces(int) {}
void CapeVisual::SetUI() {}

}  // namespace Mirefold::Kavo2::Gameplay
