/*
 * Turns a picture path into a sprite by matching its prefix and handing the rest to the matching
 * art code. Get looks in the cache first, then asks TryBuild, and falls back to the checker when
 * no recipe answers. Most recipes only wrap a paint function with a known size, so the painting
 * waits; those functions hold their own copies of the ids and shapes they need. Weapon shapes feed
 * into item recipes when the sprite is built, which ties SetWeaponShape to the cache.
 */
#include "engine/Art/SpriteFactory.h"

#include "engine/Art/BackgroundTheme.h"
#include "engine/Art/GameplayArt.h"
#include "engine/Art/IconArt.h"
#include "engine/Art/UiArt.h"
#include "engine/Core/Log.h"

#include <algorithm>
#include <array>

namespace Mirefold::Engine {
namespace {

// On a match `rest` is a view into the memory of `s`, so a paint function that runs later must
// copy it to a string. A bare prefix such as "Items/" counts as no match. When the prefix differs,
// `rest` is left as it was.
bool StartsWith(std::string_view s, std::string_view prefix, std::string_view& rest) {
    if (!s.starts_with(prefix)) return false;
    rest = s.substr(prefix.size());
    return !rest.empty();
}

Sprite Lazy(int width, int height, std::function<Image()> paint, Vector2 pivot = {0.5f, 0.5f},
            float ppu = 100.0f, SpriteBorder border = {}) {
    Sprite s = Sprite::FromTexture(Texture::Lazy(width, height, std::move(paint)), pivot, ppu);
    s.border = border;
    return s;
}

bool IsKnownRewardId(std::string_view id) {
    static constexpr std::array<std::string_view, 4> ids = {"CURRENCY_GOLD", "CURRENCY_GEM",
                                                            "CURRENCY_ENERGY", "SPECIAL_NOAD"};
    // The listed ids must match exactly, while "FEATURE" may stand anywhere in the id.
    return std::find(ids.begin(), ids.end(), id) != ids.end() || id.find("FEATURE") != std::string_view::npos;
}

bool IsStat(std::string_view name) {
    static constexpr std::array<std::string_view, 10> stats = {
        "CritChance", "CritDamageBonus",  "BlastFill",       "BlastDamageBonus", "Hp",
        "Range",      "PowerDamageBonus", "PowerMultiplier", "RecoverySpeed",    "RecoveryDuration"};
    return std::find(stats.begin(), stats.end(), name) != stats.end();
}

}  // namespace

Sprite SpriteFactory::MakePlaceholder() {
    Image image(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            image.SetPixel(x, y, ((x / 8 + y / 8) % 2) ? Color::Black() : Color(1, 0, 1, 1));
    return Sprite::FromTexture(Texture::FromImage(std::move(image)));
}

// A shape set through SetWeaponShape wins over the one derived from the id.
ItemArtId::WeaponShape SpriteFactory::ShapeOf(std::string_view itemId, const ItemArtId& id) const {
    const auto it = _shapes.find(itemId);
    return it != _shapes.end() ? it->second : id.DefaultShape();
}

void SpriteFactory::SetWeaponShape(std::string_view itemId, ItemArtId::WeaponShape shape) {
    _shapes[std::string(itemId)] = shape;
    // These are the paths whose recipes call ShapeOf, so a new recipe that uses the shape must be
    // added here or it keeps serving the old picture. Sprites already handed out keep the shape
    // they were built with; callers need a new Get.
    for (const std::string& path :
         {"Items/" + std::string(itemId), "Items/" + std::string(itemId) + "_Alt",
          "ItemIcons/" + std::string(itemId), "Reward/Icon/" + std::string(itemId)}) {
        _cache.erase(path);
    }
}

bool SpriteFactory::HasRecipe(std::string_view path) const {
    Sprite ignored;
    // Builds a sprite and drops it. That is cheap for lazy recipes, but a "UI/" path is painted in
    // full to get the answer.
    return TryBuild(path, ignored);
}

Sprite SpriteFactory::Get(std::string_view path) {
    if (const auto it = _cache.find(path); it != _cache.end()) return it->second;
    Sprite sprite;
    if (!TryBuild(path, sprite)) {
        // Kept apart from the cache, so a path whose cached entry is dropped by SetWeaponShape is
        // not logged a second time.
        if (_reported.insert(std::string(path)).second)
            Log::Error("No picture for the path \"" + std::string(path) + "\"");
        sprite = MakePlaceholder();
    }
    // The checker is cached as well, so an unknown path is not tried again on the next call.
    _cache.emplace(std::string(path), sprite);
    return sprite;
}

bool SpriteFactory::TryBuild(std::string_view path, Sprite& out) const {
    std::string_view rest;
    if (StartsWith(path, "Items/", rest)) {
        const bool alternate = rest.ends_with("_Alt");
        // Removes the four characters of "_Alt", so both variants share one item id and one weapon
        // shape.
        const std::string itemId(alternate ? rest.substr(0, rest.size() - 4) : rest);
        const auto id = ItemArtId::Parse(itemId);
        if (!id) return false;
        const auto shape = ShapeOf(itemId, *id);
        const ItemArt::Layout l = ItemArt::GetLayout(*id, shape);
        out = Lazy(
            l.width, l.height,
            [id = *id, shape, alternate] { return ItemArt::PaintItem(id, shape, alternate); }, l.pivot,
            l.pixelsPerUnit);
        return true;
    }
    const bool itemIcon = StartsWith(path, "ItemIcons/", rest);
    // Item ids under "Reward/Icon/" get the same picture as under "ItemIcons/"; other reward ids
    // fall through to the reward recipe below. The short circuit matters: once "ItemIcons/" has
    // matched, `rest` must not be matched again.
    if (itemIcon || (StartsWith(path, "Reward/Icon/", rest) && ItemArtId::Parse(rest))) {
        const auto id = ItemArtId::Parse(rest);
        if (!id) return false;
        const auto shape = ShapeOf(rest, *id);
        out = Lazy(ItemArt::IconSize, ItemArt::IconSize,
                   [id = *id, shape] { return ItemArt::PaintIcon(id, shape); });
        return true;
    }
    const int size = IconArt::Size;
    if (StartsWith(path, "Reward/Icon/", rest)) {
        if (!IsKnownRewardId(rest)) return false;
        out = Lazy(size, size, [id = std::string(rest)] { return IconArt::PaintRewardIcon(id); });
        return true;
    }
    if (StartsWith(path, "Reward/Bg/", rest)) {
        // Any id that is not empty is accepted here, so the checker never shows for this prefix.
        // Pivot and scale repeat Lazy's defaults only to reach the border argument.
        out = Lazy(size, size, [id = std::string(rest)] { return IconArt::PaintRewardBackground(id); },
                   {0.5f, 0.5f}, 100.0f, {48, 48, 48, 48});
        return true;
    }
    if (StartsWith(path, "Reward/Glow/", rest)) {
        out = Lazy(size, size, [id = std::string(rest)] { return IconArt::PaintRewardGlow(id); });
        return true;
    }
    if (StartsWith(path, "Packs/", rest)) {
        out = Lazy(size, size, [name = std::string(rest)] { return IconArt::PaintPack(name); });
        return true;
    }
    if (StartsWith(path, "Skill/", rest)) {
        out = Lazy(size, size, [id = std::string(rest)] { return IconArt::PaintSkill(id); });
        return true;
    }
    if (StartsWith(path, "Stat/Icon/", rest)) {
        if (!IsStat(rest)) return false;
        out = Lazy(size, size, [stat = std::string(rest)] { return IconArt::PaintStat(stat); });
        return true;
    }
    if (StartsWith(path, "UI/", rest)) {
        const auto& names = UiArt::GetNames();
        if (std::find(names.begin(), names.end(), rest) == names.end()) return false;
        // The border must be known before painting: paint once here (the shapes are small).
        UiArt::Picture picture = UiArt::Paint(rest);
        const SpriteBorder border = picture.border;
        out = Sprite::FromTexture(Texture::FromImage(std::move(picture.image)));
        out.border = border;
        return true;
    }
    if (StartsWith(path, "Gameplay/", rest)) {
        if (!GameplayArt::IsName(rest)) return false;
        int w = 0, h = 0;
        GameplayArt::GetSize(rest, w, h);
        // The rune and the portal stand on the street; the marks hang from their centre.
        const bool standing = rest == "Rune" || rest == "Portal";
        out = Lazy(
            w, h, [name = std::string(rest)] { return GameplayArt::Paint(name); },
            standing ? Vector2{0.5f, 0.0f} : Vector2{0.5f, 0.5f});
        return true;
    }
    if (StartsWith(path, "Background/", rest)) {
        const std::size_t slash = rest.find('/');
        // The theme is a single digit followed by a slash: "0/Lamp" gives theme 0 and part "Lamp".
        // A missing slash also fails the first test, so rest[0] and substr(2) stay in range.
        if (slash != 1 || rest[0] < '0' || rest[0] >= '0' + BackgroundTheme::Count) return false;
        const std::string part(rest.substr(2));
        int w = 0, h = 0;
        BackgroundTheme::GetSize(part, w, h);
        // A width still at 0 after GetSize means there is no such part.
        if (w == 0) return false;
        const int theme = rest[0] - '0';
        const bool standing = part == "Lamp" || part == "House" || part == "Wagon" || part == "Locomotive";
        out = Lazy(
            w, h, [theme, part] { return BackgroundTheme::Get(theme).Paint(part); },
            standing ? Vector2{0.5f, 0.0f} : Vector2{0.5f, 0.5f});
        return true;
    }
    return false;
}

}  // namespace Mirefold::Engine
