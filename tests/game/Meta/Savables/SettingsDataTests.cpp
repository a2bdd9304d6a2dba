#include "Meta/Savables/SettingsData.h"
#include "Meta/Savables/TutorialData.h"
#include "game/Meta/MetaTestEnvironment.h"

namespace Mirefold::Kavo2::Meta::Savables {
namespace {

using Enums::TutorialType;

class SettingsDataTest : public Testing::MetaTest {
protected:
    SettingsDataTest() {
        Record<bool>("Sound_OnToggleSound");
        Record<bool>("Sound_OnToggleMusic");
    }
};

TEST_F(SettingsDataTest, ASwitchSetTwiceAnnouncesAndMarksOnce) {
    SettingsData settings;
    settings.ToggleSound(true);
    settings.Save(true);
    settings.ToggleSound(true);
    EXPECT_EQ(events, (std::vector<std::string>{"Sound_OnToggleSound(true)"}));
    EXPECT_FALSE(settings.IsDirty());
    EXPECT_TRUE(settings.SoundMuted());

    settings.ToggleMusic(true);
    settings.ToggleMusic(false);
    EXPECT_EQ(events.back(), "Sound_OnToggleMusic(false)");
    EXPECT_FALSE(settings.MusicMuted());
}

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
    EXPECT_EQ(events, (std::vector<std::string>{"Sound_OnToggleSound(false)", "Sound_OnToggleMusic(false)"}));
}

TEST_F(SettingsDataTest, ALoadedGameAnnouncesTheStoredSwitches) {
    Load();
    SaveLoadManager::GetSavable<SettingsData>()->ToggleMusic(true);
    SaveLoadManager::SaveAllDirty();
    events.clear();
    Relaunch();
    EXPECT_EQ(events, (std::vector<std::string>{"Sound_OnToggleSound(false)", "Sound_OnToggleMusic(true)"}));
}

TEST(TutorialData, ACompletedTutorialLeavesTheRecordClean) {
    TutorialData tutorials;
    tutorials.CompleteTutorial(TutorialType::Jumper);
    EXPECT_TRUE(tutorials.IsDirty());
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
    EXPECT_TRUE(tutorials.HasEnemyTutorial());
    tutorials.CompleteTutorial(TutorialType::Tank);
    EXPECT_FALSE(tutorials.HasEnemyTutorial());
}

}  // namespace
}  // namespace Mirefold::Kavo2::Meta::Savables
