#pragma once

#include "engine/Core/Color.h"
#include "engine/Core/Vector.h"
#include "engine/Tween/Ease.h"
#include "engine/Tween/Sequence.h"
#include "engine/Tween/Tween.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Mirefold::Engine {

/// The shape of a shake: `strength` is the largest offset per axis (world units for positions,
/// degrees for rotations, factors for scales); `vibrato` the number of swings per second;
/// `randomness` how far in degrees each swing may turn away from the exact opposite of the last
/// (0 to 180); `snapping` rounds every value to whole numbers; `fadeOut` shrinks the swings
/// linearly to nothing. Every shake ends exactly at the value it started from.
struct ShakeSettings {
    Vector3 strength{1.0f, 1.0f, 0.0f};
    int vibrato = 10;
    float randomness = 90.0f;
    bool snapping = false;
    bool fadeOut = true;
};

/// One cubic Bézier piece of a path: it starts where the previous piece (or the path) starts.
struct BezierSegment {
    Vector3 control1;
    Vector3 control2;
    Vector3 end;
};

/// Owns and steps tweens: one per engine context (tests make their own). Everything runs on the
/// frame thread; callbacks run inside `Update`, `Complete` and `Kill`, and may create, kill or
/// complete tweens (a tween created inside `Update` first steps on the next one). Slots are
/// pooled, so steady-state stepping allocates nothing.
class TweenManager {
public:
    /// The ease of every new tween except shakes and paths (which start linear).
    Ease defaultEase = Ease::OutQuad;

    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// Steps every playing tween by `scaledDelta` seconds, or `unscaledDelta` for those set to
    /// unscaled time.
    void Update(float scaledDelta, float unscaledDelta);

    /// Tweens from the value the getter gives when the delay ends to `endValue` over `duration`
    /// seconds. The getter and setter must stay callable while the tween lives (tie them with
    /// `SetLink` when they capture an object that can die).
    Tween ToFloat(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                  float duration);
    Tween ToVector2(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
                    float duration);
    Tween ToVector3(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                    float duration);
    Tween ToColor(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
                  float duration);

    /// Shakes a value (position, rotation in degrees, or scale) around where it starts.
    /// Deterministic: its random stream is seeded from the shared `Random` here, at creation.
    Tween Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                const ShakeSettings& settings);

    /// Moves a value along cubic Bézier segments from where it starts, at constant speed (the
    /// eased progress is a fraction of the path's length). Each segment's length is estimated
    /// with `resolution` samples. With `SetSpeedBased`, `duration` is a speed in units per second.
    Tween Path(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
               std::vector<BezierSegment> segments, float duration, int resolution = 10);

    /// An empty sequence, playing (pause it to fill it over several frames).
    Sequence CreateSequence();

    /// Calls `callback` once after `seconds` (of unscaled time when asked).
    Tween DelayedCall(float seconds, std::function<void()> callback, bool unscaledTime = false);

    /// Kills every tween marked with this target; returns how many.
    int KillTarget(std::uint64_t targetId, bool complete = false);
    int KillTarget(const void* target, bool complete = false);
    /// Completes (runs to the end) every tween marked with this target; returns how many.
    int CompleteTarget(std::uint64_t targetId);
    void KillAll(bool complete = false);

    /// Number of live tweens, those inside sequences included.
    int GetActiveCount() const;

private:
    friend class Tween;
    friend class Sequence;
    struct Record;
    struct Item;

    Record* Find(const Tween& tween) const;
    Tween Create(int kind, Ease ease);
    Tween MakeValue(int components, std::function<void(float*)> get, std::function<void(const float*)> set,
                    const float* end, float duration);
    void Free(std::uint32_t index);
    void KillRecord(std::uint32_t index, bool complete);
    void CompleteRecord(std::uint32_t index);
    bool Advance(std::uint32_t index, float position);
    void Start(Record& record);
    void ResolveDuration(Record& record, const float* startValue);
    bool IsLinkAlive(const Record& record) const;
    void ApplyPass(Record& record, int pass, float local);
    void SequencePass(std::uint32_t index, float from, float to);
    void MoveChildren(std::uint32_t index, bool forward, float time);
    void RewindSequence(std::uint32_t index);
    bool ChildAlive(const Item& item) const;
    // `atTime` < 0 appends at the end; a null child adds the callback instead.
    void AddItem(const Sequence& sequence, float atTime, const Tween& child, std::function<void()> callback);
    float PassDuration(const Record& record) const;
    float FullDuration(const Record& record) const;
    float SequenceDuration(const Record& record) const;

    std::vector<std::unique_ptr<Record>> _records;
    std::vector<std::uint32_t> _free;
    // Slots killed during `Update` are freed after it, so that the loop never reuses a slot under
    // its own feet.
    std::vector<std::uint32_t> _pendingFree;
    // Tweens made during `Update` wait for the next one.
    std::vector<std::uint32_t> _createdDuringUpdate;
    bool _updating = false;
    // Set while a restart loop rewinds a sequence: going back is silent.
    int _silent = 0;
    int _active = 0;
};

}  // namespace Mirefold::Engine
