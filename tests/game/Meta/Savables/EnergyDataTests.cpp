/*
 * Tests how energy grows back with time, both through `CheckEnergyTimer()` during play and through
 * the refill a load performs. The energy record keeps the time of the last gain, while the amount
 * itself lives in the economy record as a currency, so both are fetched after loading. Tests set a
 * balance, move `now` or the connection, trigger the check and compare balance and gain time. A
 * parameterised suite repeats the launch case with different saved balances, times away and
 * damaged saves.
 */
#include "Meta/Savables/EconomyData.h"
#include "Meta/Savables/EnergyData.h"
#include "engine/Serialization/Json.h"
#include "game/Meta/MetaTestEnvironment.h"

#include <optional>
#include <ostream>

namespace Mirefold::Kavo2::Meta::Savables {
namespace {

using Testing::At;
using namespace std::chrono_literals;

// Settings of the test environment: 600 s per energy, cap 10, 5 per run, initial 5.
class EnergyDataTest : public Testing::MetaTest {
protected:
    // The clock is set before the load because a new game takes its first gain time from it; the
    // tests count elapsed time from this noon.
    EnergyDataTest() {
        now = At(2026, 3, 1, 12);
        Load();
        energy = SaveLoadManager::GetSavable<EnergyData>();
        economy = SaveLoadManager::GetSavable<EconomyData>();
    }
    void SetBalance(double balance) {
        // Reaches the target by gaining the difference, so going from 10 to 3 gains -7. The last
        // gain time in the energy record stays at noon, which the tests rely on.
        economy->Gain("CURRENCY_ENERGY", balance - economy->GetBalance("CURRENCY_ENERGY"), false);
    }
    double Balance() const { return economy->GetBalance("CURRENCY_ENERGY"); }

