/*
 * Sways the wagons with chained tweens while the train itself moves towards lower x and starts
 * over at the end of its stretch.
 */
#include "Background/TrainManager.h"

#include "engine/Core/Time.h"
#include "engine/Core/Transform.h"
#include "engine/Scene/TweenTransform.h"

namespace Mirefold::Kavo2::Background {

void TrainManager::Awake() {
    for (const auto& wagon : wagons) Bob(wagon);
}

// Each cycle draws a new duration and delay, so the wagons drift out of step; the way down takes
// as long as the way up.
void TrainManager::Bob(const Engine::Handle<Engine::SceneObject>& wagon) {
    if (!wagon) return;
    const float duration = _random.Range(MinBobDuration, MaxBobDuration);
    const float delay = _random.Range(0.0f, MaxBobDelay);
    // A handle instead of `this`, because the component may be destroyed before the tween ends;
    // the cast then yields null and the chain stops.
    Engine::Handle<Component> self = GetHandle();
    Engine::TweenTransform::MoveLocalYTo(wagon->GetTransform(), BobHeight, duration)
        .SetDelay(delay)
        .SetEase(Engine::Ease::OutSine)
        .OnComplete([self, wagon, duration] {
            if (!wagon) return;
            Engine::TweenTransform::MoveLocalYTo(wagon->GetTransform(), 0.0f, duration)
                .SetEase(Engine::Ease::InSine)
                .OnComplete([self, wagon] {
                    if (auto* train = dynamic_cast<TrainManager*>(self.Get())) train->Bob(wagon);
                });
        });
}

void TrainManager::Update() {
    if (travelSpeed <= 0.0f || !(travelStartX > travelEndX)) return;
    Engine::Transform& transform = GetTransform();
    Engine::Vector3 at = transform.GetLocalPosition();
    at.x -= travelSpeed * Engine::Time::GetDeltaTime();
    // Any overshoot is dropped: the train restarts exactly at `travelStartX`.
    if (at.x < travelEndX) at.x = travelStartX;
    transform.SetLocalPosition(at);
}

}  // namespace Mirefold::Kavo2::Background
