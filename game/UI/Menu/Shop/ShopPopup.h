#pragma once

#include "Structs/Enums/ShopCategory.h"
#include "UI/Popups/CustomPopup.h"
#include "engine/Core/Color.h"
#include "engine/Render/Sprite.h"
#include "engine/UI/RectTransform.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Mirefold::Engine {
class SceneObject;
}
namespace Mirefold::Engine::UI {
class Image;
class Label;
}  // namespace Mirefold::Engine::UI
namespace Mirefold::Kavo2::Meta {
class IAPManager;
}
namespace Mirefold::Kavo2::RemoteSettings {
struct IapItemSettings;
}
namespace Mirefold::Kavo2::UI {
class RewardItem;
}
namespace Mirefold::Kavo2::UI::Buttons {
class CustomButton;
}

namespace Mirefold::Kavo2::UI::Menu::Shop {

/// The pack catalogue the shop takes packs from: one handed over with `Use`, else the one the
/// application's start-up made (`MetaManager`'s), else (the menu shown without the application's
/// states) one of the shop's own, built once per engine context from the content.
class ShopCatalogue {
public:
    /// Hands a catalogue to the shop (null: the application's or the shop's own again). Not owned.
    static void Use(Meta::IAPManager* catalogue);
    static Meta::IAPManager& Get();
    /// The record name of `pack` in the catalogue; empty when it is not one of its packs.
    static std::string NameOf(const RemoteSettings::IapItemSettings& pack);

    Meta::IAPManager* used = nullptr;
    std::unique_ptr<Meta::IAPManager> own;
    ShopCatalogue();
    ~ShopCatalogue();
};

/// A tab of the shop: its label in the selected and the unselected look; a tap selects its category.
class ShopTab final : public Engine::UI::UIComponent {
public:
    // Scene data.
    Engine::UI::Label* tmp = nullptr;
    Engine::UI::Label* disabledTmp = nullptr;
    Buttons::CustomButton* customButton = nullptr;

    void Initialize(Enums::ShopCategory category, std::function<void(Enums::ShopCategory)> action);
    /// The unselected look (true) or the selected one.
    void ToggleDisabled(bool disabled);
    bool IsSelected() const;

private:
    Enums::ShopCategory _category = Enums::ShopCategory::Packs;
};

/// A currency pack's tile: its name, picture, amount, its "popular" or "best" label and the
/// store's (test) purchase button.
class ShopItem final : public Engine::UI::UIComponent {
public:
    // Scene data.
    Engine::Color glowColorBlue = Engine::Color::White();
    Engine::Color glowColorRed = Engine::Color::White();
    Engine::Color textColorGem = Engine::Color::White();
    Engine::Color textColorGold = Engine::Color::White();
    Engine::Sprite labelRed, labelBlue;
    Engine::UI::Label* labelTmp = nullptr;
    Engine::UI::Label* nameTmp = nullptr;
    Engine::UI::Label* amountTmp = nullptr;
    Engine::UI::Image* topGlow = nullptr;
    Engine::UI::Image* labelImage = nullptr;
    Engine::UI::Image* itemImage = nullptr;
    Engine::SceneObject* goldGlowGo = nullptr;
    Engine::SceneObject* gemGlowGo = nullptr;
    Engine::SceneObject* goldFxGo = nullptr;
    Engine::SceneObject* gemFxGo = nullptr;

    void Initialize(const RemoteSettings::IapItemSettings& settings);
    void OnClick();
    const std::string& GetPackName() const { return _name; }

private:
    std::string _name;
};

/// A one-time bundle on the bundles tab, with a tile per reward; shown while not taken.
class ShopPack final : public Engine::UI::UIComponent {
public:
    // Scene data.
    /// The bundle's record name (its settings come from the catalogue).
    std::string settings;
    std::vector<RewardItem*> rewardItems;

    void Initialize(std::function<void()> onPurchase);
    void OnClick();
    /// Owned already: the balance under the bundle's own name is above 0.
    bool IsTaken() const;

private:
    std::function<void()> _onPurchase;
};

/// The shop: bundles, gold packs and gem packs under three tabs. The top bar opens it on the gold
/// or gem tab; opened otherwise it starts on the bundles while one is left, else on the gems.
/// Every purchase is the test store's: nothing is charged.
class ShopPopup final : public Popups::CustomPopup {
public:
    // Scene data.
    /// The currency tile's template.
    std::string itemTemplate;
    Engine::UI::RectTransform* itemParent = nullptr;
    /// Index = `ShopCategory`.
    std::vector<ShopTab*> shopTabs;
    std::vector<ShopPack*> packs;
    /// Shown on the bundles tab only.
    Engine::SceneObject* packsGo = nullptr;
    Engine::SceneObject* itemsGo = nullptr;

    void Open() override;
    void ChangeTab(Enums::ShopCategory category);
    void InitializeTabs();
    void UpdatePacks();

    Enums::ShopCategory GetCurrentTab() const { return static_cast<Enums::ShopCategory>(_currentTabIndex); }
    const std::vector<ShopItem*>& GetItems() const { return _items; }

private:
    std::vector<ShopItem*> _items;
    int _currentTabIndex = 0;
};

}  // namespace Mirefold::Kavo2::UI::Menu::Shop
