#pragma once

#include "Meta/Savables/Savable.h"
#include "engine/Serialization/Fields.h"

#include <tuple>

namespace Mirefold::Kavo2::Meta::Savables {

/// The player's lifetime figures for the statistics screen: runs played and won, kills, the best
/// combo of strikes without a miss, bosses beaten, summons, the time spent in runs and the best
/// distance of endless mode. Each counts
/// one event once (`StatisticsTracker` feeds the run's, the summon record its own); the menu's
/// demonstration counts nothing. All zero in a new game, and in a save from before the record.
class StatisticsData final : public Savable {
public:
    /// The save key of this record; the players' saves hold it under this key, so it never changes.
    static constexpr std::string_view SaveKey = "v1_Mirefold.Kavo2.Meta.Savables.StatisticsData";

    int GetRunsPlayed() const { return _runsPlayed; }
    int GetRunsWon() const { return _runsWon; }
    int GetKills() const { return _kills; }
    int GetBestCombo() const { return _bestCombo; }
    int GetBossesBeaten() const { return _bossesBeaten; }
    int GetSummons() const { return _summons; }
    /// Seconds spent in runs, from their start to their end.
    double GetTimePlayed() const { return _timePlayed; }

    void CountRun();
    /// A run ended; `won` when its portal fell, `boss` when it was a trial (the chapter's boss).
    void CountRunEnd(bool won, bool boss);
    void CountKill();
    /// A strike reached its enemy: the combo grows, and the best with it.
    void CountStrikeHit();
    /// A strike reached nothing (or a new run began): the combo starts again.
    void BreakCombo() { _combo = 0; }
    int GetCurrentCombo() const { return _combo; }
    void CountSummon();
    void AddTimePlayed(double seconds);
    /// The deepest endless sub-stage cleared (past the last authored chapter; 0 before any).
    int GetBestEndlessDepth() const { return _bestEndlessDepth; }
    /// An endless sub-stage `depth` deep was cleared; true when it is a new best.
    bool CountEndlessCleared(int depth);

    /// Cuts stored counts that cannot be (negative, beyond `MaxSavedCount`) into range, logged.
    void OnNonFirstLoad() override;

    static constexpr auto Fields() {
        using Engine::Serialization::Field;
        using S = StatisticsData;
        return std::tuple{Field{"_runsPlayed", &S::_runsPlayed},
                          Field{"_runsWon", &S::_runsWon},
                          Field{"_kills", &S::_kills},
                          Field{"_bestCombo", &S::_bestCombo},
                          Field{"_bossesBeaten", &S::_bossesBeaten},
                          Field{"_summons", &S::_summons},
                          Field{"_timePlayed", &S::_timePlayed},
                          Field{"_bestEndlessDepth", &S::_bestEndlessDepth}};
    }

private:
    static void Increment(int& count);

    int _runsPlayed = 0;
    int _runsWon = 0;
    int _kills = 0;
    int _bestCombo = 0;
    int _bossesBeaten = 0;
    int _summons = 0;
    double _timePlayed = 0.0;
    int _bestEndlessDepth = 0;
    /// The running combo: not saved, a combo ends with its run.
    int _combo = 0;
};

}  // namespace Mirefold::Kavo2::Meta::Savables
