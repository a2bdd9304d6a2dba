// A development window for the platform layer: a street scene with sprites, text, a parallax
// background, particles and a weapon trail, plus galleries of every procedural picture.
#include "UiGallery.h"
#include "engine/Art/BackgroundScene.h"
#include "engine/Art/IconArt.h"
#include "engine/Art/ItemArt.h"
#include "engine/Art/SpriteFactory.h"
#include "engine/Art/UiArt.h"
#include "engine/Audio/AudioSystem.h"
#include "engine/Core/Log.h"
#include "engine/Platform/Backend.h"
#include "engine/Render/ParticleSystem.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/TrailRibbon.h"
#include "engine/Text/TextCache.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace Mirefold::Engine;

namespace {

// Draws a moving street scene through the platform backend, or writes sheets of generated pictures
// as PNG files. After the options are parsed, main either writes galleries and exits or runs a
// loop in which DemoScene::Build turns the current time into background, figures, particles and
// interface for the backend to show. WriteGallery drives the same scene offscreen to picture each
// background theme. The scene carries its swing, trail and particles from one call to the next, so
// Build expects a time that rises in small steps.
struct Options {
    bool headless = false;
    bool fullscreen = false;
    int frames = -1;  // until closed
    int theme = 0;
    std::string screenshot;
    std::string gallery;
    std::string uiGallery;
    bool mute = false;
};

void PrintHelp() {
    std::puts(
        "kavo2-platform-demo: the platform layer's test scene\n"
        "  --headless          no window (software rendering only for screenshots)\n"
        "  --fullscreen        start full screen (F11 or Alt+Enter toggles)\n"
        "  --frames N          stop after N frames (headless default: 600)\n"
        "  --screenshot FILE   write frame N (or the first frame without --frames) as PNG\n"
        "  --theme N           background theme 0-7 (keys 1-8 switch in the window)\n"
        "  --gallery DIR       write PNG sheets of every procedural picture family and theme, and\n"
        "                      the interface toolkit's gallery\n"
        "  --ui-gallery DIR    write only the interface toolkit's gallery (PNG and dump, two sizes)\n"
        "  --mute              no sound\n"
        "  --verbose           log more");
}

// Stops at the first unknown option or missing value. Only the unknown option gets a message of
// its own; in both cases main prints the help and exits with 2.
bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Steps `i` on to the value so that the loop does not take it for an option, or returns
        // null at the end of the arguments.
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--headless")
            o.headless = true;
        else if (a == "--fullscreen")
            o.fullscreen = true;
        else if (a == "--mute")
            o.mute = true;
        else if (a == "--verbose")
            Log::SetThreshold(LogLevel::Debug);
        else if (a == "--frames") {
            const char* v = next();
            if (!v) return false;
            o.frames = std::atoi(v);
        } else if (a == "--theme") {
            const char* v = next();
            if (!v) return false;
            // The number is not checked here, because DemoScene::SetTheme wraps it into range.
            o.theme = std::atoi(v);
        } else if (a == "--screenshot") {
            const char* v = next();
            if (!v) return false;
            o.screenshot = v;
        } else if (a == "--ui-gallery") {
            const char* v = next();
            if (!v) return false;
            o.uiGallery = v;
        } else if (a == "--gallery") {
            const char* v = next();
            if (!v) return false;
            o.gallery = v;
        } else if (a == "--help" || a == "-h") {
            PrintHelp();
            std::exit(0);
        } else {
            std::fprintf(stderr, "Unknown option %s\n", a.c_str());
            return false;
        }
    }
    return true;
}

