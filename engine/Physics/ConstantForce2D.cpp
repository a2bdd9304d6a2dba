/*
 * Keeps the component registered with the physics world while it is enabled. `_registered` stops a
 * repeated enable or disable from acting twice, and the destructor removes a component that is
 * still registered.
 */
#include "engine/Physics/ConstantForce2D.h"

#include "engine/Physics/PhysicsWorld.h"
#include "engine/Physics/Rigidbody2D.h"

namespace Mirefold::Engine {

ConstantForce2D::~ConstantForce2D() {
    if (_registered && _world) _world->RemoveConstantForce(*this);
}

void ConstantForce2D::OnEnable() {
    if (!_world) _world = &PhysicsWorld::Get();
    if (_registered) return;
    _rigidbody = Handle<Rigidbody2D>(GetComponent<Rigidbody2D>());
    _world->AddConstantForce(*this);
    _registered = true;
}

void ConstantForce2D::OnDisable() {
    if (!_registered) return;
    _world->RemoveConstantForce(*this);
    _registered = false;
}

}  // namespace Mirefold::Engine
