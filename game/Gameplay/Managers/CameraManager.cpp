#include "Gameplay/Managers/CameraManager.h"

namespace Mirefold::Kavo2::Gameplay {

// Interim bodies: the camera is being built.
void CameraManager::Shake() {}
float CameraManager::GetFieldOfView(float, float) { return 70.0f; }
void CameraManager::OnEnable() {}
void CameraManager::OnDisable() {}
void CameraManager::Start() {}
void CameraManager::Update() {}

}  // namespace Mirefold::Kavo2::Gameplay