/// A black figure from primitives, standing at `x` on the street, facing `facing` (±1).
void AddFigure(DrawList& list, float x, float facing, float scale, float swing, int order) {
    const Color ink = Color::FromBytes(8, 8, 12);
    const DrawKey key = DrawKey::World(0, order);
    // `facing` enters the x scale alone, so -1 mirrors the figure and keeps its height. The shapes
    // below are written for a figure that looks towards +x.
    const Transform2D t = Transform2D::TRS({x, 0, 0}, 0, {facing * scale, scale});
    list.AddCapsule(key, {-0.18f, 0.12f}, {-0.08f, 0.85f}, 0.12f, t, ink);
    list.AddCapsule(key, {0.22f, 0.12f}, {0.08f, 0.85f}, 0.12f, t, ink);
    list.AddCapsule(key, {0, 0.9f}, {0.03f, 1.5f}, 0.24f, t, ink);
    list.AddEllipse(key, {0.05f, 1.88f}, {0.24f, 0.26f}, t, ink);
    list.AddCapsule(key, {-0.05f, 1.45f}, {-0.35f, 1.0f}, 0.09f, t, ink);
    const float a = swing;
    // The front arm is 0.6 long and turns about the shoulder at (0.05, 1.45). Angle 0 points
    // forward and a quarter turn points up. Build repeats these numbers to place the sword, so
    // both places must change together.
    list.AddCapsule(key, {0.05f, 1.45f}, {0.05f + 0.6f * std::cos(a), 1.45f + 0.6f * std::sin(a)}, 0.09f, t,
                    ink);
}

// Everything one frame of the demo needs, kept between frames. The factory is declared first and
// so destroyed last, after the background that was built from it.
struct DemoScene {
    SpriteFactory factory;
    ShaderGlobals globals;
    std::unique_ptr<BackgroundScene> background;
    std::unique_ptr<Font> title, label, small;
    TextCache text;
    ParticleSystem sparks{
        [] {
            ParticleSettings s;
            s.duration = 0.1f;
            // One burst of 40 at the start; Build moves the system to the place of the hit and
            // calls Play again for each swing.
            s.bursts = {{0.0f, 40}};
            s.lifetimeMin = 0.25f, s.lifetimeMax = 0.6f;
            s.speedMin = 3, s.speedMax = 9;
            s.gravity = {0, -12};
            s.drag = 1.5f;
            s.sizeMin = 0.12f, s.sizeMax = 0.22f;
            s.sizeOverLife = FloatCurve(1.0f, 0.2f);
            s.startColor = Color::FromBytes(255, 220, 120);
            // Alpha falls to 0 at the end of life, so sparks fade out and do not vanish abruptly.
            s.colorOverLife = ColorGradient(
                {{0, Color(1, 1, 1, 1)}, {0.6f, Color(1, 0.6f, 0.3f, 0.9f)}, {1, Color(1, 0.3f, 0.1f, 0)}});
            s.alignToVelocity = true;
            s.blend = BlendMode::Additive;
            return s;
        }(),
        42};
    ParticleSystem embers{
        [] {
            ParticleSettings s;
            s.looping = true;
            s.duration = 2;
            // At 30 a second and lives of 1.5 to 3 s, between 45 and 90 embers are in the air once
            // the stream has settled.
            s.rateOverTime = 30;
            s.lifetimeMin = 1.5f, s.lifetimeMax = 3;
            s.speedMin = 0.3f, s.speedMax = 1.0f;
            s.direction = 90, s.spread = 60;
            s.emitRadius = 0.6f;
            s.sizeMin = 0.06f, s.sizeMax = 0.14f;
            s.startColor = Color::FromBytes(120, 230, 255);
            // Alpha is 0 at both ends of life, so embers fade in as well as out.
            s.colorOverLife =
                ColorGradient({{0, Color(1, 1, 1, 0)}, {0.2f, Color(1, 1, 1, 0.9f)}, {1, Color(1, 1, 1, 0)}});
            s.blend = BlendMode::Additive;
            return s;
        }(),
        7};
    TrailRibbon trail{[] {
        TrailSettings t;
        t.time = 0.16f;
        t.width = 0.5f;
        t.color = ColorGradient(Color(1, 1, 1, 0.85f), Color(0.5f, 0.8f, 1, 0));
        return t;
    }()};
    Sprite sword, enemyWeapon;
    // A value below -5 means that no swing has begun. Build then starts one in its first call,
    // even in mid-cycle: WriteGallery begins at 3.0 s, where the phase is already 0.6.
    float swingStart = -10;
    int theme = 0;

