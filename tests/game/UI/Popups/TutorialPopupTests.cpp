/*
 * Plays the tutorial popup's lessons in a running game world, from the enemy that triggers a
 * lesson to the strike that completes it. Each fixture starts from a save in which the lessons
 * other than its own are done. A test calls Meet first, which returns with the popup open, and
 * then waits for or skips the line's fade before clicking a button. Results are read from three
 * places: the popup's own state, the recorded event lines and the saved TutorialData.
 */
#include "Gameplay/Enemy.h"
#include "Meta/Savables/TutorialData.h"
#include "RemoteSettings/EnemySettings.h"
#include "UI/Popups/TutorialPopup.h"
#include "Utility/Language.h"
#include "engine/Core/SceneObject.h"
#include "engine/Scene/InputSystem.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Label.h"
#include "engine/UI/OpacityGroup.h"
#include "game/UI/Gameplay/HudWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Mirefold::Kavo2::Enums::HitReactionType;
using Mirefold::Kavo2::Enums::TutorialType;
using Mirefold::Kavo2::Gameplay::Enemy;
using Mirefold::Kavo2::Meta::Savables::TutorialData;
using Mirefold::Kavo2::RemoteSettings::EnemySettings;
using Mirefold::Kavo2::Testing::HudTest;
using Mirefold::Kavo2::UI::Gameplay::TutorialPopup;

namespace {

/// Every lesson but `lesson` done.
std::function<void()> AllBut(TutorialType lesson) {
    // The lesson is captured by value because the returned function runs after AllBut has
    // returned. The save lookup sits inside it, so it happens when the function is run and not
    // when it is made.
    return [lesson] {
        auto* tutorials = Mirefold::Kavo2::Meta::SaveLoadManager::GetSavable<TutorialData>();
        for (auto type : {TutorialType::Initial, TutorialType::Jumper, TutorialType::Tank})
            if (type != lesson) tutorials->CompleteTutorial(type);
    };
}

// The tests pass no reactions for the Initial lesson, Dodge for Tank and JumpBehind for Jumper;
// the other values are the same for all three.
EnemySettings Settings(std::vector<HitReactionType> reactions) {
    EnemySettings settings;
    settings.hitReactions = std::move(reactions);
    settings.weaponCategory = Mirefold::Kavo2::Enums::WeaponCategory::Spear;
    settings.color = {0.2f, 0.2f, 0.2f, 1.0f};
    return settings;
}

class TutorialPopupTest : public HudTest {
protected:
    // AllBut reads the parameter here, since the member of the same name is set only after the
    // base has been built.
    explicit TutorialPopupTest(TutorialType lesson) : HudTest(AllBut(lesson)), lesson(lesson) {}

    TutorialPopup& Popup() { return *Hud().tutorialPopup; }
    /// Sends an enemy of the lesson's kind in from `side` and waits until its lesson has opened.
    Enemy& Meet(int side, std::vector<HitReactionType> reactions) {
        // Kept in a member because the spawned enemy is given its address and outlives this call.
        settings = Settings(std::move(reactions));
        // The side doubles as the sign of the offset: -1 spawns at heroX - 7, 1 at heroX + 7.
        const float heroX = world.Hero().GetTransform().GetPosition().x;
        Enemy* enemy =
            world.Lanes().SpawnEnemy(side, heroX + 7.0f * static_cast<float>(side), &settings, false);
        EXPECT_NE(enemy, nullptr);
        // The limit of 600 turns a lesson that does not open into a failure instead of an endless
        // wait.
        EXPECT_TRUE(world.RunUntil([this] { return Popup().GetIsOpen(); }, 600));
        return *enemy;
    }
    /// Waits until the lesson's buttons show (a line has faded in).
    void WaitForButtons() {
        // Only the right button is polled, also by tests that go on to click the left one.
        EXPECT_TRUE(world.RunUntil([this] { return Popup().rightButtonGo->IsActiveSelf(); }, 300));
    }
    // Takes the same sign as Meet: above zero is the right button, anything else the left.
    std::string Button(int side) {
        return std::string("Popups/TutorialPopup/Content/") + (side > 0 ? "RightButton" : "LeftButton");
    }
    bool Done() {
        return Mirefold::Kavo2::Meta::SaveLoadManager::GetSavable<TutorialData>()->IsCompleted(lesson);
    }
    /// The taps the lesson turned into strikes, each right after clearing the input queue.
    int Strikes() {
        int strikes = 0;
        // The whole recording is read on each call, so the count is a running total: a test's
        // second strike reads 2, not 1.
        const auto lines = world.recorder->Lines();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (!lines[i].starts_with("Input[")) continue;
            // The check on i comes first because i - 1 would wrap around at the first line.
            EXPECT_TRUE(i > 0 && lines[i - 1] == "Gameplay_OnClearInputQueue[]") << lines[i];
            ++strikes;
        }
        return strikes;
    }

    TutorialType lesson;
    EnemySettings settings;
};

