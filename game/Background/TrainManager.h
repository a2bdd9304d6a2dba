#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/Handle.h"
#include "engine/Core/Random.h"
#include "engine/Core/SceneObject.h"

#include <vector>

namespace Mirefold::Kavo2::Background {

/// A passing train: every wagon bobs on its own beat (up 0.02 units over 0.1–0.2 s with an out-sine
/// ease after a pause of up to 0.3 s, back down with an in-sine ease, again with new draws) for as
/// long as it exists, and the whole train rolls across the street and comes round again.
class TrainManager final : public Engine::Component {
public:
    static constexpr float BobHeight = 0.02f;
    static constexpr float MinBobDuration = 0.1f, MaxBobDuration = 0.2f, MaxBobDelay = 0.3f;

    std::vector<Engine::Handle<Engine::SceneObject>> wagons;
    /// World units per second the train rolls to the left; 0 parks it.
    float travelSpeed = 0.0f;
    /// Local x where the train enters, and where it has left the street and starts over.
    float travelStartX = 0.0f;
    float travelEndX = 0.0f;

    void Awake() override;
    void Update() override;

private:
    void Bob(const Engine::Handle<Engine::SceneObject>& wagon);

    /// Cosmetic draws of its own, so the scenery never shifts the game's shared random sequence.
    Engine::RandomStream _random{0x7261696eu};
};

}  // namespace Mirefold::Kavo2::Background
