#pragma once

#include <map>
#include <string>
#include <string_view>

#include "Structs/Enums/BuffType.h"
#include "Structs/Enums/Stat.h"

namespace Mirefold::Kavo2::Gameplay {

/// The buffs a skill grants for a while, by name (a `Stat` or `BuffType` enumerator name), added
/// by `GameManager` to the meta-game's power and stats. One table for the application.
class BuffManager {
public:
    BuffManager() = delete;

    /// The stored value, 0 when absent.
    static float GetBuff(Enums::Stat stat);
    static float GetBuff(Enums::BuffType type);
    static float GetBuff(std::string_view buffStr);
    static void GainBuff(Enums::Stat stat, float amount);
    static void GainBuff(Enums::BuffType type, float amount);
    /// Adds `amount`, creating the entry when absent.
    static void GainBuff(const std::string& buffStr, float amount);
    /// Lowers the entry by `amount`, never below 0; absent names are ignored.
    static void LoseBuff(const std::string& buffStr, float amount);
    static void RemoveAllBuffs();
    static std::size_t GetBuffCount();

private:
    static std::map<std::string, float, std::less<>>& Buffs();
};

}  // namespace Mirefold::Kavo2::Gameplay
