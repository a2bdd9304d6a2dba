/*
 * Runs the save system through whole sessions: a save file is put on disk, the game's records load
 * from it, some change, a save follows, and the file or the reloaded records are compared with
 * what was expected. The file must be written before the load, because records are handed out only
 * afterwards, and a change reaches the disk only through a record that is dirty when a save runs.
 * Most checks compare parsed JSON, so indentation does not matter while values and array order do.
 * Files that cannot be read, values out of range, failed writes and application events are driven
 * through the same path.
 */
#include "Meta/Savables/AdData.h"
#include "Meta/Savables/DailyLoginData.h"
#include "Meta/Savables/EconomyData.h"
#include "Meta/Savables/EnergyData.h"
#include "Meta/Savables/ItemData.h"
#include "Meta/Savables/JourneyData.h"
#include "Meta/Savables/SavedRecords.h"
#include "Meta/Savables/SettingsData.h"
#include "Meta/Savables/StageData.h"
#include "Meta/Savables/SummonData.h"
#include "Meta/Savables/TalentData.h"
#include "Meta/Savables/TutorialData.h"
#include "Meta/SaveLoadManager.h"
#include "Utility/Formulas.h"
#include "engine/Serialization/FieldCompare.h"
#include "engine/Serialization/Json.h"
#include "game/Meta/MetaTestEnvironment.h"

#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Mirefold::Kavo2::Meta {
namespace {

namespace fs = std::filesystem;
using namespace Savables;
using Engine::Serialization::FirstDifference;
using Json = nlohmann::json;
using Testing::ReadText;
using Testing::WriteText;

// The part the keys share; a full key is this plus the class name. SaveLoadManager::GetPrefix
// returns the full key, not this shared part.
const std::string Prefix = "v1_Mirefold.Kavo2.Meta.Savables.";

// A save of a game played for a while: every record present with values in every field.
Json PlayedSave() {
    // Parsed anew on each call, so a test can edit its copy freely. The values must be ones that
    // loading leaves alone under the fixture's settings, since the round-trip test expects exactly
    // this JSON back: a talent level above the configured 10, for example, would not be a fair
    // value here.
    return Json::parse(R"({
  "v1_Mirefold.Kavo2.Meta.Savables.EconomyData": {"_balanceDictionary": {
      "CURRENCY_GOLD": 12345.5, "CURRENCY_GEM": 80, "CURRENCY_ENERGY": 25,
      "ITEM_WEAPON_RARE_3": 2, "SPECIAL_FEATURE_SUMMON": 1}},
  "v1_Mirefold.Kavo2.Meta.Savables.ItemData": {
      "_itemLevels": {"ITEM_WEAPON_RARE_3": 7, "ITEM_HAT_COMMON_0": 2},
      "_equippedItems": {"Weapon": "ITEM_WEAPON_RARE_3", "Hat": "ITEM_HAT_COMMON_0"}},
  "v1_Mirefold.Kavo2.Meta.Savables.SummonData": {
      "_totalItemCount": {"Weapon": 40, "Hat": 12}, "_adCount": {"Weapon": 3},
      "_dailyAdAttempts": {"Weapon": {"_lastResetDate": "2026-03-02T00:00:00", "_currentAttempt": 1,
                                      "_lastAttemptTime": "2026-03-01T09:15:30.5"}}},
  "v1_Mirefold.Kavo2.Meta.Savables.AdData": {
      "_rewardedAdDataDict": {"Energy": {"_currentAttempts": 2, "_lastAttemptGainTime": "2026-03-01T11:00:00"},
                              "Revive": {"_currentAttempts": 3, "_lastAttemptGainTime": "2026-03-01T10:00:00"},
                              "DoubleReward": {"_currentAttempts": 0, "_lastAttemptGainTime": "2026-03-01T11:30:00"}},
      "_interstitialDataDict": {"Endgame": {"_currentCount": 3}}},
  "v1_Mirefold.Kavo2.Meta.Savables.TalentData": {"_statLevels": {"CritChance": 4}, "_upgradeCount": 9,
      "_dailyAttempt": {"_lastResetDate": "2026-03-02T00:00:00", "_currentAttempt": 2,
                        "_lastAttemptTime": "2026-03-01T08:00:00"}},
  "v1_Mirefold.Kavo2.Meta.Savables.DailyLoginData": {"_currentDay": 3, "_currentWeek": 1,
      "_lastClaimTime": "2026-02-28T20:00:00"},
  "v1_Mirefold.Kavo2.Meta.Savables.SettingsData": {"_musicMuted": true, "_soundMuted": false, "_hapticDisabled": true,
      "_screenShakeScale": 0.5, "_reduceFlashes": true, "_textSize": 125,
      "_keyBindings": {"Back": ["Escape", "Backspace"], "Pause": ["P"]},
      "_buttonBindings": {"Back": ["B", "Y"], "Pause": ["Start"]}, "_fullscreen": true, "_language": "en"},
  "v1_Mirefold.Kavo2.Meta.Savables.StageData": {"_currentStage": 4, "_currentSubStage": 2,
      "_attempts": {"Stage_4_1": 3, "Stage_4_2": 1}},
  "v1_Mirefold.Kavo2.Meta.Savables.EnergyData": {"_lastEnergyGainTime": "2026-03-01T11:55:00"},
  "v1_Mirefold.Kavo2.Meta.Savables.TutorialData": {"_completedTutorials": ["Initial", "Tank"]},
  "v1_Mirefold.Kavo2.Meta.Savables.JourneyData": {"_currentObjective": {"_currentProgress": 5, "_currentStep": 1,
      "_rewardCollected": false}, "_currentStep": 6},
  "v1_Mirefold.Kavo2.Meta.Savables.StatisticsData": {"_runsPlayed": 9, "_runsWon": 6, "_kills": 412,
      "_bestCombo": 37, "_bossesBeaten": 2, "_summons": 3, "_timePlayed": 1520.25, "_bestEndlessDepth": 4}
})");
}