    EnergyData* energy = nullptr;
    EconomyData* economy = nullptr;
};

TEST_F(EnergyDataTest, ANewGameStartsWithTheLargerOfInitialEnergyAndTheCap) {
    // The larger of 5 initial and the cap of 10 is 10.
    EXPECT_EQ(Balance(), 10);
    EXPECT_EQ(energy->GetLastEnergyGainTime(), now);
    EXPECT_TRUE(energy->IsDirty());
    EXPECT_TRUE(energy->HasEnergyToPlay());
}

TEST_F(EnergyDataTest, RegenerationAddsWholeStepsAndCarriesTheRemainder) {
    SetBalance(3);
    now += 25min;
    energy->CheckEnergyTimer();
    // 25 minutes are 1500 s: two steps of 600 s and 300 s over. The balance goes from 3 to 5 and
    // the gain time moves by the two steps, not to `now`, so the 300 s still count. The next
    // energy is then 300 s away, and the five missing ones need 300 + 4 * 600 = 2700 s.
    EXPECT_EQ(Balance(), 5);
    EXPECT_EQ(energy->GetLastEnergyGainTime(), At(2026, 3, 1, 12, 20));
    EXPECT_DOUBLE_EQ(energy->NextEnergyGainTime(), 300);
    EXPECT_DOUBLE_EQ(energy->NextEnergyCapTime(), 300 + 4 * 600);
}

TEST_F(EnergyDataTest, RegenerationStopsAtTheCapAndRestartsTheClock) {
    SetBalance(3);
    // Three hours are worth 18 steps but 7 fill the cap. The surplus is dropped by moving the gain
    // time to `now`; kept, it would refill later spends at once.
    now += 3h;
    energy->CheckEnergyTimer();
    EXPECT_EQ(Balance(), 10);
    EXPECT_EQ(energy->GetLastEnergyGainTime(), now);
}

TEST_F(EnergyDataTest, AboveTheCapNothingChanges) {
    SetBalance(12);
    // Clears the dirty mark left by the new game, so that the check below speaks for the timer
    // alone.
    energy->Save(true);
    now += 3h;
    energy->CheckEnergyTimer();
    EXPECT_EQ(Balance(), 12);
    EXPECT_EQ(energy->GetLastEnergyGainTime(), At(2026, 3, 1, 12));
    EXPECT_FALSE(energy->IsDirty());
}

TEST_F(EnergyDataTest, OfflineNothingRegenerates) {
    SetBalance(0);
    Engine::Reachability::SetOffline(true);
    now += 30h;
    energy->CheckEnergyTimer();
    EXPECT_EQ(Balance(), 0);
    EXPECT_FALSE(energy->HasEnergyToPlay());
}

TEST_F(EnergyDataTest, AClockSetBackADayAndForwardAgainRegeneratesOnlyTheRealTime) {
    SetBalance(3);
    const auto gainTime = energy->GetLastEnergyGainTime();
    Engine::LogCapture log;
    now -= 24h;
    energy->CheckEnergyTimer();
    // The second call shows that the warning is logged once, not on each check.
    energy->CheckEnergyTimer();
    EXPECT_EQ(Balance(), 3) << "going back in time gives nothing";
    EXPECT_EQ(energy->GetLastEnergyGainTime(), gainTime);
    EXPECT_EQ(log.Count("the clock is behind"), 1);
    // Had the set-back moved the gain time to the earlier clock, this step would look like more
    // than a day and fill the cap.
    now += 24h + 25min;  // forward again: 25 minutes after the last gain
    energy->CheckEnergyTimer();
    EXPECT_EQ(Balance(), 5) << "two energies for 25 minutes, not a refill for the day";
    EXPECT_EQ(energy->GetLastEnergyGainTime(), gainTime + 20min);
}

TEST_F(EnergyDataTest, AClockFarAheadFillsOnlyToTheCap) {
    SetBalance(0);
    // More than 170 years of steps must be limited by the cap without overflowing on the way.
    now = At(2199, 12, 31);
    energy->CheckEnergyTimer();
    EXPECT_EQ(Balance(), 10);
}

TEST_F(EnergyDataTest, TimeAwayIsRegeneratedWhenTheGameLoads) {
    SetBalance(1);
    // Saved before the clock moves, so the hour counts as time away: 6 steps on top of 1 give 7.
    SaveLoadManager::SaveAllDirty();
    now += 1h;
    Relaunch();
    EXPECT_EQ(SaveLoadManager::GetSavable<EconomyData>()->GetBalance("CURRENCY_ENERGY"), 7);
}

// The refill a launch makes for the time away, from a saved balance: time fills up to the cap and
// never past it; what rewards put above the cap stays.
struct RefillCase {
    const char* name;
    double savedBalance;
    /// Time since the last gain at the launch; negative: the clock was set back.
    std::chrono::seconds away;
    bool online = true;
    /// The save lost its energy record (the gain time with it) while the economy survived.
    bool noGainTime = false;
    // The energy balance after the relaunch.
    double expected = 0;
    /// The record is there, but without its gain time.
    bool emptyRecord = false;
    friend std::ostream& operator<<(std::ostream& out, const RefillCase& c) { return out << c.name; }
};

class EnergyRefillTest : public EnergyDataTest, public ::testing::WithParamInterface<RefillCase> {};

TEST_P(EnergyRefillTest, TheRefillAtLaunchNeverPassesTheCap) {
    const RefillCase& c = GetParam();
    SetBalance(c.savedBalance);
    SaveLoadManager::SaveAllDirty();
    // Edits the saved file between the two runs. `emptyRecord` has an effect only together with
    // `noGainTime`: it keeps the record as an empty object instead of erasing it.
    if (c.noGainTime) {
        auto save = nlohmann::json::parse(Testing::ReadText(SaveFile()));
        if (c.emptyRecord) {
            save[std::string(EnergyData::SaveKey)] = nlohmann::json::object();
        } else {
            save.erase(std::string(EnergyData::SaveKey));
        }
        Testing::WriteText(SaveFile(), save.dump());
    }
    // Must precede the relaunch, because the refill happens during the load and depends on the
    // connection.
    Engine::Reachability::SetOffline(!c.online);
    now += c.away;
    Relaunch();
    const double balance = SaveLoadManager::GetSavable<EconomyData>()->GetBalance("CURRENCY_ENERGY");
    EXPECT_EQ(balance, c.expected);
    // A saved balance above the cap is its own limit: 18 may stay 18, while 3 may reach 10 at
    // most.
    EXPECT_LE(balance, std::max(c.savedBalance, 10.0)) << "the refill alone never passes the cap";
}

// With a known gain time the refill needs a connection and a clock that moved forward. Without
// one, the balance is raised to the cap even offline, as for a new game: 4 becomes 10. The case
// names become test names, so they may hold letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnergyRefillTest,
    ::testing::Values(RefillCase{"BelowTheCapGainsTheWholeSteps", 3, 25min, true, false, 5},
                      RefillCase{"BelowTheCapAWholeDayAwayStopsAtTheCap", 3, 24h, true, false, 10},
                      RefillCase{"AtTheCapStaysThere", 10, 24h, true, false, 10},
                      RefillCase{"AboveTheCapByARewardKeepsItAll", 18, 24h, true, false, 18},
                      RefillCase{"AYearAwayStopsAtTheCap", 0, 24h * 365, true, false, 10},
                      RefillCase{"OfflineALongTimeGainsNothing", 2, 24h * 30, false, false, 2},
                      RefillCase{"AClockSetBackGainsNothing", 3, -24h, true, false, 3},
                      RefillCase{"NoGainTimeFillsUpToTheCapOnly", 8, 1h, true, true, 10},
                      RefillCase{"NoGainTimeAboveTheCapKeepsItAll", 18, 1h, true, true, 18},
                      RefillCase{"NoGainTimeOfflineStillFillsOnlyUpToTheCap", 4, 1h, false, true, 10},
                      RefillCase{"ARecordWithoutItsGainTimeFillsUpToTheCapOnly", 6, 1h, true, true, 10, true},
                      RefillCase{"ARecordWithoutItsGainTimeAboveTheCapKeepsItAll", 25, 1h, true, true, 25,
                                 true}),
    [](const ::testing::TestParamInfo<RefillCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Mirefold::Kavo2::Meta::Savables
