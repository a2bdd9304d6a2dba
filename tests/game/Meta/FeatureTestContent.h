#pragma once

// Settings that the summon, talent, login and journey tests share: a small item catalogue, one
// chapter list, the advert allowances, and plain talents, calendar and journey that a test may
// replace before it loads.

#include "game/Meta/ContentFolder.h"

#include <string>

namespace Mirefold::Kavo2::Testing {

/// Items: thresholds 1, 3, 6; per slot three common, two uncommon and one rare item; a fist;
/// one common cape (slot 3).
inline void WriteItemContent(const TemporaryContent& content) {
    content.Write(
        "RemoteConfigSettings/ItemSettings",
        R"({"$type": "ItemSettings", "itemUpgradeCosts": [1, 3, 6], "itemCounts": [3, 2, 1, 0, 0, 0, 0]})");
    content.Write("RemoteConfigSettings/Items/Weapons/Fist",
                  R"({"$type": "WeaponCategorySettings", "category": "Fist", "range": 1})");
    content.Write("RemoteConfigSettings/Skills/Blade", R"({"$type": "SkillSettings", "id": "Blade"})");
    content.Write("RemoteConfigSettings/Items/Capes/Common",
                  R"({"$type": "CapeSettings", "rarity": "Common", "index": 0, "stat": "Hp", "statValue": 1,
                      "skillSettings": "RemoteConfigSettings/Skills/Blade"})");
}

/// Three stages of five sub-stages.
inline void WriteStageContent(const TemporaryContent& content) {
    content.Write("RemoteConfigSettings/StageDifficultySettings", R"({"$type": "StageDifficultySettings",
        "Difficulties": [{"StartingDifficulty": 1, "DifficultyIncrement": 0.1, "SubstageCount": 5, "RewardMultiplier": 1},
                         {"StartingDifficulty": 2, "DifficultyIncrement": 0.1, "SubstageCount": 5, "RewardMultiplier": 1},
                         {"StartingDifficulty": 3, "DifficultyIncrement": 0.1, "SubstageCount": 5, "RewardMultiplier": 1}]})");
    content.Write("RemoteConfigSettings/StageSettings", R"({"$type": "StageSettings"})");
}

/// Advert summons and advert talent draws: two a day, at least 60 s apart.
inline void WriteAdAllowances(const TemporaryContent& content) {
    const std::string allowance = R"({"$type": "TimedAttemptSettings", "cooldown": 60, "maxAttempt": 2})";
    content.Write("RemoteConfigSettings/AdSettings/SummonAdSettings", allowance);
    content.Write("RemoteConfigSettings/AdSettings/TalentAdSettings", allowance);
}

inline void WriteTalentContent(const TemporaryContent& content, const std::string& statPairs,
                               const std::string& tierLevels = "[5, 10]") {
    content.Write("RemoteConfigSettings/Features/TalentSettings",
                  R"({"$type": "TalentSettings", "cost": 500, "stats": {"pairs": [)" + statPairs +
                      R"(]}, "tierIncreaseLevels": )" + tierLevels + "}");
}

inline void WriteLoginContent(const TemporaryContent& content, const std::string& weeks) {
    content.Write("RemoteConfigSettings/Features/SubFeatures/DailyLoginSettings",
                  R"({"$type": "DailyLoginSettings", "enabled": true, "weeks": )" + weeks + "}");
}

inline void WriteJourneyContent(const TemporaryContent& content, const std::string& objectives) {
    content.Write("RemoteConfigSettings/JourneySettings",
                  R"({"$type": "JourneySettings", "objectives": )" + objectives + "}");
}

/// Everything above with one unlimited talent, a one-week calendar and a one-entry journey.
inline void WriteFeatureContent(const TemporaryContent& content) {
    WriteItemContent(content);
    WriteStageContent(content);
    WriteAdAllowances(content);
    WriteTalentContent(
        content,
        R"({"key": "CritChance", "value": {"maxLevel": -1, "increasePerLevel": 0.01, "weight": 1}})");
    WriteLoginContent(content, R"([{"days": [{}, {}, {}, {}, {}, {}, {}]}])");
    WriteJourneyContent(content, R"([{"type": "DefeatXEnemies", "steps": [{"targetProgress": 1000}]}])");
}

}  // namespace Mirefold::Kavo2::Testing
