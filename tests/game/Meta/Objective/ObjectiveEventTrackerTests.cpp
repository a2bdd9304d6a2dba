/*
 * Checks how progress travels from ObjectiveReport through its single receiver to the handlers
 * that ObjectiveEventTracker keeps for each objective type. Tests subscribe handlers, send a
 * report or call GainProgress, and compare the lines the handlers append to a shared list. The
 * tracker and the report are used through static functions, so each test counts on starting with
 * no handlers and no receiver left from another.
 */
#include "Meta/Objective/ObjectiveEventTracker.h"
#include "Meta/Objective/ObjectiveReport.h"
#include "engine/Core/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Mirefold::Kavo2::Enums::ObjectiveType;
using Mirefold::Kavo2::Meta::Objective::ObjectiveEventTracker;
using Mirefold::Kavo2::Meta::Objective::ObjectiveReport;
using TrackerHandler = ObjectiveEventTracker::Handler;

class ObjectiveEventTrackerTest : public ::testing::Test {
protected:
    // The owner and the tag identify a handler; the name only labels its lines. That lets
    // Key(this, tag) find it again without the callback. A handler named "a" that gets type 3 with
    // value 1 records "a 3 1".
    TrackerHandler Named(const std::string& name, std::uintptr_t tag) {
        return TrackerHandler::Bind(this, tag, [this, name](ObjectiveType type, int value) {
            calls.push_back(name + " " + std::to_string(static_cast<int>(type)) + " " +
                            std::to_string(value));
        });
    }

    Mirefold::Engine::Engine engine;
    std::vector<std::string> calls;
};

TEST_F(ObjectiveEventTrackerTest, AReportReachesTheHandlersOfItsTypeInRegistrationOrder) {
    ObjectiveEventTracker::Subscribe(ObjectiveType::CollectXRunes, Named("a", 1));
    ObjectiveEventTracker::Subscribe(ObjectiveType::CollectXRunes, Named("b", 2));
    ObjectiveEventTracker::Subscribe(ObjectiveType::CastXSpells, Named("c", 3));
    ObjectiveReport::ReportRuneCollected();
    // CollectXRunes has the number 3 and one rune reports a value of 1. Handler c listens to
    // another type and stays silent.
    EXPECT_EQ(calls, (std::vector<std::string>{"a 3 1", "b 3 1"}));
    ObjectiveEventTracker::GainProgress(ObjectiveType::SummonXHat, 5);  // no list: nobody
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(ObjectiveEventTrackerTest, TheFirstSubscriptionInstallsTheTrackerUnlessAnotherReceiverIsThere) {
    EXPECT_FALSE(ObjectiveReport::HasReceiver());
    std::vector<int> other;
    ObjectiveReport::SetReceiver([&other](ObjectiveType, int value) { other.push_back(value); });
    // A receiver is already set, so subscribing stores the handler but leaves that receiver in
    // place, and the spell goes to it alone.
    ObjectiveEventTracker::Subscribe(ObjectiveType::CastXSpells, Named("a", 1));
    ObjectiveReport::ReportSpellCast();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(other, std::vector<int>{1});

    // With the receiver emptied, the next subscription installs the tracker. Handler a was kept in
    // the list all along, so a single report now reaches both.
    ObjectiveReport::SetReceiver({});
    ObjectiveEventTracker::Subscribe(ObjectiveType::CastXSpells, Named("b", 2));
    ObjectiveReport::ReportSpellCast();
    EXPECT_EQ(calls, (std::vector<std::string>{"a 4 1", "b 4 1"}));
}

TEST_F(ObjectiveEventTrackerTest, HandlersChangedDuringAReportTakeEffectFromTheNextReport) {
    ObjectiveEventTracker::Subscribe(
        ObjectiveType::DefeatXEnemies, TrackerHandler::Bind(this, 1, [this](ObjectiveType type, int) {
            calls.push_back("first");
            // Changes the list while it is being delivered. The running report keeps to the
            // handlers it started with, so "second" is still called and "late" is not.
            ObjectiveEventTracker::Unsubscribe(type, TrackerHandler::Key(this, 2));
            ObjectiveEventTracker::Subscribe(type, Named("late", 3));
        }));
    ObjectiveEventTracker::Subscribe(ObjectiveType::DefeatXEnemies, Named("second", 2));
    ObjectiveEventTracker::GainProgress(ObjectiveType::DefeatXEnemies, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second 1 1"}));
    calls.clear();
    // The first handler has to go before the next report, or it would run again and subscribe
    // another "late". What remains is the one "late" added during the first report.
    ObjectiveEventTracker::Unsubscribe(ObjectiveType::DefeatXEnemies, TrackerHandler::Key(this, 1));
    ObjectiveEventTracker::GainProgress(ObjectiveType::DefeatXEnemies, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"late 1 1"}));
}

TEST_F(ObjectiveEventTrackerTest, UnsubscribingRemovesOnlyTheFirstEqualHandler) {
    ObjectiveEventTracker::Subscribe(ObjectiveType::EquipXSlot, Named("a", 1));
    ObjectiveEventTracker::Subscribe(ObjectiveType::EquipXSlot, Named("a", 1));
    // Both entries have the same owner and tag, so the key matches either; one removal leaves one
    // entry, and the report below is recorded once.
    ObjectiveEventTracker::Unsubscribe(ObjectiveType::EquipXSlot, TrackerHandler::Key(this, 1));
    ObjectiveEventTracker::Unsubscribe(ObjectiveType::EquipXSlot,
                                       TrackerHandler::Key(this, 9));  // none equal
    ObjectiveEventTracker::Unsubscribe(ObjectiveType::ReachChapterX,
                                       TrackerHandler::Key(this, 1));  // no list
    EXPECT_EQ(ObjectiveEventTracker::GetHandlerCount(ObjectiveType::EquipXSlot), 1u);
    ObjectiveEventTracker::GainProgress(ObjectiveType::EquipXSlot, 2);
    EXPECT_EQ(calls, std::vector<std::string>{"a 5 2"});
}

TEST_F(ObjectiveEventTrackerTest, AnEnemyDeathCountsOnlyForTheHerosOwnStrikesInARun) {
    ObjectiveEventTracker::Subscribe(ObjectiveType::DefeatXEnemies, Named("enemies", 1));
    ObjectiveEventTracker::Subscribe(ObjectiveType::DefeatXSpecialEnemies, Named("special", 2));
    // The first flag must be true and the third false for a death to count. The second flag adds a
    // special count on top of the ordinary one, so these four reports give two enemies and one
    // special.
    ObjectiveReport::ReportEnemyDeath(false, false, false);
    ObjectiveReport::ReportEnemyDeath(true, false, false);
    ObjectiveReport::ReportEnemyDeath(true, true, false);  // an instant kill
    ObjectiveReport::ReportEnemyDeath(true, false, true);  // the menu's demonstration fight
    EXPECT_EQ(calls, (std::vector<std::string>{"enemies 1 1", "enemies 1 1", "special 2 1"}));
}

}  // namespace
