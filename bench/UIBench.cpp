// One frame of a busy interface: 300 elements (nested groups, 60 labels, a scrolling list of 100
// rows), refreshed twice as a frame does it (the input step, then the drawn frame), hit-tested
// under the pointer and turned into the frame's draw list, with the heap allocations and text
// layouts made per frame.
#include "AllocationCount.h"
#include "engine/Core/Engine.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Transform.h"
#include "engine/Scene/RenderSystem.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Label.h"
#include "engine/UI/Layout.h"
#include "engine/UI/OpacityGroup.h"
#include "engine/UI/ScrollView.h"
#include "engine/UI/UIBuilder.h"
#include "engine/UI/UISystem.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace {

using namespace Mirefold::Engine;
using namespace Mirefold::Engine::UI;

// The 32-pixel borders leave a 32-pixel middle of the 96-pixel image in each direction. Each call
// makes a new texture, so BusyInterface calls it once and shares the sprite between its panels.
Sprite Panel() {
    Sprite sprite = Sprite::FromTexture(Texture::FromImage(Mirefold::Engine::Image(96, 96, Color::White())));
    sprite.border = {32, 32, 32, 32};
    return sprite;
}

/// The interface: a top bar, a side menu of buttons with badges, and a popup with tabs, a
/// scrolling list and a footer with a timer and a bar.
class BusyInterface {
public:
    // Relies on the engine member being built before this body, since RenderSystem::Get is used at
    // once. The tree is built from the root down, because each element needs its parent, and
    // pointers are kept only to the parts that Frame or a benchmark changes later.
    BusyInterface() {
        RenderSystem::Get().SetScreenSize(2340, 1080);
        canvas = &CreateCanvas("MenuCanvas");
        canvas->SetMatchWidthOrHeight(1);
        RectTransform& root = canvas->GetRect();
        const Sprite panel = Panel();

        RectTransform& bar = Place(root, "TopBar", {0.5f, 1}, {1920, 120});
        AddImage(bar, panel, Color(0.1f, 0.1f, 0.15f));
        const char* currencies[] = {"Gems", "Gold", "Energy"};
        for (int i = 0; i < 3; ++i) {
            RectTransform& slot = Place(bar, currencies[i], {0.2f + 0.2f * i, 0.5f}, {300, 80});
            AddImage(slot, panel, Color(0.2f, 0.2f, 0.3f));
            AddImage(Place(slot, "Icon", {0, 0.5f}, {70, 70}, {10, 0}));
            AddLabel(Place(slot, "Amount", {1, 0.5f}, {200, 60}, {-10, 0}), "<color=#FFD700>1.2K</color>", 40,
                     FontFace::Display, Alignment::MiddleRight);
        }
        AddImage(Place(bar, "Settings", {1, 0.5f}, {90, 90}, {-20, 0}));

        RectTransform& menu = Place(root, "Menu", {0, 0.5f}, {260, 700}, {30, 0});
        auto& column = menu.GetSceneObject()->AddComponent<VerticalLayout>();
        column.SetSpacing(20);
        for (int i = 0; i < 5; ++i) {
            // All five buttons are given the same point, and the VerticalLayout on the menu
            // spreads them out. They need 5 * 120 + 4 * 20 = 680 of the menu's 700.
            RectTransform& button = Place(menu, "Button" + std::to_string(i), {0.5f, 0.5f}, {260, 120});
            AddImage(button, panel, Color(0.9f, 0.6f, 0.2f));
            AddImage(Place(button, "Icon", {0, 0.5f}, {90, 90}, {10, 0}));
            AddLabel(Place(button, "Label", {1, 0.5f}, {150, 60}, {-5, 0}), "Items", 34, FontFace::Bold);
            RectTransform& badge = Place(button, "Badge", {1, 1}, {44, 44});
            AddImage(badge, {}, Color(0.9f, 0.1f, 0.1f));
            AddLabel(Place(badge, "Count", {0.5f, 0.5f}, {44, 44}), std::to_string(i + 1), 26,
                     FontFace::Bold);
        }

        popup = &Place(root, "Popup", {0.5f, 0.5f}, {1100, 900});
        group = &popup->GetSceneObject()->AddComponent<OpacityGroup>();
        RectTransform& backdrop = CreateElement(*popup, "Backdrop");
        backdrop.Stretch({-2000, -2000, -2000, -2000});
        AddImage(backdrop, {}, Color(0, 0, 0, 0.6f));
        RectTransform& body = CreateElement(*popup, "Body");
        body.Stretch();
        AddImage(body, panel, Color(0.95f, 0.93f, 0.9f));
        AddLabel(Place(body, "Title", {0.5f, 1}, {600, 80}, {0, -20}), "Rewards", 56, FontFace::Display,
                 Alignment::MiddleCenter, Color::Black());
        RectTransform& close = Place(body, "Close", {1, 1}, {90, 90}, {-10, -10});
        AddImage(close, panel, Color(0.8f, 0.2f, 0.2f));
        AddImage(Place(close, "Cross", {0.5f, 0.5f}, {50, 50}));

        RectTransform& tabs = Place(body, "Tabs", {0.5f, 1}, {900, 70}, {0, -110});
        tabs.GetSceneObject()->AddComponent<HorizontalLayout>().SetSpacing(10);
        for (int i = 0; i < 3; ++i) {
            // As in the menu, the layout sets the tabs side by side: 3 * 290 + 2 * 10 = 890 of the
            // 900 available.
            RectTransform& tab = Place(tabs, "Tab" + std::to_string(i), {0.5f, 0.5f}, {290, 70});
            AddImage(tab, panel, Color(0.3f, 0.4f, 0.8f));
            AddLabel(Place(tab, "Label", {0.5f, 0.5f}, {280, 60}), "Tab", 32);
        }

        RectTransform& view = Place(body, "List", {0.5f, 0.5f}, {1000, 560}, {0, -40});
        AddImage(view, {}, Color(0, 0, 0, 0.1f));
        view.GetSceneObject()->AddComponent<Mask>();
        scroll = &view.GetSceneObject()->AddComponent<ScrollView>();
        // The height starts at 0 and is left to the ContentSizeFitter. 100 rows of 90 with 99 gaps
        // of 8 come to 9792, far more than the 560 of the view, so there is plenty to scroll.
        RectTransform& content = Place(view, "Content", {0.5f, 1}, {1000, 0});
        auto& rows = content.GetSceneObject()->AddComponent<VerticalLayout>();
        rows.SetSpacing(8);
        rows.SetControlChildSize(true, false);
        rows.SetExpandChildren(true, false);
        content.GetSceneObject()->AddComponent<ContentSizeFitter>();
        scroll->SetContent(&content);
        for (int i = 0; i < 100; ++i) {
            RectTransform& row = Place(content, "Row" + std::to_string(i), {0.5f, 0.5f}, {1000, 90});
            AddImage(row, panel, i % 2 ? Color(0.85f, 0.85f, 0.9f) : Color(0.9f, 0.9f, 0.95f));
            AddImage(Place(row, "Icon", {0, 0.5f}, {70, 70}, {10, 0}));
            // Only the first 40 rows get a name, which brings the interface to 60 labels: 13 in
            // the top bar and menu, 4 in the title and tabs, 40 here and 3 in the footer.
            if (i < 40)
                AddLabel(Place(row, "Name", {0, 0.5f}, {600, 60}, {100, 0}), "Reward " + std::to_string(i),
                         34, FontFace::Regular, Alignment::MiddleLeft, Color::Black());
        }

        RectTransform& footer = Place(body, "Footer", {0.5f, 0}, {1000, 90}, {0, 20});
        timer = &AddLabel(Place(footer, "Timer", {0, 0.5f}, {300, 60}), "00:59", 36, FontFace::Mono);
        RectTransform& track = Place(footer, "Bar", {0.5f, 0.5f}, {300, 30});
        AddImage(track, panel, Color(0.2f, 0.2f, 0.2f));
        fill = &AddImage(Place(track, "Fill", {0, 0.5f}, {300, 30}), panel, Color(0.2f, 0.8f, 0.3f));
        fill->SetFill(UI::Image::FillMethod::Horizontal);
        AddImage(Place(footer, "Glow", {0.5f, 0.5f}, {320, 50}), {}, Color(1, 1, 1, 0.2f));
        AddLabel(Place(footer, "Left", {1, 0.5f}, {200, 60}), "3 left", 30);
        AddLabel(Place(footer, "Hint", {1, 0.5f}, {200, 60}, {-200, 0}), "Tap to close", 24);

        // Refreshed once before counting, so the draw order is read after the finished tree has
        // been processed. The counts come from that order and end up in the benchmark's counters.
        UISystem::Get().Refresh();
        elements = labels = 0;
        for (RectTransform* element : canvas->GetDrawOrder()) {
            ++elements;
            if (element->GetGraphicOf<Label>()) ++labels;
        }
        rowCount = 100;
    }

