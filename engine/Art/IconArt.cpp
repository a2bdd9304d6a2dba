/*
 * Draws square icons for rewards, packs, skills and stats from vector shapes, choosing the design
 * by id or name. Each public method makes an image, wraps it in a Frame sketch and lays shapes
 * from back to front, partly through shared helpers. The sketch carries its outline width from one
 * call to the next, so the order of SetOutline calls matters, and helpers that switch it off set
 * it back to 3. Rewards and stats give an empty image for an unknown id, while packs and skills
 * search for words in any case and fall back on a default design.
 */
#include "engine/Art/IconArt.h"

#include "engine/Art/Sketch.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

namespace Mirefold::Engine {
namespace {

constexpr float Pi = 3.14159265f;
const Color Gold = Color::FromBytes(255, 200, 60);
const Color GoldDark = Color::FromBytes(196, 120, 20);
const Color GemLight = Color::FromBytes(150, 240, 255);
const Color GemDark = Color::FromBytes(40, 110, 230);

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char can hold for bytes above 127.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Finds the word anywhere, even inside a longer one, so "light" also matches "lightning". The
// first argument must already be lowercase, and so must the word.
bool Has(const std::string& lower, std::string_view word) {
    return lower.find(word) != std::string::npos;
}

// 32-bit FNV-1a. Unsigned overflow wraps by definition, and the cast keeps bytes above 127 from
// being sign-extended, so a name hashes alike on every platform, which std::hash does not promise.
// Changing it would change the look of the icons that vary by hash.
std::uint32_t Hash(std::string_view s) {
    std::uint32_t h = 2166136261u;
    for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

/// A design frame of 10 × 10 units centred on the icon (y up).
Sketch Frame(Image& image) {
    return Sketch(image, {IconArt::Size * 0.5f, IconArt::Size * 0.5f}, IconArt::Size / 10.0f);
}

// All measures follow r, so coins of different size keep their proportions: r = 2.6 puts the inner
// ring at about 1.87. The rim and the bar are drawn without outline; the width of 3 set at the end
// is what the callers draw with, not whatever was set before.
void Coin(Sketch& s, Vector2 c, float r) {
    s.Circle(c, r, Fill::Linear(Gold, GoldDark, {c.x - r, c.y + r}, {c.x + r, c.y - r}));
    s.SetOutline(0, Ink);
    s.Ring(c, r * 0.72f, r * 0.1f, Fill(Shade(GoldDark, 0.9f)));
    s.RoundRect({c.x - r * 0.14f, c.y - r * 0.45f}, {c.x + r * 0.14f, c.y + r * 0.45f}, r * 0.1f,
                Fill(Tint(Gold, 0.5f)));
    s.SetOutline(3, Ink);
}

// The body reaches from c.y - r up to c.y + 0.8 * r, so it sits slightly low around c. The lighter
// facets reuse the body's corner points and must follow it; the lower one is partly transparent,
// so the body's gradient still shows through.
void GemShape(Sketch& s, Vector2 c, float r, Color light, Color dark) {
    s.Polygon({{c.x - r, c.y + r * 0.35f},
               {c.x - r * 0.55f, c.y + r * 0.8f},
               {c.x + r * 0.55f, c.y + r * 0.8f},
               {c.x + r, c.y + r * 0.35f},
               {c.x, c.y - r}},
              Fill::Linear(light, dark, {c.x - r, c.y + r}, {c.x + r, c.y - r}));
    s.SetOutline(0, Ink);
    s.Polygon({{c.x - r * 0.55f, c.y + r * 0.8f},
               {c.x + r * 0.55f, c.y + r * 0.8f},
               {c.x + r * 0.3f, c.y + r * 0.35f},
               {c.x - r * 0.3f, c.y + r * 0.35f}},
              Fill(Tint(light, 0.5f)));
    s.Polygon({{c.x - r * 0.3f, c.y + r * 0.35f}, {c.x + r * 0.3f, c.y + r * 0.35f}, {c.x, c.y - r}},
              Fill(Tint(light, 0.2f).WithAlpha(0.7f)));
    s.SetOutline(3, Ink);
}

// The corners turn into themselves under a half turn around c, which keeps the bolt centred. It
// reaches 3.2 * k up and down: k = 1.3 gives 4.16, still inside the 5 units of the frame.
void Bolt(Sketch& s, Vector2 c, float k, Color fill) {
    s.Polygon({{c.x + 0.6f * k, c.y + 3.2f * k},
               {c.x - 1.8f * k, c.y - 0.2f * k},
               {c.x - 0.1f * k, c.y - 0.2f * k},
               {c.x - 0.8f * k, c.y - 3.2f * k},
               {c.x + 1.8f * k, c.y + 0.6f * k},
               {c.x + 0.1f * k, c.y + 0.6f * k}},
              Fill::Linear(Tint(fill, 0.5f), fill, {c.x, c.y + 3 * k}, {c.x, c.y - 3 * k}));
}

// Makes points * 2 corners at equal angles, even ones on the outer radius and odd ones on the
// inner. With turn 0 the first tip points straight up; five points give ten corners, 36 degrees
// apart. A positive turn, in radians, rotates it counter-clockwise.
void Star(Sketch& s, Vector2 c, float outer, float inner, int points, const Fill& fill, float turn = 0) {
    std::vector<Vector2> pts;
    for (int i = 0; i < points * 2; ++i) {
        const float a = Pi / 2 + turn + Pi * i / points;
        const float r = i % 2 ? inner : outer;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    s.Polygon(pts, fill);
}

// The left side has a notch the right side lacks, so the outline looks like a flicker. The shape
// reaches 3.6 * k up but only 2.9 * k down, so callers have to shift it to centre it.
void Flame(Sketch& s, Vector2 c, float k, Color outer, Color inner) {
    s.Polygon({{c.x, c.y + 3.6f * k},
               {c.x + 1.3f * k, c.y + 1.4f * k},
               {c.x + 2.0f * k, c.y - 0.6f * k},
               {c.x + 1.2f * k, c.y - 2.4f * k},
               {c.x, c.y - 2.9f * k},
               {c.x - 1.2f * k, c.y - 2.4f * k},
               {c.x - 2.0f * k, c.y - 0.6f * k},
               {c.x - 1.0f * k, c.y + 1.0f * k},
               {c.x - 0.7f * k, c.y + 2.2f * k}},
              Fill::Linear(outer, Shade(outer, 0.7f), {c.x, c.y + 3 * k}, {c.x, c.y - 3 * k}));
    s.SetOutline(0, Ink);
    s.Ellipse({c.x, c.y - 1.2f * k}, {1.0f * k, 1.5f * k}, Fill(inner));
    s.SetOutline(3, Ink);
}

// The outline is off for the two dark blocks and back on before the red parts, which go last to
// cross them out. The bar's ends lie about 3.68 from the centre, close to the ring's 3.7, so bar
// and ring join.
void NoAdBadge(Sketch& s) {
    s.Circle({0, 0}, 4.2f,
             Fill::Linear(Color::FromBytes(255, 255, 255), Color::FromBytes(210, 215, 225), {0, 4}, {0, -4}));
    s.SetOutline(0, Ink);
    s.RoundRect({-2.4f, -1.2f}, {-0.3f, 1.4f}, 0.4f, Fill(Color::FromBytes(60, 64, 80)));
    s.RoundRect({0.3f, -1.2f}, {2.4f, 1.4f}, 0.4f, Fill(Color::FromBytes(60, 64, 80)));
    s.SetOutline(3, Ink);
    s.Ring({0, 0}, 3.7f, 0.8f, Fill(Color::FromBytes(230, 60, 60)));
    s.Capsule({-2.6f, 2.6f}, {2.6f, -2.6f}, 0.4f, Fill(Color::FromBytes(230, 60, 60)));
}

// Sets no outline of its own and takes the caller's. The body ends at y = 0.6 and the lid starts
// at 0.8; the band from 0.3 to 1.1 covers that gap, so it has to come after both, and the clasp
// after the band.
void Chest(Sketch& s, Color wood, Color band) {
    s.RoundRect({-3.8f, -3.2f}, {3.8f, 0.6f}, 0.4f,
                Fill::Linear(Tint(wood, 0.15f), Shade(wood, 0.6f), {0, 0.6f}, {0, -3.2f}));
    s.Polygon({{-3.8f, 0.8f}, {3.8f, 0.8f}, {3.4f, 2.6f}, {1.5f, 3.3f}, {-1.5f, 3.3f}, {-3.4f, 2.6f}},
              Fill::Linear(Tint(wood, 0.3f), wood, {0, 3.3f}, {0, 0.8f}));
    s.RoundRect({-4.0f, 0.3f}, {4.0f, 1.1f}, 0.2f, Fill(band));
    s.RoundRect({-2.8f, -3.2f}, {-2.0f, 3.2f}, 0.1f, Fill(band));
    s.RoundRect({2.0f, -3.2f}, {2.8f, 3.2f}, 0.1f, Fill(band));
    s.RoundRect({-0.7f, -0.9f}, {0.7f, 1.3f}, 0.3f, Fill(Tint(band, 0.3f)));
}

// The first group that matches wins, so an id holding both "frost" and "fire" turns orange. An id
// without a known word takes one of the six palette colours by hash, and thus keeps it from run to
// run.
Color ElementColor(const std::string& lower, std::uint32_t h) {
    if (Has(lower, "fire") || Has(lower, "flame") || Has(lower, "meteor") || Has(lower, "burn"))
        return Color::FromBytes(255, 120, 40);
    if (Has(lower, "ice") || Has(lower, "frost") || Has(lower, "freeze"))
        return Color::FromBytes(120, 210, 255);
    if (Has(lower, "light") || Has(lower, "thunder") || Has(lower, "shock") || Has(lower, "storm"))
        return Color::FromBytes(255, 230, 70);
    if (Has(lower, "poison") || Has(lower, "venom") || Has(lower, "toxic"))
        return Color::FromBytes(120, 220, 80);
    if (Has(lower, "shadow") || Has(lower, "dark") || Has(lower, "void"))
        return Color::FromBytes(170, 90, 230);
    if (Has(lower, "heal") || Has(lower, "holy") || Has(lower, "shield"))
        return Color::FromBytes(250, 250, 200);
    static constexpr std::array<Color, 6> palette = {Color(1.0f, 0.45f, 0.2f),   Color(0.4f, 0.8f, 1.0f),
                                                     Color(1.0f, 0.85f, 0.3f),   Color(0.55f, 0.9f, 0.4f),
                                                     Color(0.75f, 0.45f, 0.95f), Color(1.0f, 0.5f, 0.7f)};
    return palette[h % palette.size()];
}

}  // namespace

// The name is ignored: one plate serves every reward. It stops 0.2 units short of the border, and
// the second rectangle lays a faint white panel inside the first.
Image IconArt::PaintRewardBackground(std::string_view) {
    Image image(Size, Size);
    Sketch s = Frame(image);
    s.SetOutline(0, Ink);
    s.RoundRect({-4.8f, -4.8f}, {4.8f, 4.8f}, 1.0f,
                Fill::Linear(Color(1, 1, 1), Color(0.78f, 0.78f, 0.82f), {0, 4.8f}, {0, -4.8f}));
    s.RoundRect({-4.3f, -4.3f}, {4.3f, 4.3f}, 0.7f, Fill(Color(1, 1, 1, 0.25f)));
    return image;
}

Image IconArt::PaintRewardGlow(std::string_view) {
    Image image(Size, Size);
    Sketch s = Frame(image);
    s.SetOutline(0, Ink);
    // Twelve rays start 30 degrees apart, each 0.13 radians (about 7.4 degrees) wide, which leaves
    // clear gaps between them. The round glow goes on top and brightens the middle where they
    // meet.
    for (int i = 0; i < 12; ++i) {
        const float a = Pi * 2 * i / 12;
        const float b = a + 0.13f;
        s.Polygon({{0, 0}, {5 * std::cos(a), 5 * std::sin(a)}, {5 * std::cos(b), 5 * std::sin(b)}},
                  Fill(Color(1, 1, 1, 0.35f)));
    }
    s.Glow({0, 0}, 5.0f, Color(1, 1, 1, 0.9f));
    return image;
}

// Ids are compared exactly and in upper case, except that "FEATURE" may stand anywhere in the id.
// The feature test comes last, so the exact ids take precedence.
Image IconArt::PaintRewardIcon(std::string_view id) {
    Image image(Size, Size);
    Sketch s = Frame(image);
    s.SetOutline(3, Ink);
    if (id == "CURRENCY_GOLD") {
        // The later coins overlap the earlier ones, so the smaller top coin has to be last.
        Coin(s, {-1.2f, -1.0f}, 2.6f);
        Coin(s, {1.4f, 0.2f}, 2.6f);
        Coin(s, {-0.2f, 1.8f}, 2.4f);
    } else if (id == "CURRENCY_GEM") {
        GemShape(s, {0, 0}, 4.0f, GemLight, GemDark);
    } else if (id == "CURRENCY_ENERGY") {
        s.SetOutline(3, Ink);
        Bolt(s, {0, 0}, 1.3f, Color::FromBytes(255, 210, 40));
    } else if (id == "SPECIAL_NOAD") {
        NoAdBadge(s);
    } else if (id.find("FEATURE") != std::string_view::npos) {
        s.Circle(
            {0, 0}, 4.0f,
            Fill::Linear(Color::FromBytes(120, 200, 255), Color::FromBytes(50, 90, 200), {0, 4}, {0, -4}));
        Star(s, {0, 0}, 3.0f, 1.3f, 5, Fill::Linear(Tint(Gold, 0.4f), GoldDark, {0, 3}, {0, -3}));
    } else {
        return {};
    }
    return image;
}

Image IconArt::PaintPack(std::string_view name) {
    const std::string lower = Lower(name);
    Image image(Size, Size);
    Sketch s = Frame(image);
    s.SetOutline(3, Ink);
    // Hashes the name as given, not its lowercase form, so two spellings that differ only in case
    // pick the same design but may differ in the number of coins or gems.
    const std::uint32_t h = Hash(name);
    // The order decides for names with several words: one holding both "noad" and "gold" gets the
    // badge, and gold comes before gem.
    if (Has(lower, "noad") || Has(lower, "no_ad") || Has(lower, "noads")) {
        NoAdBadge(s);
    } else if (Has(lower, "gold") || Has(lower, "coin")) {
        // Three to six coins. Their heights cycle through four rows, from -2.4 to 1.5 in steps of
        // 1.3, so a fifth coin starts again at the bottom row.
        const int count = 3 + static_cast<int>(h % 4);
        for (int i = 0; i < count; ++i)
            Coin(s, {-2.6f + 5.2f * ((i * 37 + static_cast<int>(h)) % 10) / 10.0f, -2.4f + 1.3f * (i % 4)},
                 1.8f);
    } else if (Has(lower, "gem") || Has(lower, "diamond")) {
        // One to three gems, centred as a row: three stand at x = -2.6, 0 and 2.6, with the middle
        // one raised from -0.8 to 0.8. Counting down paints the leftmost last, so each gem
        // overlaps its right neighbour.
        const int count = 1 + static_cast<int>(h % 3);
        for (int i = count - 1; i >= 0; --i)
            GemShape(s, {(i - (count - 1) * 0.5f) * 2.6f, -0.8f + (i % 2) * 1.6f}, 2.8f, GemLight, GemDark);
    } else {
        // This is the fallback as well, so every name gets a picture; only the wood's colour tells
        // epic and legendary packs from the rest.
        const Color wood = Has(lower, "epic") || Has(lower, "legend") ? Color::FromBytes(120, 60, 160)
                                                                      : Color::FromBytes(150, 90, 50);
        Chest(s, wood, Gold);
        s.Glow({0, 1.2f}, 2.4f, Color(1, 0.95f, 0.6f, 0.5f));
    }
    return image;
}

Image IconArt::PaintSkill(std::string_view id) {
    const std::string lower = Lower(id);
    // Taken from the id with its case kept, and used for both the palette colour and the star's
    // shape, so unknown skills differ from one another yet each stays the same.
    const std::uint32_t h = Hash(id);
    const Color element = ElementColor(lower, h);
    Image image(Size, Size);
    Sketch s = Frame(image);
    s.SetOutline(3, Ink);
    // The dark disc goes first and the glow over it, so that the bright motif drawn next stands
    // out; the rim at the end covers the disc's border.
    s.Circle({0, 0}, 4.6f, Fill::Linear(Shade(element, 0.55f), Shade(element, 0.2f), {0, 4.6f}, {0, -4.6f}));
    s.SetOutline(0, Ink);
    s.Glow({0, 0}, 4.2f, Tint(element, 0.3f).WithAlpha(0.6f));
    s.SetOutline(3, Ink);
    // Only fire, lightning and ice words have a motif here. Poison, shadow and healing words have
    // a colour in ElementColor but end in the star below. A word added to one of these tests
    // belongs in ElementColor too, or the motif gets a palette colour.
    if (Has(lower, "fire") || Has(lower, "flame") || Has(lower, "meteor") || Has(lower, "burn")) {
        // Moved down by 0.3 because the flame is taller above its centre than below; it then spans
        // 3.3 to -3.2.
        Flame(s, {0, -0.3f}, 1.0f, element, Color::FromBytes(255, 240, 150));
    } else if (Has(lower, "light") || Has(lower, "thunder") || Has(lower, "shock") || Has(lower, "storm")) {
        Bolt(s, {0, 0}, 1.0f, element);
    } else if (Has(lower, "ice") || Has(lower, "frost") || Has(lower, "freeze")) {
        // Each capsule is a whole diameter, so three of them, 60 degrees apart, make the six arms
        // of a snowflake. The disc afterwards hides the crossing.
        for (int i = 0; i < 3; ++i) {
            const float a = Pi * i / 3;
            s.Capsule({3 * std::cos(a), 3 * std::sin(a)}, {-3 * std::cos(a), -3 * std::sin(a)}, 0.35f,
                      Fill(Tint(element, 0.6f)));
        }
        s.Circle({0, 0}, 0.9f, Fill(Color(1, 1, 1)));
    } else {
        // Unknown element: a star of a hashed number of points, turned by the hash.
        Star(s, {0, 0}, 3.4f, 1.5f, 4 + static_cast<int>(h % 4),
             Fill::Linear(Tint(element, 0.7f), element, {0, 3}, {0, -3}),
             static_cast<float>(h % 100) / 100.0f);
        s.Circle({0, 0}, 0.9f, Fill(Tint(element, 0.85f)));
    }
    s.SetOutline(0, Ink);
    s.Ring({0, 0}, 4.4f, 0.35f, Fill(Tint(element, 0.5f)));
    return image;
}

// Stat names are compared exactly, case included; an unknown one gives an empty image.
Image IconArt::PaintStat(std::string_view stat) {
    Image image(Size, Size);
    Sketch s = Frame(image);
    s.SetOutline(3, Ink);
    const Color red = Color::FromBytes(235, 70, 70), steel = Color::FromBytes(210, 216, 226),
                green = Color::FromBytes(110, 220, 110);
    const Color blue = Color::FromBytes(90, 160, 255), orange = Color::FromBytes(255, 160, 50);
    // Draws a sword that points up at angle 0 and turns counter-clockwise for positive angles. The
    // inner function rotates each point around the icon's centre: at -Pi / 4 the tip (0, 4.2)
    // lands near (2.97, 2.97), the upper right. Guard and grip follow the blade so that they cover
    // its lower end.
    auto sword = [&](float angle, Color blade) {
        const float c = std::cos(angle), sn = std::sin(angle);
        auto at = [&](float x, float y) { return Vector2{x * c - y * sn, x * sn + y * c}; };
        s.Polygon({at(-0.5f, -1.2f), at(0.5f, -1.2f), at(0.5f, 3.0f), at(0, 4.2f), at(-0.5f, 3.0f)},
                  Fill(blade));
        s.Capsule(at(-1.6f, -1.3f), at(1.6f, -1.3f), 0.35f, Fill(Gold));
        s.Capsule(at(0, -1.6f), at(0, -3.3f), 0.35f, Fill(Color::FromBytes(110, 70, 45)));
    };
    if (stat == "CritChance") {
        // The eighth of a turn sets the four tips on the diagonals instead of up, down and
        // sideways.
        Star(s, {0, 0}, 4.3f, 1.6f, 4, Fill::Linear(Tint(red, 0.5f), red, {0, 4}, {0, -4}), Pi / 4);
        s.Circle({0, 0}, 1.2f, Fill(Color(1, 1, 1)));
    } else if (stat == "CritDamageBonus") {
        Star(s, {0, 0}, 4.3f, 2.0f, 8, Fill::Linear(Tint(orange, 0.5f), red, {0, 4}, {0, -4}));
        sword(-Pi / 4, steel);
    } else if (stat == "BlastFill") {
        s.RoundRect({-1.6f, -4.0f}, {1.6f, 3.0f}, 0.6f, Fill(Color::FromBytes(60, 60, 80)));
        // The blue filling stops at 0.5 while the case goes on to 3.0, so the gauge reads as
        // partly charged.
        s.RoundRect({-1.1f, -3.5f}, {1.1f, 0.5f}, 0.4f, Fill(blue));
        Bolt(s, {2.2f, 1.6f}, 0.7f, Color::FromBytes(255, 220, 60));
    } else if (stat == "BlastDamageBonus") {
        Star(s, {0, 0}, 4.5f, 2.4f, 10,
             Fill::Linear(Color::FromBytes(255, 230, 90), orange, {0, 4}, {0, -4}));
        s.Circle({0, 0}, 1.6f, Fill(Color::FromBytes(255, 250, 220)));
    } else if (stat == "Hp") {
        s.Polygon({{0, -4.0f},
                   {3.9f, 0.2f},
                   {3.7f, 2.4f},
                   {2.0f, 3.6f},
                   {0, 2.2f},
                   {-2.0f, 3.6f},
                   {-3.7f, 2.4f},
                   {-3.9f, 0.2f}},
                  Fill::Linear(Tint(red, 0.4f), Shade(red, 0.7f), {-3, 3}, {3, -3}));
    } else if (stat == "Range") {
        // Painted from the outer ring inwards, with the shaft last so that it lies over the target
        // and ends near its middle.
        s.Ring({0, 0}, 3.4f, 0.7f, Fill(red));
        s.Ring({0, 0}, 1.8f, 0.7f, Fill(Color(1, 1, 1)));
        s.Circle({0, 0}, 0.8f, Fill(red));
        s.Capsule({0.4f, 0.4f}, {4.2f, 4.2f}, 0.3f, Fill(Color::FromBytes(120, 80, 50)));
    } else if (stat == "PowerDamageBonus") {
        s.Capsule({-3.4f, 0}, {3.4f, 0}, 0.9f, Fill(Color::FromBytes(60, 60, 70)));
        s.RoundRect({-4.2f, -2.0f}, {-2.6f, 2.0f}, 0.4f, Fill(steel));
        s.RoundRect({2.6f, -2.0f}, {4.2f, 2.0f}, 0.4f, Fill(steel));
    } else if (stat == "PowerMultiplier") {
        // Two swords at 36 degrees to either side make a cross; the second, in a warmer tint, lies
        // on top.
        sword(-Pi / 5, steel);
        sword(Pi / 5, Tint(orange, 0.3f));
    } else if (stat == "RecoverySpeed") {
        s.Circle({0, 0}, 4.0f, Fill(Color(1, 1, 1)));
        s.Capsule({0, 0}, {0, 2.8f}, 0.35f, Fill(Ink));
        s.Capsule({0, 0}, {2.0f, -1.0f}, 0.35f, Fill(Ink));
        s.Polygon({{-4.6f, 2.0f}, {-2.6f, 4.4f}, {-2.0f, 2.4f}}, Fill(green));
    } else if (stat == "RecoveryDuration") {
        // The corners run around the outline and pinch to 0.4 on either side at mid-height, which
        // makes the hourglass. The sand is drawn without outline and stays within the lower half.
        s.Polygon(
            {{-2.8f, 4.0f}, {2.8f, 4.0f}, {0.4f, 0}, {2.8f, -4.0f}, {-2.8f, -4.0f}, {-0.4f, 0}},
            Fill::Linear(Color::FromBytes(255, 230, 170), Color::FromBytes(200, 150, 80), {0, 4}, {0, -4}));
        s.SetOutline(0, Ink);
        s.Polygon({{-1.6f, -3.4f}, {1.6f, -3.4f}, {0, -1.2f}}, Fill(Color::FromBytes(230, 180, 60)));
    } else {
        return {};
    }
    return image;
}

}  // namespace Mirefold::Engine
