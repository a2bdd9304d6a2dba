// The items screen on a long-played save (every item of every slot owned, with copies and
// levels, the best of each slot worn): opening it (its template built, opened and laid out, and
// the frame's draw list made) and scrolling its grid (one frame's interface work while the grid
// is flung up and down). On the interface's services alone, without the street behind.
#include "App/Boot.h"
#include "Meta/Savables/EconomyData.h"
#include "Meta/Savables/ItemData.h"
#include "Meta/SaveLoadManager.h"
#include "Scenes/MenuScreenTemplates.h"
#include "UI/Items/UIItem.h"
#include "UI/Popups/ItemPopup.h"
#include "UI/Popups/PopupManager.h"
#include "engine/Core/Engine.h"
#include "engine/Core/Log.h"
#include "engine/Core/Object.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/TemporaryFolder.h"
#include "engine/Scene/RenderSystem.h"
#include "engine/UI/ScrollView.h"
#include "engine/UI/UISystem.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using namespace Mirefold;
using Kavo2::Meta::ItemSlot;
using Kavo2::Meta::SaveLoadManager;
using Kavo2::Scenes::MenuScreenTemplates;
using Kavo2::UI::Menu::Items::ItemPopup;

/// The game's interface services on a save that has everything.
class LongPlayedSave {
public:
    LongPlayedSave() {
        Engine::Log::SetConsoleEnabled(false);
        Engine::RenderSystem::Get().SetScreenSize(2340, 1080);
        Kavo2::App::BootSettings settings;
        settings.contentFolder = KAVO2_SOURCE_CONTENT_DIR;
        settings.dataFolder = data.GetPath();
        settings.seed = 5;
        settings.analytics = false;
        boot = std::make_unique<Kavo2::App::Boot>(settings);
        boot->StartScenes({});
        boot->LoadSave();
        auto& economy = *SaveLoadManager::GetSavable<Kavo2::Meta::Savables::EconomyData>();
        auto& items = *SaveLoadManager::GetSavable<Kavo2::Meta::Savables::ItemData>();
        int copies = 1;
        for (ItemSlot slot : {ItemSlot::Weapon, ItemSlot::Hat, ItemSlot::Accessory, ItemSlot::Cape})
            for (const auto& item : *items.GetItems(slot))
                economy.Gain(item->Id(), 1 + (copies++ * 37) % 400, false);
        items.UpgradeAll();
        items.EquipBestInSlotItems();
        engine.RunFrames(2);
    }
    ~LongPlayedSave() {
        boot.reset();
        Engine::Log::SetConsoleEnabled(true);
    }

    /// A frame's interface work: the input step's refresh, then the drawn frame's.
    static void Frame() {
        Engine::UI::UISystem::Get().Refresh();
        benchmark::DoNotOptimize(Engine::RenderSystem::Get().BuildFrame().GetItems().size());
    }

    Engine::Engine engine;
    Engine::TemporaryFolder data{"kavo2-items-bench-"};
    std::unique_ptr<Kavo2::App::Boot> boot;
};

int ShownTiles(const ItemPopup& popup) {
    int shown = 0;
    for (const auto* tile : popup.uiItems) shown += tile->GetSceneObject()->IsActiveInHierarchy();
    return shown;
}

void BM_ItemsScreenOpen(benchmark::State& state) {
    LongPlayedSave game;
    int tiles = 0;
    // The very first open also paints the pictures and the glyphs its texts need; later ones find
    // them made.
    const auto start = std::chrono::steady_clock::now();
    if (auto* first = MenuScreenTemplates::Open(MenuScreenTemplates::ItemPopup)) {
        LongPlayedSave::Frame();
        state.counters["first_open_ms"] =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        Engine::Destroy(first->GetSceneObject());
        game.engine.FlushDestroyed();
    }
    for (auto _ : state) {
        auto* popup = dynamic_cast<ItemPopup*>(MenuScreenTemplates::Open(MenuScreenTemplates::ItemPopup));
        LongPlayedSave::Frame();
        state.PauseTiming();
        if (!popup) {
            state.SkipWithError("the items screen did not open");
            break;
        }
        tiles = ShownTiles(*popup);
        Engine::Destroy(popup->GetSceneObject());
        game.engine.FlushDestroyed();
        state.ResumeTiming();
    }
    state.counters["tiles"] = tiles;
}
BENCHMARK(BM_ItemsScreenOpen)->Unit(benchmark::kMillisecond);

void BM_ItemsScreenScrollFrame(benchmark::State& state) {
    LongPlayedSave game;
    auto* popup = dynamic_cast<ItemPopup*>(MenuScreenTemplates::Open(MenuScreenTemplates::ItemPopup));
    if (!popup || !popup->scrollView) {
        state.SkipWithError("the items screen did not open");
        return;
    }
    game.engine.RunFrames(60);
    Engine::UI::ScrollView& scroll = *popup->scrollView;
    int frame = 0;
    const auto step = [&] {
        // Flung up and down every second and a half, coasting between.
        if (frame % 90 == 0) scroll.SetVelocity({0, frame % 180 == 0 ? 2500.0f : -2500.0f});
        scroll.Step(1.0f / 60);
        LongPlayedSave::Frame();
        ++frame;
    };
    for (int i = 0; i < 180; ++i) step();
    for (auto _ : state) step();
    state.counters["tiles"] = ShownTiles(*popup);
}
BENCHMARK(BM_ItemsScreenScrollFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