// Adds to the shared environment the settings the records need and a few helpers around the save
// file. The constructor only writes settings and loads no record, so each test decides what is on
// disk before it calls Load.
class SaveLoadManagerTest : public Testing::MetaTest {
protected:
    // The settings the records read while they load, so that a load logs nothing but what the
    // save itself gives reason to: the items of the played save, advert attempts that take a day
    // to come back, one stage, the advert allowances of summons and talents, the talents, a
    // one-week calendar and a journey of two entries.
    SaveLoadManagerTest() {
        // 86400 seconds is one day. With a short cooldown, the stored counts of 2 and 0 attempts
        // could grow while loading, and the save would no longer come back field for field.
        content.Write("RemoteConfigSettings/AdSettings/DefaultAdSettings",
                      R"({"$type": "TimedAttemptSettings", "cooldown": 86400, "maxAttempt": 3})");
        content.Write("RemoteConfigSettings/AdSettings/Interstitial/DefaultInt",
                      R"({"$type": "InterstitialSettings", "enabled": true, "cdCount": 4, "cdMinutes": 8})");
        // The counts 1 and 4 leave room for the numbers 0 and 3 that end the two item names in the
        // played save.
        content.Write(
            "RemoteConfigSettings/ItemSettings",
            R"({"$type": "ItemSettings", "itemUpgradeCosts": [1, 3, 6], "itemCounts": [1, 0, 4, 0, 0, 0, 0]})");
        // The single entry has to serve stage 4 of the played save as well as the highest stage in
        // the clamping test. Its five substages include the stored substage 2.
        content.Write("RemoteConfigSettings/StageDifficultySettings",
                      R"({"$type": "StageDifficultySettings", "Difficulties": [{"StartingDifficulty": 1,
                          "DifficultyIncrement": 0.1, "SubstageCount": 5, "RewardMultiplier": 1}]})");
        content.Write("RemoteConfigSettings/StageSettings", R"({"$type": "StageSettings"})");
        content.Write("RemoteConfigSettings/AdSettings/SummonAdSettings",
                      R"({"$type": "TimedAttemptSettings", "cooldown": 60, "maxAttempt": 3})");
        content.Write("RemoteConfigSettings/AdSettings/TalentAdSettings",
                      R"({"$type": "TimedAttemptSettings", "cooldown": 60, "maxAttempt": 3})");
        // The limit of 10 levels lies above the stored CritChance level of 4, so that level is
        // kept as it is.
        content.Write("RemoteConfigSettings/Features/TalentSettings",
                      R"({"$type": "TalentSettings", "cost": 500,
            "stats": {"pairs": [{"key": "CritChance", "value": {"maxLevel": 10, "increasePerLevel": 0.01, "weight": 1}}]},
            "tierIncreaseLevels": [5]})");
        // One week of seven days, while the played save already stands at week 1, day 3. A day
        // beyond the seven, such as 40 in the clamping test, counts as a finished week.
        content.Write(
            "RemoteConfigSettings/Features/SubFeatures/DailyLoginSettings",
            R"({"$type": "DailyLoginSettings", "weeks": [{"days": [{}, {}, {}, {}, {}, {}, {}]}]})");
        // The journey has two entries but the played save stands at step 6, so loading must accept
        // a step beyond the end of the list and keep it.
        content.Write("RemoteConfigSettings/JourneySettings", R"({"$type": "JourneySettings", "objectives": [
            {"type": "ReachChapterX", "steps": [{"targetProgress": 2}]},
            {"type": "DefeatXEnemies", "steps": [{"targetProgress": 10}]}]})");
    }
    // Reads the disk at each call, so it shows what was really written and not what the records
    // hold in memory. Text that is not valid JSON throws and fails the test.
    Json SavedJson() const { return Json::parse(ReadText(SaveFile())); }
    void WritePlayedSave() const { WriteText(SaveFile(), PlayedSave().dump(2)); }
    // Looks only at the last extension and only in the data folder itself. The order of a
    // directory listing is unspecified, so callers first assert that there is exactly one file and
    // then use the first.
    std::vector<fs::path> DamagedFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dataFolder)) {
            if (entry.path().extension() == ".damaged") found.push_back(entry.path());
        }
        return found;
    }
    // Needs a finished load, because GetSavable gives null before it and the result is used
    // unchecked. The visitor receives a tag whose `type` names the record class, so a record added
    // to SavedRecords is covered without a change here.
    void MarkAllDirty() {
        SavedRecords::ForEach(
            [](auto record) { SaveLoadManager::GetSavable<typename decltype(record)::type>()->SetDirty(); });
    }
    // `before` must be a copy taken before the relaunch, or a record would be compared with
    // itself. FirstDifference gives nullopt for equal records; otherwise the failure prints the
    // difference along with the record's key.
    template <class T>
    void ExpectReloadedEqual(const T& before) {
        const T* after = SaveLoadManager::GetSavable<T>();
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(FirstDifference(before, *after), std::nullopt) << SaveLoadManager::GetPrefix<T>();
    }
    // Capturing starts before the constructor body and goes on through each load of the test, so
    // counts add up over a relaunch unless Clear is called in between.
    Engine::LogCapture log;
};

