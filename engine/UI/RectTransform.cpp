/*
 * Stores the box of an interface element, answers questions about its place on screen and in the
 * tree, and tracks what must be laid out again. The setters change the box values and pass through
 * MarkLayoutDirty, which flags this element and its ancestors; the size, anchor reference, screen
 * matrix and clip are only read here, so they show the last refresh and not a value just set. The
 * anchored position is written without a flag because moving an element changes no size. The part
 * getters share a cache of handles that RefreshParts rebuilds when the object's component count
 * changes.
 */
#include "engine/UI/RectTransform.h"

#include "engine/Core/Log.h"
#include "engine/Core/SceneObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Layout.h"
#include "engine/UI/OpacityGroup.h"
#include "engine/UI/ScrollView.h"

#include <typeinfo>

namespace Mirefold::Engine::UI {
namespace {

// A null handle and a disabled component both come back as null, so callers need a single test.
template <class T>
T* Enabled(const Handle<T>& handle) {
    T* part = handle.Get();
    return part && part->IsEnabled() ? part : nullptr;
}

template <class T>
void Take(Handle<T>& slot, Component* component) {
    // The first match keeps the slot: a second component of the same kind is ignored while the
    // first still exists.
    if (slot.Get()) return;
    if (T* match = dynamic_cast<T*>(component)) slot = Handle<T>(match);
}

/// A name that no other interface sibling of `self` has: "Row", then "Row#2", "Row#3"... Slashes
/// would split the path, so they become underscores.
std::string UniqueName(const SceneObject& self) {
    std::string base = self.GetName().empty() ? std::string("Element") : self.GetName();
    std::replace(base.begin(), base.end(), '/', '_');
    const SceneObject* parent = self.GetParent();
    if (!parent) return base;
    auto taken = [&](const std::string& name) {
        for (std::size_t i = 0; i < parent->GetChildCount(); ++i) {
            const SceneObject* sibling = parent->GetChild(i);
            if (sibling != &self && sibling->GetName() == name && RectTransform::Of(sibling)) return true;
        }
        return false;
    };
    if (!taken(base)) return base;
    // Ends at the latest once n has passed the number of siblings. With "Row" and "Row#2" taken,
    // the result is "Row#3".
    for (int n = 2;; ++n) {
        std::string candidate = base + "#" + std::to_string(n);
        if (!taken(candidate)) return candidate;
    }
}

}  // namespace

RectTransform::~RectTransform() = default;

RectTransform* RectTransform::Of(const SceneObject* object) {
    if (!object) return nullptr;
    for (std::size_t i = 0; i < object->GetComponentCount(); ++i) {
        Component* component = object->GetComponentAt(i);
        // Exact type test: cheaper than a dynamic cast, and the class is final.
        if (typeid(*component) == typeid(RectTransform)) return static_cast<RectTransform*>(component);
    }
    return nullptr;
}

void RectTransform::Awake() {
    if (SceneObject* object = GetSceneObject()) {
        std::string name = UniqueName(*object);
        // Renaming before the first layout keeps sibling paths distinct, so a path built by
        // GetPath leads to one element.
        if (name != object->GetName()) object->SetName(std::move(name));
    }
    MarkLayoutDirty();
}

void RectTransform::OnEnable() {
    MarkLayoutDirty();
}

// Flags the parent and not this element, since it is the space around the disabled element that
// has to be arranged again.
void RectTransform::OnDisable() {
    // The parent's group or fitter must close the gap.
    if (RectTransform* parent = GetParentRect()) parent->MarkLayoutDirty();
}

void RectTransform::SetAnchorMin(Vector2 value) {
    if (value == _anchorMin) return;
    _anchorMin = value;
    MarkLayoutDirty();
}

void RectTransform::SetAnchorMax(Vector2 value) {
    if (value == _anchorMax) return;
    _anchorMax = value;
    MarkLayoutDirty();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (min == _anchorMin && max == _anchorMax) return;
    _anchorMin = min;
    _anchorMax = max;
    MarkLayoutDirty();
}

void RectTransform::SetPivot(Vector2 value) {
    if (value == _pivot) return;
    _pivot = value;
    MarkLayoutDirty();
}

void RectTransform::SetSizeDelta(Vector2 value) {
    if (value == _sizeDelta) return;
    _sizeDelta = value;
    MarkLayoutDirty();
}

// The same fraction serves as anchor and pivot, so {1, 1} with position {-10, -10} puts the
// element's top-right corner 10 units inside the parent's top-right corner.
void RectTransform::Place(Vector2 point, Vector2 size, Vector2 position) {
    SetAnchors(point, point);
    SetPivot(point);
    SetSizeDelta(size);
    _anchoredPosition = position;
}

void RectTransform::Stretch(Padding insets) {
    SetAnchors({0, 0}, {1, 1});
    SetPivot({0.5f, 0.5f});
    // With insets of 10 left and 30 right in a parent 200 wide, the size delta is -40 and the
    // width 160. The centre moves by (10 - 30) / 2 = -10 to 90, so the box runs from 10 to 170.
    SetSizeDelta({-(insets.left + insets.right), -(insets.top + insets.bottom)});
    _anchoredPosition = {(insets.left - insets.right) * 0.5f, (insets.bottom - insets.top) * 0.5f};
}

// Solves size = parent size * anchor span + size delta for the delta. Anchors 0 to 1 in a parent
// 300 wide and a wanted width of 200 give -100. The parent's size is that of its last layout, and
// without a parent the delta equals the size.
void RectTransform::SetSize(Vector2 size) {
    Vector2 parentSize{0, 0};
    if (const RectTransform* parent = GetParentRect()) parentSize = parent->GetSize();
    SetSizeDelta({size.x - parentSize.x * (_anchorMax.x - _anchorMin.x),
                  size.y - parentSize.y * (_anchorMax.y - _anchorMin.y)});
}

Vector2 RectTransform::GetScreenPosition() const {
    const Vector2 size = GetSize();
    return _screen.Apply({_pivot.x * size.x, _pivot.y * size.y});
}

void RectTransform::SetScreenPosition(Vector2 screenPoint) {
    const RectTransform* parent = GetParentRect();
    if (!parent) return;
    const Vector2 inParent = parent->GetScreenMatrix().Inverse().Apply(screenPoint);
    const Vector3 offset = GetTransform().GetLocalPosition();
    // The pivot lies at anchor reference + anchored position + the transform's local offset, so
    // the other two terms are taken off to leave the anchored position. The screen matrix keeps
    // its old value until the next refresh.
    _anchoredPosition = inParent - _anchorReference - Vector2{offset.x, offset.y};
}

// The clip is tested in screen pixels, the box in its own space. Going through the inverse matrix
// makes the test exact for a rotated element, where the bounding rectangle would also accept its
// empty corners.
bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    if (_hasClip && !_clip.Contains(screenPoint)) return false;
    return GetLocalRect().Contains(_screen.Inverse().Apply(screenPoint));
}