    explicit DemoScene(int themeIndex) {
        // Any of the three fonts may be null; Build then leaves out the texts set in it.
        title = Font::OpenDefault(44, true);
        label = Font::OpenDefault(22, true);
        small = Font::OpenDefault(16);
        SetTheme(themeIndex);
        sword = factory.Get("Items/ITEM_WEAPON_LEGENDARY_4");
        enemyWeapon = factory.Get("Items/ITEM_WEAPON_COMMON_2");
        embers.SetPosition({-5.5f, 0.6f, 0});
        // Started once here; the looping setting keeps the embers coming.
        embers.Play();
    }

    void SetTheme(int index) {
        // The remainder is taken twice because % keeps the sign of a negative number. With a Count
        // of 8, an index of -1 becomes (-1 + 8) % 8 = 7, and 9 becomes 1.
        theme = ((index % BackgroundTheme::Count) + BackgroundTheme::Count) % BackgroundTheme::Count;
        background = std::make_unique<BackgroundScene>(factory, theme);
    }

    // Fills the list and camera for one frame and moves trail and particles on by `dt`, so it
    // should run once per frame. A `dt` of 0 holds them still, which is how main pauses.
    void Build(DrawList& list, Camera& camera, float time, float dt, int width, int height) {
        list.Clear();
        camera.pixelWidth = width, camera.pixelHeight = height;
        // The lower bound of 1 avoids a division by zero for a window without height.
        const float aspect = static_cast<float>(width) / std::max(height, 1);
        // Runs from 0 at 4:3 to 1 at 7:3 and narrows the field of view from 78 to 62 as the
        // picture gets wider. For 16:9 it is about 0.444, which gives 78 - 16 · 0.444 ≈ 70.9.
        const float t01 = std::clamp((aspect - 4.0f / 3.0f) / (7.0f / 3.0f - 4.0f / 3.0f), 0.0f, 1.0f);
        camera.fieldOfView = 78.0f + (62.0f - 78.0f) * t01;
        camera.position = {0, 2.0f, -8.0f};
        camera.rotation = 1.5f * std::sin(time * 0.3f);
        background->ApplyTo(camera);
        globals.SetVector("_CameraStartPosition",
                          {camera.position.x, camera.position.y, camera.position.z, 0});
        // The camera's own x stays at 0. This value moves away from the start position by 3 units
        // a second, and the growing difference gives the background its scrolling.
        globals.SetVector("_CameraPosition",
                          {camera.position.x + 3.0f * time, camera.position.y, camera.position.z, 0});
        background->Submit(list, camera, globals, time);

        // The hero swings every 1.2 s, alternating sides; enemies run in from both sides.
        const float phase = std::fmod(time, 1.2f);
        // The phase is smaller than `dt` just in the first frame after a multiple of 1.2 s: at
        // 1.21 s it is 0.01, below 1/60. The second test covers the first call.
        if (phase < dt || swingStart < -5) {
            swingStart = time;
            trail.Activate();
        }
        // The floor counts finished cycles; even ones swing to the right and odd ones to the left.
        // At 1.3 s the count is 1, so the side is -1.
        const float side = std::fmod(std::floor(time / 1.2f), 2.0f) == 0 ? 1.0f : -1.0f;
        // The swing takes 0.18 s; for the rest of the cycle `s` stays at 1 and the arm rests in
        // its end position.
        const float s = std::clamp((time - swingStart) / 0.18f, 0.0f, 1.0f);
        // The arm starts fast and slows down, going from 2.4 to -0.8. Halfway through, at s = 0.5,
        // the eased part is already 0.75 and the angle is 2.4 - 3.2 · 0.75 = 0.
        const float angle = 2.4f - 3.2f * (1 - (1 - s) * (1 - s));  // eased arm swing, radians
        // Shoulder and arm length repeat those in AddFigure, with x multiplied by the side as its
        // mirroring does, so the sword sits in the drawn hand.
        const Vector3 shoulder{0.05f * side, 1.45f, 0};
        const Vector3 hand = shoulder + Vector3(0.6f * std::cos(angle) * side, 0.6f * std::sin(angle), 0);
        // The blade runs along the sprite's +y axis, so 90 degrees are taken off to line it up
        // with the arm. An arm angle of 0 gives -90, which points forward, and the side turns that
        // into +90 on the left.
        const float swordDeg = (angle * 180.0f / 3.14159f - 90.0f) * side;
        // The distance from the pivot up to the sprite's top edge. A sprite 2 high with its pivot
        // at 0.1 has its tip at 1.8.
        const Vector2 tipLocal{0, sword.GetWorldSize().y * (1 - sword.pivot.y)};
        const Transform2D swordT = Transform2D::TRS(hand, swordDeg);
        trail.Step(dt, swordT.Apply(tipLocal * 0.95f));
        // IsEmitting makes this happen once per swing: stopping the trail ends the condition until
        // the next Activate. Without it the sparks would restart in each frame after the swing.
        if (s >= 1 && trail.IsEmitting()) {
            trail.StopSmoothly();
            sparks.SetPosition({2.2f * side, 1.3f, 0});
            sparks.Play();
        }
        sparks.Step(dt);
        embers.Step(dt);
        AddFigure(list, 0, side, 1.0f, angle, 10);
        list.AddSprite(DrawKey::World(0, 11), sword, swordT);
        trail.Submit(list, DrawKey::World(0, 12));
        // Places three pairs, mirrored about the hero. The order 5 - i draws the inner ones over
        // the outer ones, and `i` inside the sines keeps them from moving in step.
        for (int i = 0; i < 3; ++i) {
            const float x = 2.6f + i * 1.6f + 0.3f * std::sin(time * 3 + i);
            AddFigure(list, x, -1, 0.95f, 0.6f + 0.3f * std::sin(time * 8 + i), 5 - i);
            AddFigure(list, -x, 1, 0.95f, 0.6f + 0.3f * std::sin(time * 7 + i), 5 - i);
        }
        list.AddSprite(DrawKey::World(0, 6), enemyWeapon, Transform2D::TRS({-2.1f, 1.2f, 0}, -30));
        sparks.Submit(list, DrawKey::World(0, 20));
        embers.Submit(list, DrawKey::World(0, 21));

        // Interface: a panel with item icons, a bar, labels with outlines.
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        const DrawKey ui = DrawKey::Screen(0, 0);
        list.AddScreenSprite(ui, factory.Get("UI/PanelDark"), {24, h - 150, 520, 126});
        const char* icons[] = {"ItemIcons/ITEM_WEAPON_EPIC_4", "ItemIcons/ITEM_HAT_LEGENDARY_2",
                               "ItemIcons/ITEM_ACCESSORY_MYTHIC_0", "ItemIcons/ITEM_CAPE_ARTIFACT_1"};
        for (int i = 0; i < 4; ++i) {
            // Tiles of 84 at a spacing of 96 leave gaps of 12. The fourth ends at x = 40 + 288 +
            // 84 = 412, well inside the panel, which ends at 544.
            const ScreenRect r{40.0f + i * 96, h - 136, 84, 84};
            SpriteStyle tile;
            // The icons above run from EPIC to ARTIFACT and the colour index runs along with them
            // from 3 to 6, so a change to one order must be made in the other.
            tile.color = ItemArt::RarityColor(3 + i).WithAlpha(0.55f);
            list.AddScreenSprite(ui, factory.Get("UI/Tile"), r, tile);
            list.AddScreenSprite(ui, factory.Get(icons[i]), r);
        }
        SpriteStyle fill;
        fill.color = Color::FromBytes(255, 90, 80);
        // The sine is shifted into 0 to 1, so the bar empties and fills again about every 6.3 s.
        fill.fillAmount = 0.5f + 0.5f * std::sin(time);
        list.AddScreenSprite(ui, factory.Get("UI/Bar"), {w * 0.5f - 250, h - 60, 500, 36});
        list.AddScreenSprite(ui, factory.Get("UI/BarFill"), {w * 0.5f - 250, h - 60, 500, 36}, fill);
        TextStyle centred;
        centred.align = TextAlign::Center;
        centred.verticalAlign = TextVerticalAlign::Middle;
        if (label) text.Draw(list, ui, *label, "PORTAL", {w * 0.5f, h - 42}, centred, 0, 2);
        TextStyle big = centred;
        big.color = Color::FromBytes(255, 214, 90);
        if (title) text.Draw(list, ui, *title, "KAVO2", {w * 0.5f, h - 110}, big, 0, 3);
        TextStyle info;
        info.verticalAlign = TextVerticalAlign::Bottom;
        if (small)
            text.Draw(
                list, ui, *small,
                "Theme " + std::to_string(theme) + ": " + background->GetTheme().name + "  ·  keys 1–8, F11",
                {24, 20}, info, 0, 2);
        text.Trim();
    }
};

