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

/// Rewarded advert attempts per rewarded type (`Energy`, `Revive`, `DoubleReward`) and the
/// interstitial frequency rule per interstitial type (`Endgame`). After every load it holds one
/// set-up entry of each, stored or new (a new rewarded counter starts full).
class AdData final : public Savable {
public:
    /// The save key of this record; the players' saves hold it under this key, so it never changes.
    static constexpr std::string_view SaveKey = "v1_Mirefold.Kavo2.Meta.Savables.AdData";
    /// The attempt counter of `type`; null for `none` and `count` (no attempt accounting). Owned
    /// by the record; valid while the record lives.
    RewardedAdData* GetRewardedAdData(RewardedType type);
    /// The frequency rule of `type`; null for `none` and `count` (no frequency rule).
    InterstitialData* GetInterstitialData(InterstitialType type);
    /// Restarts every interstitial rule (no skipped occasion, last seen now).
    void ResetAllInterstitials();

    /// Rebuilds both tables in type order and sets every entry up with its settings.
    void OnEveryLoad() override;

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
