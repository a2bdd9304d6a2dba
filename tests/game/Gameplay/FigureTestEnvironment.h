#pragma once

// What the tests of the figures share: the saved records over a small content tree (seven common
// items per slot, so that every weapon category and accessory category exists, and one artifact),
// weapon kinds with simple reaches, base stats a test may change before loading, and helpers to
// own and equip items.

#include "Meta/Items/Accessory.h"
#include "Meta/Items/Item.h"
#include "Meta/Items/Weapon.h"
#include "Meta/Savables/EconomyData.h"
#include "Meta/Savables/ItemData.h"
#include "Meta/SaveLoadManager.h"
#include "engine/Scene/SkeletonAnimation.h"
#include "engine/Skeleton/AnimationState.h"
#include "game/Meta/MetaTestEnvironment.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace Mirefold::Kavo2::Testing {

/// A weapon kind's settings: `range`, `reach`, the same visual reach for all four strikes, and
/// hit vectors (5 + strike, 3).
inline std::string WeaponJson(const char* category, float range, float reach, float visualReach) {
    std::ostringstream json;
    json << R"({"$type": "WeaponCategorySettings", "category": ")" << category << R"(", "range": )" << range
         << R"(, "reach": )" << reach << R"(, "visualReach": [)" << visualReach << ", " << visualReach << ", "
         << visualReach << ", " << visualReach << R"(], "hitVectors": [)";
    for (int i = 0; i < 4; ++i) json << (i ? ", " : "") << R"({"x": )" << 5 + i << R"(, "y": 3})";
    json << "]}";
    return json.str();
}

class FigureTest : public MetaTest {
protected:
    /// Base stats written at `LoadRecords`; a test changes them before.
    std::map<std::string, float> baseStats = {{"CritChance", 0.0f},
                                              {"Hp", 2.0f},
                                              {"Range", 0.0f},
                                              {"RecoveryDuration", 0.5f},
                                              {"RecoverySpeed", 0.0f}};

    void WriteContent() {
        content.Write(
            "RemoteConfigSettings/ItemSettings",
            R"({"$type": "ItemSettings", "itemUpgradeCosts": [1, 3, 6], "itemCounts": [7, 0, 0, 0, 0, 0, 1]})");
        content.Write("RemoteConfigSettings/Items/Weapons/Fist", WeaponJson("Fist", 1.0f, 1.0f, 0.5f));
        content.Write("RemoteConfigSettings/Items/Weapons/Dagger", WeaponJson("Dagger", 1.2f, 1.0f, 0.5f));
        content.Write("RemoteConfigSettings/Items/Weapons/Sword1h", WeaponJson("Sword1h", 1.5f, 1.0f, 0.8f));
        content.Write("RemoteConfigSettings/Items/Weapons/Sword2h", WeaponJson("Sword2h", 1.8f, 1.2f, 0.9f));
        content.Write("RemoteConfigSettings/Items/Weapons/Revolver",
                      WeaponJson("Revolver", 3.0f, 1.0f, 0.5f));
        std::ostringstream stats;
        stats << R"({"$type": "StatSettings", "basePower": 25, "baseStats": {"pairs": [)";
        bool first = true;
        for (const auto& [key, value] : baseStats) {
            stats << (first ? "" : ", ") << R"({"key": ")" << key << R"(", "value": )" << value << "}";
            first = false;
        }
        stats << "]}}";
        content.Write("RemoteConfigSettings/StatSettings", stats.str());
    }

    /// Writes the content and loads the save's records from the empty data folder.
    void LoadRecords() {
        WriteContent();
        Load();
        economy = Meta::SaveLoadManager::GetSavable<Meta::Savables::EconomyData>();
        items = Meta::SaveLoadManager::GetSavable<Meta::Savables::ItemData>();
        ASSERT_NE(economy, nullptr);
        ASSERT_NE(items, nullptr);
    }

    /// Owns the item `id` and equips it (announced on the bus as the game does).
    std::shared_ptr<Meta::Items::Item> OwnAndEquip(const std::string& id) {
        economy->Gain(id, 1, false);
        auto item = items->GetItem(id);
        EXPECT_NE(item, nullptr) << id;
        if (item) items->EquipItem(item);
        return item;
    }

    /// The name of the animation playing on track 0 of `figure`, or "" without one.
    static std::string CurrentAnimation(Engine::SkeletonAnimation& figure) {
        Engine::TrackEntry* entry = figure.GetState() ? figure.GetState()->GetCurrent(0) : nullptr;
        return entry ? entry->GetAnimation().name : std::string();
    }

    Meta::Savables::EconomyData* economy = nullptr;
    Meta::Savables::ItemData* items = nullptr;
};

}  // namespace Mirefold::Kavo2::Testing
