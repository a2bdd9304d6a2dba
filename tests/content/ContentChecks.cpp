/*
 * Loads the game's settings records from a content folder and gathers every broken rule it finds
 * as a line of text, so that one run reports many problems instead of stopping at the first.
 * CheckSettingsContent sets up an engine context and the resources, then hands over to a Checker,
 * which first loads the assets under one root folder and then goes through them subject by
 * subject. The checks share one list of problems and one set of known economy ids; the item and
 * economy checks fill that set before rewards are compared with it, so the order of the checks
 * matters. An empty result means that no check found a problem.
 */
#include "content/ContentChecks.h"

#include "App/Boot.h"
#include "App/GameResources.h"
#include "Meta/Economy/EconomyIds.h"
#include "Meta/Economy/FeatureUnlocks.h"
#include "Meta/Generation/Editor/StageSettings.h"
#include "Meta/Items/ItemSlot.h"
#include "Meta/Objective/ObjectiveData.h"
#include "Meta/ResourceManager.h"
#include "RemoteSettings/CameraSettings.h"
#include "RemoteSettings/CapeSettings.h"
#include "RemoteSettings/DailyLoginSettings.h"
#include "RemoteSettings/EnemySettings.h"
#include "RemoteSettings/EnemySpawnPresetSettings.h"
#include "RemoteSettings/EnergySettings.h"
#include "RemoteSettings/FeatureUnlockSettings.h"
#include "RemoteSettings/IapItemSettings.h"
#include "RemoteSettings/InterstitialSettings.h"
#include "RemoteSettings/ItemSettings.h"
#include "RemoteSettings/JourneySettings.h"
#include "RemoteSettings/ReviveSettings.h"
#include "RemoteSettings/RuneSettings.h"
#include "RemoteSettings/SkillSettings.h"
#include "RemoteSettings/StageDifficultySettings.h"
#include "RemoteSettings/StageVisualSettings.h"
#include "RemoteSettings/StatSettings.h"
#include "RemoteSettings/SubStageSettings.h"
#include "RemoteSettings/TalentSettings.h"
#include "RemoteSettings/TimedAttemptSettings.h"
#include "RemoteSettings/WeaponCategorySettings.h"
#include "SFX/SfxSetting.h"
#include "Structs/Enums/BuffType.h"
#include "Structs/Enums/FeatureType.h"
#include "Structs/Enums/HitReactionType.h"
#include "Structs/Enums/ItemRarity.h"
#include "Structs/Enums/ObjectiveType.h"
#include "Structs/Enums/ShopCategory.h"
#include "Structs/Enums/Stat.h"
#include "Structs/Enums/WeaponCategory.h"
#include "Utility/EnumText.h"
#include "engine/Audio/SfxRecipe.h"
#include "engine/Core/AnimationCurve.h"
#include "engine/Core/Engine.h"
#include "engine/Core/Log.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace Mirefold::Kavo2::Testing {

namespace {

using namespace RemoteSettings;
using Meta::ResourceManager;
using Simulation::Mirefold::RemoteSettings::StageDifficultySettings;
using Utilities::EnumToString;
using Utilities::EnumValues;
using Utilities::ToUpperAscii;

// Folder that the searches start from and prefix of the fixed paths. It has no slash at its end,
// so code that builds a path adds "/" itself, and the keys of RequiredAssets are relative to it.
const std::string Root = "RemoteConfigSettings";

/// The assets that the game looks up by a fixed path, with their type.
const std::vector<std::pair<std::string, std::string>> RequiredAssets = {
    {"StatSettings", "StatSettings"},
    {"StageDifficultySettings", "StageDifficultySettings"},
    {"StageSettings", "StageSettings"},
    {"Stages/Autoplay", "SubStageSettings"},
    {"ItemSettings", "ItemSettings"},
    {"EnergySettings", "EnergySettings"},
    {"JourneySettings", "JourneySettings"},
    {"Features/TalentSettings", "TalentSettings"},
    {"Features/SubFeatures/DailyLoginSettings", "DailyLoginSettings"},
    {"Features/FeatureUnlockSettings", "FeatureUnlockSettings"},
    {"AdSettings/SummonAdSettings", "TimedAttemptSettings"},
    {"AdSettings/TalentAdSettings", "TimedAttemptSettings"},
    {"AdSettings/GoldAdSettings", "TimedAttemptSettings"},
    {"AdSettings/DefaultAdSettings", "TimedAttemptSettings"},
    {"AdSettings/Interstitial/DefaultInt", "InterstitialSettings"},
    {"StageVisuals/Stage0VisualSettings", "StageVisualSettings"},
    {"StageVisuals/Stage1VisualSettings", "StageVisualSettings"},
    {"StageVisuals/Stage2VisualSettings", "StageVisualSettings"},
    {"StageVisuals/Stage3VisualSettings", "StageVisualSettings"},
    {"StageVisuals/Stage4VisualSettings", "StageVisualSettings"},
    {"StageVisuals/Stage5VisualSettings", "StageVisualSettings"},
    {"StageVisuals/Stage6VisualSettings", "StageVisualSettings"},
    {"StageVisuals/Stage7VisualSettings", "StageVisualSettings"},
};

// Collects problems for a single run. Nothing clears the lists and sets it keeps, so a second Run
// on the same object would add its findings to those of the first.
class Checker {
public:
    // Findings in the order they were met. Text that concerns one record starts with that record's
    // path; text about something absent from the content as a whole has no path in front.
    std::vector<std::string> problems;

