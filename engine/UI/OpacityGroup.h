#pragma once

#include "engine/UI/RectTransform.h"

namespace Mirefold::Engine::UI {

/// Fades and gates a whole branch: its alpha multiplies the drawing of the element and everything
/// below it; when not interactable, nothing in the branch takes presses or focus; when it does not
/// block the pointer, presses go through the branch to what lies behind. `ignoreParentGroups`
/// starts afresh from this element.
class OpacityGroup final : public UIComponent {
public:
    float GetAlpha() const { return _alpha; }
    /// Clamped to [0, 1].
    void SetAlpha(float alpha);
    bool IsInteractable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    bool IsBlockingPointer() const { return _blocksPointer; }
    void SetBlocksPointer(bool blocks) { _blocksPointer = blocks; }
    bool IsIgnoringParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore) { _ignoreParentGroups = ignore; }

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksPointer = true;
    bool _ignoreParentGroups = false;
};

/// Clips the drawing and the pointer of the element's descendants to the element's box (its
/// bounding rectangle on screen); the element's own graphic is not clipped.
class Mask final : public UIComponent {};

}  // namespace Mirefold::Engine::UI
