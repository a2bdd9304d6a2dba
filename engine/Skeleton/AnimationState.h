#pragma once

#include "engine/Skeleton/Animation.h"
#include "engine/Skeleton/SkeletonData.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Mirefold::Engine {

class Skeleton;
class TrackEntry;
class AnimationState;

/// Hooks on what happens to track entries. `onStart` when an entry becomes current;
/// `onInterrupt` when another replaces it; `onEnd` when it stops being applied (after its
/// mix-out, or when cleared); `onComplete` each time it reaches the end of a pass; `onEvent` for
/// each keyed event the play head passes. They all run at the end of `AnimationState::Update`
/// (also those caused by calls made between two updates), in the order things happened, entry
/// hooks before state hooks; they may set or queue animations.
struct AnimationListeners {
    std::function<void(TrackEntry&)> onStart;
    std::function<void(TrackEntry&)> onInterrupt;
    std::function<void(TrackEntry&)> onEnd;
    std::function<void(TrackEntry&)> onComplete;
    std::function<void(TrackEntry&, const AnimationEvent&)> onEvent;
};

/// Names a track entry across frames; `AnimationState::Get` gives null once the entry is gone.
struct TrackEntryHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    friend bool operator==(const TrackEntryHandle&, const TrackEntryHandle&) = default;
};

/// One animation playing (or queued) on a track. Owned by its `AnimationState`: a pointer to it
/// is good for the current call; keep a `TrackEntryHandle` to reach it later.
class TrackEntry {
public:
    bool loop = false;
    /// Multiplies the state's step for this entry.
    float timeScale = 1.0f;
    /// How much of this track's pose is applied over the tracks below (0..1).
    float alpha = 1.0f;
    /// Seconds of cross-fade from the entry it replaces; 0 cuts straight to it.
    float mixDuration = 0.0f;
    AnimationListeners listeners;

    const Animation& GetAnimation() const { return *_animation; }
    int GetTrackIndex() const { return _track; }
    /// Seconds of play since the entry started (grows past the end when not looping).
    float GetTrackTime() const { return _trackTime; }
    /// Moves the play head; events between the old and new time do not fire. Used to scrub.
    void SetTrackTime(float seconds);
    /// The time inside the animation: wrapped when looping, held at the end otherwise.
    float GetAnimationTime() const;
    /// Seconds before a queued entry starts, counted on the entry before it.
    float GetDelay() const { return _delay; }
    /// Whether a one-shot entry has reached its end.
    bool IsComplete() const { return !loop && _trackTime >= _animation->duration; }
    /// The entry being mixed out under this one, or null.
    const TrackEntry* GetMixingFrom() const { return _mixingFrom; }
    /// The entry queued after this one, or null.
    const TrackEntry* GetNext() const { return _next; }
    /// The cross-fade's progress: 1 once complete or when nothing is being mixed out.
    float GetMixAlpha() const;
    TrackEntryHandle GetHandle() const { return _handle; }

private:
    friend class AnimationState;
    const Animation* _animation = nullptr;
    int _track = 0;
    float _trackTime = 0.0f;
    // Where the last step's event window ended; events fire in [_eventTime, _trackTime).
    float _eventTime = 0.0f;
    float _delay = 0.0f;
    float _mixTime = 0.0f;
    TrackEntry* _mixingFrom = nullptr;
    TrackEntry* _next = nullptr;
    TrackEntryHandle _handle;
    bool _live = false;
};

/// Plays animations of one skeleton's data on numbered tracks (higher tracks are applied over
/// lower ones) with queues, cross-fades and events. Step it with `Update`, then `Apply` it to
/// the skeleton and update the skeleton's world transform; or set a track's time and step it by
/// hand. Single-threaded; owned by the figure that owns the skeleton.
class AnimationState {
public:
    /// Multiplies every step.
    float timeScale = 1.0f;
    AnimationListeners listeners;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    /// Cross-fade seconds between any two animations without a mix of their own.
    void SetDefaultMix(float seconds) { _defaultMix = seconds; }
    float GetDefaultMix() const { return _defaultMix; }
    void SetMix(std::string_view from, std::string_view to, float seconds);
    float GetMix(const Animation* from, const Animation* to) const;

    /// Replaces what plays on `track` (and drops its queue) with the animation, cross-fading from
    /// the current one. Null, with a logged error, when there is no such animation.
    TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
    TrackEntry* SetAnimation(int track, const Animation& animation, bool loop);
    /// Queues the animation after the last one of the track. A `delay` of 0 or less counts from
    /// the end of the previous entry (its current pass when looping), earlier by its magnitude
    /// and by the cross-fade; a positive delay counts from the previous entry's start.
    TrackEntry* AddAnimation(int track, std::string_view name, bool loop, float delay);
    TrackEntry* AddAnimation(int track, const Animation& animation, bool loop, float delay);
    /// Fades the track out to the set-up pose over `mixDuration` seconds.
    TrackEntry* SetEmptyAnimation(int track, float mixDuration);
    /// Stops everything on the track at once (the pose stays until the next `Apply`).
    void ClearTrack(int track);
    void ClearTracks();

    /// The entry playing on `track`, or null.
    TrackEntry* GetCurrent(int track);
    /// The entry named by a handle, or null once it has ended.
    TrackEntry* Get(TrackEntryHandle handle);

    /// Advances every track by `delta` seconds (times the time scales), starts queued entries,
    /// fires events and completions, then runs the listeners.
    void Update(float delta);
    /// Poses the skeleton's bones, attachments and drawing order from every track. Bones start
    /// from the set-up pose. Call `Skeleton::UpdateWorldTransform` afterwards.
    void Apply(Skeleton& skeleton);

private:
    enum class EventType { Start, Interrupt, End, Complete, Event };
    struct Queued {
        EventType type;
        TrackEntry* entry;
        const AnimationEvent* event;
    };

    TrackEntry* NewEntry(int track, const Animation& animation, bool loop, TrackEntry* last);
    void SetCurrent(int track, TrackEntry* entry);
    void QueueTimeline(TrackEntry& entry, float from, float to);
    void EndEntry(TrackEntry* entry);
    void DisposeQueue(TrackEntry* entry);
    void UpdateMixing(TrackEntry& entry, float delta);
    void ApplyEntry(const TrackEntry& entry, Skeleton& skeleton, float weight);
    void Drain();
    static float TrackComplete(const TrackEntry& entry);

    std::shared_ptr<const SkeletonData> _data;
    std::vector<TrackEntry*> _tracks;
    std::vector<std::unique_ptr<TrackEntry>> _pool;
    std::vector<std::uint32_t> _free;
    std::vector<Queued> _queue;
    std::vector<TrackEntry*> _toRelease;
    // The pose of the tracks below the one being applied; deltas are weighed against it.
    std::vector<float> _base;
    std::map<std::pair<std::string, std::string>, float, std::less<>> _mixes;
    float _defaultMix = 0.0f;
    bool _draining = false;
    Animation _empty;
};

}  // namespace Mirefold::Engine