    // The order is part of the logic: CheckItems puts the item and cape ids into _economyIds,
    // CheckEconomy adds currencies and features, and only then can CheckRewards judge a reward.
    // CheckFeatureUnlocks also calls CheckRewards, so it has to stay after both. Moving either
    // filler later would report valid rewards as unknown.
    void Run() {
        LoadEverything();
        if (_paths.empty()) {
            return;
        }
        // After loading, so that a broken record is reported above rather than first met (and
        // remembered as missing) while the cape templates are registered from the item settings.
        App::GameResources::Register();
        CheckRequiredAssets();
        CheckStages();
        CheckEnemies();
        CheckItems();
        CheckTalentsAndStats();
        CheckEconomy();
        CheckFeatureUnlocks();
        CheckVisuals();
        CheckSounds();
    }

private:
    std::vector<std::string> _paths;
    // Ids that a reward may grant. CheckRewards upper-cases a reward's id before it looks here, so
    // an entry has to be stored in upper case to be matched.
    std::set<std::string> _economyIds;

    // Gives the records of type T found under Root. A type with no records gives an empty list,
    // and a loop over it reports nothing, so content that must exist needs a presence check of its
    // own.
    template <class T>
    std::vector<std::shared_ptr<T>> All() {
        return ResourceManager::LoadAll<T>(Root);
    }

    // The record is identified by its address: ResourceManager maps the pointer back to the
    // asset's path. Pass the pointer of a record that ResourceManager handed out, not that of a
    // copy or of a part inside the record.
    void Fail(const void* record, const std::string& message) {
        problems.push_back(ResourceManager::GetPathOf(record) + ": " + message);
    }
    void Fail(const std::string& message) { problems.push_back(message); }

    // Asks for the type name of each asset for the effect of loading it; the name itself is
    // dropped. A failure can show up as an exception or as log lines, and both are turned into
    // problems. The later checks can then treat a null or empty result as already explained.
    void LoadEverything() {
        _paths = ResourceManager::FindAssetPaths(Root);
        std::map<std::string, std::string> byName;
        for (const auto& path : _paths) {
            // A fresh capture for each path, alive through the load, so the lines read below
            // belong to this asset alone.
            Engine::LogCapture log;
            try {
                ResourceManager::GetTypeNameAt(path);
            } catch (const std::exception& e) {
                Fail(path + ": " + e.what());
            }
            for (const auto& line : log.GetLines()) {
                // Keeps Warning and the levels ordered before it; levels ordered after Warning are
                // ignored.
                if (line.level <= Engine::LogLevel::Warning) {
                    Fail(line.text);
                }
            }
            const std::string name = ResourceManager::GetAssetName(path);
            // emplace leaves an existing entry untouched, so it->second is the first path met with
            // this name. With three assets of one name, the second and the third are each reported
            // against the first.
            if (const auto [it, fresh] = byName.emplace(name, path); !fresh) {
                Fail(path + ": its asset name \"" + name + "\" is also the name of " + it->second +
                     ", so one remote override would change both");
            }
        }
    }

    // Compares the type name that the loader reports with the expected one. An empty name stands
    // for an asset that is absent or failed to load, which is worded differently from an asset of
    // the wrong type.
    void CheckRequiredAssets() {
        for (const auto& [path, type] : RequiredAssets) {
            const std::string full = Root + "/" + path;
            const std::string found = ResourceManager::GetTypeNameAt(full);
            if (found != type) {
                Fail(full + ": the game reads a " + type + " record here; " +
                     (found.empty() ? std::string("it is missing or did not load") : "found a " + found));
            }
        }
        // These three are looked for by type anywhere under Root, since no fixed path is listed
        // for them above; one record of each is enough.
        if (All<CameraSettings>().empty()) Fail("no CameraSettings asset");
        if (All<RuneSettings>().empty()) Fail("no RuneSettings asset");
        if (All<ReviveSettings>().empty()) Fail("no ReviveSettings asset");
    }

    // Checks a weighted choice in which weights[i] belongs to candidates[i]. The tests are
    // independent, so one list can give several problems: with both lists empty the sizes agree,
    // but "no candidates" and the zero sum are both reported. A single weight may be 0, which
    // leaves that candidate out: {0, 3} passes, while {0, 0} fails on its sum and {5, -1} on its
    // negative entry although the sum is 4.
    template <class Candidate>
    void CheckWeights(const void* record, const std::string& what, const std::vector<Candidate>& candidates,
                      const std::vector<int>& weights) {
        if (candidates.empty()) {
            Fail(record, what + " has no candidates");
        }
        if (weights.size() != candidates.size()) {
            Fail(record, what + ": " + std::to_string(weights.size()) + " weights for " +
                             std::to_string(candidates.size()) + " candidates");
        }
        if (std::any_of(weights.begin(), weights.end(), [](int w) { return w < 0; }) ||
            std::accumulate(weights.begin(), weights.end(), 0) <= 0) {
            Fail(record, what + ": weights must be non-negative with a positive sum");
        }
    }

