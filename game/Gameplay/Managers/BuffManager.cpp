/*
 * Keeps a running total per buff name in one static map. The enum overloads turn their value into
 * its name and forward to the string versions, so a buff gained by name can be read back by
 * enumerator.
 */
#include "Gameplay/Managers/BuffManager.h"

#include "Utility/EnumText.h"

#include <algorithm>

namespace Mirefold::Kavo2::Gameplay {

std::map<std::string, float, std::less<>>& BuffManager::Buffs() {
    static std::map<std::string, float, std::less<>> buffs;
    return buffs;
}

float BuffManager::GetBuff(Enums::Stat stat) {
    return GetBuff(Utilities::EnumToString(stat));
}

float BuffManager::GetBuff(Enums::BuffType type) {
    return GetBuff(Utilities::EnumToString(type));
}

float BuffManager::GetBuff(std::string_view buffStr) {
    const auto& buffs = Buffs();
    // The map's transparent comparator lets a `string_view` be looked up without building a
    // string.
    const auto found = buffs.find(buffStr);
    return found == buffs.end() ? 0.0f : found->second;
}

void BuffManager::GainBuff(Enums::Stat stat, float amount) {
    GainBuff(std::string(Utilities::EnumToString(stat)), amount);
}

void BuffManager::GainBuff(Enums::BuffType type, float amount) {
    GainBuff(std::string(Utilities::EnumToString(type)), amount);
}

void BuffManager::GainBuff(const std::string& buffStr, float amount) {
    Buffs()[buffStr] += amount;
}

void BuffManager::LoseBuff(const std::string& buffStr, float amount) {
    auto& buffs = Buffs();
    const auto found = buffs.find(buffStr);
    if (found == buffs.end()) return;
    // Clamped at zero: losing 0.5 from 0.3 stores 0, not -0.2, and the entry stays in the map.
    found->second = std::max(found->second - amount, 0.0f);
}

void BuffManager::RemoveAllBuffs() {
    Buffs().clear();
}

std::size_t BuffManager::GetBuffCount() {
    return Buffs().size();
}

}  // namespace Mirefold::Kavo2::Gameplay
