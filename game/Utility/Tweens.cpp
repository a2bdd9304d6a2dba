/*
 * Builds the animations for floating labels, projectiles, glowing images and a hopping element,
 * and plays queued animations one after another. A `TweenTarget` hides what is animated behind
 * getter and setter callbacks; the builders combine small scale and fade helpers over it and link
 * the results to the target's life. `TweenChain` works on any tween: it wraps each one in a paused
 * sequence whose kill hook starts the next, with the queue in shared state that hooks can outlive.
 */
#include "Utility/Tweens.h"

#include "engine/Core/Random.h"
#include "engine/Core/Transform.h"
#include "engine/Scene/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Mirefold::Utilities {
namespace {

using Engine::Ease;
using Engine::LoopType;
using Engine::Sequence;
using Engine::Tween;
using Engine::TweenManager;
using Engine::Vector3;

TweenManager& Manager() {
    return Engine::TweenSystem::Current();
}

/// Ties `tween` to `target`'s life (checked before every step).
Tween Link(Tween tween, const TweenTarget& target) {
    // Copies both handles, because the life object may differ from the scene object; either one
    // going away ends the tween.
    return tween.SetLink([life = target.life, object = target.object] {
        return !Engine::IsGoneOrGoing(life.Get()) && !Engine::IsGoneOrGoing(object.Get());
    });
}

/// The transform of a target that is still there; null otherwise.
Engine::Transform* TransformOf(const TweenTarget& target) {
    Engine::SceneObject* object = target.GetObject();
    return object ? &object->GetTransform() : nullptr;
}

/// The local scale of `target`, tweened on the axes `mask` selects (1 = that axis moves).
Tween ScaleTo(const TweenTarget& target, Vector3 end, Vector3 mask, float duration) {
    // Captures the handle rather than a transform pointer, so the getter and setter can check on
    // each call that the object still exists.
    auto object = target.object;
    auto get = [object] { return object ? object->GetTransform().GetLocalScale() : Vector3::One(); };
    auto set = [object, mask](Vector3 value) {
        if (!object) return;
        // Reads the scale afresh at each step, so an axis left out by the mask keeps whatever
        // something else wrote to it meanwhile.
        const Vector3 now = object->GetTransform().GetLocalScale();
        object->GetTransform().SetLocalScale(
            {mask.x != 0 ? value.x : now.x, mask.y != 0 ? value.y : now.y, mask.z != 0 ? value.z : now.z});
    };
    return Link(Manager().ToVector3(get, set, end, duration), target);
}

Tween FadeTo(const TweenTarget& target, float alpha, float duration) {
    return Link(Manager().ToFloat([target] { return target.GetAlpha(); },
                                  [target](float a) { target.SetAlpha(a); }, alpha, duration),
                target);
}

}  // namespace

// --- TweenTarget --------------------------------------------------------------------------------

TweenTarget::TweenTarget(Engine::SceneObject& target)
    : object(target.GetHandle()), life(Engine::Handle<Engine::Object>(&target)) {
    // The callbacks capture a copy of the handle, not `this`, so they stay valid when the target
    // is copied into tweens and the original goes out of scope.
    Engine::Handle<Engine::SceneObject> handle = object;
    getPosition = [handle] { return handle ? handle->GetTransform().GetLocalPosition() : Vector3{}; };
    setPosition = [handle](Vector3 position) {
        if (handle) handle->GetTransform().SetLocalPosition(position);
    };
}

float TweenTarget::GetAlpha() const {
    // A target without a colour getter, or one that is gone, reads as fully opaque.
    return getColor && IsAlive() ? getColor().a : 1.0f;
}

void TweenTarget::SetAlpha(float alpha) const {
    if (getColor && setColor && IsAlive()) setColor(getColor().WithAlpha(alpha));
}

void TweenTarget::SetActive(bool active) const {
    if (Engine::SceneObject* o = GetObject(); o && !Engine::IsGoneOrGoing(o)) o->SetActive(active);
}