    // Key times must rise strictly, so two keys at the same time are a problem too. The loop
    // starts at the second key, which means that a curve with no key or one key passes. For times
    // 0, 2, 2, 1 it reports keys 2 and 3.
    void CheckCurve(const void* record, const std::string& what, const Engine::AnimationCurve& curve) {
        for (std::size_t i = 1; i < curve.keys.size(); ++i) {
            if (curve.keys[i].time <= curve.keys[i - 1].time) {
                Fail(record, what + ": key times must increase (key " + std::to_string(i) + ")");
            }
        }
    }

    // Covers the stage, difficulty, sub-stage and spawn preset records. A reference from one
    // record to another is only tested for being set; the contents of a preset are examined in the
    // loop over presets at the end, once for each preset and not once for each stage that uses it.
    void CheckStages() {
        for (const auto& stage : All<StageSettings>()) {
            CheckWeights(stage.get(), "SpeedCurves", stage->SpeedCurves, stage->SpeedCurveWeights);
            CheckWeights(stage.get(), "StartingGaps", stage->StartingGaps, stage->StartingGapWeights);
            CheckWeights(stage.get(), "StageLengths", stage->StageLengths, stage->StageLengthWeights);
            for (std::size_t i = 0; i < stage->SpeedCurves.size(); ++i) {
                CheckCurve(stage.get(), "SpeedCurves[" + std::to_string(i) + "]", stage->SpeedCurves[i]);
            }
            for (const auto& gap : stage->StartingGaps) {
                // Both ends matter: {1, 2} passes, {0, 4} fails on its lower end, and {3, 3} fails
                // because the range must not be empty.
                if (gap.x < 1 || gap.y <= gap.x) {
                    Fail(stage.get(), "StartingGaps: each range needs 1 <= x < y");
                }
            }
            for (double length : stage->StageLengths) {
                if (length <= 0) Fail(stage.get(), "StageLengths must be positive");
            }
            if (!stage->defaultSpawnPreset) Fail(stage.get(), "defaultSpawnPreset is missing");
            if (stage->baseHp <= 0 || stage->baseSpeedCapEnemyCount <= 0 || stage->maxEnemySpeed <= 0) {
                Fail(stage.get(), "baseHp, baseSpeedCapEnemyCount and maxEnemySpeed must be positive");
            }
        }
        for (const auto& difficulty : All<StageDifficultySettings>()) {
            if (difficulty->Difficulties.size() < 10) {
                Fail(difficulty.get(), "Difficulties: the game has at least 10 chapters");
            }
            // The index in the message counts from 0, as in the data, so the first chapter is
            // Difficulties[0].
            for (std::size_t i = 0; i < difficulty->Difficulties.size(); ++i) {
                const auto& chapter = difficulty->Difficulties[i];
                if (chapter.SubstageCount < 1 || chapter.StartingDifficulty <= 0 ||
                    chapter.RewardMultiplier <= 0) {
                    Fail(difficulty.get(),
                         "Difficulties[" + std::to_string(i) +
                             "]: SubstageCount, StartingDifficulty and RewardMultiplier must be "
                             "positive");
                }
            }
        }
        for (const auto& stage : All<SubStageSettings>()) {
            if (!stage->spawnPreset) Fail(stage.get(), "spawnPreset is missing");
            // A boss is demanded only where IsTrial() holds; other sub-stages may leave it unset.
            if (stage->IsTrial() && !stage->boss) Fail(stage.get(), "a trial sub-stage needs its boss");
            // The maximum has to be strictly greater than the minimum, so equal multipliers such
            // as 1.5 and 1.5 are refused, as with the starting gaps above.
            if (stage->minEnemyGapMultiplier < 1 ||
                stage->maxEnemyGapMultiplier <= stage->minEnemyGapMultiplier) {
                Fail(stage.get(), "gap multipliers need 1 <= minEnemyGapMultiplier < maxEnemyGapMultiplier");
            }
            if (stage->speedCapEnemyCount <= 0 || stage->minEnemySpeed <= 0 || stage->hp <= 0) {
                Fail(stage.get(), "speedCapEnemyCount, minEnemySpeed and hp must be positive");
            }
            CheckCurve(stage.get(), "speedCurve", stage->speedCurve);
        }
        // An empty Enemies list is accepted as long as DefaultEnemy is set. Where entries exist,
        // each needs its enemy and a weight graph with rising key times.
        for (const auto& preset : All<EnemySpawnPresetSettings>()) {
            if (!preset->DefaultEnemy) Fail(preset.get(), "DefaultEnemy is missing");
            for (std::size_t i = 0; i < preset->Enemies.size(); ++i) {
                const std::string what = "Enemies[" + std::to_string(i) + "]";
                if (!preset->Enemies[i].Enemy) Fail(preset.get(), what + ".Enemy is missing");
                CheckCurve(preset.get(), what + ".WeightGraph", preset->Enemies[i].WeightGraph);
            }
        }
    }

