#pragma once

#include "engine/Core/Color.h"
#include "engine/Render/DrawList.h"
#include "engine/UI/Layout.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/UIMesh.h"

namespace Mirefold::Engine::UI {

/// What a graphic draws into: the frame's list, the key of its canvas, the shared mesh builder
/// (already set to the element's matrix, clip and tint) and the canvas's scale.
struct DrawContext {
    DrawList& list;
    DrawKey key;
    UIMesh& mesh;
    /// Screen pixels per canvas unit at rest.
    float canvasScale = 1;
    /// The element's tint with the opacity groups applied.
    Color tint;
};

/// Base of what an element draws (one per element): a colour (its alpha fades the drawing) and
/// whether it catches the pointer. A graphic with `raycastTarget` is what presses hit; the press
/// then goes to the nearest element, from it upwards, that handles it. A fully transparent graphic
/// still catches the pointer (an invisible hit area).
class Graphic : public UIComponent {
public:
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    float GetAlpha() const { return _color.a; }
    void SetAlpha(float alpha) { _color.a = alpha; }
    bool IsRaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    /// Adds the drawing of `rect` (visible, not entirely clipped).
    virtual void Build(DrawContext& context, RectTransform& rect) = 0;
    /// The content's sizes along `axis` for layout (0 = width; 1 = height at `width`).
    virtual LayoutSizes MeasureContent(int axis, float width) {
        (void)axis;
        (void)width;
        return {};
    }
    /// Called after each compose of its element.
    virtual void OnComposed(RectTransform& rect) { (void)rect; }

    void OnEnable() override { MarkLayoutDirty(); }
    void OnDisable() override { MarkLayoutDirty(); }

protected:
    Color _color = Color::White();
    bool _raycastTarget = true;
};

/// A picture, or a flat colour without one: stretched over the element, nine-sliced when the
/// sprite has a border (the border keeps `borderScale` canvas units per picture pixel), with an
/// optional fill (a bar that grows horizontally or vertically, or a clock-like radial sweep).
class Image : public Graphic {
public:
    enum class FillMethod { None, Horizontal, Vertical, Radial };

    const Sprite& GetSprite() const { return _sprite; }
    void SetSprite(Sprite sprite);
    /// Nine-slice when the sprite has a border (default); otherwise always stretched whole.
    void SetSliced(bool sliced) { _sliced = sliced; }
    void SetBorderScale(float canvasUnitsPerPixel) { _borderScale = std::max(canvasUnitsPerPixel, 0.0f); }
    /// Keeps the picture's proportions, centred in the box (simple pictures only).
    void SetPreserveAspect(bool preserve) { _preserveAspect = preserve; }
    /// `origin`: horizontal 0 = from the left, 1 = from the right; vertical 0 = from the bottom, 1 =
    /// from the top; radial: the sweep starts at 0 = bottom, 1 = right, 2 = top, 3 = left, going
    /// clockwise unless `clockwise` is false.
    void SetFill(FillMethod method, int origin = 0, bool clockwise = true);
    FillMethod GetFillMethod() const { return _fill; }
    float GetFillAmount() const { return _fillAmount; }
    /// Clamped to [0, 1].
    void SetFillAmount(float amount);
    /// Reports the sprite's pixel size as the preferred size in layouts.
    void SetUseSpriteSize(bool use);
    /// Sizes the element to the sprite's pixels (canvas units).
    void SetNativeSize();

    void Build(DrawContext& context, RectTransform& rect) override;
    LayoutSizes MeasureContent(int axis, float width) override;

private:
    void BuildRadial(DrawContext& context, const Rect& box, Vector2 uv0, Vector2 uv1);

    Sprite _sprite;
    bool _sliced = true;
    float _borderScale = 1;
    bool _preserveAspect = false;
    FillMethod _fill = FillMethod::None;
    int _fillOrigin = 0;
    bool _clockwise = true;
    float _fillAmount = 1;
    bool _useSpriteSize = false;
};

}  // namespace Mirefold::Engine::UI
