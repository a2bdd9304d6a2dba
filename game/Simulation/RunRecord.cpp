/*
 * Reads the loaded save into a run record. Capture copies position, power, balances, talent draws
 * and summon levels from the savables and the meta manager, and uses GetFeatureMask for the
 * unlocked features. SimulatedPlayer::Play takes that mask before each run and hands it to Capture
 * afterwards, which is how the newly unlocked features are told apart.
 */
#include "Simulation/RunRecord.h"

#include "Meta/Economy/EconomyID.h"
#include "Meta/Economy/EconomyIds.h"
#include "Meta/MetaManager.h"
#include "Meta/Savables/EconomyData.h"
#include "Meta/Savables/StageData.h"
#include "Meta/Savables/SummonData.h"
#include "Meta/Savables/TalentData.h"
#include "Meta/SaveLoadManager.h"
#include "Structs/Enums/SummonType.h"
#include "Utility/EnumText.h"
#include "Utility/Formulas.h"

#include <array>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace Mirefold::Kavo2::Simulation {

static_assert(std::is_trivially_copyable_v<RunRecord>, "run records travel between processes as bytes");
// FeatureBit narrows its result to 8 bits, so a feature of value 8 would turn 256 into 0 and
// vanish from the mask.
static_assert(static_cast<int>(Enums::FeatureType::count) <= 8, "a run record keeps the features in 8 bits");

using Meta::SaveLoadManager;

std::string RunRecord::GetStageId() const {
    return Meta::Savables::StageData::GetStageId(stage, subStage);
}

std::uint8_t RunRecord::GetFeatureMask() {
    // `FeatureUnlocks::IsUnlocked` of each feature, with the ids made once: asked twice a run.
    static const auto ids = [] {
        // Built during the first call, while other threads that arrive wait; after that the
        // players' threads only read it.
        std::array<std::string, static_cast<std::size_t>(Enums::FeatureType::count)> all;
        for (const auto feature : Utilities::EnumValues<Enums::FeatureType>())
            all[static_cast<std::size_t>(feature)] = Meta::EconomyIds::GetFeatureId(feature);
        return all;
    }();
    const auto* economy = SaveLoadManager::GetSavable<Meta::Savables::EconomyData>();
    // Without a loaded economy no feature counts as held; Capture refuses that state instead.
    if (!economy) return 0;
    std::uint8_t mask = 0;
    for (const auto feature : Utilities::EnumValues<Enums::FeatureType>()) {
        // A feature is held when the economy has a positive balance under its id.
        if (economy->GetBalance(ids[static_cast<std::size_t>(feature)]) > 0) mask |= FeatureBit(feature);
    }
    return mask;
}

RunRecord RunRecord::Capture(int player, int run, bool won, std::uint8_t featuresBefore) {
    const auto* stage = SaveLoadManager::GetSavable<Meta::Savables::StageData>();
    const auto* economy = SaveLoadManager::GetSavable<Meta::Savables::EconomyData>();
    const auto* summons = SaveLoadManager::GetSavable<Meta::Savables::SummonData>();
    const auto* talents = SaveLoadManager::GetSavable<Meta::Savables::TalentData>();
    // All four records are checked before the first is read, so a record is filled completely or
    // not at all.
    if (!stage || !economy || !summons || !talents)
        throw std::logic_error("a run record needs a loaded save");

    RunRecord record;
    record.player = player;
    record.run = run;
    record.won = won;
    record.stage = stage->GetCurrentStage();
    record.subStage = stage->GetCurrentSubStage();
    record.cumulativeStage = stage->GetCurrentCumulativeStage();
    record.endlessDepth = stage->GetEndlessDepth();
    // The sources are gathered once, so both power figures describe the same state.
    const auto sources = Meta::MetaManager::GetPowerSources();
    record.dph = Meta::MetaManager::GetDph(sources);
    record.totalPower = Meta::MetaManager::GetTotalPower(sources);
    record.gems = economy->GetBalance(Meta::EconomyID::Currency::Gem);
    record.gold = economy->GetBalance(Meta::EconomyID::Currency::Gold);
    record.talentDraws = talents->UpgradeCount();
    for (int type = 0; type < 3; ++type) {
        const int total = summons->GetTotalItemCount(static_cast<Enums::SummonType>(type));
        // The 1 added makes the stored level count from 1, as the record promises.
        record.summonLevels[static_cast<std::size_t>(type)] = Utilities::Formulas::GetSummonLevel(total) + 1;
    }
    record.features = GetFeatureMask();
    // Keeps the bits set now but not before: 0b0111 after 0b0011 leaves 0b0100. The complement is
    // widened to int, and the AND with features clears its upper bits before the cast.
    record.newFeatures = static_cast<std::uint8_t>(record.features & ~featuresBefore);
    return record;
}

}  // namespace Mirefold::Kavo2::Simulation
