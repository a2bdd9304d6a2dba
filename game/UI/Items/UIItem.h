#pragma once

#include "engine/Core/Color.h"
#include "engine/Tween/Sequence.h"
#include "engine/UI/RectTransform.h"

#include <memory>
#include <string>

namespace Mirefold::Engine {
class SceneObject;
}
namespace Mirefold::Engine::UI {
class Image;
class Label;
}  // namespace Mirefold::Engine::UI
namespace Mirefold::Kavo2::Meta::Items {
class Item;
}

namespace Mirefold::Kavo2::UI::Menu::Items {

/// One item as a tile: its icon in its rarity's frame, its level, the bar of copies towards the
/// next level, and the marks for owned, not owned, equipped, upgradable (a hopping arrow) and
/// better than the equipped one. The items screen's grid and the item sheet show items this way;
/// a tap opens the item's sheet ("Item_OnItemInfo"). Refreshes itself while active when an item
/// is gained, upgraded or equipped.
class UIItem : public Engine::UI::UIComponent {
public:
    // Scene data.
    Engine::UI::RectTransform* rt = nullptr;
    Engine::Color fillDefaultColor = Engine::Color::FromBytes(90, 150, 240);
    Engine::Color fillFullColor = Engine::Color::FromBytes(80, 196, 100);
    Engine::UI::Label* levelTmp = nullptr;
    Engine::UI::Label* upgradeCountTmp = nullptr;
    Engine::UI::Image* upgradeBarFill = nullptr;
    Engine::UI::Image* icon = nullptr;
    Engine::UI::Image* border = nullptr;
    Engine::UI::Image* fillBorder = nullptr;
    Engine::UI::Image* innerBg = nullptr;
    Engine::SceneObject* ownedGo = nullptr;
    Engine::SceneObject* notOwnedGo = nullptr;
    Engine::SceneObject* equippedGo = nullptr;
    /// The hopping arrow of an item that can be upgraded.
    Engine::SceneObject* upgradeNotification = nullptr;
    /// The mark of an owned item at least as strong as the slot's best while the best is not worn.
    Engine::SceneObject* bisNotification = nullptr;

    Engine::UI::RectTransform* Rt() const { return rt; }

    /// Shows `item`. The grid passes (false, false); the item sheet (true, isRewardInfo): its tile
    /// shows the owned mark and never the equipped one, and a reward's tile no upgrade arrow.
    void Initialize(std::shared_ptr<Meta::Items::Item> item, bool ignoreEquippedForceOwned,
                    bool isRewardInfo);
    /// Refreshes marks, level, bar, arrow and best-in-slot mark from the item's state.
    void UpdateState();
    /// Shows the best-in-slot mark when this owned, unequipped item is at least as strong as the
    /// slot's best while that best is not equipped.
    void CheckBisNotification();
    /// "Item_OnItemInfo" with the item.
    void OnClick();

    const std::shared_ptr<Meta::Items::Item>& GetItem() const { return _item; }
    /// Whether the arrow is hopping.
    bool IsArrowPlaying() const { return _upgradeSequence.IsActive(); }

    void OnEnable() override;
    void OnDestroy() override;

private:
    void OnItemChanged(const std::string& id);
    void OnItemEquipped(std::shared_ptr<Meta::Items::Item> item);

    std::shared_ptr<Meta::Items::Item> _item;
    Engine::Sequence _upgradeSequence;
    Engine::Vector2 _upgradeInitialPos{0, 0};
    bool _ignoreEquippedForceOwned = false;
    bool _isRewardInfo = false;
};

}  // namespace Mirefold::Kavo2::UI::Menu::Items
