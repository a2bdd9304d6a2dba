/*
 * Checks the settings and tutorial records: which changes send a notice, which mark the record
 * dirty, and what comes back from a save. Some tests work on a bare record on the stack; others go
 * through Load, SaveAllDirty and Relaunch with a save file. The settings tests compare notices
 * through the `events` list, which the fixture starts filling before a test body runs. The
 * tutorial tests need neither the fixture nor a file.
 */
#include "Meta/Savables/SettingsData.h"
#include "Meta/Savables/TutorialData.h"
#include "game/Meta/MetaTestEnvironment.h"

namespace Mirefold::Kavo2::Meta::Savables {
namespace {

using Enums::TutorialType;

class SettingsDataTest : public Testing::MetaTest {
protected:
    // Recording begins in the constructor because Load itself announces both switches, and a
    // recorder added after it would miss them.
    SettingsDataTest() {
        Record<bool>("Sound_OnToggleSound");
        Record<bool>("Sound_OnToggleMusic");
    }
};

TEST_F(SettingsDataTest, ASwitchSetTwiceAnnouncesAndMarksOnce) {
    SettingsData settings;
    settings.ToggleSound(true);
    // Saving clears the mark left by the first toggle, so the check below shows whether the
    // repeated one set it again.
    settings.Save(true);
    settings.ToggleSound(true);
    EXPECT_EQ(events, (std::vector<std::string>{"Sound_OnToggleSound(true)"}));
    EXPECT_FALSE(settings.IsDirty());
    // The argument of the toggles is the muted state, so true means silent.
    EXPECT_TRUE(settings.SoundMuted());

    settings.ToggleMusic(true);
    settings.ToggleMusic(false);
    EXPECT_EQ(events.back(), "Sound_OnToggleMusic(false)");
    EXPECT_FALSE(settings.MusicMuted());
}

// Unlike the sound switches, this one does not compare with the stored value first: even false on
// a fresh record marks it dirty.
TEST_F(SettingsDataTest, VibrationIsStoredAndMarkedEveryTimeWithoutAnEvent) {
    SettingsData settings;
    settings.ToggleHaptic(false);
    EXPECT_TRUE(settings.IsDirty());
    settings.ToggleHaptic(true);
    EXPECT_TRUE(settings.HapticDisabled());
    EXPECT_TRUE(events.empty());
}

TEST_F(SettingsDataTest, AFreshStartAnnouncesSoundThenMusicUnmuted) {
    Load();
    // Comparing the whole list also fixes the order, sound before music, and rules out repeated
    // notices.
    EXPECT_EQ(events, (std::vector<std::string>{"Sound_OnToggleSound(false)", "Sound_OnToggleMusic(false)"}));
}

TEST_F(SettingsDataTest, ALoadedGameAnnouncesTheStoredSwitches) {
    Load();
    SaveLoadManager::GetSavable<SettingsData>()->ToggleMusic(true);
    SaveLoadManager::SaveAllDirty();
    // Drops the notices of the first load and of the toggle, leaving only what the relaunch sends.
    events.clear();
    Relaunch();
    EXPECT_EQ(events, (std::vector<std::string>{"Sound_OnToggleSound(false)", "Sound_OnToggleMusic(true)"}));
}

TEST_F(SettingsDataTest, ASaveFromBeforeTheComfortChoicesLoadsThemAsDefaults) {
    // A save of a build that had only the three switches.
    const auto fixture = std::filesystem::path(KAVO2_SOURCE_CONTENT_DIR).parent_path() / "tests" /
                         "fixtures" / "saves" / "before-comfort" / "kavo2_save_v1.json";
    // The copy must come before Load, and no save may exist yet: copy_file reports an error when
    // the target is already there.
    std::filesystem::copy_file(fixture, SaveFile());
    Load();
    const auto* settings = SaveLoadManager::GetSavable<SettingsData>();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->MusicMuted());
    EXPECT_TRUE(settings->HapticDisabled());
    EXPECT_EQ(settings->GetScreenShakeScale(), 1.0f);
    EXPECT_FALSE(settings->ReduceFlashes());
    EXPECT_EQ(settings->GetTextSize(), 100);
    // Text size is a percentage and the scale is its hundredth: 100 gives 1.0, and 150 gives 1.5
    // in the next test.
    EXPECT_EQ(settings->GetTextScale(), 1.0f);
    EXPECT_EQ(settings->GetBindings(), Engine::InputBindings::Defaults());
    // Filling in absent values is not a change, so loading an older save does not mark the record
    // for writing.
    EXPECT_FALSE(settings->IsDirty());
}

TEST_F(SettingsDataTest, TheComfortChoicesAndSwappedBindingsComeBackAfterARelaunch) {
    using Engine::GamepadButton;
    using Engine::InputAction;
    using Engine::Key;
    Load();
    auto* settings = SaveLoadManager::GetSavable<SettingsData>();
    settings->SetScreenShakeScale(0.0f);
    settings->ToggleReduceFlashes(true);
    EXPECT_TRUE(settings->SetTextSize(150));
    // Swap D and A between the two strikes: each half alone would clash with the other's default.
    ASSERT_TRUE(settings->UnbindKey(InputAction::Left, 1).IsAccepted());
    ASSERT_TRUE(settings->BindKey(InputAction::Right, 1, Key::A).IsAccepted());
    ASSERT_TRUE(settings->BindKey(InputAction::Left, 1, Key::D).IsAccepted());
    ASSERT_TRUE(settings->BindButton(InputAction::Pause, 0, GamepadButton::Y).IsAccepted());
    // A copy, so that the comparison after the relaunch does not depend on the old record.
    const Engine::InputBindings chosen = settings->GetBindings();
    EXPECT_TRUE(settings->IsDirty());
    SaveLoadManager::SaveAllDirty();
    Relaunch();

    settings = SaveLoadManager::GetSavable<SettingsData>();
    EXPECT_EQ(settings->GetScreenShakeScale(), 0.0f);
    EXPECT_TRUE(settings->ReduceFlashes());
    EXPECT_EQ(settings->GetTextScale(), 1.5f);
    EXPECT_EQ(settings->GetBindings(), chosen);
    // Only slot 1 was swapped; slot 0 keeps the arrow key.
    EXPECT_EQ(settings->GetBindings().Get(InputAction::Left).keys, (std::vector<Key>{Key::Left, Key::D}));

    // A reset has to be stored too, or the relaunch would bring the swapped keys back.
    settings->ResetAllBindings();
    SaveLoadManager::SaveAllDirty();
    Relaunch();
    EXPECT_EQ(SaveLoadManager::GetSavable<SettingsData>()->GetBindings(), Engine::InputBindings::Defaults());
}

TEST_F(SettingsDataTest, ARefusedBindingNeitherChangesNorMarksTheRecord) {
    SettingsData settings;
    // Key::Right already belongs to the Right action, so the result names that action as the
    // conflict and nothing is stored.
    const auto change = settings.BindKey(Engine::InputAction::Left, 0, Engine::Key::Right);
    EXPECT_EQ(change.outcome, Engine::InputBindings::Outcome::Conflict);
    EXPECT_EQ(change.conflictWith, Engine::InputAction::Right);
    EXPECT_FALSE(settings.IsDirty());
    EXPECT_EQ(settings.GetBindings(), Engine::InputBindings::Defaults());
}

TEST_F(SettingsDataTest, ComfortValuesOutsideTheirRangeAreRefusedOrCut) {
    SettingsData settings;
    // Text size refuses a value that is not allowed and returns false, whereas the shake scale is
    // cut to its range.
    EXPECT_FALSE(settings.SetTextSize(110));
    EXPECT_EQ(settings.GetTextSize(), 100);
    EXPECT_FALSE(settings.IsDirty());
    // 3.0 is cut to 1.0, which the record already holds, so nothing changes and it stays unmarked.
    settings.SetScreenShakeScale(3.0f);
    EXPECT_EQ(settings.GetScreenShakeScale(), 1.0f);
    EXPECT_FALSE(settings.IsDirty());
    settings.SetScreenShakeScale(0.5f);
    EXPECT_EQ(settings.GetScreenShakeScale(), 0.5f);
    EXPECT_EQ(settings.CapFlash(1.0f), 1.0f);
    settings.ToggleReduceFlashes(true);
    // The reduced strength is an upper limit: a full flash is lowered to it, while a faint one of
    // 0.1 passes unchanged.
    EXPECT_EQ(settings.CapFlash(1.0f), SettingsData::ReducedFlashStrength);
    EXPECT_EQ(settings.CapFlash(0.1f), 0.1f);
}

TEST_F(SettingsDataTest, DamagedStoredComfortValuesAndBindingsFallBackToDefaults) {
    // Each value is damaged in its own way: the scale and the text size are not allowed, D for
    // Left clashes with a default key of Right, and the button name is unknown. Both binding maps
    // end as defaults.
    Testing::WriteText(SaveFile(), R"({"v1_Mirefold.Kavo2.Meta.Savables.SettingsData": {
        "_musicMuted": true, "_screenShakeScale": 7.5, "_textSize": 90,
        "_keyBindings": {"Left": ["D"]}, "_buttonBindings": {"Right": ["NoSuchButton"]}}})");
    Load();
    const auto* settings = SaveLoadManager::GetSavable<SettingsData>();
    EXPECT_TRUE(settings->MusicMuted());  // what could be read is kept
    EXPECT_EQ(settings->GetScreenShakeScale(), 1.0f);
    EXPECT_EQ(settings->GetTextSize(), 100);
    EXPECT_EQ(settings->GetBindings(), Engine::InputBindings::Defaults());
}

