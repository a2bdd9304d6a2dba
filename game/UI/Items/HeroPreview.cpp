/*
 * Dresses the hero preview with one image per item slot and makes its body bob. The equip and
 * unequip methods end in Show, which remembers the id worn in each slot and touches an image only
 * when that id changes; Update moves the body independently of what is worn.
 */
#include "UI/Items/HeroPreview.h"

#include "Meta/Items/Item.h"
#include "Meta/Savables/ItemData.h"
#include "Meta/SaveLoadManager.h"
#include "UI/RewardItem.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Time.h"
#include "engine/Scene/TweenTransform.h"
#include "engine/UI/Graphic.h"

#include <cmath>

namespace Mirefold::Kavo2::UI::Menu::Items {

using Meta::ItemSlot;

namespace {
constexpr ItemSlot Slots[] = {ItemSlot::Weapon, ItemSlot::Hat, ItemSlot::Accessory, ItemSlot::Cape};
/// The breath: canvas units up and down, and its period in seconds.
constexpr float BreathHeight = 6.0f;
constexpr float BreathPeriod = 2.6f;
}  // namespace

void HeroPreview::EquipAllItems() {
    const auto* items = Meta::SaveLoadManager::GetSavable<Meta::Savables::ItemData>();
    for (const ItemSlot slot : Slots) {
        const auto item = items ? items->GetEquippedItem(slot) : nullptr;
        if (item) {
            EquipItem(item);
        } else {
            Unequip(slot);
        }
    }
}

void HeroPreview::EquipItem(const std::shared_ptr<Meta::Items::Item>& item) {
    if (item) Show(item->Slot(), item->Id());
}

void HeroPreview::Unequip(ItemSlot slot) {
    Show(slot, std::string());
}

// The empty id stands for a bare slot and hides its image. An id already stored returns early, so
// calling EquipAllItems again replays no pop.
void HeroPreview::Show(ItemSlot slot, const std::string& id) {
    const auto index = static_cast<std::size_t>(slot);
    if (index >= _worn.size() || _worn[index] == id) return;
    _worn[index] = id;
    Engine::UI::Image* image = itemImages[index];
    if (!image) return;
    image->GetSceneObject()->SetActive(!id.empty());
    if (id.empty()) return;
    image->SetSprite(RewardItem::LoadPicture("Items/" + id));
    // The previous pop must stop before the scale is set, or two tweens would write the same
    // transform.
    _pops[index].Kill();
    Engine::Transform& transform = image->GetTransform();
    // With no duration to tween over, the image goes straight to full size, which also undoes a
    // pop killed midway.
    if (_mix <= 0) {
        transform.SetLocalScale({1, 1, 1});
        return;
    }
    transform.SetLocalScale({1.18f, 1.18f, 1});
    _pops[index] = Engine::TweenTransform::ScaleTo(transform, {1, 1, 1}, _mix)
                       .SetEase(Engine::Ease::OutBack)
                       .SetUpdate(true)
                       .SetLink(Engine::Handle<HeroPreview>(this));
}

void HeroPreview::Update() {
    if (!body) return;
    const double t = Engine::Time::GetUnscaledTime();
    // One full sine per period: at 0.65 s, a quarter of 2.6, y is 6; at 1.95 s it is -6.
    const float y = BreathHeight * static_cast<float>(std::sin(t * 6.283185307179586 / BreathPeriod));
    body->SetAnchoredPosition({body->GetAnchoredPosition().x, y});
}

void HeroPreview::OnDestroy() {
    for (auto& pop : _pops) pop.Kill();
}

}  // namespace Mirefold::Kavo2::UI::Menu::Items