// Guards the link between the code and the files on players' disks: a key that changes would leave
// the stored record unfound, and it would load as new.
TEST_F(SaveLoadManagerTest, SaveKeysAreTheVersionAndTheDottedClassName) {
    // Declared by each record, never built from the code's names: the keys the players' saves hold.
    const std::vector<std::string_view> declared(SavedRecords::Keys.begin(), SavedRecords::Keys.end());
    // Spelled out in full instead of built from Prefix, so that a slip in the shared part cannot
    // hide on both sides. The vectors are compared in order too, which fixes the table order of
    // the records.
    const std::vector<std::string_view> stored{
        "v1_Mirefold.Kavo2.Meta.Savables.EconomyData",  "v1_Mirefold.Kavo2.Meta.Savables.ItemData",
        "v1_Mirefold.Kavo2.Meta.Savables.SummonData",   "v1_Mirefold.Kavo2.Meta.Savables.AdData",
        "v1_Mirefold.Kavo2.Meta.Savables.TalentData",   "v1_Mirefold.Kavo2.Meta.Savables.DailyLoginData",
        "v1_Mirefold.Kavo2.Meta.Savables.SettingsData", "v1_Mirefold.Kavo2.Meta.Savables.StageData",
        "v1_Mirefold.Kavo2.Meta.Savables.EnergyData",   "v1_Mirefold.Kavo2.Meta.Savables.TutorialData",
        "v1_Mirefold.Kavo2.Meta.Savables.JourneyData",  "v1_Mirefold.Kavo2.Meta.Savables.StatisticsData"};
    EXPECT_EQ(declared, stored);
    EXPECT_EQ(SaveLoadManager::GetPrefix<EconomyData>(), "v1_Mirefold.Kavo2.Meta.Savables.EconomyData");
    EXPECT_EQ(SaveLoadManager::GetPrefix<JourneyData>(), "v1_Mirefold.Kavo2.Meta.Savables.JourneyData");
}

