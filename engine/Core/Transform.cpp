/*
 * Converts between local and world space for objects that rotate in the xy plane, and edits the
 * object hierarchy. A transform stores only local values; its parent and children come from the
 * SceneObject it belongs to, and world values are computed by walking the ancestors on each call.
 * World setters convert through the parent and store a local result. `SetParent` moves ownership
 * between lists and can then rebuild the local values to keep the world placement.
 */
#include "engine/Core/Transform.h"

#include "engine/Core/Log.h"
#include "engine/Core/Scene.h"
#include "engine/Core/SceneObject.h"

#include <algorithm>
#include <numbers>

namespace Mirefold::Engine {

namespace {

constexpr float RadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

// An axis scaled to zero has no inverse, so its coordinate becomes 0 instead of infinity or NaN.
float SafeDivide(float value, float by) {
    return by == 0.0f ? 0.0f : value / by;
}

}  // namespace

// The cosine and sine are cached for `ApplyLocal` and `UndoLocal`, so the angle must change only
// together with them. Degrees are stored unwrapped: 450 stays 450.
void Transform::SetLocalRotation(float degrees) {
    _localRotation = degrees;
    const float radians = degrees * RadiansPerDegree;
    _cos = std::cos(radians);
    _sin = std::sin(radians);
}

// Scales, then rotates, then translates. With position (10, 0), rotation 90 and scale (2, 1), the
// point (1, 0) becomes (2, 0), then (0, 2), then (10, 2).
Vector3 Transform::ApplyLocal(Vector3 point) const {
    const float c = _cos;
    const float s = _sin;
    const float x = point.x * _localScale.x;
    const float y = point.y * _localScale.y;
    return {_localPosition.x + c * x - s * y, _localPosition.y + s * x + c * y,
            _localPosition.z + point.z * _localScale.z};
}

// Reverses `ApplyLocal` step by step: (10, 2) from that example becomes (0, 2), is turned back to
// (2, 0) and divided to (1, 0).
Vector3 Transform::UndoLocal(Vector3 point) const {
    const float c = _cos;
    const float s = _sin;
    const Vector3 d = point - _localPosition;
    return {SafeDivide(c * d.x + s * d.y, _localScale.x), SafeDivide(-s * d.x + c * d.y, _localScale.y),
            SafeDivide(d.z, _localScale.z)};
}

Vector3 Transform::TransformPoint(Vector3 localPoint) const {
    const Vector3 inParent = ApplyLocal(localPoint);
    const Transform* parent = GetParent();
    return parent ? parent->TransformPoint(inParent) : inParent;
}

// The recursion undoes the root's transform first and this one last, the opposite order to
// `TransformPoint`.
Vector3 Transform::InverseTransformPoint(Vector3 worldPoint) const {
    const Transform* parent = GetParent();
    return UndoLocal(parent ? parent->InverseTransformPoint(worldPoint) : worldPoint);
}

Vector3 Transform::TransformVector(Vector3 localVector) const {
    // Subtracting the transformed origin cancels every translation and leaves rotation and scale.
    return TransformPoint(localVector) - TransformPoint(Vector3::Zero());
}

Vector3 Transform::GetPosition() const {
    const Transform* parent = GetParent();
    // The local position is already in the parent's space, so the walk starts at the parent, not
    // here.
    return parent ? parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(Vector3 position) {
    const Transform* parent = GetParent();
    // With an unrotated parent at x = 5 and scale 2, world x = 9 is stored as (9 - 5) / 2 = 2. If
    // the parent's scale is zero on an axis, 0 is stored there.
    _localPosition = parent ? parent->InverseTransformPoint(position) : position;
}

void Transform::GetWorldRotationAndScale(float& degrees, Vector3& scale) const {
    const Transform* parent = GetParent();
    if (!parent) {
        degrees = _localRotation;
        scale = _localScale;
        return;
    }
    float parentDegrees = 0.0f;
    Vector3 parentScale;
    parent->GetWorldRotationAndScale(parentDegrees, parentScale);
    // A mirrored parent reverses the sense of a child's turn: a parent at 30 degrees with scale
    // (-1, 1) and a local 20 give 10. Two negative axes make a positive product and do not count
    // as mirrored.
    const bool parentMirrored = parentScale.x * parentScale.y < 0.0f;
    degrees = parentDegrees + (parentMirrored ? -_localRotation : _localRotation);
    scale = Vector3::Scale(parentScale, _localScale);
}

float Transform::GetRotation() const {
    float degrees = 0.0f;
    Vector3 scale;
    GetWorldRotationAndScale(degrees, scale);
    return degrees;
}

void Transform::SetRotation(float degrees) {
    const Transform* parent = GetParent();
    if (!parent) {
        SetLocalRotation(degrees);
        return;
    }
    float parentDegrees = 0.0f;
    Vector3 parentScale;
    parent->GetWorldRotationAndScale(parentDegrees, parentScale);
    // Inverts `GetWorldRotationAndScale`: for a world angle of 10 under that mirrored parent at
    // 30, the difference is -20 and the stored angle 20.
    const float relative = degrees - parentDegrees;
    SetLocalRotation(parentScale.x * parentScale.y < 0.0f ? -relative : relative);
}

// Multiplies scales axis by axis and ignores rotation, so it cannot express the skew of a rotated
// child under an unevenly scaled parent.
Vector3 Transform::GetLossyScale() const {
    const Transform* parent = GetParent();
    return parent ? Vector3::Scale(parent->GetLossyScale(), _localScale) : _localScale;
}

bool Transform::IsMirrored() const {
    const Vector3 scale = GetLossyScale();
    return scale.x * scale.y < 0.0f;
}

Transform* Transform::GetParent() const {
    SceneObject* parent = _object.GetParent();
    return parent ? &parent->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    SceneObject& self = _object;
    SceneObject* newParent = parent ? &parent->_object : nullptr;
    if (newParent == self._parent) return;
    // `IsChildOf` also accepts the transform itself, so this rejects self-parenting as well as
    // cycles, which would make the ancestor walks endless.
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("Cannot parent '" + self.GetPath() + "' under itself or its descendant '" +
                   newParent->GetPath() + "'");
        return;
    }
    // World values are read while the old parent is still linked; after the move they would be
    // computed through the new one.
    const Vector3 position = GetPosition();
    const float rotation = GetRotation();
    const Vector3 scale = GetLossyScale();

    auto& from = self.GetOwnerList();
    auto found =
        std::find_if(from.begin(), from.end(), [&self](const auto& owned) { return owned.get() == &self; });
    if (found == from.end()) return;
    // Moved out before the erase, or erasing the owning pointer would delete the object.
    std::unique_ptr<SceneObject> moved = std::move(*found);
    from.erase(found);
    if (newParent) {
        newParent->_children.push_back(std::move(moved));
        self._parent = newParent;
        if (newParent->_scene != self._scene) self.SetSceneRecursive(*newParent->_scene);
    } else {
        // Detaching makes it a root of the scene it is already in, not of the active scene.
        self._scene->_roots.push_back(std::move(moved));
        self._parent = nullptr;
    }

    // Each value is rebuilt from the new parent alone: a world scale of 2 under a parent scale of
    // 4 is stored as 0.5. When the flag is false the local values stay and the world placement may
    // change.
    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
        const Vector3 parentScale = parent ? parent->GetLossyScale() : Vector3::One();
        _localScale = {SafeDivide(scale.x, parentScale.x), SafeDivide(scale.y, parentScale.y),
                       SafeDivide(scale.z, parentScale.z)};
    }
    // Comes last because the new ancestors may change whether the object is active, and hooks
    // should see the final parent, scene and placement.
    self.RefreshActivation();
}

