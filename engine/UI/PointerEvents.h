#pragma once

#include "engine/Core/Vector.h"

namespace Mirefold::Engine::UI {

class RectTransform;

/// A press of the pointer (mouse button, first touch, a script's tap) or of the submit key on the
/// focused element, as handed to the handlers. Positions are screen pixels from the bottom-left.
/// The element pointers are valid for the call only.
struct PointerEvent {
    Vector2 position;
    Vector2 pressPosition;
    /// Movement since the previous event of this press.
    Vector2 delta;
    /// The press became a drag (it moved past the drag threshold over something draggable): its
    /// release is no click.
    bool dragging = false;
    /// Enter or the gamepad's A on the focused element, not the pointer.
    bool fromKeyboard = false;
    /// The element of the handler that receives the event.
    RectTransform* target = nullptr;
    /// The front-most element under the pointer when the event happened (may be a child of
    /// `target`, or null when the pointer is over nothing).
    RectTransform* hit = nullptr;
};

/// Implemented by components that answer presses (buttons, toggles, tiles). A press goes to the
/// nearest element, from the one hit upwards, with such a component; that component then gets the
/// release wherever it happens, and a click when the release is over its element and no drag took
/// the press. Presses reach it only while its element is interactable (no opacity group above says
/// otherwise) and, unless it ignores it, while the interface's input block is down.
class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent& event) { (void)event; }
    virtual void OnPointerUp(const PointerEvent& event) { (void)event; }
    virtual void OnPointerClick(const PointerEvent& event) { (void)event; }
    /// Reacts even while the interface's input block is raised.
    virtual bool IgnoresInputBlock() const { return false; }
    /// Keyboard and gamepad focus may land on it.
    virtual bool IsFocusable() const { return true; }
};

/// Implemented by components that can be dragged (scroll views). The nearest one above the element
/// hit is told of every press (to stop coasting, say); once the pointer has moved past the drag
/// threshold the drag begins, and the press no longer clicks.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnPotentialDrag(const PointerEvent& event) { (void)event; }
    virtual void OnBeginDrag(const PointerEvent& event) = 0;
    virtual void OnDrag(const PointerEvent& event) = 0;
    virtual void OnEndDrag(const PointerEvent& event) = 0;
    virtual bool IgnoresInputBlock() const { return false; }
};

}  // namespace Mirefold::Engine::UI
