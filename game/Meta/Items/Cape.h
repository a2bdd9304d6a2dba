#pragma once

#include "Meta/Items/Item.h"
#include "RemoteSettings/CapeSettings.h"
#include "RemoteSettings/SkillSettings.h"
#include "Structs/Enums/Stat.h"

#include <memory>
#include <utility>

namespace Mirefold::Kavo2::Meta::Items {

/// A cape: an item of the cape slot made from its settings asset, whose rarity and index form the
/// id. Owned, it raises one stat; equipped, it gives the run's skill.
class Cape final : public Item {
public:
    /// `settings` is shared with every reader and must not be null.
    explicit Cape(std::shared_ptr<const RemoteSettings::CapeSettings> settings);

    const RemoteSettings::CapeSettings& GetSettings() const { return *_settings; }
    /// The skill the cape gives while equipped (null when its settings name none).
    const std::shared_ptr<RemoteSettings::SkillSettings>& skillSettings() const {
        return _settings->skillSettings;
    }
    /// (stat, value) the cape adds while owned.
    std::pair<Enums::Stat, float> GetStat() const;
    /// The same pair as shown: the value times 100, except `Hp` and `Range`, shown as they are.
    std::pair<Enums::Stat, float> GetStatVisual() const;

private:
    std::shared_ptr<const RemoteSettings::CapeSettings> _settings;
};

}  // namespace Mirefold::Kavo2::Meta::Items