TEST_F(SaveLoadManagerTest, AFirstStartLoadsEveryRecordInOrderAndWritesNothing) {
    // Null is the answer before loading, which lets callers tell "not loaded yet" from a record
    // with default values.
    EXPECT_EQ(SaveLoadManager::GetSavable<EconomyData>(), nullptr) << "nothing before the load";
    Load();
    const std::vector<std::string> expected{
        Prefix + "EconomyData",  Prefix + "ItemData",    Prefix + "SummonData",
        Prefix + "AdData",       Prefix + "TalentData",  Prefix + "DailyLoginData",
        Prefix + "SettingsData", Prefix + "StageData",   Prefix + "EnergyData",
        Prefix + "TutorialData", Prefix + "JourneyData", Prefix + "StatisticsData"};
    // The order matters and not just the set: EnergyData grants its starting energy into
    // EconomyData, so the economy has to be loaded first.
    EXPECT_EQ(SaveLoadManager::GetKeys(), expected);
    EXPECT_TRUE(SaveLoadManager::IsInitialized());
    // The starting grant has already made the economy dirty, yet the load leaves writing to the
    // next save. The pause test sees that write happen.
    EXPECT_FALSE(fs::exists(SaveFile()));
    EXPECT_EQ(SaveLoadManager::GetSavable<EconomyData>()->GetBalance("CURRENCY_ENERGY"), 10)
        << "energy read the economy loaded before it";
    EXPECT_TRUE(log.GetErrors().empty());
}

// Checks the round trip twice: first as JSON, which shows that no stored field is dropped or
// altered, then as records, which shows that the written file is read back to the same values.
TEST_F(SaveLoadManagerTest, ASavedGameReloadsIntoEqualRecordsAndLosesNothing) {
    WritePlayedSave();
    Load();
    // Without this no record would be dirty, the save would skip the file, and the comparison
    // below would only hold the played save against itself.
    MarkAllDirty();
    SaveLoadManager::SaveAllDirty();
    EXPECT_EQ(SavedJson(), PlayedSave()) << "every stored field comes back as it was";

    // Copies by value, because the relaunch loads the records again and the state from before it
    // is needed for the comparison.
    const EconomyData economy = *SaveLoadManager::GetSavable<EconomyData>();
    // The item record owns its catalogue and is not copied: its persisted fields are what reloads.
    ItemData items;
    // Each `field.member` is a pointer to a data member, so one lambda copies fields of different
    // types. What is not a persisted field stays at its default in `items`.
    Engine::Serialization::ForEachField<ItemData>([&](const auto& field) {
        items.*field.member = (*SaveLoadManager::GetSavable<ItemData>()).*field.member;
    });
    const SummonData summons = *SaveLoadManager::GetSavable<SummonData>();
    const AdData ads = *SaveLoadManager::GetSavable<AdData>();
    const TalentData talents = *SaveLoadManager::GetSavable<TalentData>();
    const DailyLoginData login = *SaveLoadManager::GetSavable<DailyLoginData>();
    const SettingsData settings = *SaveLoadManager::GetSavable<SettingsData>();
    const StageData stages = *SaveLoadManager::GetSavable<StageData>();
    const EnergyData energy = *SaveLoadManager::GetSavable<EnergyData>();
    const TutorialData tutorials = *SaveLoadManager::GetSavable<TutorialData>();
    const JourneyData journey = *SaveLoadManager::GetSavable<JourneyData>();
    Relaunch();
    ExpectReloadedEqual(economy);
    ExpectReloadedEqual(items);
    ExpectReloadedEqual(summons);
    ExpectReloadedEqual(ads);
    ExpectReloadedEqual(talents);
    ExpectReloadedEqual(login);
    ExpectReloadedEqual(settings);
    ExpectReloadedEqual(stages);
    ExpectReloadedEqual(energy);
    ExpectReloadedEqual(tutorials);
    ExpectReloadedEqual(journey);
    EXPECT_TRUE(SaveLoadManager::GetSavable<SettingsData>()->MusicMuted());
    EXPECT_TRUE(SaveLoadManager::GetSavable<SettingsData>()->IsFullscreen());
    EXPECT_EQ(SaveLoadManager::GetSavable<SettingsData>()->GetLanguage(), "en");
    EXPECT_TRUE(SaveLoadManager::GetSavable<TutorialData>()->IsCompleted(Enums::TutorialType::Tank));
}

