#pragma once

#include "engine/Art/ItemArt.h"
#include "engine/Render/Sprite.h"
#include "engine/Render/SpriteSource.h"

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace Mirefold::Engine {

/// Answers every picture path of the game from code recipes: "Items/<id>", "Items/<id>_Alt",
/// "ItemIcons/<id>", "Reward/Bg/<id>", "Reward/Glow/<id>", "Reward/Icon/<id>", "Packs/<name>",
/// "Skill/<id>", "Stat/Icon/<stat>", "UI/<shape>" and "Background/<theme>/<part>". Pictures are
/// painted lazily, the first time a renderer draws them, and cached by path: the same path gives
/// the same texture. An unknown path gives a magenta and black checker and logs one error per path.
class SpriteFactory final : public SpriteSource {
public:
    /// The sprite at `path`; the handle shares the cached texture.
    Sprite Get(std::string_view path) override;
    /// Whether a recipe answers `path` (nothing is logged or cached).
    bool HasRecipe(std::string_view path) const;

    /// The weapon category an item's pictures show (from the item settings). Without one, the
    /// silhouette follows the item's index. Drops that item's cached pictures.
    void SetWeaponShape(std::string_view itemId, ItemArtId::WeaponShape shape);

    std::size_t GetCachedCount() const { return _cache.size(); }
    /// The checker shown for unknown paths (a fresh handle each call).
    static Sprite MakePlaceholder();

private:
    bool TryBuild(std::string_view path, Sprite& out) const;
    ItemArtId::WeaponShape ShapeOf(std::string_view itemId, const ItemArtId& id) const;

    std::map<std::string, Sprite, std::less<>> _cache;
    std::map<std::string, ItemArtId::WeaponShape, std::less<>> _shapes;
    std::set<std::string, std::less<>> _reported;
};

}  // namespace Mirefold::Engine
