/*
 * Describes the particle effects and the bullet trail of a run as plain settings and registers a
 * template for each. Most particle templates pass through BuildPooledEffect, which plays them on
 * enabling and adds the callback for their return; the rune burst is set up by hand without it.
 * AddBlood uses the same blood settings for an effect that stays with its parent. The settings
 * getters start from Burst and then override what differs, so their assignments must come after
 * that call.
 */
#include "Scenes/EffectTemplates.h"

#include "Gameplay/BulletTrail.h"
#include "Gameplay/PSCallback.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Templates.h"
#include "engine/Scene/LineRenderer.h"
#include "engine/Scene/ParticleSystemComponent.h"

#include <string>

namespace Mirefold::Kavo2::Scenes {
namespace {

using namespace Mirefold::Engine;

/// A one-shot burst of `count` particles.
ParticleSettings Burst(int count, float duration) {
    ParticleSettings settings;
    settings.duration = duration;
    settings.looping = false;
    settings.bursts = {{0.0f, count}};
    // Twice the burst leaves headroom for it alone; an effect that also emits over time has to
    // raise this cap itself.
    settings.maxParticles = count * 2;
    return settings;
}

/// A pooled effect: plays whenever the pool switches it on, and goes back once it is over.
void BuildPooledEffect(SceneObject& root, ParticleSettings settings) {
    auto& effect = root.AddComponent<ParticleSystemComponent>(std::move(settings));
    effect.playOnEnable = true;
    effect.sortingOrder = EffectTemplates::SortingOrder;
    // The callback needs to know which system to watch, so the effect is created first.
    root.AddComponent<Gameplay::PSCallback>().ps = &effect;
}

}  // namespace

ParticleSettings EffectTemplates::GetMuzzleSettings() {
    ParticleSettings settings = Burst(10, 0.05f);
    // Very short lives keep the flash tight: even the fastest spark, at 7 units per second for
    // 0.12 seconds, covers less than 0.84 units, and drag shortens that.
    settings.lifetimeMin = 0.05f, settings.lifetimeMax = 0.12f;
    settings.speedMin = 2.0f, settings.speedMax = 7.0f;
    settings.spread = 360.0f;  // the shot may go either way
    settings.drag = 4.0f;
    settings.sizeMin = 0.05f, settings.sizeMax = 0.12f;
    settings.sizeOverLife = FloatCurve(1.0f, 0.2f);
    settings.startColor = Color::FromBytes(255, 235, 4);
    // The end colour has zero alpha, so the sparks fade out instead of vanishing abruptly.
    settings.colorOverLife = ColorGradient(Color::White(), Color::FromBytes(255, 120, 0, 0));
    settings.alignToVelocity = true;
    settings.blend = BlendMode::Additive;
    return settings;
}

ParticleSettings EffectTemplates::GetHitSettings() {
    ParticleSettings settings = Burst(14, 0.05f);
    settings.lifetimeMin = 0.12f, settings.lifetimeMax = 0.35f;
    settings.speedMin = 1.5f, settings.speedMax = 6.0f;
    settings.spread = 360.0f;
    // Unlike the muzzle sparks, these live long enough to fall visibly: without drag, about 0.55
    // units in 0.35 seconds.
    settings.gravity = {0.0f, -9.0f};
    settings.drag = 2.0f;
    settings.sizeMin = 0.03f, settings.sizeMax = 0.08f;
    settings.startColor = Color::FromBytes(255, 214, 140);
    settings.colorOverLife = ColorGradient(Color::White(), Color::FromBytes(255, 90, 20, 0));
    settings.alignToVelocity = true;
    settings.blend = BlendMode::Additive;
    return settings;
}

ParticleSettings EffectTemplates::GetBloodSettings(bool massacre) {
    // A splash, then a short spray: the body flies on while it bleeds, so the spray leaves a trail
    // along its flight. A critical kill gushes from every cut in pulses.
    ParticleSettings settings = Burst(massacre ? 8 : 14, massacre ? 0.5f : 0.3f);
    // Replaces the single burst set by Burst. The last pulse, at 0.3, must stay within the
    // duration of 0.5 to be emitted.
    if (massacre) settings.bursts = {{0.0f, 8}, {0.15f, 6}, {0.3f, 5}};
    // Over its duration the spray adds about 24 × 0.5 = 12 drops to the 19 of the pulses, or 50 ×
    // 0.3 = 15 to the single splash of 14.
    settings.rateOverTime = massacre ? 24.0f : 50.0f;
    // Overrides the cap from Burst, which would be 16 or 28 and could cut the spray short; 64
    // holds either total of about 30.
    settings.maxParticles = 64;
    settings.lifetimeMin = 0.4f, settings.lifetimeMax = 0.85f;
    settings.speedMin = 1.0f, settings.speedMax = massacre ? 4.0f : 3.5f;
    settings.direction = 90.0f;
    settings.spread = massacre ? 110.0f : 80.0f;
    settings.gravity = {0.0f, -14.0f};
    settings.drag = 0.5f;
    settings.sizeMin = 0.07f, settings.sizeMax = massacre ? 0.18f : 0.16f;
    settings.sizeOverLife = FloatCurve(1.0f, 0.45f);
    settings.startColor = Color::FromBytes(170, 10, 14);
    // Drops keep their full colour for 70% of their life and fade only in the rest. The blend mode
    // is left at its default, since additive blending would make the dark red glow.
    settings.colorOverLife =
        ColorGradient({{0.0f, Color::White()}, {0.7f, Color::White()}, {1.0f, Color(1, 1, 1, 0)}});
    return settings;
}

ParticleSettings EffectTemplates::GetRunePickupSettings() {
    ParticleSettings settings = Burst(30, 0.05f);
    settings.lifetimeMin = 0.3f, settings.lifetimeMax = 0.7f;
    settings.speedMin = 1.0f, settings.speedMax = 4.0f;
    settings.spread = 360.0f;
    // Sparks start spread over a small area rather than from a single point.
    settings.emitRadius = 0.15f;
    settings.gravity = {0.0f, 2.5f};  // sparks of the rune float up
    settings.drag = 3.0f;
    settings.sizeMin = 0.06f, settings.sizeMax = 0.16f;
    settings.sizeOverLife = FloatCurve(1.0f, 0.0f);
    settings.startColor = Color::FromBytes(140, 230, 255);
    settings.colorOverLife = ColorGradient(Color::White(), Color(1, 1, 1, 0));
    settings.blend = BlendMode::Additive;
    return settings;
}

ParticleSystemComponent& EffectTemplates::AddBlood(SceneObject& parent, Vector2 localPosition,
                                                   bool massacre) {
    SceneObject& object = parent.CreateChild(massacre ? "MassacreBlood" : "Blood");
    object.GetTransform().SetLocalPosition({localPosition.x, localPosition.y, 0.0f});
    // No PSCallback is added here: this object belongs to its parent and must not be handed to a
    // pool when the effect ends.
    auto& effect = object.AddComponent<ParticleSystemComponent>(GetBloodSettings(massacre));
    effect.sortingOrder = SortingOrder;
    // Deactivated last, once the effect is configured; the owner has to activate the object before
    // any blood can show.
    object.SetActive(false);
    return effect;
}

void EffectTemplates::Register() {
    Templates::Register(std::string(BulletTrail), [](SceneObject& root) {
        auto& line = root.AddComponent<LineRenderer>();
        // The points are world positions, so moving the pooled object does not drag the line
        // along.
        line.useWorldSpace = true;
        line.startWidth = 0.05f;
        line.endWidth = 0.02f;
        line.sortingOrder = SortingOrder;
        // Both ends exist from the start, so a shot only has to overwrite them.
        line.points.assign(2, Vector3{});
        // Inside this class `BulletTrail` names the path constant, so the component type needs the
        // leading `::`.
        line.SetColors(::BulletTrail::FadedStart, ::BulletTrail::FadedEnd);  // nothing shows before a shot
        root.AddComponent<::BulletTrail>().lr = &line;
    });
    Templates::Register(std::string(BulletMuzzle),
                        [](SceneObject& root) { BuildPooledEffect(root, GetMuzzleSettings()); });
    Templates::Register(std::string(BulletHit),
                        [](SceneObject& root) { BuildPooledEffect(root, GetHitSettings()); });
    Templates::Register(std::string(Blood),
                        [](SceneObject& root) { BuildPooledEffect(root, GetBloodSettings(false)); });
    Templates::Register(std::string(MassacreBlood),
                        [](SceneObject& root) { BuildPooledEffect(root, GetBloodSettings(true)); });
    Templates::Register(std::string(RunePickup), [](SceneObject& root) {
        // Built without BuildPooledEffect, because its PSCallback would send the burst to a pool
        // while its holder still wants to replay it.
        auto& effect = root.AddComponent<ParticleSystemComponent>(GetRunePickupSettings());
        effect.playOnEnable = true;
        effect.sortingOrder = SortingOrder;
    });
}

}  // namespace Mirefold::Kavo2::Scenes
