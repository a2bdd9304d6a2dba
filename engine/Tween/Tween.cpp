/*
 * Forwards calls on a tween handle to the record it stands for in its TweenManager. Setters and
 * queries ask Find first, and a handle with no manager or no living record falls through to
 * returning itself, false or zero. The setters only write fields that the manager reads on later
 * steps, while Kill and Complete hand over to the manager at once.
 */
#include "engine/Tween/Tween.h"

#include "engine/Tween/TweenManager.h"
#include "engine/Tween/TweenRecord.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace Mirefold::Engine {

bool Tween::IsActive() const {
    return _manager && _manager->Find(*this);
}

bool Tween::IsPlaying() const {
    auto* r = _manager ? _manager->Find(*this) : nullptr;
    return r && !r->paused;
}

bool Tween::IsStarted() const {
    auto* r = _manager ? _manager->Find(*this) : nullptr;
    return r && r->started;
}

// Looks up the record as r, runs the body if there is one, and returns the handle either way. A
// comma in the body must stand inside parentheses, or it would split the macro argument.
#define KAVO2_WITH_RECORD(body)                                 \
    if (auto* r = _manager ? _manager->Find(*this) : nullptr) { \
        body;                                                   \
    }                                                           \
    return *this

Tween Tween::SetEase(Ease ease) const {
    KAVO2_WITH_RECORD(r->ease = ease);
}
Tween Tween::SetEase(Ease ease, const EaseParameters& parameters) const {
    KAVO2_WITH_RECORD(r->ease = ease; r->easeParameters = parameters);
}
// Ignored once the tween has started, because its position already counts the old delay. Negative
// or non-finite seconds become 0.
Tween Tween::SetDelay(float seconds) const {
    KAVO2_WITH_RECORD(if (!r->started) r->delay = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f);
}
Tween Tween::SetLoops(int count, LoopType type) const {
    KAVO2_WITH_RECORD(r->loops = count < 0 ? -1 : std::max(count, 1); r->loopType = type);
}
Tween Tween::SetRelative(bool relative) const {
    KAVO2_WITH_RECORD(r->relative = relative);
}
Tween Tween::SetUpdate(bool unscaledTime) const {
    KAVO2_WITH_RECORD(r->unscaled = unscaledTime);
}
Tween Tween::SetSpeedBased(bool speedBased) const {
    KAVO2_WITH_RECORD(r->speedBased = speedBased);
}
Tween Tween::SetTarget(std::uint64_t targetId) const {
    KAVO2_WITH_RECORD(r->target = targetId; r->hasTarget = true);
}
// The address itself serves as the id, by the same cast as in TweenManager::KillTarget, so both
// overloads match.
Tween Tween::SetTarget(const void* target) const {
    return SetTarget(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(target)));
}
Tween Tween::SetLink(std::function<bool()> isAlive) const {
    KAVO2_WITH_RECORD(r->link = std::move(isAlive));
}
Tween Tween::SetLink(std::weak_ptr<const void> owner) const {
    KAVO2_WITH_RECORD(r->owner = std::move(owner); r->hasOwner = true);
}
Tween Tween::OnStart(std::function<void()> callback) const {
    KAVO2_WITH_RECORD(r->onStart = std::move(callback));
}
Tween Tween::OnUpdate(std::function<void()> callback) const {
    KAVO2_WITH_RECORD(r->onUpdate = std::move(callback));
}
Tween Tween::OnStepComplete(std::function<void()> callback) const {
    KAVO2_WITH_RECORD(r->onStepComplete = std::move(callback));
}
Tween Tween::OnComplete(std::function<void()> callback) const {
    KAVO2_WITH_RECORD(r->onComplete = std::move(callback));
}
Tween Tween::OnKill(std::function<void()> callback) const {
    KAVO2_WITH_RECORD(r->onKill = std::move(callback));
}
Tween Tween::Pause() const {
    KAVO2_WITH_RECORD(r->paused = true);
}
Tween Tween::Play() const {
    KAVO2_WITH_RECORD(r->paused = false);
}

#undef KAVO2_WITH_RECORD

void Tween::Kill(bool complete) const {
    if (_manager && _manager->Find(*this)) _manager->KillRecord(_index, complete);
}

void Tween::Complete() const {
    if (_manager && _manager->Find(*this)) _manager->CompleteRecord(_index);
}

// The full duration contains the delay, so it is taken off again; infinity stays infinity.
float Tween::GetDuration(bool includeLoops) const {
    auto* r = _manager ? _manager->Find(*this) : nullptr;
    if (!r) return 0.0f;
    return includeLoops ? _manager->FullDuration(*r) - r->delay : _manager->PassDuration(*r);
}

// The position counts from the start of the delay: position 3 with a delay of 1 gives 2, and
// anything within the delay gives 0.
float Tween::GetElapsed() const {
    auto* r = _manager ? _manager->Find(*this) : nullptr;
    return r ? std::max(r->position - r->delay, 0.0f) : 0.0f;
}

int Tween::GetCompletedLoops() const {
    auto* r = _manager ? _manager->Find(*this) : nullptr;
    return r ? r->completedLoops : 0;
}

}  // namespace Mirefold::Engine