    // Reports each path that ResourceManager cannot resolve as the given kind; an empty list
    // passes. The kind is copied into a std::string because a string_view cannot be joined to a
    // string with + directly.
    void CheckPaths(const void* record, const std::string& field, const std::vector<std::string>& paths,
                    std::string_view kind) {
        for (const auto& path : paths) {
            if (!ResourceManager::CanResolve(kind, path)) {
                Fail(record, field + ": \"" + path + "\" does not resolve as a " + std::string(kind));
            }
        }
    }

    // Checks each enemy record by itself and, on the way, gathers the weapon categories and hit
    // reactions that occur. Only after the loop can it tell which ones no enemy covers, because
    // that is a property of the whole set.
    void CheckEnemies() {
        std::set<Enums::WeaponCategory> categories;
        std::set<Enums::HitReactionType> reactions;
        for (const auto& enemy : All<EnemySettings>()) {
            CheckPaths(enemy.get(), "weaponPaths", enemy->weaponPaths, ResourceManager::Picture);
            CheckPaths(enemy.get(), "hatPaths", enemy->hatPaths, ResourceManager::Picture);
            // Nothing shows an enemy's cape: a cape picture or a cape template both serve.
            for (const auto& path : enemy->capePaths) {
                if (!ResourceManager::CanResolve(ResourceManager::Picture, path) &&
                    !ResourceManager::CanResolve(ResourceManager::Template, path)) {
                    Fail(enemy.get(),
                         "capePaths: \"" + path + "\" resolves neither as a Picture nor as a Template");
                }
            }
            if (enemy->scale <= 0) Fail(enemy.get(), "scale must be positive");
            categories.insert(enemy->weaponCategory);
            reactions.insert(enemy->hitReactions.begin(), enemy->hitReactions.end());
        }
        for (auto category : EnumValues<Enums::WeaponCategory>()) {
            if (!categories.contains(category)) {
                Fail("no enemy kind carries a " + std::string(EnumToString(category)));
            }
        }
        // Names the required reactions one by one instead of walking the enum, so a new
        // HitReactionType value is not demanded of the content until it is added here.
        for (auto reaction : {Enums::HitReactionType::Dodge, Enums::HitReactionType::JumpBehind,
                              Enums::HitReactionType::BossReaction}) {
            if (!reactions.contains(reaction)) {
                Fail("no enemy kind reacts with " + std::string(EnumToString(reaction)));
            }
        }
    }

