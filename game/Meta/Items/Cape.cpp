/*
 * Builds a cape from shared settings and reads its stat from them on each call.
 */
#include "Meta/Items/Cape.h"

namespace Mirefold::Kavo2::Meta::Items {

// The base initializer reads `settings` before the member initializer moves from it; this order is
// needed.
Cape::Cape(std::shared_ptr<const RemoteSettings::CapeSettings> settings)
    : Item(settings->rarity, ItemSlot::Cape, settings->index), _settings(std::move(settings)) {}

std::pair<Enums::Stat, float> Cape::GetStat() const {
    return {_settings->stat, _settings->statValue};
}

std::pair<Enums::Stat, float> Cape::GetStatVisual() const {
    const bool absolute = _settings->stat == Enums::Stat::Hp || _settings->stat == Enums::Stat::Range;
    return {_settings->stat, absolute ? _settings->statValue : _settings->statValue * 100.0f};
}

}  // namespace Mirefold::Kavo2::Meta::Items
