/*
 * Turns a tree of interface elements into screen placements, then draws them and answers pointer
 * queries from the result. The setters only record values and raise flags; `Refresh` consumes the
 * flags, picks the scale, runs a layout pass when needed and composes. Composing walks the tree
 * parent first and fills `_order`, which `Draw` reads forwards and `Raycast` backwards, so the
 * element drawn last is the first asked about the pointer. Both depend on the latest compose,
 * which is why `Submit` refreshes before it draws.
 */
#include "engine/UI/Canvas.h"

#include "engine/Core/Engine.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Time.h"
#include "engine/Scene/RenderSystem.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Layout.h"
#include "engine/UI/OpacityGroup.h"
#include "engine/UI/UISystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Mirefold::Engine::UI {
namespace {

std::uint64_t s_nextStamp = 1;  // shared by every canvas so that stamps never repeat

}  // namespace

// The match blends base-2 logarithms of the two ratios. A 3840x1080 screen with a 1920x1080
// reference gives logarithms 1 and 0, so match 0 yields 2, match 1 yields 1 and match 0.5 yields
// about 1.41. A size of zero or less has no usable logarithm and falls back to 1.
float Canvas::ComputeScaleFactor(Vector2 screen, Vector2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    const float m = std::clamp(match, 0.0f, 1.0f);
    return std::exp2(logWidth + (logHeight - logWidth) * m);
}

void Canvas::SetScaleMode(ScaleMode mode) {
    _mode = mode;
    _settingsChanged = true;
}

void Canvas::SetReferenceResolution(Vector2 size) {
    _reference = size;
    _settingsChanged = true;
}

void Canvas::SetMatchWidthOrHeight(float match) {
    // NaN would pass straight through `std::clamp` and reach the scale; as it never equals itself,
    // every later refresh would see a changed size and force a layout.
    _match = std::isfinite(match) ? std::clamp(match, 0.0f, 1.0f) : 0.0f;
    _settingsChanged = true;
}

void Canvas::SetConstantScale(float scale) {
    // `Refresh` divides the screen size by this value, so it must stay positive and finite.
    _constantScale = scale > 0 && std::isfinite(scale) ? scale : 1.0f;
    _settingsChanged = true;
}

void Canvas::SetTextScale(float scale) {
    scale = std::isfinite(scale) ? std::clamp(scale, 0.5f, 3.0f) : 1.0f;
    if (scale == _textScale) return;
    _textScale = scale;
    _textScaleChanged = true;
}

RectTransform& Canvas::GetRect() const {
    RectTransform* rect = RectTransform::Of(GetSceneObject());
    if (!rect) throw std::logic_error("a canvas without its element");
    return *rect;
}

// Only the direct parent counts. This agrees with `ComposeNode`, which does not descend through an
// object that has no `RectTransform`.
bool Canvas::IsRoot() const {
    const SceneObject* object = GetSceneObject();
    return object && !RectTransform::Of(object->GetParent());
}

void Canvas::Awake() {
    SceneObject* object = GetSceneObject();
    if (object && !RectTransform::Of(object)) object->AddComponent<RectTransform>();
    UISystem::Get().Register(*this);
}

void Canvas::OnEnable() {
    if (RectTransform* rect = RectTransform::Of(GetSceneObject())) rect->MarkLayoutDirty();
}

void Canvas::OnDestroy() {
    if (UISystem* system = UISystem::Find()) system->Unregister(*this);
}

