#pragma once

// Internal to engine/Physics.

#include "engine/Physics/PhysicsBody.h"
#include "engine/Physics/PhysicsWorld.h"

#include <memory>
#include <vector>

namespace Mirefold::Engine {

/// The Box2D world and the registries that give the physics its fixed order.
struct PhysicsWorld::Impl final : b2DestructionListener {
    explicit Impl(PhysicsWorld& owner);

    void SayGoodbye(b2Joint* joint) override { owner.ForgetJoint(joint->GetUserData().pointer); }
    void SayGoodbye(b2Fixture*) override {}

    PhysicsWorld& owner;
    b2World world;
    /// Static body at the origin that joints without a connected body hold on to.
    b2Body* ground = nullptr;
    /// In creation order.
    std::vector<std::unique_ptr<PhysicsBody>> bodies;
    /// In the order they were enabled.
    std::vector<ConstantForce2D*> constantForces;
    std::vector<HingeJoint2D*> joints;
};

}  // namespace Mirefold::Engine
