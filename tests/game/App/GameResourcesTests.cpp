/*
 * Checks which content paths the game can supply. Pictures and sounds are asked of GameResources
 * itself, while templates and materials go through ResourceManager, which can answer once Register
 * has run. Each test walks a table of PathCase rows and prints the path of a row that fails. The
 * sound and template tests hold a live Engine and a TemporaryContent folder, because their answers
 * depend on records written there; the picture test uses neither.
 */
#include "App/Boot.h"
#include "App/GameResources.h"
#include "Meta/ResourceManager.h"
#include "engine/Core/Engine.h"
#include "engine/Core/Log.h"
#include "game/Meta/ContentFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace Mirefold::Kavo2::App {
namespace {

using Meta::ResourceManager;
using Testing::TemporaryContent;

struct PathCase {
    const char* path;
    bool resolves;
};

TEST(GameResources, APictureResolvesExactlyWhenTheSpriteFactoryHasARecipe) {
    // Near misses stand beside the real paths: a bare folder, an unknown item or stat, background
    // 8 where 7 exists, and the empty path must each give false.
    const PathCase cases[] = {
        {"Items/ITEM_WEAPON_COMMON_0", true},
        {"Items/ITEM_WEAPON_COMMON_0_Alt", true},
        {"ItemIcons/ITEM_CAPE_EPIC_1", true},
        {"Reward/Icon/CURRENCY_GEM", true},
        {"Skill/Slash", true},
        {"Packs/StarterPack", true},
        {"Stat/Icon/CritChance", true},
        {"Background/7/Ground", true},
        {"Items/", false},
        {"Items/Sword", false},
        {"Stat/Icon/Luck", false},
        {"Background/8/Ground", false},
        {"Shop/GemPacks", false},
        {"Hats/Cap", false},
        {"SFX/GunFire", false},
        {"", false},
    };
    for (const PathCase& c : cases) EXPECT_EQ(GameResources::IsPicture(c.path), c.resolves) << c.path;
}

TEST(GameResources, ASoundResolvesThroughItsRecipeFileOrItsSoundSettings) {
    Engine::Engine engine;
    TemporaryContent content;
    // Boom is a recipe file, Hit is only a settings record and Stats is a record of another type.
    // So SFX/Hit resolves through SFX/Settings/Hit, but SFX/Stats stays false although
    // SFX/Settings/Stats exists.
    content.Write("SFX/Boom", R"({"voices": []})");
    content.Write("SFX/Settings/Hit", R"({"$type": "SfxSetting", "clips": ["SFX/Boom"]})");
    content.Write("SFX/Settings/Stats", R"({"$type": "StatSettings"})");
    const PathCase cases[] = {
        {"SFX/Boom", true},          {"SFX/Hit", true},          {"SFX/Missing", false}, {"SFX/Stats", false},
        {"SFX/Settings/Hit", false}, {"SFX/../SFX/Boom", false}, {"SFX/", false},        {"Boom", false},
        {"Items/Boom", false},
    };
    // Capturing starts before the lookups, since a question about a missing or malformed path must
    // be answered without logging an error.
    Engine::LogCapture log;
    for (const PathCase& c : cases) EXPECT_EQ(GameResources::IsSound(c.path), c.resolves) << c.path;
    EXPECT_TRUE(log.GetErrors().empty());
}

TEST(GameResources, RegisteringMakesTheGamesTemplatesAndGroundsResolve) {
    TemporaryContent content;
    // The template takes its name from the record's rarity and index, not from the file name
    // EpicCape: Epic with index 0 gives Capes/ITEM_CAPE_EPIC_0, and without a record for index 1
    // there is no ITEM_CAPE_EPIC_1.
    content.Write("RemoteConfigSettings/Items/Capes/EpicCape",
                  R"({"$type": "CapeSettings", "rarity": "Epic", "index": 0, "statValue": 1})");
    EXPECT_FALSE(GameResources::IsTemplate("Gameplay/Ragdoll")) << "no engine context, no templates";

    Engine::Engine engine;
    Boot::PrepareResources(content.GetRoot());
    GameResources::Register();
    GameResources::Register();  // a second call changes nothing
    const PathCase templates[] = {
        {"Gameplay/Ragdoll", true},
        {"Capes/ITEM_CAPE_EPIC_0", true},
        {"Backgrounds/Stage0Background", true},
        {"Backgrounds/Stage7Background", true},
        {"Capes/ITEM_CAPE_EPIC_1", false},
        {"Backgrounds/Stage8Background", false},
        {"Gameplay/Enemy", true},
        {"Gameplay/Nothing", false},
    };
    for (const PathCase& c : templates) {
        EXPECT_EQ(ResourceManager::CanResolve(ResourceManager::Template, c.path), c.resolves) << c.path;
    }
    const PathCase materials[] = {
        {"Materials/Stage0Ground", true},
        {"Materials/Stage7Ground", true},
        {"Materials/Stage8Ground", false},
        {"Materials/Street", false},
    };
    for (const PathCase& c : materials) {
        EXPECT_EQ(ResourceManager::CanResolve(ResourceManager::Material, c.path), c.resolves) << c.path;
    }
    EXPECT_TRUE(ResourceManager::CanResolve(ResourceManager::Picture, "Items/ITEM_HAT_COMMON_0"));
    // This folder holds no SFX file, so the path that resolves in the sound test is refused here.
    EXPECT_FALSE(ResourceManager::CanResolve(ResourceManager::Sound, "SFX/Boom"));
}

}  // namespace
}  // namespace Mirefold::Kavo2::App
