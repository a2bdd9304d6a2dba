// The items screen on a long-played save (every item of every slot owned, with copies and
// levels, the best of each slot worn): opening it (its template built, opened and laid out, and
// the frame's draw list made) again and for the first time in a process, and scrolling its grid (one frame's
// interface work while the grid is flung up and down). On the interface's services alone, without the street
// behind.
#include "App/Boot.h"
#include "Meta/Savables/EconomyData.h"
#include "Meta/Savables/ItemData.h"
#include "Meta/SaveLoadManager.h"
#include "Scenes/MenuScreenTemplates.h"
#include "Scenes/MenuScreenTemplatesWarmUp.h"
#include "UI/Items/UIItem.h"
#include "UI/Popups/ItemPopup.h"
#include "UI/Popups/PopupManager.h"
#include "engine/Core/Engine.h"
#include "engine/Core/Log.h"
#include "engine/Core/Object.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/TemporaryFolder.h"
#include "engine/Render/DrawList.h"
#include "engine/Scene/RenderSystem.h"
#include "engine/UI/ScrollView.h"
#include "engine/UI/UISystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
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

/// Opens the items screen and builds the frame's draw list; the open screen.
ItemPopup* OpenAndBuild() {
    auto* popup = dynamic_cast<ItemPopup*>(MenuScreenTemplates::Open(MenuScreenTemplates::ItemPopup));
    LongPlayedSave::Frame();
    return popup;
}

/// What a renderer's first draw of the frame adds: painting every picture not painted yet.
void PaintDrawnPictures() {
    for (const Engine::DrawItem& item : Engine::RenderSystem::Get().BuildFrame().GetItems())
        if (item.texture.IsValid() && !item.texture.IsGenerated()) item.texture.GetImage();
}

void Close(LongPlayedSave& game, ItemPopup* popup) {
    if (popup) Engine::Destroy(popup->GetSceneObject());
    game.engine.FlushDestroyed();
}

void BM_ItemsScreenOpen(benchmark::State& state) {
    LongPlayedSave game;
    int tiles = 0;
    Close(game, OpenAndBuild());  // the first open makes what later ones find made
    for (auto _ : state) {
        auto* popup = OpenAndBuild();
        state.PauseTiming();
        if (!popup) {
            state.SkipWithError("the items screen did not open");
            break;
        }
        tiles = ShownTiles(*popup);
        Close(game, popup);
        state.ResumeTiming();
    }
    state.counters["tiles"] = tiles;
}
BENCHMARK(BM_ItemsScreenOpen)->Unit(benchmark::kMillisecond);

/// The first open in a process: every iteration on a game just booted, with (1) or without (0)
/// what the loading screen makes ahead while it fades out. `paint_ms`: what a renderer's draw
/// adds once the screen has faded in, painting the pictures not painted yet (icons and texts).
void BM_ItemsScreenFirstOpen(benchmark::State& state) {
    const bool prepared = state.range(0) != 0;
    double paint = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<LongPlayedSave>();
        if (prepared) {
            const auto steps = Kavo2::Scenes::MenuScreenWarmUp::MakeSteps(true);
            std::size_t next = 0;
            Kavo2::Scenes::MenuScreenWarmUp::RunSlice(steps, next, 1e9);
        }
        state.ResumeTiming();
        auto* popup = OpenAndBuild();
        state.PauseTiming();
        game->engine.RunFrames(40);
        const auto start = std::chrono::steady_clock::now();
        PaintDrawnPictures();
        paint += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (!popup) {
            state.SkipWithError("the items screen did not open");
            break;
        }
        Close(*game, popup);
        game.reset();
        state.ResumeTiming();
    }
    state.counters["paint_ms"] =
        paint / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
BENCHMARK(BM_ItemsScreenFirstOpen)
    ->Unit(benchmark::kMillisecond)
    ->ArgName("prepared")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(20);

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
