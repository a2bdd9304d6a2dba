#include "Gameplay/Ragdoll.h"

#include "Gameplay/IngameCharacter.h"
#include "Gameplay/Managers/RagdollPoolManager.h"
#include "Scenes/RagdollTemplate.h"
#include "engine/Core/Random.h"
#include "engine/Core/SceneObject.h"
#include "engine/Physics/HingeJoint2D.h"
#include "engine/Physics/Rigidbody2D.h"
#include "engine/Scene/ParticleSystemComponent.h"
#include "engine/Scene/SkeletonAnimation.h"
#include "engine/Scene/SpriteRenderer.h"
#include "engine/Scene/TweenSystem.h"

namespace Mirefold::Kavo2::Gameplay {

using Engine::Color;
using Engine::ParticleSystemComponent;
using Engine::Random;
using Engine::Rigidbody2D;

void Ragdoll::Awake() {
    if (ragdollBones.empty()) {
        const Scenes::RagdollTemplate::Parts parts = Scenes::RagdollTemplate::GetParts(*GetSceneObject());
        ragdollBones = parts.bodies;
        srs = parts.sprites;
    }
    if (_joints.empty()) SetJoints();
    if (bloodFx) _bloodDirection = bloodFx->GetSettings().direction;
    for (Rigidbody2D* body : ragdollBones) body->SetSimulated(false);
    GetSceneObject()->SetActive(false);
}

void Ragdoll::SetJoints() {
    _joints.clear();
    for (Rigidbody2D* body : ragdollBones) {
        for (Engine::HingeJoint2D* joint : body->GetSceneObject()->GetComponents<Engine::HingeJoint2D>())
            _joints.push_back(joint);
    }
}

void Ragdoll::Activate(Engine::Vector2 hitVector, const IngameCharacter& figure, int, bool massacre) {
    if (!figure.skeleton || !figure.skeleton->GetSkeleton()) {
        Restart();
        return;
    }
    Activate(hitVector, *figure.skeleton, figure.bones, massacre);
}

void Ragdoll::Activate(Engine::Vector2 hitVector, const Engine::SkeletonAnimation& skeleton,
                       std::span<const Engine::Bone* const> bones, bool massacre) {
    StopTimers();
    _massacre = massacre;
    Engine::SceneObject& root = *GetSceneObject();
    // Live first, so that the bodies exist when they are placed and pushed.
    root.SetActive(true);
    const Engine::Vector3 at = root.GetTransform().GetPosition();
    root.GetTransform().SetPosition({at.x, at.y, PartZ});
    Scenes::RagdollTemplate::PlaceOnFigure(root, skeleton, bones);
    if (massacre) BreakJoints();

    for (Rigidbody2D* body : ragdollBones) {
        body->SetSimulated(true);
        if (!massacre) continue;
        body->AddTorque(static_cast<float>(Random::Range(-300, 300)));
        const float r = Random::Range(0.06f, 0.12f);
        const float u = Random::Range(-0.05f, 0.05f);
        const float v = Random::Range(-0.05f, 0.05f);
        body->SetVelocity({(hitVector.x * r + u) * HitSpeed, (hitVector.y * r + v) * HitSpeed});
    }

    const int bloodAngle = Random::Range(0, 359);
    if (bloodFx) {
        bloodFx->GetTransform().SetRotation(static_cast<float>(bloodAngle));
        // The emission cone does not turn with its object: aim it with the object.
        Engine::ParticleSettings settings = bloodFx->GetSettings();
        settings.direction = _bloodDirection + static_cast<float>(bloodAngle);
        bloodFx->SetSettings(std::move(settings));
    }
    if (!massacre && static_cast<std::size_t>(Scenes::RagdollTemplate::HitPart) < ragdollBones.size()) {
        ragdollBones[static_cast<std::size_t>(Scenes::RagdollTemplate::HitPart)]->SetVelocity(
            hitVector * (Random::Range(0.7f, 1.0f) * HitSpeed));
    }

    Engine::TweenManager& tweens = Engine::TweenSystem::Current();
    const Engine::Handle<Component> self = GetHandle();
    _bloodTimer = tweens
                      .DelayedCall(
                          BloodDelay,
                          [self] {
                              if (auto* ragdoll = dynamic_cast<Ragdoll*>(self.Get())) ragdoll->Bleed();
                          },
                          true)
                      .SetLink(self);

    SetColor(Color::White());
    _colorTween = AnimateColor(massacre ? MassacreColor : DeadColor, GreyDuration);

    _lifeTimer = tweens
                     .DelayedCall(
                         Lifetime,
                         [self] {
                             if (auto* ragdoll = dynamic_cast<Ragdoll*>(self.Get())) ragdoll->Deactivate();
                         },
                         true)
                     .SetLink(self);
}

void Ragdoll::Deactivate() {
    _colorTween.Kill();
    // From the colour the parts have (a critical kill's black too), out to nothing.
    _colorTween = AnimateColor(_color.WithAlpha(FadeColor.a), FadeDuration).OnComplete([self = GetHandle()] {
        if (auto* ragdoll = dynamic_cast<Ragdoll*>(self.Get())) ragdoll->Restart();
    });
}

void Ragdoll::Restart() {
    StopTimers();
    auto hide = [](ParticleSystemComponent* effect) {
        if (!effect) return;
        effect->Stop(true);
        effect->GetSceneObject()->SetActive(false);
    };
    hide(bloodFx);
    for (ParticleSystemComponent* effect : massacreBloodFxs) hide(effect);
    for (Rigidbody2D* body : ragdollBones) {
        body->SetSimulated(false);
        body->SetVelocity({0.0f, 0.0f});
        body->SetAngularVelocity(0.0f);
    }
    GetSceneObject()->SetActive(false);
    if (_broken) {
        Engine::Destroy(GetSceneObject());
    } else if (RagdollPoolManager* pool = RagdollPoolManager::instance.Get()) {
        pool->Destroy(this);
    }
}

void Ragdoll::BreakJoints() {
    for (Engine::HingeJoint2D* joint : _joints) {
        joint->SetEnabled(false);  // at once: the destruction itself waits for the end of the frame
        Engine::Destroy(joint);
    }
    _joints.clear();
    _broken = true;
}

void Ragdoll::Bleed() {
    auto show = [](ParticleSystemComponent* effect) {
        if (!effect) return;
        effect->GetSceneObject()->SetActive(true);
        effect->Play();
    };
    if (!_massacre) {
        show(bloodFx);
        return;
    }
    for (ParticleSystemComponent* effect : massacreBloodFxs) show(effect);
}

void Ragdoll::StopTimers() {
    _colorTween.Kill();
    _bloodTimer.Kill();
    _lifeTimer.Kill();
}

void Ragdoll::SetColor(Color color) {
    _color = color;
    for (Engine::SpriteRenderer* sprite : srs) {
        if (sprite) sprite->color = color;
    }
}

Engine::Tween Ragdoll::AnimateColor(Color to, float duration) {
    return Engine::TweenSystem::Current()
        .ToColor([this] { return _color; }, [this](Color color) { SetColor(color); }, to, duration)
        .SetUpdate(true)
        .SetTarget(static_cast<const void*>(this))
        .SetLink(GetHandle());
}

}  // namespace Mirefold::Kavo2::Gameplay
