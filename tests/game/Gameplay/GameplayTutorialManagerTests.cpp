/*
 * Checks when a marked enemy opens a lesson, what the lesson blocks and announces, and how
 * completing it undoes that. The fixture puts the real input and tutorial managers on one object,
 * logs the bus and collects popups through a subscription of its own. A test makes a bare enemy,
 * turns its mark white, then reads the popups, the block count and the log. Which lesson opens
 * depends on the run's state, the enemy's reactions and the lessons already completed in the save.
 */
#include "Gameplay/Enemy.h"
#include "Gameplay/GameplayTutorialManager.h"
#include "Gameplay/Managers/EnemyManager.h"
#include "Gameplay/Managers/InputManager.h"
#include "Meta/Savables/TutorialData.h"
#include "RemoteSettings/EnemySettings.h"
#include "game/Gameplay/RunTestEnvironment.h"
#include "game/Meta/MetaTestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Mirefold::Kavo2::Gameplay {
namespace {

using Enums::GameState;
using Enums::HitReactionType;
using Enums::TutorialType;
using Meta::SaveLoadManager;
using Meta::Savables::TutorialData;
using ObserverSystem::Handler;
using ObserverSystem::ObserverEvent;

// The tutorial manager never sees this value: MakeEnemy turns it into settings, and the right
// lesson has to follow from the enemy alone.
enum class Kind { Plain, Jumper, Tank, Boss };

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Plain:
            return "plain";
        case Kind::Jumper:
            return "jumper";
        case Kind::Tank:
            return "tank";
        case Kind::Boss:
            return "boss";
    }
    return "?";
}

/// A loaded save, the lanes' speed, the tap input and the tutorials on one services object;
/// enemies are bare (no figure) and never step, so only what the tutorials do moves them.
class GameplayTutorialManagerTest : public Testing::MetaTest {
protected:
    GameplayTutorialManagerTest() {
        // Installed first, so the log also holds the setup's own notifications; tests that compare
        // the whole log clear it beforehand.
        bus->SetTracer(log);
        auto& services = Engine::SceneObject::Create("Run");
        services.AddComponent<EnemyManager>();
        input = &services.AddComponent<InputManager>();
        tutorials = &services.AddComponent<GameplayTutorialManager>();
        bus->Subscribe(
            ObserverEvent::Gameplay::OnTutorialPopup,
            Handler<Enemy*, TutorialType>::Bind(this, 100, [this](Enemy* enemy, TutorialType type) {
                popups.push_back({enemy, type});
            }));
        // The save must be loaded before the run is reported as started: on that change the
        // manager decides whether a lesson is left, and without a record it would not listen to
        // marks.
        Load();
        SetState(GameState::Started);
    }

    struct Popup {
        Enemy* enemy;
        TutorialType type;
    };

    // Fetched anew on each call instead of being kept, because tests load the records again
    // midway.
    static TutorialData& Saved() { return *SaveLoadManager::GetSavable<TutorialData>(); }
    void SetState(GameState state) { bus->Notify(ObserverEvent::Gameplay::OnGameStateChanged, state); }

    // A jumper's next reaction is the jump, with a dodge after it, while a tank has just the
    // dodge; a plain enemy keeps the empty list.
    Enemy& MakeEnemy(Kind kind, int side = 1) {
        RemoteSettings::EnemySettings settings;
        settings.boss = kind == Kind::Boss;
        if (kind == Kind::Jumper)
            settings.hitReactions = {HitReactionType::JumpBehind, HitReactionType::Dodge};
        if (kind == Kind::Tank) settings.hitReactions = {HitReactionType::Dodge};
        if (kind == Kind::Boss) settings.hitReactions = {HitReactionType::BossReaction};
        auto& enemy = Engine::SceneObject::Create(KindName(kind)).AddComponent<Enemy>();
        enemy.Initialize(side, settings);
        // No lane holds these enemies, so being first is set by hand, and two enemies on opposite
        // sides can both be first.
        enemy.SetFirst(true);
        return enemy;
    }
    /// The enemy's mark turns white, as it does when it comes within reach.
    static void Mark(Enemy& enemy) { enemy.ToggleHitMarked(true); }

    std::shared_ptr<Testing::EventLog> log = std::make_shared<Testing::EventLog>();
    InputManager* input = nullptr;
    GameplayTutorialManager* tutorials = nullptr;
    std::vector<Popup> popups;
};

