#pragma once

#include "Meta/Ads/RewardedType.h"
#include "Meta/TimedAttempt.h"

#include <functional>
#include <memory>
#include <string>

namespace Mirefold::Kavo2::Meta {

/// The attempt counter of one rewarded advert type: a `TimedAttempt` whose settings come from
/// "RemoteConfigSettings/AdSettings/{type}AdSettings", else
/// "RemoteConfigSettings/AdSettings/DefaultAdSettings". Saved inside `AdData`; what is persisted is the
/// counter's own fields.
class RewardedAdData final : public TimedAttempt {
public:
    static constexpr const char* SettingsPathFormat = "RemoteConfigSettings/AdSettings/{0}AdSettings";
    static constexpr const char* DefaultSettingsPath = "RemoteConfigSettings/AdSettings/DefaultAdSettings";

    using TimedAttempt::Initialize;
    /// Sets the counter up for `type`: its settings (above; none found is logged and leaves a
    /// counter that never has an attempt), `setDirty` (marks the owning record dirty) and, when
    /// `firstTime`, a full counter starting now.
    void Initialize(RewardedType type, bool firstTime, std::function<void()> setDirty);

    /// The settings of `type` by the paths above; null when neither exists.
    static std::shared_ptr<const RemoteSettings::TimedAttemptSettings> LoadSettings(RewardedType type);
    /// "RemoteConfigSettings/AdSettings/EnergyAdSettings" for `Energy`.
    static std::string GetSettingsPath(RewardedType type);
};

}  // namespace Mirefold::Kavo2::Meta
