#pragma once

#include "Structs/Enums/FeatureType.h"
#include "engine/Core/Component.h"
#include "engine/Core/Subscriptions.h"

#include <string>

namespace Mirefold::Kavo2::UI {

/// Shows its element exactly while the player owns its feature ("SPECIAL_FEATURE_" + the feature's
/// name in capitals): read again when the menu fades in and applied on every change of that
/// balance. It stays subscribed while hidden, so a feature gained as a reward shows at once.
class FeatureUnlockChecker final : public Engine::Component {
public:
    // Scene data.
    Enums::FeatureType featureType = Enums::FeatureType::Shop;

    static std::string FeatureId(Enums::FeatureType type);

    void Refresh();

    void OnEnable() override;
    void OnDestroy() override { _subscriptions.Clear(); }

private:
    void OnBalanceChanged(std::string id, double balance);
    void Apply(double balance);

    Engine::Subscriptions _subscriptions;
};

}  // namespace Mirefold::Kavo2::UI
