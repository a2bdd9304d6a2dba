/*
 * Plays progress runs on the loaded save's records without a fight. Each run compares the damage
 * estimate with the stage difficulty, pays gems and gold, turns the gems into summons and makes a
 * talent draw, so the next run starts from a changed hero. The run count and the summon cycle
 * carry over between runs until they are reset.
 */
#include "Simulation/Simulation.h"

#include "Meta/Economy/EconomyID.h"
#include "Meta/MetaManager.h"
#include "Meta/Savables/EconomyData.h"
#include "Meta/Savables/StageData.h"
#include "Meta/Savables/SummonData.h"
#include "Meta/Savables/TalentData.h"
#include "Meta/SaveLoadManager.h"
#include "Structs/Enums/SummonType.h"
#include "Utility/Formulas.h"
#include "Utility/Language.h"
#include "engine/Core/Log.h"

#include <stdexcept>

namespace Mirefold::Kavo2::Simulation {

using Meta::EconomyID;
using Meta::SaveLoadManager;
using Utilities::Language;

namespace {

// Looks the record up on every call instead of keeping a pointer, and turns a missing one into an
// exception before it is dereferenced.
template <class T>
T& Record() {
    T* record = SaveLoadManager::GetSavable<T>();
    if (!record) throw std::logic_error("the simulation plays on a loaded save; load one first");
    return *record;
}

constexpr int SummonTypeCount = static_cast<int>(Enums::SummonType::count);

}  // namespace

void Simulation::WriteLog(const std::string& line) {
    Engine::Log::Error(line);
}

double Simulation::GetDph() {
    const Meta::MetaManager::PowerSources sources = Meta::MetaManager::GetPowerSources();
    const double dph = Meta::MetaManager::GetDph(sources);
    // The logged parts come from the same sources as the result but do not feed into it.
    if (_logEnabled) {
        using Enums::Stat;
        const double power = Meta::MetaManager::GetTotalPower(sources);
        const double critChance = Meta::MetaManager::GetTotalStat(Stat::CritChance, sources);
        const double critDamage = Meta::MetaManager::GetTotalStat(Stat::CritDamageBonus, sources);
        const double blastDamage = Meta::MetaManager::GetTotalStat(Stat::BlastDamageBonus, sources);
        const double blastFill = Meta::MetaManager::GetTotalStat(Stat::BlastFill, sources);
        WriteLog(Language::Format("Dph blast: {0}", power * blastDamage * blastFill));
        WriteLog(Language::Format("Dph power: {0}", power));
        WriteLog(Language::Format("Dph crit: {0}", power * critChance * critDamage));
    }
    return dph;
}

void Simulation::Run() {
    auto& stage = Record<Meta::Savables::StageData>();
    auto& economy = Record<Meta::Savables::EconomyData>();
    auto& talents = Record<Meta::Savables::TalentData>();

    if (_logEnabled) {
        const double dph = GetDph();
        // The count rises only at the end of the run, so adding 1 here gives both log lines of a
        // run the same number.
        WriteLog(Language::Format("Before gameplay {0}: dph{1} stage: {2}", _tryCount + 1, dph,
                                  stage.GetCurrentStageId()));
    }
    const bool won = PlayGame();

    // The first run pays 165 gems when won and 75 when lost; later ones pay 135 or 45. This relies
    // on the count still being 0 during the first run.
    const double gems = (won ? WinGems : 0.0) + (_tryCount == 0 ? FirstRunGems : LaterRunGems);
    economy.Gain(EconomyID::Currency::Gem, gems, true);
    economy.Gain(EconomyID::Currency::Gold, won ? WinGold : LossGold, true);

    Summon();
    talents.TryUpgradeRandomStat();

    ++_tryCount;
    PrintCurrentState();
}

bool Simulation::PlayGame() {
    auto& stage = Record<Meta::Savables::StageData>();
    // A difficulty of 100 needs slightly more than 120, because the widened factor lies just above
    // 1.2: a dph of 1.2 loses, 1.21 wins.
    const double damage = GetDph() * 100.0;
    if (stage.IsTrial()) {
        if (damage < stage.GetNextTrialDifficulty() * DifficultyFactor) return false;
        stage.IncreaseStage();
        return true;
    }
    if (damage < stage.GetCurrentDifficulty() * DifficultyFactor) return false;
    stage.IncreaseSubStage();
    return true;
}

void Simulation::Summon() {
    auto& economy = Record<Meta::Savables::EconomyData>();
    auto& summons = Record<Meta::Savables::SummonData>();
    // The first refused spend ends the loop and the remainder stays for later runs: at 50 gems
    // each, 165 give three summons and leave 15.
    while (economy.TrySpend(EconomyID::Currency::Gem, Utilities::Formulas::MinSummonCost, true)) {
        summons.SummonMin(static_cast<Enums::SummonType>(_summonIndex), true);
        // Wraps from 2 to 0, keeping the index a valid summon type.
        _summonIndex = (_summonIndex + 1) % SummonTypeCount;
    }
}

void Simulation::PrintCurrentState() {
    if (!_logEnabled) return;
    const auto& stage = Record<Meta::Savables::StageData>();
    const double dph = GetDph();
    WriteLog(
        Language::Format("After gameplay {0}: dph{1} stage: {2}", _tryCount, dph, stage.GetCurrentStageId()));
}

void Simulation::RunChestSimulation() {}

// The next run pays the first-run gems again; the log switch keeps its setting.
void Simulation::Reset() {
    _summonIndex = 0;
    _tryCount = 0;
}

}  // namespace Mirefold::Kavo2::Simulation
