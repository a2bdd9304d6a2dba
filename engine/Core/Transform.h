#pragma once

#include "engine/Core/Vector.h"

#include <cstddef>
#include <string_view>

namespace Mirefold::Engine {

class SceneObject;

/// Position, rotation about z and scale of a scene object, relative to its parent, and the
/// object's place in the hierarchy. Embedded in its `SceneObject`; lives and dies with it.
/// Positions are world units; rotations are degrees counter-clockwise about z. World rotation and
/// scale are exact for axis-aligned scales (mirroring included) and approximate otherwise.
class Transform {
public:
    explicit Transform(SceneObject& object) : _object(object) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& GetSceneObject() const { return _object; }

    Vector3 GetLocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 position) { _localPosition = position; }
    float GetLocalRotation() const { return _localRotation; }
    void SetLocalRotation(float degrees);
    Vector3 GetLocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 scale) { _localScale = scale; }

    Vector3 GetPosition() const;
    void SetPosition(Vector3 position);
    float GetRotation() const;
    void SetRotation(float degrees);
    /// The product of the scales up the hierarchy.
    Vector3 GetLossyScale() const;
    /// True when an odd number of axes is flipped up the hierarchy (x·y scale negative).
    bool IsMirrored() const;

    /// A point of this object's local space in world space, and back. An axis of zero scale maps
    /// back to 0.
    Vector3 TransformPoint(Vector3 localPoint) const;
    Vector3 InverseTransformPoint(Vector3 worldPoint) const;
    /// A direction or offset without the translation.
    Vector3 TransformVector(Vector3 localVector) const;

    /// The parent's transform, or null for a root object.
    Transform* GetParent() const;
    /// Moves this object under `parent` (null: a root object of the scene it is in).
    /// With `worldPositionStays` the world position, rotation and scale are kept; otherwise the
    /// local values are. Parenting to itself or a descendant is refused with a logged error.
    /// Activation hooks run when the move changes whether the object is active.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t GetChildCount() const;
    /// The child at `index` in sibling order; null when out of range.
    Transform* GetChild(std::size_t index) const;
    /// The descendant at a "/"-separated path of names ("Panel/Button"), or null.
    Transform* Find(std::string_view path) const;
    std::size_t GetSiblingIndex() const;
    /// Moves this object within its siblings (clamped to the last place).
    void SetSiblingIndex(std::size_t index);
    void SetAsLastSibling();
    Transform& GetRoot();
    /// True when `ancestor` is this transform or one of its ancestors.
    bool IsChildOf(const Transform& ancestor) const;

private:
    Vector3 ApplyLocal(Vector3 point) const;
    Vector3 UndoLocal(Vector3 point) const;
    /// World rotation and lossy scale in one walk up the hierarchy.
    void GetWorldRotationAndScale(float& degrees, Vector3& scale) const;

    SceneObject& _object;
    Vector3 _localPosition;
    float _localRotation = 0.0f;
    /// Cosine and sine of `_localRotation`, kept with it: points are mapped far more often than
    /// rotations change.
    float _cos = 1.0f;
    float _sin = 0.0f;
    Vector3 _localScale = Vector3::One();
};

}  // namespace Mirefold::Engine
