#pragma once

#include "Structs/Enums/BuffType.h"
#include "Structs/Enums/Stat.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace Mirefold::Kavo2::Gameplay {

/// The buffs a skill grants for a while, by name (a `Stat` or `BuffType` enumerator name, as the
/// keys of a skill's `buffs` are written), added by `GameManager` to the meta-game's power and
/// stats. One table for the application; the run control empties it when a run starts, so a skill
/// still running at the end of a run does not carry its buffs into the next one. Names that no
/// stat reads are kept and have no effect. Single-threaded, like the frame loop.
class BuffManager {
public:
    BuffManager() = delete;

    /// The stored value, 0 when absent.
    static float GetBuff(Enums::Stat stat);
    static float GetBuff(Enums::BuffType type);
    static float GetBuff(std::string_view buffStr);
    /// `GainBuff` under the enumerator's name.
    static void GainBuff(Enums::Stat stat, float amount);
    static void GainBuff(Enums::BuffType type, float amount);
    /// Adds `amount`, creating the entry when absent.
    static void GainBuff(const std::string& buffStr, float amount);
    /// Lowers the entry by `amount`, never below 0; absent names are ignored.
    static void LoseBuff(const std::string& buffStr, float amount);
    /// Empties the table.
    static void RemoveAllBuffs();
    /// How many names are stored (a lost buff stays stored at 0).
    static std::size_t GetBuffCount();

private:
    /// Created on first use, so it exists before any static initialiser of another file asks.
    static std::map<std::string, float, std::less<>>& Buffs();
};

}  // namespace Mirefold::Kavo2::Gameplay
