#pragma once

#include "engine/Core/Handle.h"
#include "engine/Core/Vector.h"
#include "engine/Input/InputState.h"
#include "engine/UI/PointerEvents.h"
#include "engine/UI/TextLayout.h"
#include "engine/UI/UIMesh.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Mirefold::Engine {
class Component;
class Engine;
}  // namespace Mirefold::Engine

namespace Mirefold::Engine::UI {

class Canvas;
class RectTransform;

/// The context's interface: its canvases, the pointer's routing, keyboard and gamepad focus, the
/// interface-wide input block, the "back" hooks and the fonts. Made with the first canvas
/// (`Engine::GetSystem<UISystem>()`); each frame at `FrameStage::Input`, after the input has
/// begun, it refreshes the canvases and routes the frame's pointer, keys and buttons:
/// - pointer (mouse, touch, a script's taps): a press goes to the front-most element under it
///   that handles presses (see `IPointerHandler`), past elements whose opacity groups let the
///   pointer through; moving past the drag threshold over something draggable starts a drag and
///   cancels the click;
/// - arrows and the d-pad move the focus between the focusable elements that the pointer could
///   reach, Tab and Shift+Tab go through them in order, Enter and the gamepad's A press and
///   release the focused one, Escape and the gamepad's B ask the back hooks (latest first).
/// While the input block is raised (`ToggleInputBlock`), nothing reaches handlers that do not
/// ignore it, and "back" is not asked.
class UISystem {
public:
    explicit UISystem(Engine& engine);
    ~UISystem();
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    /// The current context's interface (made on first use); `Find` does not make one.
    static UISystem& Get();
    static UISystem* Find();

    // Canvases.
    /// Root canvases that are active and enabled, back to front.
    const std::vector<Canvas*>& GetCanvases();
    /// Every canvas made in this context, active or not, in creation order.
    const std::vector<Canvas*>& GetAllCanvases() const { return _registered; }
    /// Refreshes every canvas (see `Canvas::Refresh`).
    void Refresh();
    /// The front-most element under `screenPoint` whose graphic catches the pointer (after a
    /// refresh); null over nothing.
    RectTransform* Raycast(Vector2 screenPoint);

    // The input block: a counter that any number of holders raise and lower.
    /// `block` adds one; otherwise one is taken off, never below zero.
    void ToggleInputBlock(bool block);
    bool IsInputBlocked() const { return _inputBlockCount > 0; }
    int GetInputBlockCount() const { return _inputBlockCount; }
    void ResetInputBlock() { _inputBlockCount = 0; }

    // Pointer.
    /// Routes a frame's input: pointer, focus keys, submit and back (the input stage calls it).
    void ProcessInput(const InputState& input);
    /// The pointer's own steps, for tools and tests (screen pixels).
    void PointerDown(Vector2 position);
    void PointerMove(Vector2 position);
    void PointerUp(Vector2 position);
    /// Whether a press began this frame (at the last `ProcessInput`), and the element whose handler
    /// took it (null: the press hit nothing that answers, or was blocked).
    bool WasPressedThisFrame() const { return _pressedThisFrame; }
    RectTransform* GetPressTargetThisFrame() const { return _pressTargetThisFrame.Get(); }
    /// A press is held and has become a drag.
    bool IsDragging() const { return _press.active && _press.dragging; }
    /// Distance in pixels the pointer must move before a press becomes a drag; by default 1.5 % of
    /// the screen's shorter side, at least 8 pixels.
    void SetDragThreshold(float pixels) { _dragThreshold = pixels; }
    float GetDragThreshold() const;

    // Focus.
    RectTransform* GetFocused() const { return _focused.Get(); }
    /// Focuses `element` (null clears); scrolls it into view inside a scroll view.
    void SetFocus(RectTransform* element);
    /// Moves the focus towards `direction` (screen axes, y up); with nothing focused, focuses the
    /// top-left-most candidate. Returns whether the focus is on something after it.
    bool MoveFocus(Vector2 direction);
    /// Next (or previous) candidate in drawing order, wrapping.
    bool CycleFocus(bool forward);
    /// The focus ring is drawn (after focus keys, until the pointer is used).
    bool IsFocusVisible() const { return _focusVisible && _focused.Get() != nullptr; }
    /// Off: arrows, Tab and submit are left to the game (during a run, say); back still works.
    void SetKeyboardNavigation(bool enabled) { _keyboardNavigation = enabled; }
    bool IsKeyboardNavigationEnabled() const { return _keyboardNavigation; }

    // Back.
    /// Adds a hook asked on Escape or the gamepad's B, latest first, until one returns true (it
    /// handled the back); returns its id.
    int AddBackHandler(std::function<bool()> handler);
    void RemoveBackHandler(int id);
    /// Asks the back hooks now; false when none handled it or input is blocked.
    bool Back();

    FontLibrary& GetFonts() { return _fonts; }
    /// A mesh builder shared by every canvas's drawing.
    UIMesh& GetMesh() { return _mesh; }

    /// `Raycast` without the refresh: the placements of the last one (none after the frame's end).
    RectTransform* RaycastNoRefresh(Vector2 screenPoint) const;

    /// Calls `call` on `component`, logging (or, when the engine rethrows, rethrowing) what it
    /// throws, named by `what` and the element's path.
    template <class F>
    void Guard(Component& component, const char* what, F&& call);

private:
    friend class Canvas;
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    bool IsRethrowing() const;
    void ReportFailure(Component& component, const char* what, const std::string& message);

    struct Press {
        bool active = false;
        bool fromInput = false;  // from `ProcessInput`'s input, not the pointer steps called directly
        bool dragging = false;
        Vector2 pressPosition;
        Vector2 position;
        Handle<Component> handler;  // implements IPointerHandler
        Handle<Component> drag;     // implements IDragHandler
        Handle<RectTransform> element;
        Handle<RectTransform> dragElement;
    };
    PointerEvent MakeEvent(Vector2 position, RectTransform* target, RectTransform* hit) const;

    struct Candidate {
        RectTransform* element;
        Vector2 center;
    };
    void CollectFocusCandidates();
    bool IsReachable(RectTransform& element) const;
    IPointerHandler* FindFocusHandler(RectTransform& element, Component** owner) const;
    void SubmitDown();
    void SubmitUp();

    Engine& _engine;
    std::vector<Canvas*> _registered;
    std::vector<Canvas*> _canvases;  // sorted view, rebuilt by GetCanvases
    int _inputBlockCount = 0;

    Press _press;
    bool _routingInput = false;
    bool _pressedThisFrame = false;
    Handle<RectTransform> _pressTargetThisFrame;
    float _dragThreshold = -1;

    Handle<RectTransform> _focused;
    bool _focusVisible = false;
    bool _keyboardNavigation = true;
    Handle<Component> _submitting;  // the focused handler that Enter / A pressed
    std::vector<Candidate> _candidates;

    std::vector<std::pair<int, std::function<bool()>>> _backHandlers;
    int _nextBackHandler = 1;

    FontLibrary _fonts;
    UIMesh _mesh;
};

template <class F>
void UISystem::Guard(Component& component, const char* what, F&& call) {
    try {
        call();
    } catch (const std::exception& failure) {
        if (IsRethrowing()) throw;
        ReportFailure(component, what, failure.what());
    }
}

}  // namespace Mirefold::Engine::UI
