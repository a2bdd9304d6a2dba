#pragma once

#include "engine/Core/Color.h"

#include <array>
#include <cstddef>
#include <type_traits>

namespace Mirefold::Utilities {

/// Display colours shared by the item screens and reward items.
class ColorPresets {
public:
    /// Opaque colour of each item rarity, indexed by `ItemRarity` (Common..Artifact).
    static constexpr std::array<Engine::Color, 7> RarityColors{
        Engine::Color::FromBytes(183, 183, 183),  // Common B7B7B7
        Engine::Color::FromBytes(147, 196, 125),  // Uncommon 93C47D
        Engine::Color::FromBytes(109, 158, 235),  // Rare 6D9EEB
        Engine::Color::FromBytes(204, 94, 203),   // Epic CC5ECB
        Engine::Color::FromBytes(251, 155, 56),   // Legendary FB9B38
        Engine::Color::FromBytes(102, 201, 201),  // Mythic 66C9C9
        Engine::Color::FromBytes(224, 102, 102),  // Artifact E06666
    };

    /// The colour of `rarity` (an `ItemRarity`, by its number: the enumerations stand a floor above
    /// this folder); throws `std::out_of_range` for `count` or a number outside it.
    template <class Rarity>
    requires std::is_enum_v<Rarity>
    static const Engine::Color& GetRarityColor(Rarity rarity) {
        return RarityColors.at(static_cast<std::size_t>(rarity));
    }
};

}  // namespace Mirefold::Utilities