// A load that changed nothing must not cause a write, even when a save moment comes.
TEST_F(SaveLoadManagerTest, ASaveWithNoDirtyRecordLeavesTheFileUntouched) {
    WritePlayedSave();
    Load();
    const std::string before = ReadText(SaveFile());
    const auto modified = fs::last_write_time(SaveFile());
    // File times have a limited resolution. Without the pause, a rewrite right after the load
    // could carry the same time and go unnoticed.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    SaveLoadManager::SaveAllDirty();
    EXPECT_EQ(fs::last_write_time(SaveFile()), modified);
    EXPECT_EQ(ReadText(SaveFile()), before);
    // A save that replaces an existing file keeps the old one as the backup, so a missing backup
    // is a further sign that nothing was written.
    EXPECT_FALSE(fs::exists(dataFolder / "kavo2_save_v1.json.bak"));
}

TEST_F(SaveLoadManagerTest, ASaveWithOneDirtyRecordKeepsEveryOtherStoredValue) {
    WritePlayedSave();
    Load();
    // Another copy of the game changed the file meanwhile: what is not written now stays as stored.
    Json file = SavedJson();
    // The loaded record still holds stage 4 while the file now says 9. A save that wrote all
    // records from memory would put the 4 back, so the 9 must survive for the test to pass.
    file[Prefix + "StageData"]["_currentStage"] = 9;
    WriteText(SaveFile(), file.dump(2));

    SaveLoadManager::GetSavable<TutorialData>()->CompleteTutorial(Enums::TutorialType::Jumper);
    SaveLoadManager::SaveAllDirty();
    Json expected = file;
    // Jumper was completed last but is expected between the two stored names: the list is written
    // in a fixed order, not in the order of completion.
    expected[Prefix + "TutorialData"]["_completedTutorials"] = {"Initial", "Jumper", "Tank"};
    EXPECT_EQ(SavedJson(), expected);
    EXPECT_FALSE(SaveLoadManager::GetSavable<TutorialData>()->IsDirty());
}

// A missing key is no damage: that one record runs its first-load path while the others are read
// from the file. The first load of energy touches the economy, hence the check that the stored
// balances stay unchanged.
TEST_F(SaveLoadManagerTest, ARecordAddedByALaterVersionLoadsAsNewWhileTheOthersLoad) {
    Json save = PlayedSave();
    save.erase(Prefix + "EnergyData");
    WriteText(SaveFile(), save.dump());
    Load();
    EXPECT_EQ(SaveLoadManager::GetSavable<EnergyData>()->GetLastEnergyGainTime(), now) << "first load";
    EXPECT_EQ(SaveLoadManager::GetSavable<EconomyData>()->GetBalance("CURRENCY_ENERGY"), 25)
        << "the stored 25 is above the new-game grant of 10: nothing is added on top";
    EXPECT_EQ(SaveLoadManager::GetSavable<EconomyData>()->GetBalance("CURRENCY_GOLD"), 12345.5);
}

TEST_F(SaveLoadManagerTest, ARecordThatCannotBeReadStartsAsNewAndItsStoredTextIsKept) {
    Json save = PlayedSave();
    // Text in a true-or-false field makes the whole record unreadable. The stored `_musicMuted` is
    // true, so finding it false after the load proves that the fields which were readable were not
    // taken over either.
    save[Prefix + "SettingsData"]["_soundMuted"] = "loud";
    const std::string text = save.dump(2);
    WriteText(SaveFile(), text);
    Load();

    const auto* settings = SaveLoadManager::GetSavable<SettingsData>();
    EXPECT_FALSE(settings->MusicMuted()) << "the whole record starts as new, not half-read";
    EXPECT_EQ(SaveLoadManager::GetSavable<EconomyData>()->GetBalance("CURRENCY_GOLD"), 12345.5);
    EXPECT_TRUE(SaveLoadManager::GetSavable<TutorialData>()->IsCompleted(Enums::TutorialType::Initial));
    ASSERT_EQ(log.GetErrors().size(), 1u);
    EXPECT_NE(log.GetErrors()[0].find(Prefix + "SettingsData"), std::string::npos) << log.GetErrors()[0];
    EXPECT_NE(log.GetErrors()[0].find("\"loud\""), std::string::npos) << "the stored value is in the log";
    // One bad record is enough to set the complete file aside, since the next save may replace
    // that record's stored text with new values.
    ASSERT_EQ(DamagedFiles().size(), 1u);
    EXPECT_EQ(ReadText(DamagedFiles()[0]), text) << "and the file as it was is kept aside";
}

