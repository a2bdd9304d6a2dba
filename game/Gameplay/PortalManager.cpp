#include "Gameplay/PortalManager.h"

#include "RemoteSettings/SubStageSettings.h"

namespace Mirefold::Kavo2::Gameplay {

// Interim bodies: the portal is being built.
void PortalManager::Enable(std::shared_ptr<::SubStageSettings> settings) { _settings = std::move(settings); }
void PortalManager::Disable() {}
void PortalManager::DealDamage(double, Enums::DamageType, bool, bool) {}
float PortalManager::GetProgress() const { return 0.0f; }
void PortalManager::ChangeCurrentHp(double) {}
void PortalManager::ChangeCurrentStaggerFill(float) {}
void PortalManager::OnDisable() {}

}  // namespace Mirefold::Kavo2::Gameplay
