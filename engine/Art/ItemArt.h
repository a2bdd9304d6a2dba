#pragma once

#include "engine/Art/Sketch.h"
#include "engine/Render/Image.h"

#include <optional>
#include <string_view>

namespace Mirefold::Engine {

/// What an item picture shows, parsed from an item id such as "ITEM_WEAPON_EPIC_2".
struct ItemArtId {
    enum class Slot { Weapon, Hat, Accessory, Cape };
    /// The silhouettes a weapon can have (the game's weapon categories, in their order).
    enum class WeaponShape { Fist, Dagger, Axe, Spear, Sword1h, Sword2h, Revolver };

    Slot slot = Slot::Weapon;
    int rarity = 0;  // Common = 0 … Artifact = 6
    int index = 0;

    /// Null when `id` is not "ITEM_<SLOT>_<RARITY>_<index>".
    static std::optional<ItemArtId> Parse(std::string_view id);
    /// The silhouette a weapon gets when no category is known: spread over the indices.
    WeaponShape DefaultShape() const { return static_cast<WeaponShape>(index % 7); }
};

/// The recipes of item pictures: readable silhouettes by slot and weapon shape, grander with
/// rarity, varied by index. Pure functions of their arguments.
class ItemArt {
public:
    /// The rarity colours of the item screens, Common … Artifact; grey outside the range.
    static Color RarityColor(int rarity);

    /// Size in pixels and hanging point (fraction from the bottom-left) of an item's picture.
    struct Layout {
        int width = 0;
        int height = 0;
        Vector2 pivot;
        float pixelsPerUnit = 100;
    };
    static Layout GetLayout(const ItemArtId& id, ItemArtId::WeaponShape shape);

    /// The picture held or worn in play; `alternate` paints the off-hand variant.
    static Image PaintItem(const ItemArtId& id, ItemArtId::WeaponShape shape, bool alternate);
    /// The square inventory icon (`IconSize` pixels), the item framed and turned for legibility.
    static Image PaintIcon(const ItemArtId& id, ItemArtId::WeaponShape shape);
    static constexpr int IconSize = 192;
};

}  // namespace Mirefold::Engine