bool RectTransform::IsComposed() const {
    // Stamp 0 means the element has not been composed yet, so it must not match a canvas whose own
    // stamp is still 0.
    return _canvas && _composedStamp != 0 && _composedStamp == _canvas->GetComposeStamp();
}

RectTransform* RectTransform::GetParentRect() const {
    const SceneObject* object = GetSceneObject();
    return object ? Of(object->GetParent()) : nullptr;
}

std::string RectTransform::GetPath() const {
    const SceneObject* object = GetSceneObject();
    if (!object) return {};
    std::string path = object->GetName();
    // Stops at the first ancestor without a RectTransform, so scene objects above the interface
    // stay out of the path.
    for (const SceneObject* up = object->GetParent(); up && Of(up); up = up->GetParent())
        path = up->GetName() + "/" + path;
    return path;
}

bool RectTransform::IsInside(const RectTransform& ancestor) const {
    for (const RectTransform* node = this; node; node = node->GetParentRect())
        if (node == &ancestor) return true;
    return false;
}

// Const because the getters call it; the cached parts are mutable. The count starts at the largest
// size_t value, which makes the first call scan even an object without components.
void RectTransform::RefreshParts() const {
    const SceneObject* object = GetSceneObject();
    const std::size_t count = object ? object->GetComponentCount() : 0;
    if (count == _partsCount) return;
    _partsCount = count;
    for (Handle<Graphic>& graphic : _graphics) graphic = nullptr;
    _graphicCount = 0;
    _group = nullptr;
    _mask = nullptr;
    _layoutGroup = nullptr;
    _layoutElement = nullptr;
    _fitter = nullptr;
    _scrollView = nullptr;
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = object->GetComponentAt(i);
        if (auto* graphic = dynamic_cast<Graphic*>(component)) {
            if (_graphicCount < MaxGraphics) {
                _graphics[_graphicCount++] = Handle<Graphic>(graphic);
            } else {
                Log::Error("The interface element '" + GetPath() + "' has more than " +
                           std::to_string(MaxGraphics) + " graphics; only the first ones are drawn");
            }
        }
        // Every slot is offered each component, graphics included, so one component may fill
        // several slots if its class derives from more than one of these types.
        Take(_group, component);
        Take(_mask, component);
        Take(_layoutGroup, component);
        Take(_layoutElement, component);
        Take(_fitter, component);
        Take(_scrollView, component);
    }
}

