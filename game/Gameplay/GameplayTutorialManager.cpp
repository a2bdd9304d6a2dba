#include "Gameplay/GameplayTutorialManager.h"

#include "Gameplay/Enemy.h"

namespace Mirefold::Kavo2::Gameplay {

// Interim bodies: the tutorials are being built.
bool GameplayTutorialManager::CheckTutorial(const Enemy&) const { return false; }
void GameplayTutorialManager::CompleteTutorial() {}
void GameplayTutorialManager::OnEnable() {}
void GameplayTutorialManager::OnDisable() {}

}  // namespace Mirefold::Kavo2::Gameplay