    // Besides checking items, capes, weapon categories and skills, this fills _economyIds with the
    // ids of items and capes. A missing ItemSettings record skips the first block, as
    // CheckRequiredAssets has already reported it, but the item ids are then unknown too, and
    // rewards that grant items will be reported later as a consequence.
    void CheckItems() {
        const auto items = ResourceManager::LoadDirect<ItemSettings>(Root + "/ItemSettings");
        if (items) {
            const auto& costs = items->itemUpgradeCosts;
            if (costs.size() < 2) Fail(items.get(), "itemUpgradeCosts needs at least two thresholds");
            for (std::size_t i = 0; i < costs.size(); ++i) {
                // The guard i > 0 keeps the first entry from looking before the start of the list.
                // One message covers the whole list, hence the break: {5, 5, 4} fails at index 1
                // and the later drop to 4 is not reported again.
                if (costs[i] <= 0 || (i > 0 && costs[i] <= costs[i - 1])) {
                    Fail(items.get(), "itemUpgradeCosts must be positive and increasing");
                    break;
                }
            }
            // The list is indexed by the numeric value of the rarity, which is why its length has
            // to equal the number of rarities.
            if (items->itemCounts.size() != EnumValues<Enums::ItemRarity>().size()) {
                Fail(items.get(), "itemCounts needs one entry per rarity (7)");
            }
            // An item's category is its index within its rarity: at most 7 weapons, 6 accessories.
            for (std::size_t r = 0; r < items->itemCounts.size(); ++r) {
                const int count = items->itemCounts[r];
                // One count serves the weapon, hat and accessory slots alike, so the smallest
                // number of categories among them sets the limit, and a seventh weapon would not
                // be allowed either.
                if (count < 1 || count > 6) {
                    Fail(items.get(), "itemCounts[" + std::to_string(r) + "] = " + std::to_string(count) +
                                          " is outside 1..6 (6 accessory categories, 7 weapon categories)");
                }
                // Registers the ids that these counts make possible. A count of 3 for one rarity
                // gives indices 0 to 2 in each of three slots, so nine ids. Capes are left out
                // because their ids come from their own records below.
                for (auto slot : {Meta::ItemSlot::Weapon, Meta::ItemSlot::Hat, Meta::ItemSlot::Accessory}) {
                    for (int i = 0; i < count; ++i) {
                        _economyIds.insert(
                            Meta::EconomyIds::GetItemId(slot, static_cast<Enums::ItemRarity>(r), i));
                    }
                }
            }
        }

        std::set<std::pair<Enums::ItemRarity, int>> capeIds;
        std::set<Enums::ItemRarity> capeRarities;
        for (const auto& cape : All<CapeSettings>()) {
            // The search covers the whole of Root and would also find a cape placed elsewhere, so
            // the folder has to be checked separately.
            if (!ResourceManager::GetPathOf(cape.get()).starts_with(Root + "/Items/Capes/")) {
                Fail(cape.get(), "capes are read from RemoteConfigSettings/Items/Capes only");
            }
            // Rarity and index are what the cape's economy id is built from, so two capes that
            // share both would share one id. insert results are read through .second, which is
            // false for a pair already present.
            if (!capeIds.emplace(cape->rarity, cape->index).second) {
                Fail(cape.get(), "another cape has the same rarity and index");
            }
            capeRarities.insert(cape->rarity);
            if (!cape->skillSettings) Fail(cape.get(), "skillSettings is missing");
            if (cape->statValue <= 0) Fail(cape.get(), "statValue must be positive");
            const std::string id =
                Meta::EconomyIds::GetItemId(Meta::ItemSlot::Cape, cape->rarity, cape->index);
            _economyIds.insert(id);
            // Needs the template registration that Run performs before the checks; run earlier, it
            // would look for cape templates that are not registered yet.
            if (!ResourceManager::CanResolve(ResourceManager::Template, "Capes/" + id)) {
                Fail(cape.get(), "\"Capes/" + id + "\" does not resolve as a Template");
            }
        }
        // Indices need not be continuous for this test: one cape of any index is enough to cover a
        // rarity.
        for (auto rarity : EnumValues<Enums::ItemRarity>()) {
            if (!capeRarities.contains(rarity))
                Fail("no cape of rarity " + std::string(EnumToString(rarity)));
        }

        // Remembers the path of the first record for each category, so that a duplicate can name
        // the record it collides with. The loop after it uses the same map to find categories that
        // have no record.
        std::map<Enums::WeaponCategory, std::string> categories;
        for (const auto& weapon : All<WeaponCategorySettings>()) {
            const std::string path = ResourceManager::GetPathOf(weapon.get());
            if (const auto [it, fresh] = categories.emplace(weapon->category, path); !fresh) {
                Fail(weapon.get(), "category " + std::string(EnumToString(weapon->category)) +
                                       " is also described by " + it->second);
            }
            if (weapon->visualReach.size() < 4) Fail(weapon.get(), "visualReach needs at least 4 entries");
            if (weapon->hitVectors.size() < 4) Fail(weapon.get(), "hitVectors needs at least 4 entries");
            if (weapon->range <= 0 || weapon->reach <= 0)
                Fail(weapon.get(), "range and reach must be positive");
        }
        for (auto category : EnumValues<Enums::WeaponCategory>()) {
            if (!categories.contains(category)) {
                Fail("no WeaponCategorySettings for " + std::string(EnumToString(category)));
            }
        }

        std::set<std::string> skillIds;
        for (const auto& skill : All<SkillSettings>()) {
            // The order of the two tests matters: an empty id is caught first and is not inserted,
            // and insert both records the id and tells whether it was new. For a repeated id, the
            // record met later is the one reported.
            if (skill->id.empty() || !skillIds.insert(skill->id).second) {
                Fail(skill.get(), "id must be present and unique");
            }
            if (!ResourceManager::CanResolve(ResourceManager::Picture, "Skill/" + skill->id)) {
                Fail(skill.get(), "\"Skill/" + skill->id + "\" does not resolve as a Picture");
            }
            if (skill->fillRequirement <= 0 || skill->powerMultiplier <= 0) {
                Fail(skill.get(), "fillRequirement and powerMultiplier must be positive");
            }
            for (const auto& [key, value] : skill->buffs) {
                // The key may name a value of either enum, and one match is enough. Only the key
                // is judged here; the value attached to it plays no part.
                if (!Utilities::ParseEnum<Enums::BuffType>(key) && !Utilities::ParseEnum<Enums::Stat>(key)) {
                    Fail(skill.get(), "buff \"" + key + "\" is neither a Stat nor a BuffType name");
                }
            }
        }
    }

