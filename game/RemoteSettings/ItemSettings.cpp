/*
 * Rejects an upgrade-cost table whose last two entries do not rise.
 */
#include "RemoteSettings/ItemSettings.h"

#include "engine/Serialization/JsonFields.h"

#include <string>

namespace Mirefold::Kavo2::RemoteSettings {

void ItemSettings::Validate() const {
    const std::size_t count = itemUpgradeCosts.size();
    if (count < 2) return;
    // Widened before subtracting so extreme values cannot overflow int; a table ending 10, 25
    // gives 15 and passes, 25, 25 gives 0 and throws.
    const long long step = static_cast<long long>(itemUpgradeCosts[count - 1]) - itemUpgradeCosts[count - 2];
    if (step <= 0) {
        throw Engine::Serialization::FieldError(
            "itemUpgradeCosts", "the last step (" + std::to_string(step) +
                                    ") must be positive, or the thresholds past the table never rise");
    }
}

}  // namespace Mirefold::Kavo2::RemoteSettings