std::size_t Transform::GetChildCount() const {
    return _object.GetChildCount();
}

Transform* Transform::GetChild(std::size_t index) const {
    SceneObject* child = _object.GetChild(index);
    return child ? &child->GetTransform() : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    // For "Menu/Play" the first pass matches "Menu" and leaves "Play", the second matches "Play"
    // and leaves nothing. The first sibling with a matching name is taken without backtracking, so
    // a later "Menu" is not searched. Inactive children match too.
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& child : current->_object._children) {
            if (child->GetName() == name) {
                next = &child->GetTransform();
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

std::size_t Transform::GetSiblingIndex() const {
    const auto& siblings = _object.GetOwnerList();
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == &_object) return i;
    }
    return 0;
}

void Transform::SetSiblingIndex(std::size_t index) {
    auto& siblings = _object.GetOwnerList();
    const std::size_t current = GetSiblingIndex();
    // The list holds at least this object, so the subtraction does not wrap. The index is the
    // final position after removal: moving A to 1 in A, B, C leaves B, C and then gives B, A, C.
    index = std::min(index, siblings.size() - 1);
    std::unique_ptr<SceneObject> moved = std::move(siblings[current]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(current));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(moved));
}

void Transform::SetAsLastSibling() {
    // The size is one past the end and gets clamped to the last position.
    SetSiblingIndex(_object.GetOwnerList().size());
}

Transform& Transform::GetRoot() {
    Transform* current = this;
    while (Transform* parent = current->GetParent()) current = parent;
    return *current;
}

// A transform counts as a child of itself here, which `SetParent` relies on.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* current = this; current; current = current->GetParent()) {
        if (current == &ancestor) return true;
    }
    return false;
}

}  // namespace Mirefold::Engine
