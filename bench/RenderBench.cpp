/*
 * Times one synthetic frame in three ways: built and drawn by the offscreen software renderer,
 * built and passed through the headless backend, and put in draw order only. BusyFrame keeps its
 * sprite, font and text cache from frame to frame, and Build refills the caller's list before each
 * draw.
 */
#include "engine/Art/SpriteFactory.h"
#include "engine/Platform/HeadlessBackend.h"
#include "engine/Render/Renderer.h"
#include "engine/Text/TextCache.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

using namespace Mirefold::Engine;

namespace {

/// One busy frame: 500 rotated 64 × 64 sprites over the view and 20 outlined text labels.
struct BusyFrame {
    Sprite sprite;
    std::unique_ptr<Font> font = Font::OpenDefault(22, true);
    TextCache text;
    Camera camera;

    BusyFrame() {
        // The factory ends with this constructor, while the sprite copied from it serves every
        // later frame.
        SpriteFactory factory;
        sprite = factory.Get("ItemIcons/ITEM_WEAPON_EPIC_4");
        sprite.pixelsPerUnit = 192.0f / 0.64f * 0.83f;  // about 64 pixels on screen
        camera.position = {0, 0, -10};
        camera.fieldOfView = 70.9f;
    }

    void Build(DrawList& list, int frame) {
        list.Clear();
        for (int i = 0; i < 500; ++i) {
            // A grid of 25 columns and 20 rows: sprite 0 sits at (-10, -5.5) and sprite 499, in
            // column 24 and row 19, at (10, 5.5). The row relies on integer division.
            const float x = -10.0f + 20.0f * static_cast<float>(i % 25) / 24.0f;
            const float y = -5.5f + 11.0f * static_cast<float>(i / 25) / 19.0f;
            // Keys cycle through seven values, so sprites are not added in key order; the frame
            // number turns each one a little further.
            list.AddSprite(DrawKey::World(0, i % 7), sprite,
                           Transform2D::TRS({x, y, 0}, static_cast<float>(i * 13 + frame), {1, 1}));
        }
        for (int i = 0; i < 20; ++i) {
            TextStyle style;
            style.align = TextAlign::Center;
            text.Draw(list, DrawKey::Screen(), *font, "Label " + std::to_string(i),
                      {64.0f * i + 32, 40.0f * (i % 5) + 60}, style, 0, 2);
        }
        text.Trim();
    }
};

void BM_SoftwareFrame(benchmark::State& state) {
    BusyFrame scene;
    auto renderer = Renderer::CreateOffscreen(1280, 720);
    DrawList list;
    int frame = 0;
    for (auto _ : state) {
        // Inside the timed loop, so filling the list counts towards the result.
        scene.Build(list, frame++);
        renderer->Draw(list, scene.camera);
        benchmark::DoNotOptimize(renderer.get());
    }
    state.SetLabel("500 sprites + 20 labels, 1280x720, software renderer");
}
BENCHMARK(BM_SoftwareFrame)->Unit(benchmark::kMillisecond);

void BM_HeadlessFrame(benchmark::State& state) {
    BusyFrame scene;
    BackendOptions options;
    options.headless = true;
    auto backend = Backend::CreateHeadless(options);
    DrawList list;
    int frame = 0;
    for (auto _ : state) {
        scene.Build(list, frame++);
        backend->Render(list, scene.camera);
        backend->Present();
        benchmark::DoNotOptimize(list.GetItems().data());
    }
    state.SetLabel("same frame, headless, no screenshot");
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

void BM_SortDrawList(benchmark::State& state) {
    BusyFrame scene;
    DrawList list;
    // Built once before the loop, which leaves only GetDrawOrder to be timed.
    scene.Build(list, 0);
    for (auto _ : state) benchmark::DoNotOptimize(list.GetDrawOrder());
}
BENCHMARK(BM_SortDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace
