#pragma once

#include "Meta/Items/ItemSlot.h"
#include "engine/Tween/Tween.h"
#include "engine/UI/RectTransform.h"

#include <array>
#include <memory>
#include <string>

namespace Mirefold::Engine::UI {
class Image;
}
namespace Mirefold::Kavo2::Meta::Items {
class Item;
}

namespace Mirefold::Kavo2::UI::Menu::Items {

/// The hero as the menus show him: his silhouette in the interface, standing and breathing, with
/// the pictures of the items he wears (the same pictures the run's figure carries) in his hand, on
/// his head, on his chest and behind his back. The items screen dresses him in the equipped items
/// or in the item whose sheet is open; the summon screen has him try on items of a kind. Each
/// change of an item pops the new picture in over the default mix time.
class HeroPreview : public Engine::UI::UIComponent {
public:
    // Scene data (the preview's layout sets them).
    /// What breathes (the silhouette and its items).
    Engine::UI::RectTransform* body = nullptr;
    /// The item pictures, by `ItemSlot`.
    std::array<Engine::UI::Image*, 4> itemImages{};

    /// Dresses the preview in the saved equipment: weapon, hat, accessory, cape.
    void EquipAllItems();
    /// Puts `item` on in its slot; nothing for null.
    void EquipItem(const std::shared_ptr<Meta::Items::Item>& item);
    /// Empties a slot.
    void Unequip(Meta::ItemSlot slot);
    /// Seconds the change of an item takes (0: at once).
    void SetDefaultMix(float mixDuration) { _mix = mixDuration < 0 ? 0 : mixDuration; }
    float GetDefaultMix() const { return _mix; }
    /// Takes the cape off (the screens do it as they close).
    void DestroyCape() { Unequip(Meta::ItemSlot::Cape); }
    /// The id worn in `slot`; empty when none.
    const std::string& GetWornId(Meta::ItemSlot slot) const { return _worn[static_cast<std::size_t>(slot)]; }

    void Update() override;
    void OnDestroy() override;

private:
    void Show(Meta::ItemSlot slot, const std::string& id);

    std::array<std::string, 4> _worn;
    std::array<Engine::Tween, 4> _pops;
    float _mix = 0.2f;
};

}  // namespace Mirefold::Kavo2::UI::Menu::Items