TEST(TutorialData, ACompletedTutorialLeavesTheRecordClean) {
    TutorialData tutorials;
    tutorials.CompleteTutorial(TutorialType::Jumper);
    EXPECT_TRUE(tutorials.IsDirty());
    // Clears the mark of the first completion, so that the repeated one is seen to leave the
    // record unmarked.
    tutorials.Save(true);
    tutorials.CompleteTutorial(TutorialType::Jumper);
    EXPECT_FALSE(tutorials.IsDirty());
    EXPECT_TRUE(tutorials.IsCompleted(TutorialType::Jumper));
    EXPECT_FALSE(tutorials.IsCompleted(TutorialType::Tank));
}

TEST(TutorialData, EnemyTutorialsRemainUntilAllThreeAreCompleted) {
    TutorialData tutorials;
    EXPECT_TRUE(tutorials.HasEnemyTutorial());
    tutorials.CompleteTutorial(TutorialType::Initial);
    tutorials.CompleteTutorial(TutorialType::Jumper);
    // Two of the three are done, and the remaining Tank tutorial alone keeps the answer true.
    EXPECT_TRUE(tutorials.HasEnemyTutorial());
    tutorials.CompleteTutorial(TutorialType::Tank);
    EXPECT_FALSE(tutorials.HasEnemyTutorial());
}

}  // namespace
}  // namespace Mirefold::Kavo2::Meta::Savables
