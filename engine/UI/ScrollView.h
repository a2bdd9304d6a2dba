#pragma once

#include "engine/UI/PointerEvents.h"
#include "engine/UI/RectTransform.h"

#include <functional>

namespace Mirefold::Engine::UI {

/// Scrolls a content element (a direct child) inside its own element, the viewport (give the
/// viewport a `Mask` to clip the content): dragged by the pointer, it coasts after the release
/// and slows down (`decelerationRate`: the share of speed kept after one second), and with
/// `Movement::Elastic` it can be pulled past its ends and springs back within about `elasticity`
/// seconds. Runs on unscaled time, so lists scroll while the game is paused. Content smaller than
/// the viewport stays put.
class ScrollView final : public UIComponent, public IDragHandler {
public:
    enum class Movement { Unrestricted, Elastic, Clamped };

    void SetContent(RectTransform* content);
    RectTransform* GetContent() const { return _content.Get(); }
    void SetDirections(bool horizontal, bool vertical);
    void SetMovement(Movement movement) { _movement = movement; }
    void SetElasticity(float seconds) { _elasticity = std::max(seconds, 0.01f); }
    void SetInertia(bool inertia) { _inertia = inertia; }
    void SetDecelerationRate(float rate) { _deceleration = std::clamp(rate, 0.0f, 1.0f); }

    /// Canvas units per second.
    Vector2 GetVelocity() const { return _velocity; }
    void SetVelocity(Vector2 velocity) { _velocity = velocity; }
    void StopMovement() { _velocity = {0, 0}; }
    bool IsDragging() const { return _dragging; }
    /// How far the content is scrolled: x 0 = left end, 1 = right end; y 0 = bottom, 1 = top.
    Vector2 GetNormalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    /// How far the content sits past the ends it may reach (0 while inside), canvas units.
    Vector2 GetOverscroll() const;
    /// Scrolls (at once, within the ends) until `element`, inside the content, is in view. Uses the
    /// placements of the last refresh.
    void ScrollIntoView(const RectTransform& element);
    /// Called with the content's new anchored position whenever it moves.
    std::function<void(Vector2)> onValueChanged;

    /// One step of coasting and springing back (`LateUpdate` does it with the unscaled delta).
    void Step(float deltaTime);
    void LateUpdate() override;
    void OnDisable() override;

    void OnPotentialDrag(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

private:
    struct Bounds {
        Vector2 min, max;
    };
    /// The content's box in the viewport's space if its anchored position were `position`.
    Bounds ContentBounds(const RectTransform& content, Vector2 position) const;
    /// What must be added to `position` to bring the content back within its ends.
    Vector2 OffsetAt(Vector2 position) const;
    Vector2 ViewSize() const;
    void MoveContent(Vector2 position);
    Vector2 PointerInView(Vector2 screen) const;

    Handle<RectTransform> _content;
    bool _horizontal = false;
    bool _vertical = true;
    Movement _movement = Movement::Elastic;
    float _elasticity = 0.1f;
    bool _inertia = true;
    float _deceleration = 0.135f;

    bool _dragging = false;
    Vector2 _pointerStart;
    Vector2 _contentStart;
    Vector2 _velocity;
    Vector2 _previous;
    bool _hasPrevious = false;
};

}  // namespace Mirefold::Engine::UI
