/*
 * Walks the running interface through its states and photographs each one. A state is set up by
 * clicking buttons found by their path, the engine is stepped so that animations can play, and the
 * result is rendered offscreen at two sizes with a text dump beside each picture. Everything acts
 * on the current engine, so the steps depend on their order: a popup left open or a setting left
 * switched would show in the pictures that follow. A failed picture does not stop the walk; it
 * only turns the final result to false.
 */
#include "Scenes/UIGallery.h"

#include "Meta/Ads/RewardedAdData.h"
#include "Meta/Savables/AdData.h"
#include "Meta/Savables/EconomyData.h"
#include "Meta/SaveLoadManager.h"
#include "Scenes/MenuScreensGallery.h"
#include "UI/Buttons/AdButton.h"
#include "UI/Buttons/CustomButton.h"
#include "UI/Popups/PopupManager.h"
#include "UI/Popups/RewardsPopup.h"
#include "UI/UIManager.h"
#include "Utility/Language.h"
#include "engine/Core/Engine.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneObject.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/RenderSystem.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/UIDump.h"
#include "engine/UI/UIPath.h"
#include "engine/UI/UISystem.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

namespace Mirefold::Kavo2::Scenes {
namespace {

namespace fs = std::filesystem;
using Engine::UI::UISystem;

struct Size {
    int width;
    int height;
};
constexpr Size Sizes[] = {{1280, 720}, {2340, 1080}};

// A path that matches nothing is logged and gives null. An element without a component of type T
// also gives null, but with no log entry, so callers test the pointer.
template <class T = UI::Buttons::CustomButton>
T* Find(std::string_view path) {
    const Engine::UI::ElementLookup found = Engine::UI::FindElement(UISystem::Get(), path);
    if (!found.element) {
        Engine::Log::Error("UI gallery: " + found.error);
        return nullptr;
    }
    return found.element->GetSceneObject()->GetComponent<T>();
}

void Click(std::string_view path) {
    if (auto* button = Find(path)) button->InvokeOnClick();
}

class Gallery {
public:
    explicit Gallery(fs::path folder) : _folder(std::move(folder)) {}

    /// Renders the current state at both sizes, `frames` after it was set up.
    void Shoot(const std::string& name, int frames = 45) { _ok &= ShootInterface(_folder, name, frames); }

    // The 30 frames give the closing popups time to go before the next state is set up.
    void CloseAll() {
        if (auto* popups = UI::Popups::PopupManager::instance.Get()) popups->CloseAllPopups();
        Engine::Engine::Current().RunFrames(30);
    }