// Galleries ------------------------------------------------------------------------------------

Image Sheet(const std::vector<std::pair<std::string, Image>>& cells, int columns, int cell, Font* font) {
    // Rounds up so that a partly filled last row gets its space: 15 cells in 7 columns make (15 +
    // 6) / 7 = 3 rows. `columns` must be at least 1.
    const int rows = (static_cast<int>(cells.size()) + columns - 1) / columns;
    const int labelHeight = font ? 22 : 0;
    Image sheet(columns * cell, rows * (cell + labelHeight), Color::FromBytes(46, 48, 60));
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const int cx = static_cast<int>(i) % columns * cell,
                  cy = static_cast<int>(i) / columns * (cell + labelHeight);
        for (int y = 0; y < cell; ++y)  // a light checker behind, to show transparency
            for (int x = 0; x < cell; ++x)
                if (((x / 12) + (y / 12)) % 2) sheet.SetPixel(cx + x, cy + y, Color::FromBytes(56, 58, 72));
        const Image& img = cells[i].second;
        // Shrinks a picture to fit with 4 pixels of margin on each side, but does not enlarge a
        // small one. In a cell of 150, a picture of 300 by 150 is scaled by 142 / 300, about 0.47.
        // The bounds of 1 guard against dividing by an empty picture's size.
        const float k = std::min(1.0f, std::min(static_cast<float>(cell - 8) / std::max(img.GetWidth(), 1),
                                                static_cast<float>(cell - 8) / std::max(img.GetHeight(), 1)));
        const int w = static_cast<int>(img.GetWidth() * k), h = static_cast<int>(img.GetHeight() * k);
        sheet.DrawScaled(img, cx + (cell - w) / 2, cy + (cell - h) / 2, w, h);
        if (font) {
            Image text = font->Render(cells[i].first);
            // A label wider than the cell starts at the cell's left edge, since a negative offset
            // would push it into the neighbour on the left.
            sheet.Draw(text, cx + std::max(0, (cell - text.GetWidth()) / 2), cy + cell + 2);
        }
    }
    return sheet;
}

