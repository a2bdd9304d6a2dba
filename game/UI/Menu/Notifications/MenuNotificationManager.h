#pragma once

#include "engine/Core/Component.h"

#include <memory>
#include <string>

namespace Mirefold::Engine {
class SceneObject;
}
namespace Mirefold::Kavo2::Meta::Items {
class Item;
}

namespace Mirefold::Kavo2::UI::Menu {

/// The red badges of the menu's feature buttons: items when a better item or an upgrade is there
/// (on activation and on every item event); summon and talents when an advert attempt is free,
/// daily login when a day can be claimed (checked once a second of real time).
class MenuNotificationManager final : public Engine::Component {
public:
    // Scene data.
    Engine::SceneObject* itemNotification = nullptr;
    Engine::SceneObject* summonNotification = nullptr;
    Engine::SceneObject* talentNotification = nullptr;
    Engine::SceneObject* dailyLoginNotification = nullptr;

    static constexpr float CheckInterval = 1.0f;

    void UpdateItemNotification();
    void UpdateTimedNotifications();

    void OnEnable() override;
    void Update() override;

private:
    void OnItemEquipped(std::shared_ptr<Meta::Items::Item>) { UpdateItemNotification(); }
    void OnItemChanged(std::string) { UpdateItemNotification(); }

    float _timeSinceLastCheck = 0;
};

}  // namespace Mirefold::Kavo2::UI::Menu
