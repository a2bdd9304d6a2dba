#pragma once

#include "Structs/Enums/FeatureType.h"

#include <optional>
#include <string_view>

namespace Mirefold::Kavo2::Meta {

/// When the feature screens unlock. A feature is unlocked while the economy balance of its id
/// ("SPECIAL_FEATURE_" + its name in capitals) is above 0, whatever granted it; the milestones of
/// `RemoteSettings::FeatureUnlockSettings` grant those ids, and any gifts beside them, as the
/// player's position in the chapters moves past them. Static, on the loaded economy record; does
/// nothing without one.
class FeatureUnlocks {
public:
    static constexpr std::string_view SettingsPath = "RemoteConfigSettings/Features/FeatureUnlockSettings";

    FeatureUnlocks() = delete;

    /// The position moved from cumulative stage `from` to `to` (the stage record calls this on
    /// every advance): grants the rewards of every milestone above `from` and at or below `to`,
    /// lowest position first, without the rewards popup (a run's end screens are up then).
    /// Positions only grow, so each milestone pays once.
    static void OnPositionAdvanced(int from, int to);

    /// On load: unlocks, without the reward display, every feature that a milestone at or below
    /// `position` grants and the economy does not hold, so that a save from before a milestone
    /// existed (or was moved earlier) never lacks a feature its progress has earned. A milestone's
    /// other rewards are not paid again. Logs a warning when the game has no milestones at all.
    static void GrantPassedFeatures(int position);

    /// The lowest milestone position whose rewards hold the feature's id; none when none does.
    static std::optional<int> GetUnlockPosition(Enums::FeatureType feature);
    /// Whether the feature's balance is above 0.
    static bool IsUnlocked(Enums::FeatureType feature);
    /// The feature that economy id `id` unlocks ("special_feature_summon" gives `Summon`); none
    /// for every other id.
    static std::optional<Enums::FeatureType> GetFeatureOf(std::string_view id);
};

}  // namespace Mirefold::Kavo2::Meta
