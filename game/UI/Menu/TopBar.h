#pragma once

#include "Structs/Enums/ShopCategory.h"
#include "engine/UI/RectTransform.h"

#include <string>

namespace Mirefold::Engine {
class SceneObject;
}
namespace Mirefold::Engine::UI {
class Label;
}

namespace Mirefold::Kavo2::UI::Menu {

namespace Shop {
class ShopPopup;
}

/// The bar over the menu and its screens: the gem, gold and energy balances (the infinite sign
/// with "SPECIAL_NOAD"), the settings button while no popup is open and the home and back buttons
/// while one is. Its own block counter keeps back and home from closing a screen mid-animation.
class TopBar final : public Engine::UI::UIComponent {
public:
    // Scene data.
    Engine::UI::Label* gemTmp = nullptr;
    Engine::UI::Label* goldTmp = nullptr;
    Engine::UI::Label* energyTmp = nullptr;
    Engine::SceneObject* infiniteEnergyGo = nullptr;
    Engine::SceneObject* settingsGo = nullptr;
    Engine::SceneObject* homeGo = nullptr;
    Engine::SceneObject* backGo = nullptr;
    /// The shop's template.
    std::string shopPopup;

    /// True adds 1 to the block counter; false takes 1 off while it is above 0.
    void ToggleInputBlock(bool block);
    bool IsInputBlocked() const { return _inputBlockCount > 0; }
    int GetInputBlockCount() const { return _inputBlockCount; }

    void OnClickBack();
    void OnClickHome();
    void OnClickGold() { OpenShopPopup(Enums::ShopCategory::GoldPacks); }
    void OnClickGem() { OpenShopPopup(Enums::ShopCategory::GemPacks); }
    /// Opens the shop on `category`; nothing while a shop is open.
    void OpenShopPopup(Enums::ShopCategory category);
    /// Opens the shop where it chooses to start (the menu's shop button); null while one is open.
    Shop::ShopPopup* OpenShop();

    void OnOpenPopupCountChanged(int count);
    void OnGoldChanged(std::string id, double balance);
    void OnGemChanged(std::string id, double balance);
    void OnEnergyChanged(std::string id, double balance);

    void OnEnable() override;

private:
    void ShowEnergy();

    int _inputBlockCount = 0;
};

}  // namespace Mirefold::Kavo2::UI::Menu
