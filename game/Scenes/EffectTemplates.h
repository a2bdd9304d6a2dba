#pragma once

#include "engine/Core/Vector.h"
#include "engine/Render/ParticleSystem.h"

#include <string_view>

namespace Mirefold::Engine {
class ParticleSystemComponent;
class SceneObject;
}  // namespace Mirefold::Engine

namespace Mirefold::Kavo2::Scenes {

/// The short-lived effects of a run, built in code and registered as templates for the object
/// pool (`Utilities::PoolManager`):
/// - "BulletTrail": a two-point world-space `LineRenderer` with a `BulletTrail` (take it as kind
///   `BulletTrail`, then `Initialize`); it returns to its pool when faded.
/// - "BulletMuzzle", "BulletHit": sparks of a revolver shot and of its hit; "Gameplay/Blood" and
///   "Gameplay/MassacreBlood": the blood of a kill and of a critical kill. Each plays when it is
///   switched on (as the pool hands it out) and carries a `Gameplay::PSCallback`, so that it goes
///   back to the pool it came from (of particle effects or of plain objects) once it is over.
/// - "Gameplay/RunePickup": the burst where the hero strikes the rune. It replays each time it is
///   switched on and stays where it is (the run holds it and restarts it by switching it off and
///   on), so it has no pool return.
/// The effects draw on sorting order `SortingOrder`, in front of figures and ragdolls.
class EffectTemplates {
public:
    static constexpr std::string_view BulletTrail = "BulletTrail";
    static constexpr std::string_view BulletMuzzle = "BulletMuzzle";
    static constexpr std::string_view BulletHit = "BulletHit";
    static constexpr std::string_view Blood = "Gameplay/Blood";
    static constexpr std::string_view MassacreBlood = "Gameplay/MassacreBlood";
    static constexpr std::string_view RunePickup = "Gameplay/RunePickup";
    static constexpr int SortingOrder = 100;

    /// Registers every template above in the current engine context.
    static void Register();

    /// What each effect emits.
    static Engine::ParticleSettings GetMuzzleSettings();
    static Engine::ParticleSettings GetHitSettings();
    static Engine::ParticleSettings GetBloodSettings(bool massacre);
    static Engine::ParticleSettings GetRunePickupSettings();

    /// A hidden blood effect (not playing, object inactive) as a child "Blood" (or
    /// "MassacreBlood") of `parent` at `localPosition`: for effects that belong to a figure or a
    /// ragdoll rather than to the pool. Owned by `parent`'s tree.
    static Engine::ParticleSystemComponent& AddBlood(Engine::SceneObject& parent,
                                                     Engine::Vector2 localPosition, bool massacre);
};

}  // namespace Mirefold::Kavo2::Scenes
