#pragma once

#include "engine/Render/Image.h"

#include <string_view>

namespace Mirefold::Engine {

/// The recipes of the interface's pictures that are not items: reward backgrounds, glows and
/// icons, shop packs, skill emblems, stat icons. Pure functions of their names; each returns an
/// empty picture for a name it has no recipe for.
class IconArt {
public:
    static constexpr int Size = 192;

    /// "Reward/Bg/<id>": a rounded tile, light so that the screens can tint it.
    static Image PaintRewardBackground(std::string_view id);
    /// "Reward/Glow/<id>": a soft star-burst glow.
    static Image PaintRewardGlow(std::string_view id);
    /// "Reward/Icon/<id>" for the economy ids "CURRENCY_GOLD", "CURRENCY_GEM", "CURRENCY_ENERGY",
    /// "SPECIAL_NOAD" and feature ids (containing "FEATURE").
    static Image PaintRewardIcon(std::string_view id);
    /// "Packs/<name>": a chest, a pile of coins or gems, or a no-adverts badge by the name's words.
    static Image PaintPack(std::string_view name);
    /// "Skill/<id>": an emblem whose element follows the id's words (fire, ice, lightning, …).
    static Image PaintSkill(std::string_view id);
    /// "Stat/Icon/<stat>" for the ten stats; empty for any other name.
    static Image PaintStat(std::string_view stat);
};

}  // namespace Mirefold::Engine
