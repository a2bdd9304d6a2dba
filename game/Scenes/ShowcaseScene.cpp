/*
 * Builds a small playable street and gives it just enough behaviour to react to the player. A
 * strike read from the input each frame goes out as an "Input" event, and the hero, subscribed to
 * that event, answers with an attack, a burst of sparks and a sound. The two sides know nothing of
 * each other: the observer service is their only link, so it has to exist before the hero is
 * enabled. The builder at the end puts the objects together, and the components look up their
 * partners once they start.
 */
#include "Scenes/ShowcaseScene.h"

#include <string>

#include "Background/EnvironmentManager.h"
#include "Gameplay/Managers/InputManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "Structs/Enums/WeaponCategory.h"
#include "Scenes/BackgroundTemplates.h"
#include "Utility/EnumText.h"
#include "engine/Core/Scene.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Time.h"
#include "engine/Scene/AudioSourceComponent.h"
#include "engine/Scene/CameraComponent.h"
#include "engine/Scene/ParticleSystemComponent.h"
#include "engine/Scene/RendererComponent.h"
#include "engine/Scene/SkeletonAnimation.h"
#include "engine/Scene/TextLabel.h"

namespace Mirefold::Kavo2::Scenes {
namespace {

using namespace Mirefold::Engine;

/// Shows the current chapter's scenery as soon as the street starts (the menu's fade-in, which
/// sets it in the full game, does not run here yet).
class StreetScenery final : public Component {
public:
    // An absent environment manager is tolerated: the street then starts without its scenery being
    // set.
    void Start() override {
        if (auto* environment = Background::EnvironmentManager::instance.Get()) environment->SetBackground();
    }
};

/// Sends "Input" for every strike the player makes: the street has no run to gate it.
class StreetInput final : public Component {
public:
    // A side of 0 means no strike this frame, so no event is sent for it; a negative side is left
    // and a positive one right.
    void Update() override {
        const int side = Gameplay::InputManager::ReadStrikeSide();
        if (side != 0) ObserverSystem::ObserverService::instance->Notify(ObserverSystem::ObserverEvent::Input, side);
    }
};

/// The hero in guard: strikes to the side of each "Input", cycling through the weapon's four strikes.
class StreetHero final : public Component {
public:
    void OnEnable() override {
        ObserverSystem::ObserverService::instance->Subscribe<&StreetHero::Strike>(ObserverSystem::ObserverEvent::Input, this);
    }

    // This subscription is made by hand, so it has to be undone by hand, or the service would go
    // on calling a hero that is disabled. The service is looked up with a null check because it
    // may already be gone by then.
    void OnDisable() override {
        if (auto* bus = ObserverSystem::ObserverService::instance.Get()) {
            bus->Unsubscribe<&StreetHero::Strike>(ObserverSystem::ObserverEvent::Input, this);
        }
    }

    // The sparks sit on a child object so that a strike can move them without moving the hero. All
    // three parts are kept as handles and tested before use, so a missing one only drops its part
    // of the effect.
    void Start() override {
        _figure = Handle<SkeletonAnimation>(GetComponent<SkeletonAnimation>());
        _sparks = Handle<ParticleSystemComponent>(GetComponentInChildren<ParticleSystemComponent>());
        _sound = Handle<AudioSourceComponent>(GetComponent<AudioSourceComponent>());
        PlayIdle();
    }

private:
    std::string WeaponName() const { return std::string(Utilities::EnumToString(_weapon)); }

    void PlayIdle() {
        if (!_figure || !_figure->GetState()) return;
        const std::string idle = _weapon == Kavo2::Enums::WeaponCategory::Fist ? "FistIdle" : WeaponName() + "Idle";
        _figure->GetState()->SetAnimation(0, idle, true);
    }

public:
    // Without a figure or its animation state the whole strike is skipped, sparks and sound
    // included, and the strike counter stays where it is.
    void Strike(int side) {
        if (!_figure || !_figure->GetState()) return;
        _figure->SetFlipX(side < 0);
        const std::string attack = WeaponName() + "Attack" + std::to_string(_strike);
        // The counter runs 0, 1, 2, 3 and back to 0. It moves on after the attack's name is made,
        // so the first strike plays the attack ending in 0.
        _strike = (_strike + 1) % 4;
        _figure->GetState()->SetAnimation(0, attack, false);
        const std::string idle = _weapon == Kavo2::Enums::WeaponCategory::Fist ? "FistIdle" : WeaponName() + "Idle";
        // The idle is queued behind the attack on the same track. Setting it directly would
        // replace the attack at once, and leaving it out would end the strike without a return to
        // guard.
        _figure->GetState()->AddAnimation(0, idle, true, 0);
        if (_sparks) {
            Vector3 at = GetTransform().GetPosition();
            // The burst appears beside the hero on the side struck: with the hero at x = 0 and a
            // side of -1 it lands at x = -0.9, 1.3 above his origin.
            _sparks->GetTransform().SetPosition({at.x + 0.9f * static_cast<float>(side), at.y + 1.3f, at.z});
            _sparks->Emit(24);
        }
        // The counter has already moved on here, so attack 0 sounds with the swish (counter 1) and
        // attack 1 with the hit (counter 2).
        if (_sound) _sound->PlayOneShot(_strike % 2 == 0 ? "UnarmedHit" : "UnarmedSwish", 0.8f);
    }

private:

    Handle<SkeletonAnimation> _figure;
    Handle<ParticleSystemComponent> _sparks;
    Handle<AudioSourceComponent> _sound;
    Kavo2::Enums::WeaponCategory _weapon = Kavo2::Enums::WeaponCategory::Fist;
    int _strike = 0;
};

ParticleSettings SparkSettings() {
    ParticleSettings settings;
    settings.duration = 0.4f;
    settings.lifetimeMin = 0.15f;
    settings.lifetimeMax = 0.4f;
    settings.speedMin = 2.0f;
    settings.speedMax = 6.0f;
    settings.gravity = {0, -9.0f};
    settings.sizeMin = 0.04f;
    settings.sizeMax = 0.09f;
    settings.startColor = Color::FromBytes(255, 214, 140);
    settings.alignToVelocity = true;
    settings.blend = BlendMode::Additive;
    return settings;
}

}  // namespace

void BuildShowcaseScene(Scene& scene) {
    SceneObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.GetTransform().SetLocalPosition({0.0f, 1.9f, -7.0f});
    auto& camera = cameraObject.AddComponent<CameraComponent>();
    camera.isMain = true;

    BuildEnvironment(scene).AddComponent<StreetScenery>();

    SceneObject& hero = scene.CreateObject("Hero");
    hero.AddComponent<SkeletonAnimation>("Humanoid");
    hero.AddComponent<AudioSourceComponent>();
    SceneObject& sparks = hero.CreateChild("Sparks");
    sparks.AddComponent<ParticleSystemComponent>(SparkSettings());
    hero.AddComponent<StreetHero>();
    scene.CreateObject("Input").AddComponent<StreetInput>();

    SceneObject& title = scene.CreateObject("Title");
    title.GetTransform().SetLocalPosition({0.0f, 3.9f, 0.0f});
    auto& label = title.AddComponent<TextLabel>("KAVO2", 72);
    label.bold = true;
    label.outlineWidth = 3;
}

}  // namespace Mirefold::Kavo2::Scenes
