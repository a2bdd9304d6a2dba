/*
 * Finds advert entries by type and, on every load, rebuilds both tables from what was stored. The
 * lookups use `find`, so asking for an absent type adds nothing to the saved tables. The load
 * fills fresh maps that then replace the old ones, and gives each entry a callback that marks this
 * record dirty.
 */
#include "Meta/Savables/AdData.h"

#include <array>

namespace Mirefold::Kavo2::Meta::Savables {

RewardedAdData* AdData::GetRewardedAdData(RewardedType type) {
    const auto found = _rewardedAdDataDict.find(type);
    return found == _rewardedAdDataDict.end() ? nullptr : &found->second;
}

InterstitialData* AdData::GetInterstitialData(InterstitialType type) {
    const auto found = _interstitialDataDict.find(type);
    return found == _interstitialDataDict.end() ? nullptr : &found->second;
}

void AdData::ResetAllInterstitials() {
    for (auto& [type, data] : _interstitialDataDict) data.Reset();
    SetDirty();
}

void AdData::OnEveryLoad() {
    Savable::OnEveryLoad();
    // Holds this record by pointer, so the callback is valid only while the record stays at the
    // same address.
    const auto setDirty = [this] { SetDirty(); };

    // Only the known types are kept: an entry stored under another number is dropped.
    std::map<RewardedType, RewardedAdData> rewarded;
    for (const RewardedType type : {RewardedType::Energy, RewardedType::Revive, RewardedType::DoubleReward}) {
        const auto stored = _rewardedAdDataDict.find(type);
        const bool firstTime = stored == _rewardedAdDataDict.end();
        // Adds a default entry, which stays as it is when nothing was stored.
        RewardedAdData& data = rewarded[type];
        if (!firstTime) data = stored->second;
        data.Initialize(type, firstTime, setDirty);
    }
    _rewardedAdDataDict = std::move(rewarded);

    std::map<InterstitialType, InterstitialData> interstitials;
    {
        const InterstitialType type = InterstitialType::Endgame;
        const auto stored = _interstitialDataDict.find(type);
        InterstitialData& data = interstitials[type];
        if (stored != _interstitialDataDict.end()) data = stored->second;
        data.Initialize(type, setDirty);
    }
    _interstitialDataDict = std::move(interstitials);
}

}  // namespace Mirefold::Kavo2::Meta::Savables