TEST_F(GameplayTutorialManagerTest,
       InTheFirstRunTheFirstMarkedPlainEnemyStopsTheStreetAndOpensTheInitialLesson) {
    Enemy& plain = MakeEnemy(Kind::Plain, 1);
    // Stands on the other side, to show that the whole street stops although the lesson concerns
    // one enemy.
    Enemy& behind = MakeEnemy(Kind::Plain, -1);
    log->Clear();
    Mark(plain);

    std::vector<std::string> identifiers;
    for (const auto& entry : log->entries) identifiers.push_back(entry.identifier);
    // All of this happens inside the single Mark call. The order matters: the input is blocked and
    // the enemies are waiting before the popup is announced.
    EXPECT_EQ(identifiers, (std::vector<std::string>{"Gameplay_OnHitMarked", "ToggleGameplayInputBlock",
                                                     "ToggleInputBlock", "Gameplay_OnWaitPlayer",
                                                     "Gameplay_OnTutorialPopup"}));
    EXPECT_EQ(log->ArgumentsOf(ObserverEvent::ToggleGameplayInputBlock), std::vector<std::string>{"[true]"});
    EXPECT_EQ(log->ArgumentsOf(ObserverEvent::ToggleInputBlock), std::vector<std::string>{"[true]"});
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].enemy, &plain);
    EXPECT_EQ(popups[0].type, TutorialType::Initial);

    EXPECT_TRUE(plain.IsTutorial());
    EXPECT_FALSE(behind.IsTutorial());
    EXPECT_EQ(plain.GetCurrentState(), EnemyState::WaitingPlayer);
    // It waits like the marked one but is not flagged as the tutorial enemy.
    EXPECT_EQ(behind.GetCurrentState(), EnemyState::WaitingPlayer);
    EXPECT_TRUE(input->IsInputBlocked());
    EXPECT_TRUE(tutorials->IsTutorialActive());
    EXPECT_EQ(tutorials->GetEnemy(), &plain);
}

TEST_F(GameplayTutorialManagerTest, EachKindStartsOnlyItsOwnLessonWhileThatLessonIsNotCompleted) {
    // One row: the lessons already completed, the kind of enemy marked, and the lesson expected to
    // open, or nullopt for none.
    struct Case {
        std::set<TutorialType> completed;
        Kind kind;
        std::optional<TutorialType> lesson;
    };
    // The lessons do not depend on each other: having completed Jumper still leaves Initial for a
    // plain enemy, and a tank gets its lesson with or without Initial. A boss opens none even on a
    // fresh save.
    const Case cases[] = {
        {{}, Kind::Plain, TutorialType::Initial},
        {{}, Kind::Jumper, TutorialType::Jumper},
        {{}, Kind::Tank, TutorialType::Tank},
        {{}, Kind::Boss, std::nullopt},
        {{TutorialType::Initial}, Kind::Plain, std::nullopt},
        {{TutorialType::Initial}, Kind::Jumper, TutorialType::Jumper},
        {{TutorialType::Initial}, Kind::Tank, TutorialType::Tank},
        {{TutorialType::Jumper}, Kind::Jumper, std::nullopt},
        {{TutorialType::Jumper}, Kind::Plain, TutorialType::Initial},
        {{TutorialType::Initial, TutorialType::Jumper}, Kind::Tank, TutorialType::Tank},
        {{TutorialType::Initial, TutorialType::Tank}, Kind::Tank, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(KindName(c.kind)) + " with " + std::to_string(c.completed.size()) +
                     " completed");
        // Has to come before Load. Completing a lesson writes to the current record, so afterwards
        // it would mark the last case's lesson as learned in the record of this one.
        tutorials->CompleteTutorial();  // the last case's lesson, if any
        Load();
        for (TutorialType type : c.completed) Saved().CompleteTutorial(type);
        popups.clear();

        Enemy& enemy = MakeEnemy(c.kind);
        // Asked before the mark, so the answer foretells what the mark is about to do; the two
        // must agree in each row.
        EXPECT_EQ(tutorials->CheckTutorial(enemy), c.lesson.has_value());
        Mark(enemy);
        // Asserted, not just expected, because popups[0] is read below.
        ASSERT_EQ(popups.size(), c.lesson ? 1u : 0u);
        EXPECT_EQ(tutorials->IsTutorialActive(), c.lesson.has_value());
        EXPECT_EQ(enemy.IsTutorial(), c.lesson.has_value());
        if (c.lesson) {
            EXPECT_EQ(popups[0].type, *c.lesson);
        }
    }
}

