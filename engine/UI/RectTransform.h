#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/Handle.h"
#include "engine/UI/UITypes.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Mirefold::Engine {
class SceneObject;
}

namespace Mirefold::Engine::UI {

class Canvas;
class ContentSizeFitter;
class Graphic;
class LayoutElement;
class LayoutGroup;
class Mask;
class OpacityGroup;
class ScrollView;

/// The box of an interface element inside its parent's box, in canvas units: anchors (fractions
/// of the parent's box that the element's corners follow), the pivot (the fraction of its own box
/// it turns and scales about), the anchored position (the pivot's offset from the anchors'
/// reference point) and the size delta (what the element adds to the anchors' span). With point
/// anchors (min = max) the size delta is simply the size. The object's `Transform` supplies local
/// scale and rotation about the pivot and an extra local offset (x, y), so transform tweens and
/// shakes animate interface elements unchanged; its z is ignored.
///
/// Every interface element is a scene object with one of these; its path (`GetPath`) is made of
/// the object names from its canvas down. Layout is lazy: the setters mark the element dirty and
/// the canvas lays out only what changed, at its next refresh (the interface's input step and each
/// drawn frame); positions and transforms are composed every refresh. Read the results (`GetSize`,
/// `GetScreenRect`, ...) after a refresh.
class RectTransform final : public Component {
public:
    RectTransform() = default;
    ~RectTransform() override;

    /// The element of `object`, or null for an object that is not part of an interface.
    static RectTransform* Of(const SceneObject* object);

    // Box, canvas units.
    Vector2 GetAnchorMin() const { return _anchorMin; }
    Vector2 GetAnchorMax() const { return _anchorMax; }
    Vector2 GetPivot() const { return _pivot; }
    Vector2 GetAnchoredPosition() const { return _anchoredPosition; }
    Vector2 GetSizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(Vector2 value);
    void SetAnchorMax(Vector2 value);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 value);
    /// Moves the element; never needs a new layout.
    void SetAnchoredPosition(Vector2 value) { _anchoredPosition = value; }
    void SetSizeDelta(Vector2 value);
    /// Point anchors and pivot at the same fraction `point` of the parent (0.5, 0.5 = centred),
    /// the element `size` big at `position` from there.
    void Place(Vector2 point, Vector2 size, Vector2 position = {0, 0});
    /// Stretches over the parent's box less `insets` on each side (pivot in the middle).
    void Stretch(Padding insets = {});
    /// Sets the size delta so that the laid-out size becomes `size` in the parent's current box.
    void SetSize(Vector2 size);
    void SetWidth(float width) { SetSize({width, GetSize().y}); }
    void SetHeight(float height) { SetSize({GetSize().x, height}); }

    // Laid out (valid after a refresh).
    /// Where the pivot sits in the parent's box before the anchored position is added.
    Vector2 GetAnchorReference() const { return _anchorReference; }
    /// Placed by the parent's layout group (its anchors and anchored position are then ignored).
    bool IsDrivenByLayout() const { return _driven; }
    /// Size of the box, canvas units (never negative).
    Vector2 GetSize() const { return {std::max(_size.x, 0.0f), std::max(_size.y, 0.0f)}; }
    /// The box in its own space: origin at its bottom-left corner.
    Rect GetLocalRect() const { return {0, 0, GetSize().x, GetSize().y}; }
    /// Own space (canvas units from the box's bottom-left) to screen pixels.
    const Affine& GetScreenMatrix() const { return _screen; }
    /// The box's bounding rectangle on screen, pixels from the bottom-left.
    Rect GetScreenRect() const { return _screen.Bounds(GetLocalRect()); }
    /// The pivot on screen, pixels.
    Vector2 GetScreenPosition() const;
    /// Moves the element (its anchored position) so that its pivot lands on `screenPoint`.
    void SetScreenPosition(Vector2 screenPoint);
    /// A screen point in the element's own space (canvas units from its bottom-left corner).
    Vector2 ScreenToLocal(Vector2 screenPoint) const { return _screen.Inverse().Apply(screenPoint); }
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    /// The part of the screen that masks above the element leave visible (the whole plane without
    /// masks).
    const Rect& GetClipRect() const { return _clip; }
    bool IsClipped() const { return _hasClip; }
    /// Opacity of the element's drawing from the opacity groups above it (and its own), 0 to 1.
    float GetGroupAlpha() const { return _alpha; }
    /// False when an opacity group on the way up is not interactable.
    bool IsGroupInteractable() const { return _interactable; }
    /// False when an opacity group on the way up lets the pointer through.
    bool IsBlockingPointer() const { return _blocksPointer; }
    /// Composed in the last refresh: the element is active in an enabled canvas.
    bool IsComposed() const;

