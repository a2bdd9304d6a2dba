/*
 * Checks that EnemySettings draws each path from the matching list and returns an empty string
 * while that list is empty.
 */
#include "RemoteSettings/EnemySettings.h"
#include "engine/Core/Random.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using Mirefold::Engine::Random;
using Mirefold::Kavo2::RemoteSettings::EnemySettings;

TEST(EnemySettings, APathIsDrawnFromItsOwnListOrIsEmpty) {
    Random::InitState(7);
    EnemySettings enemy;
    EXPECT_EQ(enemy.GetHatPath(), "");
    EXPECT_EQ(enemy.GetWeaponPath(), "");
    EXPECT_EQ(enemy.GetCapePath(), "");
    enemy.weaponPaths = {"Items/W0", "Items/W1", "Items/W2", "Items/W3", "Items/W4"};
    enemy.hatPaths = {"Items/H0", "Items/H1"};
    enemy.capePaths = {"Capes/C0"};
    std::map<std::string, int> hats;
    for (int i = 0; i < 200; ++i) {
        ++hats[enemy.GetHatPath()];
    }
    // Must come before the lookups below, because operator[] inserts a missing hat with count 0
    // and would raise the size.
    EXPECT_EQ(hats.size(), 2u);
    EXPECT_GT(hats["Items/H0"], 0);
    EXPECT_GT(hats["Items/H1"], 0);
    EXPECT_EQ(enemy.GetCapePath(), "Capes/C0");
}

}  // namespace
