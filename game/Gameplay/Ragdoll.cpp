/*
 * Runs a pooled body of jointed parts through one death: Awake leaves it dormant, Activate poses,
 * pushes and colours it and starts the timers, Deactivate fades it, and Restart puts it away.
 * Everything visible about the tint passes through `_color`, which the tweens read and SetColor
 * copies to the sprites. Breaking the joints cannot be undone, so `_broken` decides at the end
 * between the pool and destruction. Activate begins by killing the timers of an earlier use, so
 * that they cannot end the new one early.
 */
#include "Gameplay/Ragdoll.h"

#include "Gameplay/IngameCharacter.h"
#include "Gameplay/Managers/RagdollPoolManager.h"
#include "engine/Core/Random.h"
#include "engine/Core/SceneObject.h"
#include "engine/Physics/HingeJoint2D.h"
#include "engine/Physics/Rigidbody2D.h"
#include "engine/Scene/ParticleSystemComponent.h"
#include "engine/Scene/SkeletonAnimation.h"
#include "engine/Scene/SkeletonCache.h"
#include "engine/Scene/SpriteRenderer.h"
#include "engine/Scene/TweenSystem.h"
#include "engine/Skeleton/RagdollDefinition.h"
#include "engine/Skeleton/Skeleton.h"

#include <algorithm>
#include <memory>