    /// One frame's interface work; `frame` drives the animations.
    void Frame(int frame) {
        // Time is derived from the frame number, not from a clock, so a given frame looks the same
        // on a fast and on a slow machine.
        const float t = static_cast<float>(frame) / 60.0f;
        // A list that is flung up and down, a pop-in, a fading group and a filling bar.
        if (frame % 90 == 0) scroll->SetVelocity({0, frame % 180 == 0 ? 2500.0f : -2500.0f});
        // Stepped by hand because this benchmark never runs engine frames.
        scroll->Step(1.0f / 60);
        popup->GetTransform().SetLocalScale(Vector3::One() * (1.0f + 0.05f * std::sin(t * 3)));
        // Alpha moves between 0.5 and 1, so the popup never fades out completely and its elements
        // stay part of the work.
        group->SetAlpha(0.75f + 0.25f * std::sin(t));
        fill->SetFillAmount(0.5f + 0.5f * std::sin(t * 2));

        UISystem& ui = UISystem::Get();
        ui.Refresh();  // the input step
        // The raycasts do not refresh by themselves, so they depend on the Refresh just above. The
        // first point is the centre of the 2340 by 1080 screen, over the popup.
        for (const Vector2 p :
             {Vector2{1170, 540}, Vector2{300, 600}, Vector2{2000, 1040}, Vector2{1170, 300}})
            benchmark::DoNotOptimize(ui.RaycastNoRefresh(p));
        benchmark::DoNotOptimize(RenderSystem::Get().BuildFrame().GetItems().size());  // refresh and draw
    }