bool WriteGallery(const std::string& dir) {
    // An existing directory is fine; one that cannot be created throws instead of giving false.
    std::filesystem::create_directories(dir);
    auto font = Font::OpenDefault(13);
    // Collects the results with &=, which still evaluates its right side after a failure, so one
    // sheet that cannot be saved does not stop the next.
    bool ok = true;
    const char* rarities[] = {"COMMON", "UNCOMMON", "RARE", "EPIC", "LEGENDARY", "MYTHIC", "ARTIFACT"};
    const char* shapes[] = {"Fist", "Dagger", "Axe", "Spear", "Sword1h", "Sword2h", "Revolver"};
    SpriteFactory factory;
    auto picture = [&](const std::string& path) { return factory.Get(path).texture.GetImage(); };

    std::vector<std::pair<std::string, Image>> weapons, weaponIcons;
    for (int shape = 0; shape < 7; ++shape)
        for (int r = 0; r < 7; ++r) {
            // Every second rarity takes its number from the next seven, while the remainder by 7
            // still gives the shape. Shape 6 is number 6 in RARE and 13 in EPIC.
            const std::string id =
                std::string("ITEM_WEAPON_") + rarities[r] + "_" + std::to_string(shape + 7 * (r % 2));
            weapons.push_back({std::string(shapes[shape]) + " " + rarities[r], picture("Items/" + id)});
            // Cuts the 12 characters of "ITEM_WEAPON_" off the label. The wearables below lose
            // just the 5 of "ITEM_".
            weaponIcons.push_back({id.substr(12), picture("ItemIcons/" + id)});
        }
    ok &= Sheet(weapons, 7, 180, font.get()).TrySavePng(dir + "/items_weapons.png");
    ok &= Sheet(weaponIcons, 7, 150, font.get()).TrySavePng(dir + "/itemicons_weapons.png");

    std::vector<std::pair<std::string, Image>> wearables, wearableIcons;
    const std::pair<const char*, int> slots[] = {{"HAT", 6}, {"ACCESSORY", 4}, {"CAPE", 4}};
    for (const auto& [slot, styles] : slots)
        for (int index = 0; index < styles; ++index)
            for (int r = 0; r < 7; ++r) {
                const std::string id =
                    std::string("ITEM_") + slot + "_" + rarities[r] + "_" + std::to_string(index);
                wearables.push_back({id.substr(5), picture("Items/" + id)});
                // Icons are made for the first two styles of each slot, which gives 3 · 2 · 7 = 42
                // against 98 full pictures.
                if (index < 2) wearableIcons.push_back({id.substr(5), picture("ItemIcons/" + id)});
            }
    ok &= Sheet(wearables, 7, 150, font.get()).TrySavePng(dir + "/items_wearables.png");
    ok &= Sheet(wearableIcons, 7, 150, font.get()).TrySavePng(dir + "/itemicons_wearables.png");
    std::vector<std::pair<std::string, Image>> alts;
    for (const char* id :
         {"ITEM_WEAPON_RARE_1", "ITEM_WEAPON_MYTHIC_6", "ITEM_WEAPON_EPIC_8", "ITEM_WEAPON_ARTIFACT_13"}) {
        alts.push_back({std::string(id).substr(12), picture(std::string("Items/") + id)});
        alts.push_back({std::string(id).substr(12) + "_Alt", picture(std::string("Items/") + id + "_Alt")});
    }
    ok &= Sheet(alts, 8, 150, font.get()).TrySavePng(dir + "/items_alt.png");

    std::vector<std::pair<std::string, Image>> rewards;
    for (const char* id :
         {"CURRENCY_GOLD", "CURRENCY_GEM", "CURRENCY_ENERGY", "SPECIAL_NOAD", "FEATURE_SUMMON"}) {
        // The background is the base, and glow and icon are drawn over it in that order. All start
        // at the top left corner, so they line up only if their sizes agree.
        Image cell = picture(std::string("Reward/Bg/") + id);
        cell.Draw(picture(std::string("Reward/Glow/") + id), 0, 0);
        cell.Draw(picture(std::string("Reward/Icon/") + id), 0, 0);
        rewards.push_back({id, std::move(cell)});
    }
    rewards.push_back({"Reward/Bg", picture("Reward/Bg/ITEM")});
    rewards.push_back({"Reward/Glow", picture("Reward/Glow/ITEM")});
    rewards.push_back({"Reward/Icon item", picture("Reward/Icon/ITEM_HAT_EPIC_1")});
    for (const char* pack :
         {"StarterPack", "GoldPack1", "GemPack3", "NoAdsPack", "LegendaryPack", "GemPack1"})
        rewards.push_back({std::string("Packs/") + pack, picture(std::string("Packs/") + pack)});
    for (const char* skill :
         {"Fireball", "LightningStrike", "IceShards", "Meteor", "ShadowBlades", "Whirlwind", "PoisonCloud"})
        rewards.push_back({std::string("Skill/") + skill, picture(std::string("Skill/") + skill)});
    for (const char* stat : {"CritChance", "CritDamageBonus", "BlastFill", "BlastDamageBonus", "Hp", "Range",
                             "PowerDamageBonus", "PowerMultiplier", "RecoverySpeed", "RecoveryDuration"})
        rewards.push_back({stat, picture(std::string("Stat/Icon/") + stat)});
    // Shows what the factory hands out for a path that names no picture.
    rewards.push_back({"unknown path", picture("Nothing/Here")});
    ok &= Sheet(rewards, 8, 150, font.get()).TrySavePng(dir + "/icons.png");

    std::vector<std::pair<std::string, Image>> ui;
    for (std::string_view name : UiArt::GetNames())
        ui.push_back({std::string(name), picture("UI/" + std::string(name))});
    ok &= Sheet(ui, 8, 130, font.get()).TrySavePng(dir + "/ui.png");

    // Backgrounds: each theme's scene rendered offscreen, and its pictures.
    auto renderer = Renderer::CreateOffscreen(1280, 720);
    // The sheets before this point are already written; without a renderer the backgrounds and
    // their parts are missing and the result is false.
    if (!renderer) return false;
    for (int theme = 0; theme < BackgroundTheme::Count; ++theme) {
        // A new scene for each theme, so that swing and particles start from the same state in
        // each picture.
        DemoScene scene(theme);
        DrawList list;
        Camera camera;
        // Twenty frames let trail and particles develop; each Build clears the list, so just the
        // last frame is drawn. It lies at 3.0 + 19 / 60 ≈ 3.32 s, after the swing begun at 3.0 has
        // landed at about 3.18, while its sparks are still flying.
        for (int f = 0; f < 20; ++f) scene.Build(list, camera, 3.0f + f / 60.0f, 1 / 60.0f, 1280, 720);
        renderer->Draw(list, camera);
        ok &= renderer->ReadPixels().TrySavePng(dir + "/background_" + std::to_string(theme) + ".png");
    }
    std::vector<std::pair<std::string, Image>> parts;
    // Eight parts for each theme on a sheet of eight columns give one row per theme.
    for (int theme = 0; theme < BackgroundTheme::Count; ++theme)
        for (const char* part : {"Sky", "Layer0", "Layer2", "Ground", "House", "Lamp", "Wagon", "Locomotive"})
            parts.push_back({std::to_string(theme) + "/" + part,
                             picture("Background/" + std::to_string(theme) + "/" + part)});
    ok &= Sheet(parts, 8, 170, font.get()).TrySavePng(dir + "/background_parts.png");
    std::printf("Gallery written to %s\n", dir.c_str());
    return ok;
}

}  // namespace

