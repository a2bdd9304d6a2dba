#pragma once

#include "engine/Core/Handle.h"
#include "engine/Tween/Ease.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Mirefold::Engine {

class TweenManager;
class Sequence;

/// How a tween repeats: from the start again, back and forth, or from the start again with each
/// pass adding its change to the last (incremental).
enum class LoopType { Restart, Yoyo, Incremental };

/// A generation-checked handle to a tween owned by a `TweenManager`. A default handle, or one
/// whose tween has been killed or completed, is stale: every call on it does nothing and every
/// question answers "not active". Copy freely; it never owns the tween and it never dangles.
/// The setters return the handle so that calls chain; they take effect from the next step.
class Tween {
public:
    Tween() = default;

    /// Whether the tween still exists (neither killed nor completed).
    bool IsActive() const;
    /// Whether the tween exists and is not paused.
    bool IsPlaying() const;
    /// Whether it is active and its delay is over (its start value has been read).
    bool IsStarted() const;

    Tween SetEase(Ease ease) const;
    Tween SetEase(Ease ease, const EaseParameters& parameters) const;
    /// Seconds before the tween starts; its start value is read when the delay ends.
    Tween SetDelay(float seconds) const;
    /// `count` passes (-1: endless; 0 or 1: one pass).
    Tween SetLoops(int count, LoopType type = LoopType::Restart) const;
    /// The end value becomes an offset from the start value ("move by" instead of "move to").
    Tween SetRelative(bool relative = true) const;
    /// Steps on unscaled time (ignores the game's time scale) when true.
    Tween SetUpdate(bool unscaledTime) const;
    /// Duration given as a speed (units per second) instead; only paths and value tweens use it.
    Tween SetSpeedBased(bool speedBased = true) const;
    /// Marks the tween with an owner id for `TweenManager::KillTarget`.
    Tween SetTarget(std::uint64_t targetId) const;
    Tween SetTarget(const void* target) const;
    /// Ties the tween to an object's life: before each step the predicate is asked, and a tween
    /// whose object is gone is killed before it touches it (its kill hook still runs).
    Tween SetLink(std::function<bool()> isAlive) const;
    /// The same with an owner held by `std::shared_ptr`: the tween dies with the last owner.
    Tween SetLink(std::weak_ptr<const void> owner) const;
    /// The same with a scene object or component: the tween dies once its target, or what owns
    /// it, is passed to `Destroy` (see `IsGoneOrGoing`), before it touches the target again.
    template <class T>
    Tween SetLink(const Handle<T>& handle) const {
        return SetLink(std::function<bool()>([handle] { return !IsGoneOrGoing(handle.Get()); }));
    }

    /// Hooks; each replaces the previous one, an empty function removes it.
    Tween OnStart(std::function<void()> callback) const;
    Tween OnUpdate(std::function<void()> callback) const;
    Tween OnStepComplete(std::function<void()> callback) const;
    Tween OnComplete(std::function<void()> callback) const;
    Tween OnKill(std::function<void()> callback) const;

    Tween Pause() const;
    Tween Play() const;
    /// Removes the tween. With `complete`, it first jumps to its end and runs its callbacks.
    void Kill(bool complete = false) const;
    /// Jumps to the end (the end of the current pass for endless loops), runs every callback on
    /// the way (a sequence runs all its inner callbacks in order), then the completion hook, then
    /// kills the tween.
    void Complete() const;

    /// Seconds of one pass (without delay), or of every pass with `includeLoops` (infinity for
    /// endless loops).
    float GetDuration(bool includeLoops = false) const;
    /// Seconds played since the delay ended, over all passes.
    float GetElapsed() const;
    /// Number of passes completed so far.
    int GetCompletedLoops() const;

    explicit operator bool() const { return IsActive(); }
    friend bool operator==(const Tween&, const Tween&) = default;

protected:
    friend class TweenManager;
    friend class Sequence;
    Tween(TweenManager* manager, std::uint32_t index, std::uint32_t generation)
        : _manager(manager), _index(index), _generation(generation) {}

    TweenManager* _manager = nullptr;
    std::uint32_t _index = 0;
    // Matches the slot's generation while the tween lives; the slot's counter moves on when it
    // is freed, which makes this handle stale.
    std::uint32_t _generation = 0;
};

}  // namespace Mirefold::Engine
