#include "Gameplay/Managers/BuffManager.h"

namespace Mirefold::Kavo2::Gameplay {

// Interim bodies: the buff table is being built.
float BuffManager::GetBuff(Enums::Stat) { return 0.0f; }
float BuffManager::GetBuff(Enums::BuffType) { return 0.0f; }
float BuffManager::GetBuff(std::string_view) { return 0.0f; }
void BuffManager::GainBuff(Enums::Stat, float) {}
void BuffManager::GainBuff(Enums::BuffType, float) {}
void BuffManager::GainBuff(const std::string&, float) {}
void BuffManager::LoseBuff(const std::string&, float) {}
void BuffManager::RemoveAllBuffs() {}
std::size_t BuffManager::GetBuffCount() { return 0; }

}  // namespace Mirefold::Kavo2::Gameplay