// Returns 0 on success, 1 when a gallery or the screenshot fails, and 2 for a bad command line.
int main(int argc, char** argv) {
    Options o;
    if (!ParseArgs(argc, argv, o)) {
        PrintHelp();
        return 2;
    }
    // Galleries end the program before a window or sound is opened. If both options are given,
    // this one wins.
    if (!o.uiGallery.empty()) return WriteUiGallery(o.uiGallery) ? 0 : 1;
    // The interface gallery is written only after the first one has succeeded in full.
    if (!o.gallery.empty()) return WriteGallery(o.gallery) && WriteUiGallery(o.gallery) ? 0 : 1;
    // A screenshot without a frame count is of the first frame; headless runs end by themselves.
    if (o.frames < 0 && !o.screenshot.empty()) o.frames = 1;
    // Reached with a negative count only when no screenshot was asked for, so a headless
    // screenshot stays at one frame.
    if (o.frames < 0 && o.headless) o.frames = 600;

    BackendOptions bo;
    bo.headless = o.headless;
    bo.fullscreen = o.fullscreen;
    bo.title = "Kavo2 platform demo";
    auto backend = Backend::Create(bo);
    // Muting passes null in place of a backend, but the AudioSystem exists either way, so the code
    // below can keep calling it.
    AudioSystem audio(o.mute ? nullptr : backend->CreateAudioBackend(), KAVO2_SOURCE_CONTENT_DIR);
    const auto music = audio.CreateSource("music");
    const auto sounds = audio.CreateSource("sounds");
    audio.SetVolume(music, 0.6f);
    if (!o.mute) audio.Play(music, audio.LoadClip("GameplayMusic"), true);
    std::printf("Renderer: %s, audio: %s, %dx%d at %d Hz\n", backend->GetRendererName().c_str(),
                audio.GetBackend().GetName(), backend->GetWidth(), backend->GetHeight(),
                backend->GetRefreshRate());

    DemoScene scene(o.theme);
    DrawList list;
    Camera camera;
    InputState input;
    std::vector<PlatformEvent> events;
    const int shotFrame = o.frames > 0 ? o.frames : 1;
    bool running = true, paused = false;
    float time = 0;
    for (int frame = 1; running && (o.frames < 0 || frame <= o.frames); ++frame) {
        events.clear();
        backend->PollEvents(input, events);
        for (const PlatformEvent& e : events) {
            if (e.type == PlatformEvent::Type::Quit) running = false;
            if (e.type == PlatformEvent::Type::Pause) paused = true;
            if (e.type == PlatformEvent::Type::Resume) paused = false;
        }
        if (input.GetKeyDown(Key::Escape)) running = false;
        // Relies on the eight key codes from Key::Num1 on being consecutive; keys 1 to 8 choose
        // themes 0 to 7.
        for (int k = 0; k < 8; ++k)
            if (input.GetKeyDown(static_cast<Key>(static_cast<int>(Key::Num1) + k))) scene.SetTheme(k);
        if (input.WasPrimaryPressedThisFrame()) audio.PlayOneShot(sounds, audio.LoadClip("WeaponHit"));
        // While paused, time stands still but the loop goes on, so that the Resume event can still
        // be received.
        const float dt = paused ? 0.0f : 1.0f / 60.0f;
        time += dt;
        // The remainder falls when time passes a multiple of 1.2 s, for example from 1.19 to
        // 0.007, which is the moment Build starts a swing. While paused both values are equal and
        // nothing is played.
        const float before = std::fmod(time - dt, 1.2f), after = std::fmod(time, 1.2f);
        if (!o.mute && after < before) audio.PlayOneShot(sounds, audio.LoadClip("WeaponSwish"), 0.5f);
        scene.Build(list, camera, time, dt, backend->GetWidth(), backend->GetHeight());
        // Requested before Render, so that the picture is of the frame just built.
        if (!o.screenshot.empty() && frame == shotFrame) backend->RequestScreenshot(o.screenshot);
        backend->Render(list, camera);
        backend->Present();
        audio.Update(time);
    }
    // A requested screenshot that was not saved gives exit code 1, also when the loop ended before
    // reaching its frame.
    if (!o.screenshot.empty() && !backend->WasScreenshotSaved()) return 1;
    return 0;
}