    void CheckTalentsAndStats() {
        if (const auto talents =
                ResourceManager::LoadDirect<TalentSettings>(Root + "/Features/TalentSettings")) {
            const auto& levels = talents->tierIncreaseLevels;
            if (levels.empty()) Fail(talents.get(), "tierIncreaseLevels must not be empty");
            for (std::size_t i = 0; i < levels.size(); ++i) {
                // {1, 4, 9} passes; {0, 4} fails at its first entry and {3, 3} at its second. As
                // with the upgrade costs, the first fault ends the loop so that the list is
                // reported once.
                if (levels[i] < 1 || (i > 0 && levels[i] <= levels[i - 1])) {
                    Fail(talents.get(), "tierIncreaseLevels must count draws from 1 and increase");
                    break;
                }
            }
            int weights = 0;
            for (const auto& [stat, rule] : talents->stats) {
                // Weight 0 is a card that draws never pick (the power tier's own card).
                if (rule.weight < 0 || rule.increasePerLevel < 0) {
                    Fail(talents.get(), "stats[" + std::string(EnumToString(stat)) +
                                            "]: weight and increasePerLevel must not be negative");
                }
                // Negative weights are added as well, so they can cause a second problem: -4 and 3
                // give one message for the negative weight and another because the sum is -1.
                weights += rule.weight;
            }
            if (weights <= 0) Fail(talents.get(), "stats: no stat can be drawn (no positive weight)");
            if (talents->cost <= 0) Fail(talents.get(), "cost must be positive");
        }
        if (const auto stats = ResourceManager::LoadDirect<StatSettings>(Root + "/StatSettings")) {
            if (stats->basePower <= 0) Fail(stats.get(), "basePower must be positive");
        }
    }

    // Requires that _economyIds is already complete. The id is compared in upper case, so
    // "currency_gold" matches CURRENCY_GOLD, while the message shows it as written in the content.
    // A known id with amount 0 is still a problem, and an empty list is reported as granting
    // nothing.
    void CheckRewards(const void* record, const std::string& what,
                      const std::vector<Structs::RewardPtr>& rewards) {
        if (rewards.empty()) Fail(record, what + " grants nothing");
        for (const auto& reward : rewards) {
            if (!_economyIds.contains(ToUpperAscii(reward->id)) || reward->amount <= 0) {
                Fail(record, what + ": \"" + reward->id + "\" × " + std::to_string(reward->amount) +
                                 " is not a positive amount of a known economy id");
            }
        }
    }

    // Completes the set of known ids first and only then checks the records that carry rewards:
    // daily login, journey and shop packs.
    void CheckEconomy() {
        for (const char* id : {"CURRENCY_GOLD", "CURRENCY_GEM", "CURRENCY_ENERGY", "SPECIAL_NOAD"}) {
            _economyIds.insert(id);
        }
        for (auto feature : EnumValues<Enums::FeatureType>()) {
            _economyIds.insert(Meta::EconomyIds::GetFeatureId(feature));
        }

        if (const auto energy = ResourceManager::LoadDirect<EnergySettings>(Root + "/EnergySettings")) {
            if (energy->secondsPerEnergy <= 0 || energy->energyCap <= 0 || energy->energyPerPlay <= 0 ||
                energy->adEnergyAmount <= 0 || energy->energyGemPrice <= 0) {
                Fail(energy.get(), "energy timings, cap, price and amounts must be positive");
            }
        }
        for (const auto& attempts : All<TimedAttemptSettings>()) {
            if (attempts->maxAttempt <= 0 || attempts->cooldown < 0) {
                Fail(attempts.get(), "maxAttempt must be positive and cooldown not negative");
            }
        }
        for (const auto& interstitial : All<InterstitialSettings>()) {
            if (interstitial->cdCount < 1 || interstitial->cdMinutes < 0) {
                Fail(interstitial.get(), "cdCount must be at least 1 and cdMinutes not negative");
            }
        }
        if (const auto login = ResourceManager::LoadDirect<DailyLoginSettings>(
                Root + "/Features/SubFeatures/DailyLoginSettings")) {
            if (login->weeks.size() < 2) Fail(login.get(), "weeks: the calendar has at least two weeks");
            for (std::size_t w = 0; w < login->weeks.size(); ++w) {
                const auto& days = login->weeks[w].days;
                // A week of the wrong length is reported and its days are still checked, so faulty
                // rewards in it come out in the same run.
                if (days.size() != 7) Fail(login.get(), "weeks[" + std::to_string(w) + "] needs 7 days");
                for (std::size_t d = 0; d < days.size(); ++d) {
                    CheckRewards(login.get(),
                                 "weeks[" + std::to_string(w) + "].days[" + std::to_string(d) + "]",
                                 days[d].rewards);
                }
            }
        }
        if (const auto journey = ResourceManager::LoadDirect<JourneySettings>(Root + "/JourneySettings")) {
            if (journey->objectives.size() < 20)
                Fail(journey.get(), "objectives: the journey has at least 20");
            // Gathers the types used across the journey, so that the loop after it can name
            // objective types that never occur.
            std::set<Enums::ObjectiveType> types;
            for (std::size_t o = 0; o < journey->objectives.size(); ++o) {
                const auto& objective = journey->objectives[o];
                const std::string what = "objectives[" + std::to_string(o) + "]";
                types.insert(objective.type);
                if (objective.steps.empty()) Fail(journey.get(), what + ".steps must not be empty");
                for (std::size_t s = 0; s < objective.steps.size(); ++s) {
                    const auto& step = objective.steps[s];
                    // 0 is a real target: the weapon slot's number for EquipXSlot.
                    if (step.targetProgress < 0 ||
                        (s > 0 && step.targetProgress <= objective.steps[s - 1].targetProgress)) {
                        Fail(journey.get(), what + ".steps: targets must not be negative and must increase");
                    }
                    CheckRewards(journey.get(), what + ".steps[" + std::to_string(s) + "]", step.rewards);
                }
            }
            for (auto type : EnumValues<Enums::ObjectiveType>()) {
                if (!types.contains(type))
                    Fail(journey.get(), "no objective of type " + std::string(EnumToString(type)));
            }
        }
        std::set<Enums::ShopCategory> categories;
        // Becomes true with the first pack that grants SPECIAL_NOAD and stays true; after that the
        // || spares the later packs the search.
        bool noAds = false;
        for (const auto& pack : All<IapItemSettings>()) {
            const std::string path = ResourceManager::GetPathOf(pack.get());
            if (!path.starts_with(Root + "/Shop/InAppPurchasing/")) {
                Fail(pack.get(), "shop packs are read from RemoteConfigSettings/Shop/InAppPurchasing only");
            }
            categories.insert(pack->shopCategory);
            CheckRewards(pack.get(), "rewards", pack->rewards);
            noAds = noAds || std::any_of(pack->rewards.begin(), pack->rewards.end(),
                                         [](const auto& r) { return ToUpperAscii(r->id) == "SPECIAL_NOAD"; });
            // The picture is found by the pack's asset name, so renaming a pack's asset also means
            // renaming its picture.
            const std::string picture = "Packs/" + ResourceManager::GetAssetName(path);
            if (!ResourceManager::CanResolve(ResourceManager::Picture, picture)) {
                Fail(pack.get(), "\"" + picture + "\" does not resolve as a Picture");
            }
        }
        for (auto category : EnumValues<Enums::ShopCategory>()) {
            if (!categories.contains(category))
                Fail("no shop pack in " + std::string(EnumToString(category)));
        }
        if (!noAds) Fail("no shop pack grants SPECIAL_NOAD");
    }

