#include "Gameplay/BulletTrail.h"

// Interim body: the shot line is being built.
void BulletTrail::Initialize(Mirefold::Engine::Vector3, Mirefold::Engine::Vector3) {}
