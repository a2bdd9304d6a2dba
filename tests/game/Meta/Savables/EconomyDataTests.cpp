/*
 * Exercises balance changes on an economy record built directly, without loading a save. The
 * fixture subscribes recorders that turn each announcement into text in `events`, so tests can
 * compare content and order in one step. Gains and spends change the balance under the upper-cased
 * id, announce the new balance and then the amount, and mark the record dirty; refused calls must
 * leave both balance and mark untouched. Tests clear `events` after their preparation when the
 * announcements of that part would get in the way.
 */
#include "Meta/Savables/EconomyData.h"
#include "ObserverSystem/ObserverEvent.h"
#include "game/Meta/MetaTestEnvironment.h"

#include <cmath>
#include <limits>
#include <vector>

namespace Mirefold::Kavo2::Meta::Savables {
namespace {

using Structs::Reward;

class EconomyDataTest : public Testing::MetaTest {
protected:
    // Balance event names start with the currency id, so each currency needs its own four
    // recorders. Events of other ids go unrecorded unless a test registers them, as the one with
    // the long id does.
    EconomyDataTest() {
        for (const char* id : {"CURRENCY_GOLD", "CURRENCY_GEM", "CURRENCY_ENERGY"}) {
            Record<std::string, double>(std::string(id) + "OnEconomy_BalanceChanged");
            Record<std::string, double>(std::string(id) + "OnEconomy_BalanceGained");
            Record<std::string, double>(std::string(id) + "OnEconomy_BalanceSpent");
            Record<>(std::string(id) + "OnEconomy_BalanceNotEnough");
        }
        Record<Structs::RewardPtr>("OnEconomy_RewardsGained");
        Record<std::string>("UI_OnToast");
    }
    EconomyData economy;
};

TEST_F(EconomyDataTest, AGainAnnouncesTheNewBalanceThenTheAmountThenTheRewardAndMarksTheRecordDirty) {
    economy.Gain("CURRENCY_GOLD", 100, false);
    // The third argument asks for the reward announcement: the first gain passes false and sends
    // two events, this one sends three. The lower-case id must reach the same balance, 100 + 50 =
    // 150.
    economy.Gain("currency_gold", 50, true);
    EXPECT_EQ(events, (std::vector<std::string>{
                          "CURRENCY_GOLDOnEconomy_BalanceChanged(CURRENCY_GOLD, 100)",
                          "CURRENCY_GOLDOnEconomy_BalanceGained(CURRENCY_GOLD, 100)",
                          "CURRENCY_GOLDOnEconomy_BalanceChanged(CURRENCY_GOLD, 150)",
                          "CURRENCY_GOLDOnEconomy_BalanceGained(CURRENCY_GOLD, 50)",
                          "OnEconomy_RewardsGained(Reward CURRENCY_GOLD 50)",
                      }));
    EXPECT_TRUE(economy.IsDirty());
    EXPECT_EQ(economy.GetBalances().count("CURRENCY_GOLD"), 1u) << "ids are stored upper-cased";
}

TEST_F(EconomyDataTest, AListenerThatGainsOrLooksUpWhileAGainIsAnnouncedLeavesItsEventsWhole) {
    // The item record looks balances up, and reward listeners may gain, inside the announcements.
    bus->Subscribe("CURRENCY_GOLDOnEconomy_BalanceChanged",
                   ObserverSystem::Handler<std::string, double>::Bind(
                       this, 99, [this](const std::string&, double balance) {
                           // Runs inside the gold gain, between its two events. The lookup and the
                           // nested gem gain both handle other ids, so if the outer gain kept its
                           // id in storage shared with them, its second event would carry the
                           // wrong name. The nested gain finishes both of its events before the
                           // outer one resumes.
                           if (balance < 100) return;
                           EXPECT_EQ(economy.GetBalance("currency_energy"), 0);
                           economy.Gain("currency_gem", 5, false);
                       }));
    economy.Gain("currency_gold", 150, false);
    EXPECT_EQ(events, (std::vector<std::string>{
                          "CURRENCY_GOLDOnEconomy_BalanceChanged(CURRENCY_GOLD, 150)",
                          "CURRENCY_GEMOnEconomy_BalanceChanged(CURRENCY_GEM, 5)",
                          "CURRENCY_GEMOnEconomy_BalanceGained(CURRENCY_GEM, 5)",
                          "CURRENCY_GOLDOnEconomy_BalanceGained(CURRENCY_GOLD, 150)",
                      }));
    EXPECT_EQ(economy.GetBalance("CURRENCY_GEM"), 5);
}

TEST_F(EconomyDataTest, AVeryLongIdIsAnnouncedWhole) {
    // The id has 5 + 120 = 125 characters and appears in both the event name and the argument, so
    // a length limit in either place would show as a cut text.
    const std::string id = "ITEM_" + std::string(120, 'X');
    Record<std::string, double>(id + "OnEconomy_BalanceChanged");
    Record<std::string, double>(id + "OnEconomy_BalanceGained");
    Record<std::string, double>(id + "OnEconomy_BalanceSpent");
    economy.Gain(id, 3, false);
    EXPECT_TRUE(economy.TrySpend(id, 2, false));
    EXPECT_EQ(events, (std::vector<std::string>{
                          id + "OnEconomy_BalanceChanged(" + id + ", 3)",
                          id + "OnEconomy_BalanceGained(" + id + ", 3)",
                          id + "OnEconomy_BalanceChanged(" + id + ", 1)",
                          id + "OnEconomy_BalanceSpent(" + id + ", 2)",
                      }));
}

TEST_F(EconomyDataTest, IdsAreReadInAnyCase) {
    economy.Gain("CURRENCY_GOLD", 7, false);
    EXPECT_EQ(economy.GetBalance("currency_gold"), 7);
    EXPECT_EQ(economy.GetBalance("Currency_Gold"), 7);
    EXPECT_EQ(economy.GetBalance("CURRENCY_GEM"), 0) << "an absent id has balance 0";
}

TEST_F(EconomyDataTest, IdsAreUpperCasedWholeUtf8TextTheSameWayEverywhere) {
    // An upper-casing that handles ASCII letters only would leave the é as it is, and the lookup
    // by É would then miss the entry.
    economy.Gain("special_café", 1, false);
    EXPECT_EQ(economy.GetBalances().count("SPECIAL_CAFÉ"), 1u);
    EXPECT_EQ(economy.GetBalance("SPECIAL_CAFÉ"), 1);
    EXPECT_EQ(economy.GetBalance("Special_Café"), 1);
}

TEST_F(EconomyDataTest, AGainOfZeroOrOfNoNumberDoesNothing) {
    economy.Gain("CURRENCY_GOLD", 0, true);
    // A NaN taken into a balance would stay there, since adding to NaN gives NaN again, and
    // comparisons with it are false. Such amounts must therefore be refused before an entry is
    // created.
    economy.Gain("CURRENCY_GOLD", std::numeric_limits<double>::quiet_NaN(), true);
    economy.Gain("CURRENCY_GOLD", std::numeric_limits<double>::infinity(), true);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(economy.IsDirty());
    EXPECT_TRUE(economy.GetBalances().empty());
}

TEST_F(EconomyDataTest, ANegativeGainLowersTheBalanceThroughTheSameEvents) {
    economy.Gain("CURRENCY_GOLD", 10, false);
    // The amount keeps its sign in the event: 10 - 4 leaves 6 and -4 is announced as gained. A
    // spend, by contrast, announces the absolute amount.
    economy.Gain("CURRENCY_GOLD", -4, false);
    EXPECT_EQ(economy.GetBalance("CURRENCY_GOLD"), 6);
    EXPECT_EQ(events.back(), "CURRENCY_GOLDOnEconomy_BalanceGained(CURRENCY_GOLD, -4)");
}

TEST_F(EconomyDataTest, SpendingFollowsTheBalance) {
    struct Case {
        const char* name;
        double balance;  // < 0: never gained
        double spend;
        bool succeeds;
        double after;
    };
    // Zero is the subtle amount: it fails for an id that has no entry and succeeds for one that is
    // held, even though the balance covers it in both cases. A negative amount counts by its size,
    // so 100 with -50 leaves 50.
    const Case cases[] = {
        {"zero of an id never gained", -1, 0, false, 0},
        {"a negative amount spends its size", 100, -50, true, 50},
        {"exactly the balance", 30, 30, true, 0},
        {"more than the balance", 30, 31, false, 30},
        {"zero of a held id", 5, 0, true, 5},
    };
    for (const auto& c : cases) {
        // A new record per case keeps balances and the dirty mark from leaking into the next one.
        EconomyData fresh;
        if (c.balance >= 0) {
            fresh.Gain("CURRENCY_GEM", c.balance, false);
            fresh.Save(true);  // clean again; no manager holds it
        }
        // Drops the events of the preparing gain, so the comparisons below see those of the spend
        // alone.
        events.clear();
        EXPECT_EQ(fresh.TrySpend("CURRENCY_GEM", c.spend, false), c.succeeds) << c.name;
        EXPECT_EQ(fresh.GetBalance("CURRENCY_GEM"), c.after) << c.name;
        EXPECT_EQ(fresh.IsDirty(), c.succeeds) << c.name;
        if (c.succeeds) {
            const double amount = std::abs(c.spend);
            EXPECT_EQ(events,
                      (std::vector<std::string>{
                          "CURRENCY_GEMOnEconomy_BalanceChanged(CURRENCY_GEM, " + Describe(c.after) + ")",
                          "CURRENCY_GEMOnEconomy_BalanceSpent(CURRENCY_GEM, " + Describe(amount) + ")"}))
                << c.name;
        } else {
            // A refusal sends no balance event, just the shortage notice, which carries no
            // arguments.
            EXPECT_EQ(events, (std::vector<std::string>{"CURRENCY_GEMOnEconomy_BalanceNotEnough()"}))
                << c.name;
        }
    }
}

TEST_F(EconomyDataTest, ARefusedSpendWithToastShowsTheLocalisedShortageFirst) {
    // The id in lower case must still find the gem text, and the toast has to come before the
    // shortage event.
    EXPECT_FALSE(economy.TrySpend("currency_gem", 5, true));
    EXPECT_EQ(events, (std::vector<std::string>{"UI_OnToast(Not enough gems!)",
                                                "CURRENCY_GEMOnEconomy_BalanceNotEnough()"}));
}

TEST_F(EconomyDataTest, EnergyIsFreeWithTheNoAdvertsTokenOnlyForTheExactId) {
    // Holding this token makes a spend of exactly "CURRENCY_ENERGY" succeed without touching the
    // balance or sending an event. The exemption compares the id as passed in, before
    // upper-casing, so the lower-case call below takes the normal path: 10 - 5 = 5.
    economy.Gain("SPECIAL_NOAD", 1, false);
    economy.Gain("CURRENCY_ENERGY", 10, false);
    events.clear();
    EXPECT_TRUE(economy.TrySpend("CURRENCY_ENERGY", 5, false));
    EXPECT_EQ(economy.GetBalance("CURRENCY_ENERGY"), 10);
    EXPECT_TRUE(events.empty());

    EXPECT_TRUE(economy.TrySpend("currency_energy", 5, false));
    EXPECT_EQ(economy.GetBalance("CURRENCY_ENERGY"), 5) << "the id written in lower case does spend";
}

TEST_F(EconomyDataTest, GainingAListAnnouncesOneRewardPerEntryInOrder) {
    const std::vector<Reward> rewards{
        {"CURRENCY_GOLD", 10, false}, {"currency_gem", 2, true}, {"CURRENCY_GOLD", 5, false}};
    economy.Gain(rewards);
    std::vector<std::string> rewardEvents;
    for (const auto& event : events) {
        // Each entry also sends its balance events; these are filtered out because the order of
        // the rewards is what matters here.
        if (event.starts_with("OnEconomy_RewardsGained")) rewardEvents.push_back(event);
    }
    EXPECT_EQ(rewardEvents, (std::vector<std::string>{"OnEconomy_RewardsGained(Reward CURRENCY_GOLD 10)",
                                                      "OnEconomy_RewardsGained(Reward CURRENCY_GEM 2)",
                                                      "OnEconomy_RewardsGained(Reward CURRENCY_GOLD 5)"}))
        << "the announced rewards carry the upper-cased id and no bonus flag";
    EXPECT_EQ(economy.GetBalance("CURRENCY_GOLD"), 15);
}

}  // namespace
}  // namespace Mirefold::Kavo2::Meta::Savables