// --- Tweens -------------------------------------------------------------------------------------

Sequence Tweens::FloatingText(const TweenTarget& label, float yMove, float scaleMultiplier,
                              float speedMultiplier, bool shake) {
    // Takes one draw from the shared generator, so labels differ slightly in pace; the overload
    // below takes the factor directly and draws nothing here.
    return FloatingText(label, yMove, scaleMultiplier, speedMultiplier, shake,
                        Engine::Random::Range(0.8f, 1.0f));
}

Sequence Tweens::FloatingText(const TweenTarget& label, float yMove, float scaleMultiplier,
                              float speedMultiplier, bool shake, float randomFactor) {
    TweenManager& tweens = Manager();
    // A zero or negative speed would make every duration infinite or negative: keep it playable.
    const float r = std::max(randomFactor * speedMultiplier, 1e-3f);
    Sequence sequence = tweens.CreateSequence();
    Link(sequence, label);
    const float popScale = 1.5f * scaleMultiplier;
    // The starting look is set by the sequence at time 0, not while it is being built, so a
    // sequence held paused leaves the label untouched until its turn.
    sequence.InsertCallback(0.0f, [label, popScale] {
        if (Engine::Transform* t = TransformOf(label)) t->SetLocalScale({popScale, popScale, popScale});
        label.SetAlpha(1.0f);
        label.SetActive(true);
    });
    // The end scale is 0.9 whatever the multiplier: with `scaleMultiplier` 2 the label shrinks
    // from 3 to 0.9.
    sequence.Insert(0.0f, ScaleTo(label, {0.9f, 0.9f, 0.9f}, Vector3::One(), 0.4f / r));
    if (shake) {
        auto object = label.object;
        // The shake works on vectors, so the single z angle is carried in a vector whose x and y
        // stay 0.
        auto getRotation = [object] {
            return Vector3{0.0f, 0.0f, object ? object->GetTransform().GetLocalRotation() : 0.0f};
        };
        auto setRotation = [object](Vector3 v) {
            if (object) object->GetTransform().SetLocalRotation(v.z);
        };
        Engine::ShakeSettings rock;
        rock.strength = {0.0f, 0.0f, 30.0f};
        rock.vibrato = 50;
        rock.randomness = 90.0f;
        rock.fadeOut = true;
        sequence.Insert(0.0f, Link(tweens.Shake(getRotation, setRotation, 0.15f / r, rock), label));
        Engine::ShakeSettings jolt;
        jolt.strength = {50.0f, 0.0f, 0.0f};
        jolt.vibrato = 50;
        jolt.randomness = 90.0f;
        jolt.snapping = false;
        jolt.fadeOut = true;
        // The jolt writes only x and the rise only y, so that neither bakes the other's offset in.
        auto setX = [get = label.getPosition, set = label.setPosition](Vector3 v) {
            Vector3 p = get();
            p.x = v.x;
            set(p);
        };
        sequence.Insert(0.0f, Link(tweens.Shake(label.getPosition, setX, 0.25f / r, jolt), label));
    }
    // The move is relative, so `yMove` is a distance from the label's own height, not a
    // destination.
    sequence.Insert(0.0f, Link(tweens
                                   .ToFloat([get = label.getPosition] { return get().y; },
                                            [get = label.getPosition, set = label.setPosition](float y) {
                                                Vector3 p = get();
                                                p.y = y;
                                                set(p);
                                            },
                                            yMove, 0.3f / r)
                                   .SetRelative()
                                   .SetEase(Ease::OutQuart),
                               label));
    // With r = 0.8 the fade starts at 0.625 s and ends at 1.25 s, after the scale (0.5 s) and the
    // rise (0.375 s) are done.
    sequence.Insert(0.5f / r, FadeTo(label, 0.0f, 0.5f / r));
    return sequence;
}

