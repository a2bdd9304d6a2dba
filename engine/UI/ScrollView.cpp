/*
 * Moves a content element inside a viewport by changing its anchored position, from pointer drags,
 * from coasting and springing back, or from direct requests. OffsetAt is the shared rule for the
 * ends: it gives the correction that brings a proposed position back inside, and dragging,
 * stepping and ScrollIntoView all build on it. Changes go through MoveContent, which reports them
 * to the listener. During a drag OnDrag places the content while Step measures its speed; after
 * OnEndDrag, Step uses that speed to coast. Sizes and the anchor reference come from the last
 * layout, so content that has just changed needs a refresh first.
 */
#include "engine/UI/ScrollView.h"

#include "engine/Core/SceneObject.h"
#include "engine/Core/Time.h"
#include "engine/Tween/SmoothDamp.h"

#include <cmath>
#include <limits>

namespace Mirefold::Engine::UI {
namespace {

/// How far the content moves when pulled `over` past its end in a view `view` long: less and less,
/// never more than the view.
float RubberDelta(float over, float view) {
    // Avoids dividing by zero in a view without size. Otherwise a pull of 100 in a view of 200
    // gives (1 - 1 / 1.275) * 200, about 43, with the sign of the pull.
    if (view <= 0) return over;
    return (1.0f - 1.0f / (std::abs(over) * 0.55f / view + 1.0f)) * view * (over < 0 ? -1.0f : 1.0f);
}

float& AxisOf(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

}  // namespace

void ScrollView::SetContent(RectTransform* content) {
    _content = content ? Handle<RectTransform>(content) : Handle<RectTransform>();
    // The old position belongs to another element; measuring speed against it would produce a
    // false jump.
    _hasPrevious = false;
}

void ScrollView::SetDirections(bool horizontal, bool vertical) {
    _horizontal = horizontal;
    _vertical = vertical;
}

Vector2 ScrollView::ViewSize() const {
    const RectTransform* rect = GetRect();
    return rect ? rect->GetSize() : Vector2{0, 0};
}

ScrollView::Bounds ScrollView::ContentBounds(const RectTransform& content, Vector2 position) const {
    const Vector2 size = content.GetSize();
    const Vector3 offset = content.GetTransform().GetLocalPosition();
    // The position is a parameter, so callers can test a place before moving the content there.
    // With a pivot y of 1, a height of 300 and the pivot at 100, the box spans -200 to 100.
    const Vector2 pivot = content.GetAnchorReference() + position + Vector2{offset.x, offset.y};
    const Vector2 min{pivot.x - content.GetPivot().x * size.x, pivot.y - content.GetPivot().y * size.y};
    return {min, min + size};
}

Vector2 ScrollView::OffsetAt(Vector2 position) const {
    const RectTransform* content = _content.Get();
    if (!content || _movement == Movement::Unrestricted) return {0, 0};
    Bounds c = ContentBounds(*content, position);
    const Vector2 view = ViewSize();
    const Vector2 pivot = content->GetPivot();
    // Content smaller than the view counts as the view's size about its pivot: it stays put.
    for (int a = 0; a < 2; ++a) {
        const float size = AxisOf(c.max, a) - AxisOf(c.min, a);
        const float v = a == 0 ? view.x : view.y;
        // The box is widened about the pivot until it fills the view. Content 120 high with pivot
        // y 1 in a view of 200 gets all 80 extra units below, so content aligned with the top
        // needs no correction.
        if (size < v) {
            const float excess = v - size;
            const float p = a == 0 ? pivot.x : pivot.y;
            AxisOf(c.min, a) -= excess * p;
            AxisOf(c.max, a) += excess * (1 - p);
        }
    }
    // After the widening the box is at least as long as the view, so it can leave a gap at one end
    // but not at both. Content spanning -350 to 150 in a view of 200 gives 50. A direction that is
    // switched off gets no correction.
    Vector2 offset{0, 0};
    if (_horizontal) {
        if (c.min.x > 0)
            offset.x = -c.min.x;
        else if (c.max.x < view.x)
            offset.x = view.x - c.max.x;
    }
    if (_vertical) {
        if (c.max.y < view.y)
            offset.y = view.y - c.max.y;
        else if (c.min.y > 0)
            offset.y = -c.min.y;
    }
    return offset;
}

void ScrollView::MoveContent(Vector2 position) {
    RectTransform* content = _content.Get();
    // An unchanged position returns early, so the listener hears of real moves only.
    if (!content || content->GetAnchoredPosition() == position) return;
    content->SetAnchoredPosition(position);
    if (onValueChanged) onValueChanged(position);
}

// Converts pixels to the viewport's canvas units, so a drag follows the pointer at any canvas
// scale.
Vector2 ScrollView::PointerInView(Vector2 screen) const {
    const RectTransform* rect = GetRect();
    return rect ? rect->ScreenToLocal(screen) : screen;
}

Vector2 ScrollView::GetOverscroll() const {
    const RectTransform* content = _content.Get();
    if (!content) return {0, 0};
    const Vector2 offset = OffsetAt(content->GetAnchoredPosition());
    return {-offset.x, -offset.y};
}

// Content 500 high in a view of 200 hides 300: a bottom edge at 0 gives 0, at -300 gives 1. Values
// leave that range while the content is pulled past an end, and an axis with nothing hidden gives
// 0.
Vector2 ScrollView::GetNormalizedPosition() const {
    const RectTransform* content = _content.Get();
    if (!content) return {0, 0};
    const Bounds c = ContentBounds(*content, content->GetAnchoredPosition());
    const Vector2 view = ViewSize();
    const float hiddenX = (c.max.x - c.min.x) - view.x, hiddenY = (c.max.y - c.min.y) - view.y;
    return {hiddenX > 0 ? -c.min.x / hiddenX : 0.0f, hiddenY > 0 ? -c.min.y / hiddenY : 0.0f};
}

void ScrollView::SetNormalizedPosition(Vector2 position) {
    RectTransform* content = _content.Get();
    if (!content) return;
    Vector2 anchored = content->GetAnchoredPosition();
    const Bounds c = ContentBounds(*content, anchored);
    const Vector2 view = ViewSize();
    const float hiddenX = (c.max.x - c.min.x) - view.x, hiddenY = (c.max.y - c.min.y) - view.y;
    // The wanted lower edge is -position * hidden, and the content moves by its distance from the
    // present edge. With 300 hidden, a request for 1 and the edge at -120, the shift is -300 + 120
    // = -180.
    if (_horizontal && hiddenX > 0) anchored.x += -std::clamp(position.x, 0.0f, 1.0f) * hiddenX - c.min.x;
    if (_vertical && hiddenY > 0) anchored.y += -std::clamp(position.y, 0.0f, 1.0f) * hiddenY - c.min.y;
    MoveContent(anchored);
    StopMovement();
}

void ScrollView::ScrollIntoView(const RectTransform& element) {
    RectTransform* content = _content.Get();
    const RectTransform* view = GetRect();
    if (!content || !view || !element.IsInside(*content)) return;
    const Affine toView = view->GetScreenMatrix().Inverse();
    const Rect screen = element.GetScreenRect();
    Vector2 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2 max{-min.x, -min.y};
    // All four corners are converted, because under a rotated viewport two opposite ones would not
    // give the full extent.
    for (const Vector2 corner : {Vector2{screen.x, screen.y}, Vector2{screen.XMax(), screen.y},
                                 Vector2{screen.XMax(), screen.YMax()}, Vector2{screen.x, screen.YMax()}}) {
        const Vector2 p = toView.Apply(corner);
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    const Vector2 size = ViewSize();
    Vector2 shift{0, 0};
    // An element at -60 to -20 is raised by 60. The top edge is tested first, and the left edge
    // first below, so an element that sticks out on both sides shows its top or left part.
    if (_vertical) {
        if (max.y > size.y)
            shift.y = size.y - max.y;
        else if (min.y < 0)
            shift.y = -min.y;
    }
    if (_horizontal) {
        if (min.x < 0)
            shift.x = -min.x;
        else if (max.x > size.x)
            shift.x = size.x - max.x;
    }
    Vector2 position = content->GetAnchoredPosition() + shift;
    // Showing the element must not pull the content past its ends, so the shifted position is
    // corrected before it is applied.
    position += OffsetAt(position);
    MoveContent(position);
    StopMovement();
}

void ScrollView::Step(float deltaTime) {
    RectTransform* content = _content.Get();
    // A step without time would divide by zero in the speed measurement below.
    if (!content || deltaTime <= 0) return;
    const Vector2 current = content->GetAnchoredPosition();
    const Vector2 offset = OffsetAt(current);
    if (!_dragging && (offset != Vector2{0, 0} || _velocity != Vector2{0, 0})) {
        Vector2 position = current;
        for (int a = 0; a < 2; ++a) {
            if (!(a == 0 ? _horizontal : _vertical)) {
                AxisOf(_velocity, a) = 0;
                continue;
            }
            float& speed = AxisOf(_velocity, a);
            const float over = a == 0 ? offset.x : offset.y;
            if (_movement == Movement::Elastic && over != 0) {
                const float from = a == 0 ? current.x : current.y;
                // The speed is passed by reference, so the spring takes over the coasting speed
                // smoothly and updates it. This branch also runs with inertia off, as content past
                // its end has to come back.
                AxisOf(position, a) = SmoothDamp(from, from + over, speed, _elasticity,
                                                 std::numeric_limits<float>::infinity(), deltaTime);
                if (std::abs(speed) < 1) speed = 0;
            } else if (_inertia) {
                // The power makes the decay independent of the frame rate: at a rate of 0.135, a
                // speed of 1000 is down to 135 after one second, however many steps that took.
                // Below 1 unit per second it is set to zero, or it would fade without ending.
                speed *= std::pow(_deceleration, deltaTime);
                if (std::abs(speed) < 1) speed = 0;
                AxisOf(position, a) += speed * deltaTime;
            } else {
                speed = 0;
            }
        }
        if (_movement == Movement::Clamped) position += OffsetAt(position);
        MoveContent(position);
    }
    if (_dragging && _inertia && _hasPrevious) {
        const Vector2 measured = (current - _previous) / deltaTime;
        // Blends recent movement into the speed, a sixth of it at 60 steps per second and all of
        // it from 0.1 seconds up. Holding the pointer still before the release therefore lets the
        // speed die away.
        _velocity = Vector2::Lerp(_velocity, measured, std::min(deltaTime * 10.0f, 1.0f));
    }
    _previous = content->GetAnchoredPosition();
    _hasPrevious = true;
}

void ScrollView::LateUpdate() {
    Step(Time::GetUnscaledDeltaTime());
}

void ScrollView::OnDisable() {
    _dragging = false;
    StopMovement();
}

// A press halts coasting even if no drag follows. Content past its end still springs back, since
// Step acts on the offset as well as on the speed.
void ScrollView::OnPotentialDrag(const PointerEvent&) {
    StopMovement();
}

void ScrollView::OnBeginDrag(const PointerEvent& event) {
    const RectTransform* content = _content.Get();
    if (!content) return;
    _dragging = true;
    // Starts from the pointer's place now, not from where it was pressed, so the content does not
    // jump by the drag threshold.
    _pointerStart = PointerInView(event.position);
    _contentStart = content->GetAnchoredPosition();
    StopMovement();
}

void ScrollView::OnDrag(const PointerEvent& event) {
    if (!_dragging || !_content.Get()) return;
    Vector2 delta = PointerInView(event.position) - _pointerStart;
    if (!_horizontal) delta.x = 0;
    if (!_vertical) delta.y = 0;
    // Measured from the start of the drag and not added up event by event, so the resistance at
    // the ends does not build up an error and the content returns with the pointer.
    Vector2 position = _contentStart + delta;
    const Vector2 offset = OffsetAt(position);
    // First puts the content exactly at its end, where clamped movement leaves it. Elastic
    // movement then gives back part of the pull: 100 past the end of a view of 200 shows as about
    // 43.
    position += offset;
    if (_movement == Movement::Elastic) {
        const Vector2 view = ViewSize();
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.y);
    }
    MoveContent(position);
}

// The speed is kept on purpose: the next Step coasts with it, or springs back from an end.
void ScrollView::OnEndDrag(const PointerEvent&) {
    _dragging = false;
}

}  // namespace Mirefold::Engine::UI
