#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/Vector.h"

#include <cstdint>
#include <vector>

namespace Mirefold::Engine {

class PhysicsWorld;
class Rigidbody2D;
struct PhysicsBody;

/// Which colliders touch: two collide when each one's category is in the other's mask, unless
/// they share a group index (positive: always collide, negative: never).
struct CollisionFilter2D {
    std::uint16_t categoryBits = 0x0001;
    std::uint16_t maskBits = 0xFFFF;
    std::int16_t groupIndex = 0;
};

/// Base of the 2D colliders: a shape in its object's local space (scaled by the object's lossy
/// scale when it is built) with its surface settings. It belongs to the `Rigidbody2D` on the same
/// object when there is one, else it is a static collider of its own at the object's pose. Its
/// shapes exist while the component is active and enabled; changing a setting rebuilds them.
/// Scale changes of the object are picked up at the next rebuild, not every frame.
class Collider2D : public Component {
public:
    ~Collider2D() override;

    /// Centre of the shape in the object's local space (world units).
    Vector2 GetOffset() const { return _offset; }
    void SetOffset(Vector2 offset);
    /// kg/m²; gives the body its mass only with `Rigidbody2D::SetUseAutoMass`. Default 1.
    float GetDensity() const { return _density; }
    void SetDensity(float density);
    /// Coulomb friction (default 0.4) and restitution (bounciness, default 0).
    float GetFriction() const { return _friction; }
    void SetFriction(float friction);
    float GetRestitution() const { return _restitution; }
    void SetRestitution(float restitution);
    CollisionFilter2D GetFilter() const { return _filter; }
    void SetFilter(CollisionFilter2D filter);

    /// The rigid body the shapes are part of, or null for a static collider.
    Rigidbody2D* GetAttachedRigidbody() const;
    /// The shapes are in the simulation.
    bool IsAttached() const { return _attachedTo != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    /// One convex piece of a collider, before the object's scale.
    struct Shape {
        bool isCircle = false;
        Vector2 center;
        Vector2 halfSize;     ///< box
        float radius = 0.0f;  ///< circle
        /// Box only: its corners rounded by this radius, around the box (a capsule's core).
        float rounding = 0.0f;
        /// Share of the collider's density, so that overlapping pieces weigh what the whole does.
        float densityScale = 1.0f;
    };
    /// The pieces of this collider in local space.
    virtual void GetShapes(std::vector<Shape>& shapes) const = 0;
    /// Rebuilds the shapes after a setting of the derived collider changed.
    void Rebuild();

private:
    friend class Rigidbody2D;

    /// Builds the shapes on the object's rigid body or on a static body of its own.
    void Attach();
    /// Removes the shapes (and the own static body).
    void Detach();

    PhysicsWorld* _world = nullptr;
    /// The body carrying the shapes: the rigid body's or `_ownBody`.
    PhysicsBody* _attachedTo = nullptr;
    PhysicsBody* _ownBody = nullptr;
    /// Between OnEnable and OnDisable: the shapes should exist.
    bool _wantsShapes = false;
    Vector2 _offset;
    float _density = 1.0f;
    float _friction = 0.4f;
    float _restitution = 0.0f;
    CollisionFilter2D _filter;
};

}  // namespace Mirefold::Engine
