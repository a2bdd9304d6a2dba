#include "engine/Core/Object.h"

#include "engine/Core/Component.h"
#include "engine/Core/SceneObject.h"

namespace Mirefold::Engine {

Object::Object() : _handleBlock(std::make_shared<HandleBlock>(HandleBlock{this})) {}

Object::~Object() {
    _handleBlock->target = nullptr;
}

bool IsGoneOrGoing(const Object* object) {
    if (!object) return true;
    if (object->IsMarkedForDestroy()) return true;
    const SceneObject* owner = nullptr;
    if (const auto* component = dynamic_cast<const Component*>(object)) {
        owner = component->GetSceneObject();
    } else {
        owner = static_cast<const SceneObject*>(object)->GetParent();
    }
    for (; owner; owner = owner->GetParent()) {
        if (owner->IsMarkedForDestroy()) return true;
    }
    return false;
}

}  // namespace Mirefold::Engine
