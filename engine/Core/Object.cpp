/*
 * Ties an object's life to the block its handles share, and finds out whether an object is on its
 * way out by walking up its owners.
 */
#include "engine/Core/Object.h"

#include "engine/Core/Component.h"
#include "engine/Core/Handle.h"
#include "engine/Core/SceneObject.h"

#include <stdexcept>

namespace Mirefold::Engine {

Object::Object() : _handleBlock(std::make_shared<HandleBlock>(HandleBlock{this})) {}

Object::~Object() {
    // Handles may keep the block alive after this, so it is cleared rather than left pointing
    // here.
    _handleBlock->target = nullptr;
}

bool IsGoneOrGoing(const Object* object) {
    if (!object) return true;
    if (object->IsMarkedForDestroy()) return true;
    const SceneObject* owner = nullptr;
    if (const auto* component = dynamic_cast<const Component*>(object)) {
        owner = component->GetSceneObject();
    } else {
        // Unchecked cast: whatever is not a component is taken to be a scene object.
        owner = static_cast<const SceneObject*>(object)->GetParent();
    }
    for (; owner; owner = owner->GetParent()) {
        if (owner->IsMarkedForDestroy()) return true;
    }
    return false;
}

void ThrowAbsentHandle() {
    throw std::logic_error("dereferenced an absent handle");
}

}  // namespace Mirefold::Engine