class InitialLessonTest : public TutorialPopupTest {
protected:
    InitialLessonTest() : TutorialPopupTest(TutorialType::Initial) {}
};
class TankLessonTest : public TutorialPopupTest {
protected:
    TankLessonTest() : TutorialPopupTest(TutorialType::Tank) {}
};
class JumperLessonTest : public TutorialPopupTest {
protected:
    JumperLessonTest() : TutorialPopupTest(TutorialType::Jumper) {}
};

TEST_F(InitialLessonTest, ATapSkipsTheFadeAWrongTapDoesNothingAndOneStrikeCompletesIt) {
    // The enemy comes from the left, so the left button is the one the lesson accepts.
    Enemy& enemy = Meet(-1, {});
    EXPECT_EQ(Popup().GetType(), TutorialType::Initial);
    EXPECT_TRUE(Popup().IsFading());
    EXPECT_FALSE(Popup().rightButtonGo->IsActiveSelf());
    // A tap anywhere skips the line's fade.
    Mirefold::Engine::InputSystem::Get().QueueTap({960, 540});
    world.RunFrames(2);
    EXPECT_FALSE(Popup().IsFading());
    ASSERT_TRUE(Popup().leftButtonGo->IsActiveSelf());
    EXPECT_TRUE(Popup().leftHighlight->GetSceneObject()->IsActiveSelf());
    EXPECT_FALSE(Popup().rightHighlight->GetSceneObject()->IsActiveSelf());
    EXPECT_NE(
        Popup().mainTmp->GetText().find(Mirefold::Utilities::Language::GetString("Tutorial/StrikeLeft")),
        std::string::npos);

    // The wrong side is tried first, while the lesson is still open, to show that it neither
    // strikes nor completes anything.
    Click(Button(1));
    EXPECT_EQ(Strikes(), 0);
    EXPECT_TRUE(Popup().leftHighlight->GetSceneObject()->IsActiveSelf()) << "the wrong side changes nothing";
    EXPECT_FALSE(Done());

    Click(Button(-1));
    EXPECT_EQ(Strikes(), 1);
    EXPECT_TRUE(Done());
    EXPECT_EQ(world.Count("Gameplay_OnTutorialPopupClose"), 1u);
    // The strike the lesson asked for kills its enemy.
    EXPECT_TRUE(world.RunUntil([&] { return !enemy.GetSceneObject()->IsActiveInHierarchy(); }, 120));
    EXPECT_GE(world.Count("Gameplay_OnEnemyDeath"), 1u);
    world.RunSeconds(0.5f);
    EXPECT_FALSE(Popup().GetIsOpen());
}

TEST_F(TankLessonTest, TheTankLessonAsksForASecondStrikeBeforeItCompletes) {
    Meet(1, {HitReactionType::Dodge});
    WaitForButtons();
    Click(Button(1));
    EXPECT_EQ(Strikes(), 1);
    EXPECT_FALSE(Done());
    // A new line is fading in after the first strike, so the buttons have to be waited for again
    // before the next click.
    EXPECT_TRUE(Popup().IsFading()) << "the second strike is asked for";
    WaitForButtons();
    Click(Button(1));
    EXPECT_EQ(Strikes(), 2);
    EXPECT_TRUE(Done());
}

TEST_F(TankLessonTest, ATapThatSkipsTheIntroductionLeavesTheStrikeLineToFadeInAndShowTheButtons) {
    Meet(1, {HitReactionType::Dodge});
    ASSERT_TRUE(Popup().IsFading());
    // Skipping the introduction starts the next line's fade, which must run its course.
    Mirefold::Engine::InputSystem::Get().QueueTap({960, 540});
    world.RunFrames(2);
    // The text has already changed to the strike line while a fade is still running, which shows
    // that the tap ended one line and not both.
    EXPECT_EQ(Popup().mainTmp->GetText(), Mirefold::Utilities::Language::GetString("Tutorial/StrikeRight"));
    EXPECT_TRUE(Popup().IsFading());
    WaitForButtons();
    Click(Button(1));
    EXPECT_EQ(Strikes(), 1);
    WaitForButtons();
    Click(Button(1));
    EXPECT_TRUE(Done());
}

TEST_F(JumperLessonTest, TheJumperLessonAsksAgainOnTheSideTheEnemyJumpedTo) {
    Meet(1, {HitReactionType::JumpBehind});
    WaitForButtons();
    Click(Button(1));
    EXPECT_EQ(Strikes(), 1);
    EXPECT_FALSE(Done());
    // The second request comes only after the jump. The enemy came from the right and lands behind
    // the hero, so the text, the highlight and the next click are all on the left.
    ASSERT_TRUE(world.RunUntil([this] { return world.Count("Gameplay_OnEnemyJumped") > 0; }, 300));
    EXPECT_EQ(Popup().mainTmp->GetText(), Mirefold::Utilities::Language::GetString("Tutorial/StrikeLeft"));
    WaitForButtons();
    EXPECT_TRUE(Popup().leftHighlight->GetSceneObject()->IsActiveSelf());
    Click(Button(-1));
    EXPECT_EQ(Strikes(), 2);
    EXPECT_TRUE(Done());
}

}  // namespace
