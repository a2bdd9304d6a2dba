#pragma once

#include "engine/Core/Vector.h"

#include <string>
#include <string_view>

namespace Mirefold::Engine::UI {

class RectTransform;
class UISystem;

/// An element found by its path, or why none was.
struct ElementLookup {
    RectTransform* element = nullptr;
    std::string error;
};

/// The element at `path` ("MenuCanvas/TopBar/Gold": a root canvas's object name, then element
/// names down), hidden ones included. The error names the first step that does not resolve and
/// what is there instead, or the names that more than one sibling shares.
ElementLookup FindElement(UISystem& system, std::string_view path);

/// Why a tap could not click `element` right now (hidden, faded out, outside the screen or its
/// scroll view, nothing on it answers presses, not interactable, input blocked, covered by another
/// element); empty when it can, with `point` set to the screen pixel a tap would use (the centre of
/// its visible part). Uses the placements of the last refresh.
std::string CheckClickable(UISystem& system, RectTransform& element, Vector2& point);

/// A tap at the element at `path`, through the context's input like any other tap (pressed this
/// frame, released the next): empty on success, else the reason, naming the path.
std::string ClickByPath(std::string_view path);

}  // namespace Mirefold::Engine::UI