TEST_F(GameplayTutorialManagerTest,
       WhileALessonRunsOtherMarksStartNothingAndCompletingItReleasesExactlyItsTwoBlocks) {
    bus->Notify(ObserverEvent::ToggleGameplayInputBlock, true);  // an advert's hold
    Enemy& plain = MakeEnemy(Kind::Plain);
    Enemy& jumper = MakeEnemy(Kind::Jumper, -1);
    Mark(plain);
    // The advert's hold counts one and the lesson adds one more, although it sends two
    // notifications: of that pair just one raises this counter.
    ASSERT_EQ(input->GetInputBlockCount(), 2);

    // The jumper's own lesson is still unlearned; it is refused solely because another one is
    // running.
    EXPECT_FALSE(tutorials->CheckTutorial(jumper));
    Mark(jumper);
    EXPECT_EQ(popups.size(), 1u);
    EXPECT_FALSE(jumper.IsTutorial());
    EXPECT_EQ(tutorials->GetEnemy(), &plain);

    log->Clear();
    tutorials->CompleteTutorial();
    // Blocks are released in the order they were taken, and the popup closes last.
    EXPECT_EQ(log->Lines(),
              (std::vector<std::string>{"ToggleGameplayInputBlock[false]", "ToggleInputBlock[false]",
                                        "Gameplay_OnTutorialPopupClose[]"}));
    EXPECT_EQ(input->GetInputBlockCount(), 1) << "the advert still holds its block";
    EXPECT_FALSE(tutorials->IsTutorialActive());
    EXPECT_TRUE(Saved().IsCompleted(TutorialType::Initial));
    EXPECT_FALSE(Saved().IsCompleted(TutorialType::Jumper));

    // Blocks are counted, so a second release would take away the advert's hold and bring the
    // count from 1 to 0.
    log->Clear();
    tutorials->CompleteTutorial();
    EXPECT_TRUE(log->entries.empty()) << "a second completion releases nothing";
    EXPECT_EQ(input->GetInputBlockCount(), 1);

    // The completion has to be written out before the relaunch for it to still be there
    // afterwards.
    SaveLoadManager::SaveAllDirty();
    Relaunch();
    EXPECT_TRUE(Saved().IsCompleted(TutorialType::Initial)) << "the lesson stays learned";
    // The same jumper that was refused during the first lesson now opens its own. The list was not
    // cleared, so its popup is the second entry.
    Mark(jumper);
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(popups[1].type, TutorialType::Jumper);
}

TEST_F(GameplayTutorialManagerTest, OnlyAStartedRunWithALessonLeftListensToMarks) {
    Enemy& plain = MakeEnemy(Kind::Plain);
    for (GameState state :
         {GameState::AutoPlay, GameState::Starting, GameState::GameOver, GameState::Loading}) {
        SetState(state);
        EXPECT_FALSE(tutorials->IsListeningToMarks());
        // The answer does not depend on listening: outside a started run the check still says a
        // lesson is due, while a mark opens nothing.
        EXPECT_TRUE(tutorials->CheckTutorial(plain))
            << "the demonstration's first enemy waits instead of striking";
        Mark(plain);
        EXPECT_TRUE(popups.empty());
    }
    // Reported twice on purpose: the second report must not subscribe again, or one mark would be
    // handled twice, hence the count of exactly one handler.
    SetState(GameState::Started);
    SetState(GameState::Started);
    EXPECT_TRUE(tutorials->IsListeningToMarks());
    EXPECT_EQ(bus->GetHandlerCount(ObserverEvent::Gameplay::OnHitMarked), 1u);

    // Leaves the started state first, so that the next start weighs the remaining lessons again.
    SetState(GameState::GameOver);
    for (TutorialType type : {TutorialType::Initial, TutorialType::Jumper, TutorialType::Tank}) {
        Saved().CompleteTutorial(type);
    }
    SetState(GameState::Started);
    EXPECT_FALSE(tutorials->IsListeningToMarks()) << "every lesson is learned";

    SetState(GameState::GameOver);
    // From here on Saved() must not be called, since it dereferences the record that was just
    // removed.
    SaveLoadManager::RemoveSavable<Meta::Savables::TutorialData>();
    SetState(GameState::Started);
    EXPECT_FALSE(tutorials->IsListeningToMarks()) << "without a save nothing is taught";
    EXPECT_FALSE(tutorials->CheckTutorial(plain));
}

}  // namespace
}  // namespace Mirefold::Kavo2::Gameplay
