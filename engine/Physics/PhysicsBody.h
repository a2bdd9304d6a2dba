#pragma once

// Internal to engine/Physics: the one place besides the .cpp files that sees Box2D.

#include "engine/Core/Vector.h"
#include "engine/Physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <numbers>

namespace Mirefold::Engine {

class Transform;

inline constexpr float DegreesToRadians = std::numbers::pi_v<float> / 180.0f;
inline constexpr float RadiansToDegrees = 180.0f / std::numbers::pi_v<float>;

inline b2Vec2 ToBox2D(Vector2 v) {
    return {v.x, v.y};
}
inline Vector2 FromBox2D(b2Vec2 v) {
    return {v.x, v.y};
}

inline b2BodyType ToBodyType(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Dynamic:
            return b2_dynamicBody;
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
    }
    return b2_staticBody;
}

/// A Box2D body with what keeps it and its transform in step. Owned by the `PhysicsWorld`; the
/// component that asked for it destroys it before its object goes away.
struct PhysicsBody {
    b2Body* body = nullptr;
    /// The transform of the owning object; outlives the body.
    Transform* transform = nullptr;
    /// The rigid body component, or null for the static body of a collider without one.
    Rigidbody2D* rigidbody = nullptr;

    /// The transform's world pose when the two were last exchanged; a transform that reads
    /// differently was moved by game code and teleports the body.
    Vector2 syncedPosition;
    float syncedRotation = 0.0f;

    // A physics move requested for the next step.
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    Vector2 movePosition;
    float moveRotation = 0.0f;  ///< degrees

    // A move being stepped: the body's own motion, given back after the step.
    bool movingPosition = false;
    bool movingRotation = false;
    b2Vec2 savedVelocity{0.0f, 0.0f};
    float savedAngularVelocity = 0.0f;
    float savedGravityScale = 1.0f;
};

}  // namespace Mirefold::Engine