    // Tree.
    /// The canvas the element was last laid out or composed in (null before the first refresh).
    Canvas* GetCanvas() const { return _canvas; }
    RectTransform* GetParentRect() const;
    /// Names from the canvas down: "MenuCanvas/TopBar/Gold".
    std::string GetPath() const;
    /// Whether `ancestor` is this element or one above it.
    bool IsInside(const RectTransform& ancestor) const;

    // Parts on the same object (found when components change); disabled ones read as absent.
    /// The first graphic; an element may carry several (a picture with its text), drawn in the
    /// order they were added, the first one lowest.
    Graphic* GetGraphic() const;
    /// The graphic at `index` of `GetGraphicCount()` (null when disabled).
    Graphic* GetGraphicAt(int index) const;
    int GetGraphicCount() const;
    /// The first graphic of type `T`, or null.
    template <class T>
    T* GetGraphicOf() const {
        for (int i = 0; i < GetGraphicCount(); ++i)
            if (T* match = dynamic_cast<T*>(GetGraphicAt(i))) return match;
        return nullptr;
    }
    OpacityGroup* GetGroup() const;
    Mask* GetMask() const;
    LayoutGroup* GetLayoutGroup() const;
    LayoutElement* GetLayoutElement() const;
    ContentSizeFitter* GetFitter() const;
    ScrollView* GetScrollView() const;

    /// Asks for a new layout of this element (and of the ancestors whose size follows it). The
    /// setters of the interface's components call it; call it after changing what they cannot see.
    void MarkLayoutDirty();
    bool IsLayoutDirty() const { return _dirty || _childDirty; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Canvas;
    friend class LayoutPass;
    friend class LayoutGroup;
    friend class ContentSizeFitter;

    void RefreshParts() const;
    /// Whether this element's box depends on its children (a layout group or a fitter sizes it).
    bool SizeFollowsChildren() const;

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition{0, 0};
    Vector2 _sizeDelta{100, 100};

    // Layout results: the size and where the pivot sits in the parent's box before the anchored
    // position (a layout group places its children there directly).
    Vector2 _size{0, 0};
    Vector2 _anchorReference{0, 0};
    bool _driven = false;  // placed by the parent's layout group
    bool _dirty = true;
    bool _childDirty = false;
    /// Children and their activity as of the last layout, to notice reparenting and reordering
    /// (which tell no one) at the next compose.
    std::uint64_t _childStamp = 0;
    // Preferred sizes cached for one layout pass.
    std::uint32_t _measurePass = 0;
    float _measured[6] = {};  // min, preferred, flexible: width then height
    float _measuredForWidth = -1;
    bool _measuredWidth = false;
    bool _measuredHeight = false;

    // Composed each refresh.
    Affine _screen;
    Rect _clip;
    bool _hasClip = false;
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksPointer = true;
    std::uint64_t _composedStamp = 0;
    Canvas* _canvas = nullptr;

    // Parts, rescanned when the object's component count changes; handles, so a part deleted
    // between two scans reads as absent.
    mutable std::size_t _partsCount = static_cast<std::size_t>(-1);
    static constexpr int MaxGraphics = 4;
    mutable Handle<Graphic> _graphics[MaxGraphics];
    mutable int _graphicCount = 0;
    mutable Handle<OpacityGroup> _group;
    mutable Handle<Mask> _mask;
    mutable Handle<LayoutGroup> _layoutGroup;
    mutable Handle<LayoutElement> _layoutElement;
    mutable Handle<ContentSizeFitter> _fitter;
    mutable Handle<ScrollView> _scrollView;
};

/// Base of the interface's components: reach the element they sit on.
class UIComponent : public Component {
public:
    /// The element of the owning object, or null when it has none.
    RectTransform* GetRect() const { return RectTransform::Of(GetSceneObject()); }

protected:
    /// Asks for a new layout of the element (no-op without one).
    void MarkLayoutDirty() const {
        if (RectTransform* rect = GetRect()) rect->MarkLayoutDirty();
    }
};

}  // namespace Mirefold::Engine::UI