TEST_F(SaveLoadManagerTest, DamagedTruncatedAndGarbageFilesStartTheGameAndAreKept) {
    const std::string played = PlayedSave().dump(2);
    // Four kinds of unusable file: JSON cut off halfway, bytes that are not JSON, valid JSON that
    // is not an object, and an empty file. None of them may stop the start.
    const std::string files[] = {played.substr(0, played.size() / 2), "\x01\x02garbage\xff", "null", ""};
    for (const auto& text : files) {
        // Each round begins in an empty folder with an empty log. Otherwise a damaged file kept
        // from the round before would break the count of one, and messages would add up.
        fs::remove_all(dataFolder);
        fs::create_directories(dataFolder);
        log.Clear();
        WriteText(SaveFile(), text);
        Load();
        EXPECT_TRUE(SaveLoadManager::IsInitialized());
        EXPECT_EQ(SaveLoadManager::GetSavable<EconomyData>()->GetBalance("CURRENCY_ENERGY"), 10)
            << "a new game";
        EXPECT_EQ(log.Count("cannot be read"), 1);
        EXPECT_EQ(log.Count("starts with a new save"), 1);
        ASSERT_EQ(DamagedFiles().size(), 1u);
        EXPECT_EQ(ReadText(DamagedFiles()[0]), text);
    }
}

TEST_F(SaveLoadManagerTest, ADamagedFileFallsBackToThePreviousGeneration) {
    WritePlayedSave();
    Load();
    // Makes the two generations differ: the save file then holds 12346.5 gold and the backup
    // 12345.5. The balance after the relaunch therefore shows which of them was read.
    SaveLoadManager::GetSavable<EconomyData>()->Gain("CURRENCY_GOLD", 1, false);
    SaveLoadManager::SaveAllDirty();  // the played save is the backup now
    WriteText(SaveFile(), "{\"truncated");
    Relaunch();
    EXPECT_EQ(SaveLoadManager::GetSavable<EconomyData>()->GetBalance("CURRENCY_GOLD"), 12345.5);
    EXPECT_EQ(log.Count("restored from the backup"), 1);
}

// Only the tutorials are dirty here, yet all records are expected in the new file. With no stored
// values left to keep, the clean records must be written from memory too, or their progress would
// be lost.
TEST_F(SaveLoadManagerTest, AFileThatVanishedDuringPlayIsWrittenWholeAtTheNextSave) {
    WritePlayedSave();
    Load();
    fs::remove(SaveFile());
    SaveLoadManager::GetSavable<TutorialData>()->CompleteTutorial(Enums::TutorialType::Jumper);
    SaveLoadManager::SaveAllDirty();
    Json expected = PlayedSave();
    expected[Prefix + "TutorialData"]["_completedTutorials"] = {"Initial", "Jumper", "Tank"};
    EXPECT_EQ(SavedJson(), expected);
}