    bool IsOk() const { return _ok; }

private:
    fs::path _folder;
    bool _ok = true;
};

}  // namespace

// The wait comes once, before both sizes, and each size then takes one frame more: with 45 frames
// the small picture shows frame 46 and the large one frame 47.
bool ShootInterface(const fs::path& folder, const std::string& name, int frames) {
    Engine::Engine& engine = Engine::Engine::Current();
    engine.RunFrames(frames);
    bool ok = true;
    for (const Size size : Sizes) {
        Engine::RenderSystem::Get().SetScreenSize(size.width, size.height);
        // The camera and the canvases follow the new size at the next frame.
        engine.RunFrames(1);
        // The interface is refreshed after the resize and before rendering, so that the picture
        // and the dump describe the same layout.
        UISystem::Get().Refresh();
        const std::string file = name + "_" + std::to_string(size.width) + "x" + std::to_string(size.height);
        auto renderer = Engine::Renderer::CreateOffscreen(size.width, size.height);
        if (!renderer) {
            // Without a renderer this size gets neither picture nor dump, but the other size is
            // still tried.
            ok = false;
            continue;
        }
        Engine::RenderSystem::Get().RenderTo(*renderer);
        ok &= renderer->ReadPixels().TrySavePng((folder / (file + ".png")).string());
        std::ofstream((folder / (file + ".json")))
            << Engine::UI::DescribeInterface(UISystem::Get()).dump(1) << "\n";
    }
    // The screen is left at 1280 by 720, whatever size it had before the call.
    Engine::RenderSystem::Get().SetScreenSize(Sizes[0].width, Sizes[0].height);
    return ok;
}

bool WriteUIGallery(const fs::path& folder) {
    std::error_code error;
    // The error code overload keeps a failure from throwing; a folder that cannot be made shows up
    // later, as pictures that fail to save.
    fs::create_directories(folder, error);
    Gallery gallery(folder);
    // Copies of the item the sheet shows, so that it can be upgraded and equipped.
    if (auto* economy = Meta::SaveLoadManager::GetSavable<Meta::Savables::EconomyData>())
        economy->Gain("ITEM_WEAPON_RARE_3", 3, false);
    Engine::Engine::Current().RunFrames(30);

    // Every button state: one held down, an advert ready and one waiting, attempts used up.
    if (auto* adData = Meta::SaveLoadManager::GetSavable<Meta::Savables::AdData>()) {
        // Spends the attempts until none is available, so that the button is shown in its used-up
        // state. This changes the game data of the current session.
        Meta::RewardedAdData* attempts = adData->GetRewardedAdData(Meta::RewardedType::DoubleReward);
        while (attempts && attempts->IsAvailable()) attempts->TrySpendAttempt();
    }
    auto* pressed = Find("ShowcaseCanvas/Buttons/Grid/Pressed");
    for (const char* path :
         {"ShowcaseCanvas/Buttons/Grid/EnergyAdvert", "ShowcaseCanvas/Buttons/Grid/DoubleRewardAdvert"})
        if (auto* button = Find<UI::Buttons::AdButton>(path)) {
            // Switching the objects off and on runs the buttons' enable code again, now that the
            // attempts are spent.
            button->GetSceneObject()->SetActive(false);
            button->GetSceneObject()->SetActive(true);
        }
    const auto adverts = [] {
        for (const char* path :
             {"ShowcaseCanvas/Buttons/Grid/FreeAdvert", "ShowcaseCanvas/Buttons/Grid/EnergyAdvert"})
            if (auto* ready = Find<UI::Buttons::AdButton>(path)) ready->UpdateAdState(true);
        if (auto* waiting = Find<UI::Buttons::AdButton>("ShowcaseCanvas/Buttons/Grid/WaitingAdvert"))
            waiting->UpdateAdState(false);
    };
    adverts();
    // The button is pressed and not released while the picture is taken; the cancel after it ends
    // the hold.
    if (pressed) pressed->OnPointerDown({});
    gallery.Shoot("showcase");
    if (pressed) pressed->Cancel();

    if (auto* manager = UI::UIManager::instance.Get())
        manager->ShowToast(
            Utilities::Language::Format(Utilities::Language::GetString("Toast/NotEnoughX"),
                                        Utilities::Language::GetString("Economy/CURRENCY_GEM")));
    gallery.Shoot("toast", 12);

    Click("ShowcaseCanvas/TopBar/Settings");
    // The popup needs a moment to open before its switch can be found by path.
    Engine::Engine::Current().RunFrames(2);
    Click("PopupCanvas/Popups/SettingsPopup/Content/Frame/Music/Switch");
    gallery.Shoot("settings");
    // The same switch is clicked a second time to put the setting back, so the later states run
    // with the original value.
    Click("PopupCanvas/Popups/SettingsPopup/Content/Frame/Music/Switch");
    gallery.CloseAll();

    Click("ShowcaseCanvas/Popups/Grid/Rewards");
    gallery.Shoot("rewards", 120);
    // Opened while the rewards popup is still up, with no closing in between, because this picture
    // is of two popups stacked.
    Click("PopupCanvas/Popups/RewardsPopup/Content/Grid/Reward2");
    gallery.Shoot("stacked", 40);
    gallery.CloseAll();

    Click("ShowcaseCanvas/Popups/Grid/ManyRewards");
    // Twice the wait of the shorter list, as this one holds fourteen rewards.
    gallery.Shoot("rewards_many", 240);
    gallery.CloseAll();

    for (const char* state : {"Info", "Bundle", "Item", "ItemReward"}) {
        Click(std::string("ShowcaseCanvas/Popups/Grid/") + state);
        std::string name = state;
        // The cast to unsigned char is needed because tolower is undefined for negative values.
        // "Bundle" becomes "bundle", while "ItemReward" becomes "itemreward" and gets its
        // underscore below.
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        gallery.Shoot(name == "itemreward" ? "item_reward" : name);
        gallery.CloseAll();
    }

    if (auto* manager = UI::UIManager::instance.Get()) manager->StartScreenTransition(true);
    gallery.Shoot("transition_out", 28);
    if (auto* manager = UI::UIManager::instance.Get()) manager->StartScreenTransition(false);
    gallery.Shoot("transition_in", 40);
    // Lets the transition run out, so that it does not cover the menu screens photographed next.
    Engine::Engine::Current().RunFrames(60);
    // The menu screens are written first in this expression, so they are produced even when an
    // earlier picture failed; swapping the operands would skip them then.
    return WriteMenuScreensGallery(folder) && gallery.IsOk();
}

}  // namespace Mirefold::Kavo2::Scenes
