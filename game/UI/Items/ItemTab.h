#pragma once

#include "Meta/Items/ItemSlot.h"
#include "engine/Core/Color.h"
#include "engine/UI/RectTransform.h"

#include <functional>
#include <memory>
#include <string>

namespace Mirefold::Engine {
class SceneObject;
}
namespace Mirefold::Engine::UI {
class Image;
}
namespace Mirefold::Kavo2::Meta::Items {
class Item;
}
namespace Mirefold::Kavo2::UI::Buttons {
class CustomButton;
}

namespace Mirefold::Kavo2::UI::Menu::Items {

/// A slot's tab on the items screen: tinted when chosen, with a badge while the slot holds a
/// better item than the equipped one (`ItemData::HasBetterItemForSlot`).
class ItemTab : public Engine::UI::UIComponent {
public:
    // Scene data.
    Buttons::CustomButton* button = nullptr;
    Engine::Color defaultColor = Engine::Color::FromBytes(70, 64, 96);
    Engine::Color highlightColor = Engine::Color::FromBytes(255, 160, 40);
    Engine::SceneObject* notification = nullptr;
    Engine::UI::Image* mainImage = nullptr;

    /// Stores the slot, makes `action` the button's click, shows the normal look and the badge.
    void Initialize(int index, std::function<void()> action);
    void Activate();
    void DeActivate();
    /// Shows the badge when the slot holds a better item than the equipped one.
    void UpdateNotification();
    int GetIndex() const { return _index; }

    void OnEnable() override;

private:
    void OnItemEquipped(std::shared_ptr<Meta::Items::Item> item);
    void OnItemChanged(const std::string& id);

    int _index = 0;
};

}  // namespace Mirefold::Kavo2::UI::Menu::Items