TEST_F(SaveLoadManagerTest, OutOfRangeValuesOfAHandEditedSaveAreClampedWithALogLineAndPlayGoesOn) {
    Json save = PlayedSave();
    // The largest 32-bit int. The smallest is written as `-big - 1` because negating `big` stops
    // one short of it. Both ends are used, as any further addition or subtraction on them would
    // overflow.
    const int big = 2147483647;
    save[Prefix + "EconomyData"]["_balanceDictionary"]["CURRENCY_GOLD"] = -50;
    save[Prefix + "ItemData"]["_itemLevels"]["ITEM_WEAPON_RARE_3"] = big;
    save[Prefix + "SummonData"]["_totalItemCount"]["Weapon"] = big;
    save[Prefix + "SummonData"]["_adCount"]["Weapon"] = big;
    save[Prefix + "SummonData"]["_dailyAdAttempts"]["Weapon"]["_currentAttempt"] = -big - 1;
    save[Prefix + "TalentData"]["_upgradeCount"] = big;
    save[Prefix + "TalentData"]["_statLevels"]["CritChance"] = -3;
    save[Prefix + "DailyLoginData"]["_currentWeek"] = big;
    save[Prefix + "DailyLoginData"]["_currentDay"] = 40;
    save[Prefix + "StageData"]["_currentStage"] = big;
    save[Prefix + "StageData"]["_currentSubStage"] = -big - 1;
    save[Prefix + "StageData"]["_attempts"]["Stage_4_1"] = big;
    save[Prefix + "JourneyData"]["_currentStep"] = big;
    save[Prefix + "JourneyData"]["_currentObjective"]["_currentProgress"] = -big - 1;
    WriteText(SaveFile(), save.dump(2));
    Load();

    EXPECT_EQ(SaveLoadManager::GetSavable<EconomyData>()->GetBalance("CURRENCY_GOLD"), 0.0);
    EXPECT_EQ(SaveLoadManager::GetSavable<ItemData>()->GetItemLevel("ITEM_WEAPON_RARE_3"),
              ItemData::MaxItemLevel);
    // Each counter has its own limit: the item total stops at the general MaxSavedCount, the
    // advert count at the lower bound the summon formulas can work with, and a negative attempt
    // count becomes 0.
    auto* summons = SaveLoadManager::GetSavable<SummonData>();
    EXPECT_EQ(summons->GetTotalItemCount(Enums::SummonType::Weapon), Savable::MaxSavedCount);
    EXPECT_EQ(summons->GetAdCount(Enums::SummonType::Weapon), Utilities::Formulas::MaxSummonCount);
    EXPECT_EQ(summons->GetAdAttempt(Enums::SummonType::Weapon)->GetCurrentAttempt(), 0);
    auto* talents = SaveLoadManager::GetSavable<TalentData>();
    EXPECT_EQ(talents->UpgradeCount(), Savable::MaxSavedCount);
    EXPECT_EQ(talents->GetStatLevel(Enums::Stat::CritChance), 0);
    auto* login = SaveLoadManager::GetSavable<DailyLoginData>();
    EXPECT_EQ(login->GetCurrentWeek(), Savable::MaxSavedCount);
    EXPECT_EQ(login->GetCurrentDay(), 0) << "day 40 reads as a finished week, and the next one began";
    auto* stages = SaveLoadManager::GetSavable<StageData>();
    EXPECT_EQ(stages->GetCurrentStage(), StageData::MaxStage);
    // Substages start at 1, not 0, so the smallest int is raised to 1. That 1 is also the first
    // term of the cumulative stage expected further down.
    EXPECT_EQ(stages->GetCurrentSubStage(), 1);
    EXPECT_EQ(stages->GetAttempt(4, 1), Savable::MaxSavedCount);
    // Fourteen values were edited. The counts are lower bounds, so they leave room for messages in
    // other words and for extra ones.
    EXPECT_GE(log.Count("outside"), 10);
    EXPECT_GE(log.Count("is read as 0"), 1);

    // The arithmetic on the clamped values stays in range (the checked build would stop here).
    EXPECT_EQ(stages->GetCurrentCumulativeStage(), 1 + StageData::MaxStage * 10000);
    EXPECT_NE(stages->GetNextTrialStageSettings(), nullptr);
    // These calls add to counters that already stand at their limits or use them in formulas. What
    // matters is that they finish without overflowing; only the dirty flag is checked afterwards.
    stages->IncreaseAttempt();
    stages->IncreaseSubStage();
    summons->SummonMin(Enums::SummonType::Weapon, true);
    talents->TryUpgradeRandomStat();
    EXPECT_TRUE(stages->IsDirty());
}