namespace Mirefold::Kavo2::Gameplay {

using Engine::Bone;
using Engine::Color;
using Engine::HingeJoint2D;
using Engine::JointAngleLimits2D;
using Engine::ParticleSystemComponent;
using Engine::RagdollDefinition;
using Engine::RagdollPart;
using Engine::Random;
using Engine::Rigidbody2D;
using Engine::SceneObject;
using Engine::SpriteRenderer;
using Engine::Vector3;

void Ragdoll::Awake() {
    // Lists that are already wired are kept; otherwise bodies and sprites are both taken from the
    // children, so that their indexes match.
    if (ragdollBones.empty()) {
        const Parts parts = GetParts(*GetSceneObject());
        ragdollBones = parts.bodies;
        srs = parts.sprites;
    }
    if (_joints.empty()) SetJoints();
    // Kept apart from the live settings, because each activation writes a turned direction back
    // into them.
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

// Walks the direct children only and skips those without a body. A missing sprite is stored as
// null so that `sprites[i]` still belongs to `bodies[i]`; `joints` has no such pairing, since a
// part without a hinge adds nothing.
Ragdoll::Parts Ragdoll::GetParts(const Engine::SceneObject& root) {
    Parts parts;
    for (std::size_t i = 0; i < root.GetChildCount(); ++i) {
        SceneObject* child = root.GetChild(i);
        auto* body = child->GetComponent<Rigidbody2D>();
        if (!body) continue;
        parts.bodies.push_back(body);
        parts.sprites.push_back(child->GetComponent<SpriteRenderer>());
        if (auto* hinge = child->GetComponent<HingeJoint2D>()) parts.joints.push_back(hinge);
    }
    return parts;
}

void Ragdoll::PlaceOnFigure(Engine::SceneObject& root, const Engine::SkeletonAnimation& figure,
                            std::span<const Engine::Bone* const> bones) {
    const std::shared_ptr<const RagdollDefinition> ragdoll = Engine::SkeletonCache::Get().LoadRagdoll(Rig);
    const Engine::Skeleton* skeleton = figure.GetSkeleton();
    // Without a rig list or a skeleton the parts keep the pose they had.
    if (!ragdoll || !skeleton) return;
    const bool mirrored = figure.IsMirrored();
    const Parts parts = GetParts(root);
    const float z = root.GetTransform().GetPosition().z;
    // The caller's bones are taken all or none: a wrong count or a single null entry sends every
    // part to the rig's own bone indexes.
    const bool listed =
        bones.size() == ragdoll->parts.size() &&
        std::none_of(bones.begin(), bones.end(), [](const Bone* bone) { return bone == nullptr; });
    // Stops at the shorter of the two lists, so a tree with fewer or more parts than the rig is
    // posed as far as both reach.
    for (std::size_t i = 0; i < parts.bodies.size() && i < ragdoll->parts.size(); ++i) {
        const RagdollPart& part = ragdoll->parts[i];
        const Bone& bone =
            listed ? *bones[i] : skeleton->GetBones()[static_cast<std::size_t>(part.boneIndex)];
        Rigidbody2D& body = *parts.bodies[i];
        SceneObject& object = *body.GetSceneObject();
        // The joint is remade from the new pose, so that its limits count from there.
        auto* hinge = object.GetComponent<HingeJoint2D>();
        if (hinge) hinge->SetEnabled(false);
        const Vector3 at = figure.GetBoneWorldPosition(bone);
        const float rotation = figure.GetBoneWorldRotation(bone);
        object.GetTransform().SetPosition({at.x, at.y, z});
        object.GetTransform().SetRotation(rotation);
        // The transform alone is enough while no physics body exists; once there is one, it has to
        // be moved as well, or it would still hold the old pose.
        if (body.HasBody()) body.Teleport(at.XY(), rotation);
        // A reused part may carry speed from its last flight, so it starts from rest.
        body.SetVelocity({0.0f, 0.0f});
        body.SetAngularVelocity(0.0f);
        if (parts.sprites[i]) parts.sprites[i]->flipY = mirrored;
        if (hinge) {
            // A mirrored figure bends the other way.
            hinge->SetLimits(mirrored ? JointAngleLimits2D{-part.maxAngle, -part.minAngle}
                                      : JointAngleLimits2D{part.minAngle, part.maxAngle});
            hinge->SetEnabled(true);
        }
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
    // A fade left running would call Restart in the middle of the new flight.
    StopTimers();
    _massacre = massacre;
    Engine::SceneObject& root = *GetSceneObject();
    // Live first, so that the bodies exist when they are placed and pushed.
    root.SetActive(true);
    const Engine::Vector3 at = root.GetTransform().GetPosition();
    root.GetTransform().SetPosition({at.x, at.y, PartZ});
    PlaceOnFigure(root, skeleton, bones);
    // Must follow PlaceOnFigure, which enables every hinge it finds and would join the pieces
    // again.
    if (massacre) BreakJoints();

    for (Rigidbody2D* body : ragdollBones) {
        body->SetSimulated(true);
        if (!massacre) continue;
        body->AddTorque(static_cast<float>(Random::Range(-300, 300)));
        const float r = Random::Range(0.06f, 0.12f);
        const float u = Random::Range(-0.05f, 0.05f);
        const float v = Random::Range(-0.05f, 0.05f);
        // For a hit of (1, 0) the x speed falls between (0.06 - 0.05) × 20 = 0.2 and (0.12 + 0.05)
        // × 20 = 3.4, and y between -1 and 1, so the pieces scatter around the blow's direction.
        body->SetVelocity({(hitVector.x * r + u) * HitSpeed, (hitVector.y * r + v) * HitSpeed});
    }

    const int bloodAngle = Random::Range(0, 359);
    if (bloodFx) {
        bloodFx->GetTransform().SetRotation(static_cast<float>(bloodAngle));
        // The emission cone does not turn with its object: aim it with the object.
        Engine::ParticleSettings settings = bloodFx->GetSettings();
        // Added to the stored base, not to the last value, so turns do not pile up: with a base of
        // 90, angles of 40 and then 10 give 130 and then 100.
        settings.direction = _bloodDirection + static_cast<float>(bloodAngle);
        bloodFx->SetSettings(std::move(settings));
    }
    // One part takes the whole blow, at 14 to 20 times the hit vector, and drags the others along
    // by the joints. A ragdoll with too few parts gets no push.
    if (!massacre && static_cast<std::size_t>(HitPart) < ragdollBones.size()) {
        ragdollBones[static_cast<std::size_t>(HitPart)]->SetVelocity(hitVector *
                                                                     (Random::Range(0.7f, 1.0f) * HitSpeed));
    }

    Engine::TweenManager& tweens = Engine::TweenSystem::Current();
    // The delayed calls hold a handle instead of `this`, so a ragdoll destroyed before they fire
    // is found missing and nothing runs.
    const Engine::Handle<Component> self = GetHandle();
    _bloodTimer = tweens
                      .DelayedCall(
                          BloodDelay,
                          [self] {
                              if (auto* ragdoll = dynamic_cast<Ragdoll*>(self.Get())) ragdoll->Bleed();
                          },
                          true)
                      .SetLink(self);

    // The tween starts from `_color`, so white has to be set first; otherwise a reused ragdoll
    // would start from its faded, transparent tint.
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
    // Two colour tweens would both write `_color`, so the old one ends before the fade begins.
    // With the default times the ragdoll is gone 3.25 s after activation.
    _colorTween.Kill();
    // From the colour the parts have (a critical kill's black too), out to nothing.
    _colorTween = AnimateColor(_color.WithAlpha(FadeColor.a), FadeDuration).OnComplete([self = GetHandle()] {
        if (auto* ragdoll = dynamic_cast<Ragdoll*>(self.Get())) ragdoll->Restart();
    });
}

// Reached when the fade completes, or straight from Activate when the figure has no skeleton. The
// bodies are stopped before the object is handed over, and nothing touches the ragdoll after that,
// since its owner may then reuse or destroy it. With no pool present an unbroken one just stays
// inactive.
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
    // The pointers would dangle once the destruction takes place.
    _joints.clear();
    _broken = true;
}

void Ragdoll::Bleed() {
    auto show = [](ParticleSystemComponent* effect) {
        if (!effect) return;
        // Restart leaves the effects inactive, so the object is switched on before it plays.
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

// The lambdas hold a bare `this`, which is why the tween is linked to this component's handle: it
// must not outlive the ragdoll.
Engine::Tween Ragdoll::AnimateColor(Color to, float duration) {
    return Engine::TweenSystem::Current()
        .ToColor([this] { return _color; }, [this](Color color) { SetColor(color); }, to, duration)
        .SetUpdate(true)
        .SetTarget(static_cast<const void*>(this))
        .SetLink(GetHandle());
}

}  // namespace Mirefold::Kavo2::Gameplay
