/*
 * Counts lifetime events into capped figures and marks the record dirty only on paths that reach a
 * saved field. The running combo is unsaved and feeds the saved best. Loading cuts stored figures
 * back into range, so counting goes on from valid values.
 */
#include "Meta/Savables/StatisticsData.h"

#include "engine/Core/Log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Mirefold::Kavo2::Meta::Savables {

void StatisticsData::Increment(int& count) {
    // Stops at the cap, so a full counter cannot overflow.
    if (count < MaxSavedCount) ++count;
}

void StatisticsData::CountRun() {
    Increment(_runsPlayed);
    _combo = 0;
    SetDirty();
}

void StatisticsData::CountRunEnd(bool won, bool boss) {
    _combo = 0;
    // A lost run changes only the unsaved combo, so nothing needs saving.
    if (!won) return;
    Increment(_runsWon);
    if (boss) Increment(_bossesBeaten);
    SetDirty();
}

void StatisticsData::CountKill() {
    Increment(_kills);
    SetDirty();
}

void StatisticsData::CountStrikeHit() {
    Increment(_combo);
    // With a best of 5, the fifth hit in a row leaves the record alone; the sixth stores 6.
    if (_combo <= _bestCombo) return;
    _bestCombo = _combo;
    SetDirty();
}

void StatisticsData::CountSummon() {
    Increment(_summons);
    SetDirty();
}

void StatisticsData::AddTimePlayed(double seconds) {
    // The negated comparison also rejects NaN, which would spoil the sum for good.
    if (!(seconds > 0.0) || !std::isfinite(seconds)) return;
    _timePlayed += seconds;
    SetDirty();
}

bool StatisticsData::CountEndlessCleared(int depth) {
    if (depth <= _bestEndlessDepth) return false;
    _bestEndlessDepth = std::min(depth, MaxSavedCount);
    SetDirty();
    return true;
}

void StatisticsData::OnNonFirstLoad() {
    ClampLoaded(_bestEndlessDepth, 0, MaxSavedCount, "_bestEndlessDepth");
    ClampLoaded(_runsPlayed, 0, MaxSavedCount, "_runsPlayed");
    ClampLoaded(_runsWon, 0, MaxSavedCount, "_runsWon");
    ClampLoaded(_kills, 0, MaxSavedCount, "_kills");
    ClampLoaded(_bestCombo, 0, MaxSavedCount, "_bestCombo");
    ClampLoaded(_bossesBeaten, 0, MaxSavedCount, "_bossesBeaten");
    ClampLoaded(_summons, 0, MaxSavedCount, "_summons");
    if (!std::isfinite(_timePlayed) || _timePlayed < 0.0) {
        Engine::Log::Error("StatisticsData._timePlayed " + std::to_string(_timePlayed) +
                           " cannot be; using 0");
        _timePlayed = 0.0;
    }
}

}  // namespace Mirefold::Kavo2::Meta::Savables
