/*
 * Runs the shop screen: it picks the pack catalogue, fills the tabs, tiles and bundles from it,
 * and passes purchases on to it. Opening the popup sets up the tabs and then chooses a starting
 * one; ChangeTab does the switching for taps, for the start and after a bundle purchase. Bundles
 * are components already placed in the scene, while currency tiles are created on demand and
 * reused between tabs. Ownership of a bundle is a balance in the economy record under the bundle's
 * name, so a purchase must raise that balance before the screen is updated. Callbacks hold
 * handles, not raw pointers, because the shop can be gone when they run.
 */
#include "UI/Menu/Shop/ShopPopup.h"

#include "Meta/InAppPurchasing/IAPManager.h"
#include "Meta/MetaManager.h"
#include "Meta/Savables/EconomyData.h"
#include "Meta/SaveLoadManager.h"
#include "RemoteSettings/IapItemSettings.h"
#include "UI/Buttons/CustomButton.h"
#include "UI/ElementText.h"
#include "UI/RewardItem.h"
#include "UI/UIManager.h"
#include "UI/UIStyle.h"
#include "Utility/EnumText.h"
#include "Utility/Language.h"
#include "Utility/UpperCase.h"
#include "engine/Core/Engine.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Templates.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Label.h"

namespace Mirefold::Kavo2::UI::Menu::Shop {

using Enums::ShopCategory;
using Utilities::Language;

namespace {

// Looked up on each use and possibly null; callers then treat bundles as not owned and skip the
// gain.
Meta::Savables::EconomyData* Economy() {
    return Meta::SaveLoadManager::GetSavable<Meta::Savables::EconomyData>();
}

using UI::Show;

// Adds a form for labels and images next to the imported Show. It switches the whole scene object,
// so children go with it, and ignores a null graphic.
void Show(Engine::UI::Graphic* graphic, bool shown) {
    if (graphic) graphic->GetSceneObject()->SetActive(shown);
}

/// Tells the player the purchase was the test store's.
void ReportTestPurchase() {
    if (UIManager* manager = UIManager::instance.Get())
        manager->ShowToast(Language::GetString("Shop/TestPurchaseDone"));
}

}  // namespace

// The catalogue.

ShopCatalogue::ShopCatalogue() = default;
// Defined here, where IAPManager is a complete type: the header only declares that class, and the
// unique_ptr needs the full type to delete it.
ShopCatalogue::~ShopCatalogue() = default;

void ShopCatalogue::Use(Meta::IAPManager* catalogue) {
    Engine::Engine::Current().GetSystem<ShopCatalogue>().used = catalogue;
}

// Compares addresses, not contents, so the settings must be the catalogue's own object; a copy of
// a pack gives an empty name. It also searches the catalogue that Get returns now, so a pack from
// one used earlier is not found.
std::string ShopCatalogue::NameOf(const RemoteSettings::IapItemSettings& pack) {
    const Meta::IAPManager& catalogue = Get();
    for (const std::string& name : catalogue.GetPackNames())
        if (catalogue.FindPack(name) == &pack) return name;
    return {};
}

Meta::IAPManager& ShopCatalogue::Get() {
    auto& self = Engine::Engine::Current().GetSystem<ShopCatalogue>();
    if (self.used) return *self.used;
    // The application's start-up made the catalogue: the shop shows and grants exactly its packs.
    // Asked each time, so a state machine that goes away leaves nothing dangling here.
    if (const Meta::MetaManager* meta = Meta::MetaManager::instance.Get())
        if (Meta::IAPManager* started = meta->GetIapManager()) return *started;
    // Built on the first call that finds no other catalogue, then kept, so pointers to its packs
    // stay usable across later calls.
    if (!self.own) self.own = std::make_unique<Meta::IAPManager>();
    return *self.own;
}

// Tabs.

void ShopTab::Initialize(ShopCategory category, std::function<void(ShopCategory)> action) {
    // Every tab starts in the unselected look; the shop selects one afterwards through ChangeTab.
    // The click handler keeps its own copies of the category and the action.
    _category = category;
    const std::string text =
        Language::GetString(Language::Format("Shop/{0}", Utilities::EnumToString(category)));
    if (tmp) tmp->SetText(text);
    if (disabledTmp) disabledTmp->SetText(text);
    if (customButton)
        customButton->OverrideOnClick([action = std::move(action), category] {
            if (action) action(category);
        });
    ToggleDisabled(true);
}

void ShopTab::ToggleDisabled(bool disabled) {
    if (customButton) customButton->ToggleDisabled(disabled);
    Show(tmp, !disabled);
    Show(disabledTmp, disabled);
}

// The selection is read from the button's disabled state, with no flag of its own. A tab without a
// button therefore never counts as selected.
bool ShopTab::IsSelected() const {
    return customButton && !customButton->IsDisabled();
}

// Currency tiles.

void ShopItem::Initialize(const RemoteSettings::IapItemSettings& settings) {
    // Tiles are reused for other packs, so both the gold and the gem parts are set each time;
    // otherwise the previous pack's look would remain. Any category other than GoldPacks gets the
    // gem look.
    _name = ShopCatalogue::NameOf(settings);
    const bool gold = settings.shopCategory == ShopCategory::GoldPacks;
    if (nameTmp) nameTmp->SetText(Language::GetString("Shop/" + _name));
    if (itemImage) itemImage->SetSprite(UIStyle::Picture("Packs/" + _name));
    if (amountTmp) {
        // Only the first reward is shown as the amount. A pack with no rewards, or with a null
        // first one, shows 0.
        const double amount =
            settings.rewards.empty() || !settings.rewards.front() ? 0 : settings.rewards.front()->amount;
        amountTmp->SetText(Language::FormatNumber(amount, 2));
        amountTmp->SetColor(gold ? textColorGold : textColorGem);
    }
    Show(goldGlowGo, gold);
    Show(goldFxGo, gold);
    Show(gemGlowGo, !gold);
    Show(gemFxGo, !gold);
    const bool labelled = settings.shopLabel != Enums::ShopLabel::None;
    Show(labelImage, labelled);
    Show(topGlow, labelled);
    // The label image and glow are already hidden here, so their old sprite and colours can stay
    // until a labelled pack uses the tile.
    if (!labelled) return;
    const bool popular = settings.shopLabel == Enums::ShopLabel::Popular;
    if (labelImage) {
        labelImage->SetSprite(popular ? labelRed : labelBlue);
        labelImage->SetColor(popular ? glowColorRed : glowColorBlue);
    }
    if (topGlow) topGlow->SetColor(popular ? glowColorRed : glowColorBlue);
    // The key uses the label's name in capitals, so a name of Popular looks up Shop/POPULAR.
    if (labelTmp)
        labelTmp->SetText(Language::GetString(
            "Shop/" + Utilities::ToUpperInvariant(std::string(Utilities::EnumToString(settings.shopLabel)))));
}

void ShopItem::OnClick() {
    // The name is empty before Initialize and for a pack that is not in the catalogue; there is
    // nothing to buy then.
    if (_name.empty()) return;
    ShopCatalogue::Get().OnPurchaseClicked(_name);
    ReportTestPurchase();
}

// Bundles.

bool ShopPack::IsTaken() const {
    const auto* economy = Economy();
    return economy && economy->GetBalance(settings) > 0;
}

void ShopPack::Initialize(std::function<void()> onPurchase) {
    _onPurchase = std::move(onPurchase);
    const RemoteSettings::IapItemSettings* pack = ShopCatalogue::Get().FindPack(settings);
    // Goes through the scene's reward tiles, not the pack's rewards. With four tiles and three
    // rewards the fourth tile is hidden; rewards beyond the last tile are not displayed.
    for (std::size_t i = 0; i < rewardItems.size(); ++i) {
        if (!rewardItems[i]) continue;
        const bool has = pack && i < pack->rewards.size() && pack->rewards[i];
        rewardItems[i]->GetSceneObject()->SetActive(has);
        if (has) rewardItems[i]->Initialize(*pack->rewards[i]);
    }
    // A name the catalogue does not know hides the bundle, just as owning it does.
    GetSceneObject()->SetActive(pack && !IsTaken());
}

void ShopPack::OnClick() {
    if (IsTaken()) return;
    // The callback may outlive this component, so it holds a handle and a copy of the name and
    // does not touch the members directly.
    const Engine::Handle<ShopPack> self(this);
    const std::string name = settings;
    ShopCatalogue::Get().OnPurchaseClicked(name, [self, name] {
        // Comes before the handle check, so the bundle is recorded as owned even if its tile is
        // gone. It also comes before onPurchase, whose update reads this balance to decide which
        // bundles are left.
        if (auto* economy = Economy()) economy->Gain(name, 1, false);
        ShopPack* pack = self.Get();
        if (!pack) return;
        // The screen may move to another tab: keep the callback alive while it runs.
        const std::function<void()> onPurchase = pack->_onPurchase;
        if (onPurchase) onPurchase();
        // The handle is asked again because onPurchase runs outside code that may have removed
        // this component.
        if ((pack = self.Get())) pack->GetSceneObject()->SetActive(false);
    });
    ReportTestPurchase();
}

// The screen.

void ShopPopup::Open() {
    // The order matters: InitializeTabs puts all tabs in the unselected look, and UpdatePacks then
    // selects one. The other way round, the selection would be lost.
    CustomPopup::Open();
    InitializeTabs();
    UpdatePacks();
}

void ShopPopup::InitializeTabs() {
    const Engine::Handle<ShopPopup> self(this);
    for (std::size_t i = 0; i < shopTabs.size(); ++i) {
        if (!shopTabs[i]) continue;
        // The position in shopTabs becomes the category, so the scene must list the tabs in the
        // order of the enumerators. A null entry keeps its place and is skipped.
        shopTabs[i]->Initialize(static_cast<ShopCategory>(i), [self](ShopCategory category) {
            if (ShopPopup* shop = self.Get()) shop->ChangeTab(category);
        });
    }
}

// Also runs after a bundle purchase. While another bundle is left the shop stays on the bundles;
// after the last one their tab disappears and the gems are selected. Without an economy record all
// bundles count as left.
void ShopPopup::UpdatePacks() {
    bool anyLeft = false;
    if (const auto* bundles = ShopCatalogue::Get().GetSettings(ShopCategory::Packs)) {
        const auto* economy = Economy();
        for (const auto& bundle : *bundles)
            if (bundle && !(economy && economy->GetBalance(ShopCatalogue::NameOf(*bundle)) > 0))
                anyLeft = true;
    }
    const auto packsTab = static_cast<std::size_t>(ShopCategory::Packs);
    if (packsTab < shopTabs.size() && shopTabs[packsTab])
        shopTabs[packsTab]->GetSceneObject()->SetActive(anyLeft);
    ChangeTab(anyLeft ? ShopCategory::Packs : ShopCategory::GemPacks);
}

void ShopPopup::ChangeTab(ShopCategory category) {
    const auto current = static_cast<std::size_t>(_currentTabIndex);
    // The old tab is switched off before the new one is switched on, so choosing the current tab
    // again leaves it selected.
    if (current < shopTabs.size() && shopTabs[current]) shopTabs[current]->ToggleDisabled(true);
    _currentTabIndex = static_cast<int>(category);
    const auto next = static_cast<std::size_t>(category);
    if (next < shopTabs.size() && shopTabs[next]) shopTabs[next]->ToggleDisabled(false);

    // Gives the reference below something lasting to refer to when the category has no list, and
    // lets a found list be used without copying it.
    static const std::vector<Meta::IAPManager::PackPtr> None;
    const auto* found = ShopCatalogue::Get().GetSettings(category);
    const std::vector<Meta::IAPManager::PackPtr>& list = found ? *found : None;
    const bool bundles = category == ShopCategory::Packs;
    Show(packsGo, bundles);
    Show(itemsGo, !bundles);
    const Engine::Handle<ShopPopup> self(this);
    for (ShopPack* pack : packs) {
        if (!pack) continue;
        if (bundles) {
            pack->Initialize([self] {
                if (ShopPopup* shop = self.Get()) shop->UpdatePacks();
            });
        } else {
            pack->GetSceneObject()->SetActive(false);
        }
    }
    // On the bundles tab no tiles are wanted, so the loop below hides all existing ones.
    const std::size_t wanted = bundles ? 0 : list.size();
    // Tiles are only added, never removed. After a tab with six packs, one with four reuses the
    // first four tiles and hides the other two.
    while (_items.size() < wanted && itemParent) {
        const auto tile =
            Engine::Templates::InstantiateAs<ShopItem>(itemTemplate, itemParent->GetSceneObject());
        if (!tile) {
            Engine::Log::Error("The shop tile template \"" + itemTemplate + "\" made no tile");
            // Without a new tile the count would not grow and the loop would not end. The tiles
            // made so far are still filled below.
            break;
        }
        _items.push_back(tile.Get());
    }
    for (std::size_t i = 0; i < _items.size(); ++i) {
        // The bounds check comes first, since there can be more tiles than packs. A null entry in
        // the list hides its tile.
        const bool shown = i < wanted && list[i];
        _items[i]->GetSceneObject()->SetActive(shown);
        if (shown) _items[i]->Initialize(*list[i]);
    }
}

}  // namespace Mirefold::Kavo2::UI::Menu::Shop