    /// Every feature screen unlocks at a position a player can reach, and the journey never sends
    /// a player to a screen before its feature unlocks: an objective whose go-now opens a feature's
    /// screen comes after a chapter objective at or beyond that feature's milestone.
    void CheckFeatureUnlocks() {
        const auto unlocks = ResourceManager::LoadDirect<FeatureUnlockSettings>(
            std::string(Meta::FeatureUnlocks::SettingsPath));
        if (!unlocks) return;
        // May be null. The milestones are then tested only for their basic form, without the
        // limits that the chapters would set.
        const auto difficulties =
            ResourceManager::LoadDirect<StageDifficultySettings>(Root + "/StageDifficultySettings");
        for (std::size_t m = 0; m < unlocks->milestones.size(); ++m) {
            const auto& milestone = unlocks->milestones[m];
            const std::string what = "milestones[" + std::to_string(m) + "]";
            CheckRewards(unlocks.get(), what, milestone.rewards);
            // The position packs two numbers into one: 20003 is stage 2, sub-stage 3. The stage
            // counts from 0 and indexes Difficulties directly.
            const int stage = milestone.cumulativeStage / 10000;
            const int subStage = milestone.cumulativeStage % 10000;
            // The next sub-stage to play: a new game starts at 1 and can never reach 0 of a stage.
            bool reachable = milestone.cumulativeStage >= 2 && subStage >= 1;
            // Say there are three chapters and chapter 0 has 5 sub-stages. Position 6 is
            // reachable, as the next one to play after finishing the fifth, and 7 is not. In the
            // last chapter the sub-stage has no upper limit, so 20050 passes, but 30001 fails
            // because there is no chapter 3. The test of stage against the size comes first and
            // keeps the index within the list.
            if (difficulties && reachable) {
                const auto& chapters = difficulties->Difficulties;
                const bool last = stage + 1 >= static_cast<int>(chapters.size());
                reachable = stage < static_cast<int>(chapters.size()) &&
                            (last || subStage <= chapters[static_cast<std::size_t>(stage)].SubstageCount + 1);
            }
            if (!reachable) {
                Fail(unlocks.get(), what + ": cumulativeStage " + std::to_string(milestone.cumulativeStage) +
                                        " is not a position a player reaches");
            }
        }
        // Holds only features that have a milestone. One without is reported here and left out, so
        // the journey loop skips it instead of comparing with a made-up position.
        std::map<Enums::FeatureType, int> unlockAt;
        for (auto feature : EnumValues<Enums::FeatureType>()) {
            if (const auto position = Meta::FeatureUnlocks::GetUnlockPosition(feature)) {
                unlockAt[feature] = *position;
            } else {
                Fail(unlocks.get(), "no milestone unlocks " + std::string(EnumToString(feature)));
            }
        }
        const auto journey = ResourceManager::LoadDirect<JourneySettings>(Root + "/JourneySettings");
        if (!journey) return;
        // The furthest cumulative stage that the objectives so far prove the player has reached; 1
        // is where a new game starts. If a feature unlocks at 10001, its objective fails after a
        // ReachChapterX of 5 but passes after one of 10001.
        int reached = 1;
        for (std::size_t o = 0; o < journey->objectives.size(); ++o) {
            const auto& objective = journey->objectives[o];
            // front() needs at least one step. An objective without steps has already been
            // reported by CheckEconomy.
            if (objective.steps.empty()) continue;
            const auto feature = Meta::Objective::ObjectiveData::GetGoNowTarget(
                                     objective.type, objective.steps.front().targetProgress)
                                     .feature;
            // contains has to come before the [] lookup, which would otherwise insert the feature
            // with position 0.
            if (feature && unlockAt.contains(*feature) && reached < unlockAt[*feature]) {
                Fail(journey.get(), "objectives[" + std::to_string(o) + "] (" +
                                        std::string(EnumToString(objective.type)) + ") can come before " +
                                        std::string(EnumToString(*feature)) +
                                        " unlocks at cumulative stage " + std::to_string(unlockAt[*feature]) +
                                        "; put a ReachChapterX of " + std::to_string(unlockAt[*feature]) +
                                        " or more before it");
            }
            // Updated after the test above, so an objective does not count as its own proof.
            // Targets rise from step to step, so the first one is the least that the objective
            // guarantees, and max keeps a later, lower target from moving the player back.
            if (objective.type == Enums::ObjectiveType::ReachChapterX) {
                reached = std::max(reached, objective.steps.front().targetProgress);
            }
        }
    }

