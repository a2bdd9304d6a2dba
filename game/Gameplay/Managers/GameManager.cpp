#include "Gameplay/Managers/GameManager.h"

#include "Gameplay/IngameSkill.h"
#include "Gameplay/Managers/BuffManager.h"
#include "Meta/MetaManager.h"
#include "RemoteSettings/SubStageSettings.h"

namespace Mirefold::Kavo2::Gameplay {

double GameManager::GetTotalPower() {
    return Meta::MetaManager::GetTotalPower() + BuffManager::GetBuff(Enums::BuffType::Power);
}

float GameManager::GetTotalStat(Enums::Stat stat) { return Meta::MetaManager::GetTotalStat(stat) + BuffManager::GetBuff(stat); }

// Interim bodies: run control is being built.
GameManager::~GameManager() = default;
float GameManager::GetRunePosition() const { return 0.0f; }
bool GameManager::WillHitRune(int, float) const { return false; }
void GameManager::OnRuneHit() {}
int GameManager::GetRevives() const { return 0; }
double GameManager::GetReviveGemCost() const { return 0.0; }
void GameManager::StartGame() {}
void GameManager::StartAutoPlay() {}
void GameManager::OnEnable() {}
void GameManager::OnDisable() {}
void GameManager::Update() {}
void GameManager::Initialize() {}

}  // namespace Mirefold::Kavo2::Gameplay
