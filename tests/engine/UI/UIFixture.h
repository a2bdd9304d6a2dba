#pragma once

#include "engine/Core/Engine.h"
#include "engine/Core/SceneObject.h"
#include "engine/Scene/InputSystem.h"
#include "engine/Scene/RenderSystem.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Label.h"
#include "engine/UI/PointerEvents.h"
#include "engine/UI/UIBuilder.h"
#include "engine/UI/UISystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Mirefold::Engine::UI::Testing {

/// Writes what reaches it into a shared log: "<name> down", "<name> up" (or "up(drag)"),
/// "<name> click".
class PointerRecorder : public UIComponent, public IPointerHandler {
public:
    std::vector<std::string>* log = nullptr;
    std::string name;
    bool ignoreBlock = false;
    bool focusable = true;

    void OnPointerDown(const PointerEvent&) override { Write("down"); }
    void OnPointerUp(const PointerEvent& event) override { Write(event.dragging ? "up(drag)" : "up"); }
    void OnPointerClick(const PointerEvent&) override { Write("click"); }
    bool IgnoresInputBlock() const override { return ignoreBlock; }
    bool IsFocusable() const override { return focusable; }

private:
    void Write(const char* what) {
        if (log) log->push_back(name + " " + what);
    }
};

/// A context with one canvas on a 1920 × 1080 screen (one canvas unit per pixel).
class UITest : public ::testing::Test {
protected:
    UITest() { RenderSystem::Get().SetScreenSize(1920, 1080); }

    UISystem& Ui() { return UISystem::Get(); }
    RectTransform& Root() { return canvas.GetRect(); }

    /// An element with point anchors and pivot at `point` of `parent`, `size` big at `position`.
    RectTransform& Box(RectTransform& parent, const std::string& name, Vector2 point, Vector2 size,
                       Vector2 position = {0, 0}) {
        RectTransform& rect = CreateElement(parent, name);
        rect.Place(point, size, position);
        return rect;
    }
    /// A box with a flat image that takes presses and a recorder of them.
    PointerRecorder& Target(RectTransform& parent, const std::string& name, Vector2 point, Vector2 size,
                            Vector2 position = {0, 0}) {
        RectTransform& rect = Box(parent, name, point, size, position);
        AddImage(rect);
        PointerRecorder& recorder = rect.GetSceneObject()->AddComponent<PointerRecorder>();
        recorder.log = &log;
        recorder.name = name;
        return recorder;
    }
    /// Presses and releases at `p` through the interface's own pointer steps.
    void Tap(Vector2 p) {
        Ui().Refresh();
        Ui().PointerDown(p);
        Ui().PointerUp(p);
    }
    static Vector2 Center(const RectTransform& rect) { return rect.GetScreenRect().Center(); }

    Engine engine{EngineSettings{.rethrowExceptions = true}};
    Canvas& canvas = CreateCanvas("Canvas");
    std::vector<std::string> log;
};

inline void ExpectRect(const Rect& actual, const Rect& expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

}  // namespace Mirefold::Engine::UI::Testing