    // An empty name is accepted for both fields; only a name that is given has to resolve.
    void CheckVisuals() {
        for (const auto& visual : All<StageVisualSettings>()) {
            if (!visual->bgTemplate.empty() &&
                !ResourceManager::CanResolve(ResourceManager::Template, visual->bgTemplate)) {
                Fail(visual.get(),
                     "bgTemplate \"" + visual->bgTemplate + "\" does not resolve as a Template");
            }
            if (!visual->groundMaterial.empty() &&
                !ResourceManager::CanResolve(ResourceManager::Material, visual->groundMaterial)) {
                Fail(visual.get(),
                     "groundMaterial \"" + visual->groundMaterial + "\" does not resolve as a Material");
            }
        }
    }

    /// The sound settings of every sound id: each clip resolves as a Sound and is synthesised from a
    /// valid recipe file of its own (sound settings alone make an id resolve, not a clip play).
    void CheckSounds() {
        const std::string folder(SFX::SfxSetting::Folder.substr(0, SFX::SfxSetting::Folder.size() - 1));
        // Starts before the records are loaded and lasts through the whole loop, so warnings from
        // loading, resolving and parsing are all caught and reported at the end. LoadEverything
        // captured only what it loaded from Root.
        Engine::LogCapture log;
        for (const auto& setting : ResourceManager::LoadAll<SFX::SfxSetting>(folder)) {
            if (setting->clips.empty()) Fail(setting.get(), "clips must not be empty");
            if (setting->volumeScale <= 0) Fail(setting.get(), "volumeScale must be positive");
            for (const auto& clip : setting->clips) {
                if (!ResourceManager::CanResolve(ResourceManager::Sound, clip)) {
                    Fail(setting.get(), "clips: \"" + clip + "\" does not resolve as a Sound");
                    // Goes on to the next clip, so that a clip which does not resolve is reported
                    // once and not again for its recipe.
                    continue;
                }
                const std::string recipe = "SFX/" + SFX::SfxSetting::GetRecipeId(clip) + ".json";
                // Reads the recipe straight from the content folder, not through the resource
                // cache, because the file itself is what is being checked.
                std::ifstream file(ResourceManager::GetContentRoot() / recipe);
                std::stringstream text;
                text << file.rdbuf();
                // A file that could not be opened leaves the stream in a failed state, which is
                // tested first so that Parse is not run for it. Both cases share one message.
                if (!file || !Engine::AudioRecipe::Parse(text.str(), recipe).IsValid()) {
                    Fail(setting.get(), "clips: \"" + clip + "\" has no valid recipe " + recipe);
                }
            }
        }
        for (const auto& line : log.GetLines()) {
            if (line.level <= Engine::LogLevel::Warning) Fail(line.text);
        }
    }
};

}  // namespace

// Returns a copy of the problems, so the result stays usable after a context made here has ended.
// The checker is declared after the engine and is therefore destroyed before it, while the
// resources it holds paths of still have their context.
std::vector<std::string> CheckSettingsContent(const std::filesystem::path& contentRoot) {
    // The resource cache and the templates belong to an engine context: the checks make one when
    // the caller has none.
    std::optional<Engine::Engine> engine;
    if (Engine::Engine::TryCurrent() == nullptr) engine.emplace();
    // Has to follow the engine setup above, because resources are kept in the current context, and
    // to come before Run, which finds the assets through ResourceManager.
    App::Boot::PrepareResources(contentRoot);
    Checker checker;
    checker.Run();
    return checker.problems;
}

}  // namespace Mirefold::Kavo2::Testing
