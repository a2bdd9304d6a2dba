/*
 * Feeds the object's world position to a trail ribbon each animation step and draws the ribbon
 * while it is visible, registered with the animation system from construction to destruction.
 */
#include "engine/Scene/TrailRendererComponent.h"

#include "engine/Core/Transform.h"

namespace Mirefold::Engine {

TrailRendererComponent::TrailRendererComponent(TrailSettings settings) : _ribbon(std::move(settings)) {
    AnimationSystem::Register(*this, *this, AnimationPhase::Effects);
}

TrailRendererComponent::~TrailRendererComponent() {
    AnimationSystem::Unregister(*this);
}

void TrailRendererComponent::StepAnimation(float deltaTime, float unscaledDeltaTime) {
    // A stopped ribbon still steps while points remain, so they can fade out.
    if (!_ribbon.IsEmitting() && _ribbon.GetPointCount() == 0) return;
    _ribbon.Step(useUnscaledTime ? unscaledDeltaTime : deltaTime, GetTransform().GetPosition());
}

void TrailRendererComponent::Submit(DrawList& list, RenderSystem&) {
    if (_ribbon.IsVisible()) _ribbon.Submit(list, GetDrawKey());
}

}  // namespace Mirefold::Engine