    // Has to stay the first member: it is then built before the constructor body creates the
    // canvas, and destroyed last. The pointers below are borrowed from objects in its scene and
    // are not deleted here.
    Engine engine;
    Canvas* canvas = nullptr;
    RectTransform* popup = nullptr;
    OpacityGroup* group = nullptr;
    ScrollView* scroll = nullptr;
    Label* timer = nullptr;
    UI::Image* fill = nullptr;
    int elements = 0, labels = 0, rowCount = 0;

private:
    static RectTransform& Place(RectTransform& parent, const std::string& name, Vector2 point, Vector2 size,
                                Vector2 position = {0, 0}) {
        RectTransform& rect = CreateElement(parent, name);
        rect.Place(point, size, position);
        return rect;
    }
};

/// Runs `change` before each frame; reports allocations and text layouts per frame.
template <class Change>
void RunFrames(benchmark::State& state, BusyInterface& ui, Change&& change) {
    int frame = 0;
    for (int i = 0; i < 240; ++i) {  // settle: every text laid out, every array at its size
        change(frame);
        ui.Frame(frame++);
    }
    // Both counts are running totals, so their values after settling are taken as the baseline.
    // The counters report the difference divided by the number of iterations.
    const std::uint64_t allocations = GetHeapAllocationCount();
    const std::uint64_t builds = Label::GetTextBuildCount();
    for (auto _ : state) {
        change(frame);
        ui.Frame(frame++);
    }
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(GetHeapAllocationCount() - allocations), benchmark::Counter::kAvgIterations);
    state.counters["textBuilds/frame"] = benchmark::Counter(
        static_cast<double>(Label::GetTextBuildCount() - builds), benchmark::Counter::kAvgIterations);
    state.counters["elements"] = ui.elements;
    state.counters["labels"] = ui.labels;
    // Taken from the draw list of the last frame, so it is a snapshot and not an average.
    state.counters["drawItems"] = static_cast<double>(RenderSystem::Get().GetDrawList().GetItems().size());
}

// Scrolling, animating and hit-testing: nothing that sizes an element changes.
void BM_UI_BusyFrame(benchmark::State& state) {
    BusyInterface ui;
    RunFrames(state, ui, [](int) {});
}
BENCHMARK(BM_UI_BusyFrame)->Unit(benchmark::kMicrosecond);

// The same with a timer ticking once a second and a bar whose width follows a value every frame.
void BM_UI_BusyFrameWithChanges(benchmark::State& state) {
    BusyInterface ui;
    RectTransform* bar = ui.fill->GetRect();
    std::string text = "00:00";
    RunFrames(state, ui, [&](int frame) {
        // The width swings between 0 and 300 and repeats about every 188 frames. It changes the
        // element's size, unlike the fill amount set in Frame.
        bar->SetSizeDelta({150.0f + 150.0f * std::sin(frame / 30.0f), 30});
        // The text is replaced once in 60 frames, so textBuilds/frame averages this out. Frame 0
        // shows 59, frame 60 shows 58, frame 3540 shows 00, and frame 3600 starts again at 59.
        if (frame % 60 == 0) {
            const int seconds = 59 - (frame / 60) % 60;
            // Only the last two characters are overwritten, so the text must keep its
            // five-character form with the colon at index 2.
            text[3] = static_cast<char>('0' + seconds / 10);
            text[4] = static_cast<char>('0' + seconds % 10);
            ui.timer->SetText(text);
        }
    });
}
BENCHMARK(BM_UI_BusyFrameWithChanges)->Unit(benchmark::kMicrosecond);

// The worst case: the whole canvas laid out again every frame (a resize each frame).
void BM_UI_BusyFrameFullLayout(benchmark::State& state) {
    BusyInterface ui;
    // Marked before Frame runs, so the first of its two refreshes has the layout to do again.
    RunFrames(state, ui, [&](int) { ui.canvas->GetRect().MarkLayoutDirty(); });
}
BENCHMARK(BM_UI_BusyFrameFullLayout)->Unit(benchmark::kMicrosecond);

}  // namespace