Graphic* RectTransform::GetGraphic() const {
    RefreshParts();
    for (int i = 0; i < _graphicCount; ++i)
        if (Graphic* graphic = Enabled(_graphics[i])) return graphic;
    return nullptr;
}
// Disabled graphics keep their index and read as null, so a loop up to GetGraphicCount must test
// each result.
Graphic* RectTransform::GetGraphicAt(int index) const {
    RefreshParts();
    return index >= 0 && index < _graphicCount ? Enabled(_graphics[index]) : nullptr;
}
int RectTransform::GetGraphicCount() const {
    RefreshParts();
    return _graphicCount;
}
OpacityGroup* RectTransform::GetGroup() const {
    RefreshParts();
    return Enabled(_group);
}
Mask* RectTransform::GetMask() const {
    RefreshParts();
    return Enabled(_mask);
}
LayoutGroup* RectTransform::GetLayoutGroup() const {
    RefreshParts();
    return Enabled(_layoutGroup);
}
LayoutElement* RectTransform::GetLayoutElement() const {
    RefreshParts();
    return Enabled(_layoutElement);
}
ContentSizeFitter* RectTransform::GetFitter() const {
    RefreshParts();
    return Enabled(_fitter);
}
ScrollView* RectTransform::GetScrollView() const {
    RefreshParts();
    return Enabled(_scrollView);
}

bool RectTransform::SizeFollowsChildren() const {
    return GetLayoutGroup() != nullptr || GetFitter() != nullptr;
}

// For a label in a row with a layout group, inside a plain panel, the label and the row become
// dirty, while the panel and what lies above it get the child flag.
void RectTransform::MarkLayoutDirty() {
    _dirty = true;
    // Up the tree: a parent whose box or arrangement follows its children must be laid out again;
    // above the first one that does not, ancestors only need to look down.
    bool escalate = true;
    for (RectTransform* parent = GetParentRect(); parent; parent = parent->GetParentRect()) {
        if (escalate && parent->SizeFollowsChildren()) {
            parent->_dirty = true;
            // No early exit here, even if the parent was dirty already: the ancestors above it
            // still have to be reached.
            continue;
        }
        escalate = false;
        // A parent that already carries the child flag passed it upwards when it was set, so the
        // rest of the way is marked.
        if (parent->_childDirty) break;
        parent->_childDirty = true;
    }
}

}  // namespace Mirefold::Engine::UI