void Canvas::Refresh() {
    RectTransform* root = RectTransform::Of(GetSceneObject());
    if (!root) return;
    // Used when no engine is current, so layout still has a size to work with.
    Vector2 screen{1280, 720};
    if (Engine::TryCurrent()) {
        const RenderSystem& render = RenderSystem::Get();
        screen = {static_cast<float>(render.GetScreenWidth()), static_cast<float>(render.GetScreenHeight())};
    }
    bool force = std::exchange(_textScaleChanged, false);
    // The callback runs before the settings are read, so a match factor set inside it takes effect
    // in this same refresh. `_screen` starts at 0x0, so the first real size also counts as a
    // resize.
    if (screen != _screen) {
        _screen = screen;
        _settingsChanged = true;
        if (onScreenResized) onScreenResized(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }
    if (_settingsChanged) {
        _settingsChanged = false;
        const float scale = _mode == ScaleMode::ScaleWithScreenSize
                                ? ComputeScaleFactor(_screen, _reference, _match)
                                : _constantScale;
        if (scale != _scale) force = true;
        _scale = scale;
    }
    // The size in canvas units: a 2560x1080 screen at scale 1 is 2560x1080 units, while at scale
    // 1.333 it is about 1920x810.
    const Vector2 size{_screen.x / _scale, _screen.y / _scale};
    if (size != _size) force = true;
    _size = size;
    if (force || root->IsLayoutDirty()) {
        LayoutPass::Run(*root, _size, this, force);
        ++_layoutPasses;
    }
    Compose();
    // Composing can find that a node's children differ from those the last layout saw. One more
    // layout and compose corrects the placements before anything is drawn. There is no further
    // repeat, so the work per refresh stays bounded; a node found changed by the second compose
    // stays marked for a later one.
    if (_structureChanged) {
        LayoutPass::Run(*root, _size, this, false);
        ++_layoutPasses;
        Compose();
    }
}

void Canvas::ForgetComposition() {
    // The list holds raw pointers, so it must be emptied before anyone could read an element that
    // has been destroyed. The new stamp makes the one stored in each node out of date.
    _order.clear();
    _stamp = s_nextStamp++;
}

void Canvas::Compose() {
    _stamp = s_nextStamp++;
    _order.clear();
    _structureChanged = false;
    RectTransform* root = RectTransform::Of(GetSceneObject());
    // Leaving here keeps `_order` empty, so an inactive canvas draws nothing and catches no
    // pointer.
    if (!root || !GetSceneObject()->IsActiveInHierarchy()) return;
    ComposeNode(*root, Affine::Scale({_scale, _scale}), nullptr, 1.0f, true, true, true);
}

void Canvas::ComposeNode(RectTransform& node, const Affine& parent, const Rect* clip, float alpha,
                         bool interactable, bool blocks, bool root) {
    SceneObject& object = *node.GetSceneObject();
    if (root) {
        node._screen = parent;  // the canvas's own element covers the screen
    } else {
        const Vector2 size = node.GetSize();
        const Transform& transform = object.GetTransform();
        const Vector3 offset = transform.GetLocalPosition();
        const Vector3 scale = transform.GetLocalScale();
        // The local position is added on top of the layout's anchor point, and a driven node
        // leaves out its own anchored position. The last argument below is the pivot in the node's
        // own units: (0.5, 0.5) on a 200x100 element gives (100, 50).
        Vector2 pivot = node._anchorReference + Vector2{offset.x, offset.y};
        if (!node._driven) pivot += node._anchoredPosition;
        node._screen = parent * Affine::Compose(pivot, transform.GetLocalRotation(), {scale.x, scale.y},
                                                {node._pivot.x * size.x, node._pivot.y * size.y});
    }
    if (const OpacityGroup* group = node.GetGroup()) {
        // The reset comes before the group's own values are applied, so those still count. Without
        // it, a group at 0.5 inside another at 0.5 gives 0.25, and one non-interactable ancestor
        // switches off everything below.
        if (group->IsIgnoringParentGroups()) {
            alpha = 1;
            interactable = blocks = true;
        }
        alpha *= group->GetAlpha();
        interactable = interactable && group->IsInteractable();
        blocks = blocks && group->IsBlockingPointer();
    }
    node._alpha = alpha;
    node._interactable = interactable;
    node._blocksPointer = blocks;
    node._hasClip = clip != nullptr;
    // Copied by value, because the pointer may refer to the `masked` local of a caller's stack
    // frame, which is gone once composing ends.
    if (clip) node._clip = *clip;
    node._canvas = this;
    node._composedStamp = _stamp;
    _order.push_back(&node);
    for (int i = 0; i < node.GetGraphicCount(); ++i)
        if (Graphic* graphic = node.GetGraphicAt(i)) graphic->OnComposed(node);

    Rect masked;
    const Rect* childClip = clip;
    // A mask limits the children, not the node itself, which keeps the inherited clip.
    // Intersecting with that clip means nested masks can only narrow the visible area.
    if (node.GetMask()) {
        masked = node.GetScreenRect();
        if (clip) masked = Rect::Intersect(*clip, masked);
        childClip = &masked;
    }
    if (LayoutPass::ChildStamp(node) != node._childStamp) {
        node.MarkLayoutDirty();
        _structureChanged = true;
    }
    for (std::size_t i = 0; i < object.GetChildCount(); ++i) {
        SceneObject* child = object.GetChild(i);
        if (!child->IsActiveSelf() || child->IsMarkedForDestroy()) continue;
        if (RectTransform* rect = RectTransform::Of(child))
            ComposeNode(*rect, node._screen, childClip, alpha, interactable, blocks, false);
    }
}

RectTransform* Canvas::Raycast(Vector2 screenPoint) const {
    for (auto it = _order.rbegin(); it != _order.rend(); ++it) {
        RectTransform* node = *it;
        // Elements that do not block, or have no graphic that is a raycast target, let the pointer
        // through to whatever lies beneath.
        if (!node->_blocksPointer) continue;
        bool catches = false;
        for (int i = 0; i < node->GetGraphicCount() && !catches; ++i)
            if (const Graphic* graphic = node->GetGraphicAt(i)) catches = graphic->IsRaycastTarget();
        if (catches && node->ContainsScreenPoint(screenPoint)) return node;
    }
    return nullptr;
}

void Canvas::Submit(DrawList& list, RenderSystem&) {
    // A nested canvas is composed and drawn by the outer one's walk; submitting it too would draw
    // it twice.
    if (!IsRoot()) return;
    Refresh();
    Draw(list);
}

void Canvas::Draw(DrawList& list) {
    UISystem& system = UISystem::Get();
    UIMesh& mesh = system.GetMesh();
    const DrawKey key = DrawKey::Screen(SortingLayer, sortingOrder);
    for (RectTransform* node : _order) {
        const int graphics = node->GetGraphicCount();
        if (graphics == 0 || node->_alpha <= 0.001f) continue;
        if (node->_hasClip && Rect::Intersect(node->GetScreenRect(), node->_clip).IsEmpty())
            continue;  // scrolled out of its mask
        for (int i = 0; i < graphics; ++i) {
            Graphic* graphic = node->GetGraphicAt(i);
            if (!graphic) continue;
            const float alpha = node->_alpha * graphic->GetAlpha();
            // Tested again on the product: 0.03 times 0.03 is 0.0009 and is skipped, though each
            // factor alone would pass.
            if (alpha <= 0.001f) continue;
            Color tint = graphic->GetColor();
            tint.a = alpha;
            mesh.Begin(node->_screen, node->_hasClip ? &node->_clip : nullptr, tint);
            DrawContext context{list, key, mesh, _scale, tint};
            system.Guard(*graphic, "Build", [&] { graphic->Build(context, *node); });
            mesh.Flush(list, key, {});
        }
    }

    // The focus ring: a band around the focused element while keys or buttons drive the focus.
    RectTransform* focused = system.GetFocused();
    // The focus is shared by all canvases, so only the one that composed the focused element draws
    // the ring.
    if (!system.IsFocusVisible() || !focused || focused->GetCanvas() != this || !focused->IsComposed())
        return;
    const Rect box = focused->GetScreenRect();
    // At scale 1 this is 4.5 rounded to 5 pixels; small scales stop at 2 so the ring stays
    // visible.
    const float band = std::max(2.0f, std::round(3.0f * _scale * 1.5f));
    const float gap = band;
    // Swings between 0.5 and 1, on unscaled time so that it keeps pulsing while the game is
    // paused.
    const float pulse = 0.75f + 0.25f * std::sin(static_cast<float>(Time::GetUnscaledTime()) * 6.0f);
    mesh.Begin({}, nullptr, Color(1.0f, 0.85f, 0.25f, pulse));
    // With a box starting at x = 100 and a band of 5, the bar covers 90 to 95 and the gap 95 to
    // 100.
    const float x0 = box.x - gap - band, y0 = box.y - gap - band;
    const float x1 = box.XMax() + gap + band, y1 = box.YMax() + gap + band;
    mesh.AddScreenRect({x0, y0, x1 - x0, band}, {0, 0}, {1, 1});
    mesh.AddScreenRect({x0, y1 - band, x1 - x0, band}, {0, 0}, {1, 1});
    // The side bars stop short of the top and bottom ones, since overlapping corners would blend
    // the translucent colour twice.
    mesh.AddScreenRect({x0, y0 + band, band, y1 - y0 - 2 * band}, {0, 0}, {1, 1});
    mesh.AddScreenRect({x1 - band, y0 + band, band, y1 - y0 - 2 * band}, {0, 0}, {1, 1});
    mesh.Flush(list, key, {});
}

}  // namespace Mirefold::Engine::UI