// Two curves in local space, from `from` through a turning point out on the given side to the
// origin. `side` is a factor as well as a sign, so values other than 1 and -1 would also change
// the width of the swing.
std::vector<Engine::BezierSegment> Tweens::ProjectilePath(int side, Vector3 from) {
    const float px = from.x, py = from.y, pz = from.z;
    const float s = static_cast<float>(side);
    // True when the start already lies on the side the path swings to; the turn is then measured
    // from the start instead of from the centre.
    const bool far = (side == 1 && px > 0.0f) || (side != 1 && px < 0.0f);
    // Grows from 0.5 at the centre to 0.8 at 800 units out and stays there. For side 1 and a start
    // of (400, 300), k is 0.65 and the turn is (600, 195); from (-400, 300) it is (200, 105).
    const float k = std::min(std::abs(px) / 800.0f, 1.0f) * 0.3f + 0.5f;
    const float dx = s * 200.0f + (far ? px : 0.0f);
    const float wy = far ? py * k : py * (1.0f - k);
    const Vector3 turn{dx, wy, 0.0f};
    return {
        {{px + std::abs(dx - px) * s * 0.5f, py, pz}, {dx, wy - (wy - py) * 0.5f, 0.0f}, turn},
        {{dx, wy - wy * 0.5f, 0.0f}, {std::abs(dx) * s * 0.5f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
    };
}

Tween Tweens::ProjectileTween(int side, Engine::SceneObject& effect) {
    TweenTarget target(effect);
    // The path is fixed from the position at this moment, so the effect must be parented and
    // placed before the call.
    const Vector3 from = effect.GetTransform().GetLocalPosition();
    // Because the tween is speed based, 2750 is units per second, not a duration; longer paths
    // take longer.
    return Link(Manager().Path(target.getPosition, target.setPosition, ProjectilePath(side, from), 2750.0f,
                               10),
                target)
        .SetSpeedBased()
        .SetEase(Ease::Linear)
        .SetUpdate(true)
        .SetTarget(static_cast<const void*>(&effect.GetTransform()));
}

Sequence Tweens::GlowAndScale(Engine::SceneObject& object, const TweenTarget& glow) {
    TweenManager& tweens = Manager();
    TweenTarget pulsed(object);
    Sequence sequence = tweens.CreateSequence();
    Link(sequence, pulsed);
    sequence.InsertCallback(0.0f, [pulsed, glow] {
        if (Engine::Transform* t = TransformOf(pulsed)) t->SetLocalScale(Vector3::One());
        glow.SetActive(true);
        glow.SetAlpha(0.0f);
    });
    sequence.Insert(
        0.0f, ScaleTo(pulsed, {1.05f, 1.05f, 1.05f}, Vector3::One(), 0.15f).SetLoops(4, LoopType::Yoyo));
    // Four yoyo passes of 0.15 s make two full pulses in 0.6 s, and the even count brings the
    // scale back to 1 and the glow back to alpha 0.
    sequence.Insert(0.0f, FadeTo(glow, 1.0f, 0.15f).SetLoops(4, LoopType::Yoyo));
    return sequence;
}

Sequence Tweens::GlowAndFadeImage(const TweenTarget& image, float duration) {
    Sequence sequence = Manager().CreateSequence();
    Link(sequence, image);
    sequence.SetEase(Ease::InSine);
    sequence.InsertCallback(0.0f, [image] {
        image.SetAlpha(1.0f);
        image.SetActive(true);
    });
    sequence.Insert(0.0f, FadeTo(image, 0.0f, duration));
    // Alpha 0 alone would leave the image active, so it is switched off once the fade completes.
    sequence.OnComplete([image] { image.SetActive(false); });
    return sequence;
}

Sequence Tweens::Jump(const TweenTarget& element) {
    TweenManager& tweens = Manager();
    Sequence sequence = tweens.CreateSequence();
    Link(sequence, element);
    auto get = element.getPosition;
    auto set = element.setPosition;
    // Only y moves, so that a shake or layout touching x meanwhile is kept.
    sequence.Insert(0.0f, Link(tweens
                                   .ToFloat([get] { return get().y; },
                                            [get, set](float y) {
                                                Vector3 p = get();
                                                p.y = y;
                                                set(p);
                                            },
                                            12.0f, 0.5f)
                                   .SetRelative()
                                   .SetEase(Ease::InOutQuart),
                               element));
    sequence.Insert(0.0f,
                    ScaleTo(element, {1.0f, 1.3f, 1.0f}, {0.0f, 1.0f, 0.0f}, 0.5f).SetEase(Ease::InOutSine));
    // Loops without end, so this stops only when it is killed or the element goes away; it never
    // completes by itself.
    sequence.SetLoops(-1, LoopType::Yoyo);
    return sequence;
}

// --- TweenChain ---------------------------------------------------------------------------------

Tweens::TweenChain::TweenChain(std::function<void()> onComplete) : _state(std::make_shared<State>()) {
    _state->onComplete = std::move(onComplete);
}

Tweens::TweenChain::~TweenChain() {
    // The hooks find no chain once `_state` is gone; kill what is left so that paused sequences
    // do not wait in the manager forever.
    std::deque<Sequence> left = std::move(_state->queue);
    _state.reset();
    for (const Sequence& sequence : left) sequence.Kill(false);
}

void Tweens::TweenChain::AddAndPlay(Tween animation) {
    Sequence wrapped = Manager().CreateSequence();
    // Paused at once, so that it cannot advance while earlier entries are still playing.
    wrapped.Pause();
    wrapped.Append(animation);
    wrapped.SetUpdate(true);
    // The kill hook also runs after completion, and when something else kills the sequence: the
    // chain moves on either way instead of waiting for an end that never comes.
    std::weak_ptr<State> weak = _state;
    wrapped.OnKill([weak, wrapped] { OnSequenceEnded(weak, wrapped); });
    _state->queue.push_back(wrapped);
    // A size of 1 means nothing is ahead of it; otherwise the end of the entry in front starts it.
    if (_state->queue.size() == 1) wrapped.Play();
}

void Tweens::TweenChain::OnSequenceEnded(const std::weak_ptr<State>& weak, Sequence ended) {
    const std::shared_ptr<State> state = weak.lock();
    // While `Complete` drains the queue, an ending sequence must not start the next one as well.
    if (!state || state->completing) return;
    auto& queue = state->queue;
    auto it = std::find(queue.begin(), queue.end(), ended);
    if (it == queue.end()) return;
    // Only the end of the front entry moves the chain on. With A, B and C queued, killing B just
    // leaves A and C; C starts when A ends.
    const bool wasPlaying = it == queue.begin();
    queue.erase(it);
    if (!wasPlaying) return;
    if (!queue.empty()) {
        queue.front().Play();
    } else if (state->onComplete) {
        // A copy: the callback may drop the chain.
        auto onComplete = state->onComplete;
        // Runs each time the queue empties, so a chain that is refilled reports again. The entry
        // is erased before this, so `IsRunning` is already false here.
        onComplete();
    }
}

bool Tweens::TweenChain::IsRunning() const {
    return !_state->queue.empty();
}

// Finishes the queued animations in order, including those their callbacks add meanwhile, then
// calls `onComplete` once, even if the queue was empty.
void Tweens::TweenChain::Complete() {
    const std::shared_ptr<State> state = _state;  // the callbacks may destroy the chain
    state->completing = true;
    while (!state->queue.empty()) {
        Sequence next = state->queue.front();
        state->queue.pop_front();
        // The entry is already off the queue; clearing its hook keeps its end from coming back
        // through `OnSequenceEnded`.
        next.OnKill({});
        next.Complete();
    }
    // Cleared before the callback, so animations added by it advance the chain normally.
    state->completing = false;
    if (auto onComplete = state->onComplete) onComplete();
}

}  // namespace Mirefold::Utilities
