#pragma once

#include "Meta/Ads/InterstitialData.h"
#include "Meta/Ads/InterstitialType.h"
#include "Meta/Ads/RewardedAdData.h"
#include "Meta/Ads/RewardedType.h"
#include "Meta/Savables/Savable.h"
#include "engine/Serialization/Fields.h"

#include <map>
#include <tuple>

namespace Mirefold::Kavo2::Meta::Savables {

/// Rewarded advert attempts per rewarded type and interstitial counters per interstitial type.
/// For now only its persisted fields, so the save file and the loading order are complete; its
/// behaviour comes with its feature.
class AdData final : public Savable {
public:
    static constexpr auto Fields() {
        using Engine::Serialization::Field;
        return std::tuple{Field{"_rewardedAdDataDict", &AdData::_rewardedAdDataDict},
                          Field{"_interstitialDataDict", &AdData::_interstitialDataDict}};
    }

private:
    std::map<RewardedType, RewardedAdData> _rewardedAdDataDict;
    std::map<InterstitialType, InterstitialData> _interstitialDataDict;
};

}  // namespace Mirefold::Kavo2::Meta::Savables
