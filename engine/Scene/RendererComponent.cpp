/*
 * Enters each renderer into the current engine's render system and gives subclasses the sort key
 * and flat transform their `Submit` uses.
 */
#include "engine/Scene/RendererComponent.h"

#include "engine/Core/Engine.h"
#include "engine/Core/Transform.h"
#include "engine/Scene/RenderSystem.h"

namespace Mirefold::Engine {

RendererComponent::RendererComponent() {
    if (Engine* engine = Engine::TryCurrent()) engine->GetSystem<RenderSystem>().Register(*this);
}

RendererComponent::~RendererComponent() {
    if (Engine* engine = Engine::TryCurrent()) {
        // The system may not exist here, so it is looked up rather than made.
        if (RenderSystem* system = engine->FindSystem<RenderSystem>()) system->Unregister(*this);
    }
}

DrawKey RendererComponent::GetDrawKey() const {
    DrawKey key = DrawKey::World(sortingLayer, sortingOrder);
    key.lit = lit;
    return key;
}

Transform2D RendererComponent::GetWorldTransform2D() const {
    return GetSceneObject() ? ToTransform2D(GetTransform()) : Transform2D{};
}

// The images of the unit x and y axes become the map's columns, so a quarter turn at scale 2 gives
// (0, 2) and (-2, 0).
Transform2D RendererComponent::ToTransform2D(const Transform& transform) {
    const Vector3 origin = transform.GetPosition();
    const Vector3 ex = transform.TransformVector({1, 0, 0});
    const Vector3 ey = transform.TransformVector({0, 1, 0});
    return {ex.x, ex.y, ey.x, ey.y, origin.x, origin.y, origin.z};
}

}  // namespace Mirefold::Engine