TEST_F(SaveLoadManagerTest, AFailedWriteKeepsTheRecordsDirtyTellsWhyAndTheNextSaveWritesThem) {
    WritePlayedSave();
    Load();
    EXPECT_EQ(SaveLoadManager::GetSaveProblem(), "");
    SaveLoadManager::GetSavable<TutorialData>()->CompleteTutorial(Enums::TutorialType::Jumper);
    // A folder where the temporary file must go: the write fails, as on a read-only or full disk.
    const fs::path blocker = SaveFile().string() + ".tmp";
    // The inner folder keeps the blocker from being empty, so a plain file removal cannot clear it
    // out of the way before the write.
    fs::create_directories(blocker / "inside");
    SaveLoadManager::SaveAllDirty();
    // The second failure separates the two tallies: the failed saves count to 2, while the message
    // is logged once.
    SaveLoadManager::SaveAllDirty();
    EXPECT_EQ(SavedJson(), PlayedSave()) << "the file keeps what it had";
    EXPECT_TRUE(SaveLoadManager::GetSavable<TutorialData>()->IsDirty())
        << "the change waits for the next save";
    EXPECT_EQ(SaveLoadManager::GetFailedSaveCount(), 2);
    EXPECT_TRUE(SaveLoadManager::GetSaveProblem().starts_with("Progress is not being saved"))
        << SaveLoadManager::GetSaveProblem();
    EXPECT_EQ(log.Count("Progress is not being saved"), 1) << "told once, not at every save moment";

    fs::remove_all(blocker);
    // No record is changed again before this save. It works only because the failed attempts left
    // the tutorials dirty, and its success also clears the reported problem.
    SaveLoadManager::SaveAllDirty();
    EXPECT_EQ(SaveLoadManager::GetSaveProblem(), "");
    EXPECT_FALSE(SaveLoadManager::GetSavable<TutorialData>()->IsDirty());
    // A braced list of three plain strings becomes a JSON array, so this compares both content and
    // order.
    EXPECT_EQ(SavedJson()[Prefix + "TutorialData"]["_completedTutorials"],
              Json({"Initial", "Jumper", "Tank"}));
}

TEST_F(SaveLoadManagerTest, PauseAndQuitSaveOnlyOnceTheGameIsLoaded) {
    // The static functions work without this component, as the other tests show. It is needed here
    // to receive the pause and quit notifications of the engine.
    auto& service = Engine::SceneObject::Create("Save").AddComponent<SaveLoadManager>();
    ASSERT_EQ(SaveLoadManager::instance.Get(), &service);
    engine.NotifyApplicationPause(true);
    // Saving before the load would put a file without the player's records in place of a real
    // save, so an early pause has to write nothing.
    EXPECT_FALSE(fs::exists(SaveFile())) << "nothing is loaded yet";

    Load();
    engine.NotifyApplicationPause(true);
    ASSERT_TRUE(fs::exists(SaveFile())) << "the first-load energy grant was dirty";
    const Json afterPause = SavedJson();
    EXPECT_EQ(afterPause[Prefix + "EconomyData"]["_balanceDictionary"]["CURRENCY_ENERGY"], 10);

    // Makes a record dirty again after the pause has saved it, so the 3 gems can reach the file
    // only through the save at quit.
    SaveLoadManager::GetSavable<EconomyData>()->Gain("CURRENCY_GEM", 3, false);
    engine.NotifyApplicationQuit();
    EXPECT_EQ(SavedJson()[Prefix + "EconomyData"]["_balanceDictionary"]["CURRENCY_GEM"], 3);
}

// Removal takes away both the record and its key, so the key list is one shorter than the table
// and the other records stay available.
TEST_F(SaveLoadManagerTest, ARemovedRecordIsNoLongerHandedOut) {
    Load();
    SaveLoadManager::RemoveSavable<TutorialData>();
    EXPECT_EQ(SaveLoadManager::GetSavable<TutorialData>(), nullptr);
    EXPECT_NE(SaveLoadManager::GetSavable<EconomyData>(), nullptr);
    EXPECT_EQ(SaveLoadManager::GetKeys().size(), SavedRecords::Count - 1);
}

TEST_F(SaveLoadManagerTest, ARecordSavedAloneGoesStraightToTheFile) {
    WritePlayedSave();
    Load();
    auto* stages = SaveLoadManager::GetSavable<StageData>();
    auto* tutorials = SaveLoadManager::GetSavable<TutorialData>();
    tutorials->CompleteTutorial(Enums::TutorialType::Jumper);
    // A second dirty record shows the limits of a single save: the tutorials are written and
    // become clean, while the stages stay dirty and wait for their own save.
    stages->SetDirty();
    tutorials->Save(false);
    EXPECT_FALSE(tutorials->IsDirty());
    EXPECT_TRUE(stages->IsDirty());
    EXPECT_EQ(SavedJson()[Prefix + "TutorialData"]["_completedTutorials"].size(), 3u);
}

}  // namespace
}  // namespace Mirefold::Kavo2::Meta
