/*
 * Plays animations on numbered tracks and writes their blend into a skeleton. Update moves the
 * clocks, advances cross-fades and promotes queued entries, while what happens on the way is noted
 * in one event queue that Drain delivers once the tracks have moved. Entries live in a pool and
 * are linked by raw pointers: a finished one is marked dead, stays readable while the listeners
 * run, and is recycled by Drain under a new generation. Apply changes no entry; it reads the times
 * that Update or SetTrackTime left and builds the pose from the lowest track up.
 */
#include "engine/Skeleton/AnimationState.h"

#include "engine/Core/Log.h"
#include "engine/Skeleton/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Mirefold::Engine {
namespace {

// A step that spans more passes than this (a tiny looping animation and a huge delta) fires the
// events of the first passes only, so that one frame's work stays bounded.
constexpr int MaxPassesPerStep = 1000;
// Floats kept per bone in _base: x, y, rotation, scaleX, scaleY. Apply writes them in this order
// and ApplyEntry reads them by the same positions, so the two must change together.
constexpr std::size_t BaseChannels = 5;

// Into [-180, 180]; by integer rounding, as the library's round is a call on the hot path.
float WrapDegrees(float degrees) {
    // Written as a negation so that NaN lands here too; NaN and the infinities give 0. Below 1e9
    // degrees the count of turns stays under three million, well inside a long.
    if (!(std::fabs(degrees) < 1.0e9f))
        return std::isfinite(degrees) ? std::remainder(degrees, 360.0f) : 0.0f;
    float turns = degrees * (1.0f / 360.0f);
    // The cast cuts toward zero, so half a turn is added away from zero first: 270 gives 0.75 +
    // 0.5, cut to 1, hence -90; -190 gives -0.53 - 0.5, cut to -1, hence 170.
    long whole = static_cast<long>(turns + (turns >= 0.0f ? 0.5f : -0.5f));
    return degrees - 360.0f * static_cast<float>(whole);
}

}  // namespace

// Moving the event mark along with the play head is what keeps the skipped events silent; the next
// window opens at `seconds`.
void TrackEntry::SetTrackTime(float seconds) {
    _trackTime = seconds;
    _eventTime = seconds;
}

// A duration of zero is caught first, as fmod by zero gives NaN. With a duration of 2 and a track
// time of 5, a looping entry reads 1 and a one-shot entry reads 2.
float TrackEntry::GetAnimationTime() const {
    float duration = _animation->duration;
    if (duration <= 0.0f) return 0.0f;
    if (loop) return std::fmod(std::max(_trackTime, 0.0f), duration);
    return std::clamp(_trackTime, 0.0f, duration);
}

// The early return also keeps a zero mixDuration out of the division. A fade of 0.4 s that has run
// for 0.1 s gives 0.25.
float TrackEntry::GetMixAlpha() const {
    if (!_mixingFrom || mixDuration <= 0.0f) return 1.0f;
    return std::min(_mixTime / mixDuration, 1.0f);
}

// The empty animation has no timelines and no duration. Its name works as a key for SetMix like
// any other, for instance to fade from "<empty>" into a walk.
AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : _data(std::move(data)) {
    _empty.name = "<empty>";
}

AnimationState::~AnimationState() = default;

// The pair is directional: a mix from walk to run says nothing about run to walk. NewEntry copies
// the value into the entry, so entries that already exist keep theirs.
void AnimationState::SetMix(std::string_view from, std::string_view to, float seconds) {
    _mixes[{std::string(from), std::string(to)}] = seconds;
}

float AnimationState::GetMix(const Animation* from, const Animation* to) const {
    if (!from || !to) return _defaultMix;
    auto it = _mixes.find(std::make_pair(from->name, to->name));
    return it == _mixes.end() ? _defaultMix : it->second;
}

TrackEntry* AnimationState::GetCurrent(int track) {
    if (track < 0 || static_cast<std::size_t>(track) >= _tracks.size()) return nullptr;
    return _tracks[static_cast<std::size_t>(track)];
}

// The generation tells a recycled pool place from the entry the handle was taken from. An ended
// entry is refused as soon as it is marked dead, even before Drain recycles it.
TrackEntry* AnimationState::Get(TrackEntryHandle handle) {
    if (handle.index >= _pool.size()) return nullptr;
    TrackEntry* entry = _pool[handle.index].get();
    return entry->_live && entry->_handle.generation == handle.generation ? entry : nullptr;
}

// Takes a recycled place if there is one, else grows the pool; the entries are held by unique_ptr,
// so pointers to them survive that growth. `last` is the entry this one will follow and decides
// the mix. The entry is not yet linked to the track: the caller does that.
TrackEntry* AnimationState::NewEntry(int track, const Animation& animation, bool loop, TrackEntry* last) {
    std::uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_pool.size());
        auto entry = std::make_unique<TrackEntry>();
        // Generations start at 1, so a default handle, with generation 0, matches no entry.
        entry->_handle = {index, 1};
        _pool.push_back(std::move(entry));
    }
    TrackEntry* entry = _pool[index].get();
    entry->_live = true;
    // Kept by address, so the animation has to outlive the entry.
    entry->_animation = &animation;
    entry->_track = track;
    entry->loop = loop;
    entry->mixDuration = last ? GetMix(&last->GetAnimation(), &animation) : 0.0f;
    if (static_cast<std::size_t>(track) >= _tracks.size())
        _tracks.resize(static_cast<std::size_t>(track) + 1, nullptr);
    return entry;
}

// Needs the track's place to exist, which NewEntry sees to. If the replaced entry was itself still
// fading something out, it keeps that link, and the fades form a chain from newest to oldest.
void AnimationState::SetCurrent(int track, TrackEntry* entry) {
    TrackEntry*& slot = _tracks[static_cast<std::size_t>(track)];
    TrackEntry* from = slot;
    slot = entry;
    entry->_mixTime = 0.0f;
    if (from) {
        _queue.push_back({EventType::Interrupt, from, nullptr});
        // Mixed out until the cross-fade is over; a cut (no mix) ends it at the next step.
        entry->_mixingFrom = from;
    }
    _queue.push_back({EventType::Start, entry, nullptr});
}

TrackEntry* AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    const Animation* animation = _data->FindAnimation(name);
    if (!animation) {
        Log::Error("Skeleton '" + _data->name + "' has no animation '" + std::string(name) + "'");
        return nullptr;
    }
    return SetAnimation(track, *animation, loop);
}

// The old queue is dropped without events, since its entries never started. They go back to the
// pool in Drain, so NewEntry cannot hand one of them out here.
TrackEntry* AnimationState::SetAnimation(int track, const Animation& animation, bool loop) {
    if (track < 0) return nullptr;
    TrackEntry* current = GetCurrent(track);
    if (current) {
        DisposeQueue(current->_next);
        current->_next = nullptr;
    }
    TrackEntry* entry = NewEntry(track, animation, loop, current);
    SetCurrent(track, entry);
    return entry;
}

TrackEntry* AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
    const Animation* animation = _data->FindAnimation(name);
    if (!animation) {
        Log::Error("Skeleton '" + _data->name + "' has no animation '" + std::string(name) + "'");
        return nullptr;
    }
    return AddAnimation(track, *animation, loop, delay);
}

TrackEntry* AnimationState::AddAnimation(int track, const Animation& animation, bool loop, float delay) {
    if (track < 0) return nullptr;
    TrackEntry* last = GetCurrent(track);
    while (last && last->_next) last = last->_next;
    TrackEntry* entry = NewEntry(track, animation, loop, last);
    // With nothing to follow, the entry becomes current at once, and Update counts its delay down
    // on its own clock instead of a predecessor's.
    if (!last) {
        SetCurrent(track, entry);
        entry->_delay = std::max(delay, 0.0f);
        return entry;
    }
    last->_next = entry;
    // Turns a relative delay into a time on the previous entry's clock. After a one-shot of 2 s
    // with a mix of 0.25 s, a delay of -0.5 becomes 1.25; the clamp keeps it from going below the
    // start.
    if (delay <= 0.0f) delay = std::max(delay + TrackComplete(*last) - entry->mixDuration, 0.0f);
    entry->_delay = delay;
    return entry;
}

// The empty animation moves no bone, so as its weight grows the outgoing entry's share shrinks.
// The length given here replaces the one NewEntry looked up. The empty entry stays current after
// the fade.
TrackEntry* AnimationState::SetEmptyAnimation(int track, float mixDuration) {
    TrackEntry* entry = SetAnimation(track, _empty, false);
    if (entry) entry->mixDuration = mixDuration;
    return entry;
}

void AnimationState::ClearTrack(int track) {
    TrackEntry* current = GetCurrent(track);
    if (!current) return;
    DisposeQueue(current->_next);
    current->_next = nullptr;
    EndEntry(current);
    _tracks[static_cast<std::size_t>(track)] = nullptr;
}

void AnimationState::ClearTracks() {
    for (std::size_t i = 0; i < _tracks.size(); ++i) ClearTrack(static_cast<int>(i));
}

// The next end on the entry's own clock: a loop of 2 s at track time 5 gives 6. A one-shot already
// past its end gives the present time, so that a follower is due now.
float AnimationState::TrackComplete(const TrackEntry& entry) {
    float duration = entry._animation->duration;
    if (duration <= 0.0f) return entry._trackTime;
    if (entry.loop) return duration * (1.0f + std::floor(entry._trackTime / duration));
    return std::max(duration, entry._trackTime);
}

// Ends the entry and whatever is still fading out beneath it, queuing End for the newest first.
// The live flag keeps an entry from being released twice; the object itself stays intact until
// Drain has run the hooks.
void AnimationState::EndEntry(TrackEntry* entry) {
    if (!entry || !entry->_live) return;
    _queue.push_back({EventType::End, entry, nullptr});
    if (entry->_mixingFrom) EndEntry(entry->_mixingFrom);
    entry->_mixingFrom = nullptr;
    entry->_live = false;
    _toRelease.push_back(entry);
}

void AnimationState::DisposeQueue(TrackEntry* entry) {
    while (entry) {
        TrackEntry* next = entry->_next;
        entry->_next = nullptr;
        if (entry->_live) {
            entry->_live = false;
            _toRelease.push_back(entry);
        }
        entry = next;
    }
}

// Works from the oldest fade up. An outgoing entry keeps moving while it fades, but its event mark
// follows its play head, so it fires nothing more. `delta` is not scaled by the entry's timeScale
// for the fade itself, which therefore runs in the state's seconds.
void AnimationState::UpdateMixing(TrackEntry& entry, float delta) {
    TrackEntry* from = entry._mixingFrom;
    if (!from) return;
    UpdateMixing(*from, delta);
    from->_trackTime += delta * from->timeScale;
    from->_eventTime = from->_trackTime;
    entry._mixTime += delta;
    if (entry._mixTime >= entry.mixDuration) {
        entry._mixingFrom = nullptr;
        EndEntry(from);
    }
}

// Queues what lies in the window from `from` up to, but not including, `to`. Successive windows
// share their border, so an event on it falls to the later one. A step that stands still or goes
// back queues nothing.
void AnimationState::QueueTimeline(TrackEntry& entry, float from, float to) {
    if (to <= from) return;
    const Animation& animation = *entry._animation;
    const float duration = animation.duration;
    if (!entry.loop || duration <= 0.0f) {
        for (const AnimationEvent& event : animation.events) {
            if (event.time >= from && event.time < to) _queue.push_back({EventType::Event, &entry, &event});
        }
        // Here the end of the window counts: with a duration of 2, the step from 1.9 to 2.0
        // completes and the step from 2.0 to 2.1 does not do so again.
        bool completes = duration <= 0.0f ? from <= 0.0f : (from < duration && to >= duration);
        if (completes) _queue.push_back({EventType::Complete, &entry, nullptr});
        return;
    }
    // Each pass of the loop fires its own events, in time order, then its completion.
    float firstPass = std::floor(std::max(from, 0.0f) / duration);
    // With a duration of 1, a window from 0.8 to 2.3 visits passes 0, 1 and 2 and completes at 1
    // and at 2.
    for (int pass = 0; pass < MaxPassesPerStep; ++pass) {
        float start = (firstPass + static_cast<float>(pass)) * duration;
        if (start >= to) break;
        for (const AnimationEvent& event : animation.events) {
            float at = start + event.time;
            if (at >= from && at < to) _queue.push_back({EventType::Event, &entry, &event});
        }
        float end = start + duration;
        if (end > from && end <= to) _queue.push_back({EventType::Complete, &entry, nullptr});
    }
}

void AnimationState::Update(float delta) {
    delta *= timeScale;
    if (!std::isfinite(delta)) delta = 0.0f;  // a broken clock must not poison every pose
    for (std::size_t track = 0; track < _tracks.size(); ++track) {
        TrackEntry* current = _tracks[track];
        if (!current) continue;
        UpdateMixing(*current, delta);
        float step = delta * current->timeScale;
        if (current->_delay > 0.0f) {
            // What the step has left after the delay goes to play: 0.1 s of delay and a step of
            // 0.25 leave 0.15.
            current->_delay -= step;
            if (current->_delay > 0.0f) continue;
            step = -current->_delay;
            current->_delay = 0.0f;
        }
        current->_trackTime += step;
        // A queued entry due within this step cuts the current one's events off where it starts.
        TrackEntry* next = current->_next;
        float eventsUntil = current->_trackTime;
        // The max covers a follower that was due before this step began: the window is then empty,
        // not reversed.
        if (next && eventsUntil >= next->_delay) eventsUntil = std::max(next->_delay, current->_eventTime);
        QueueTimeline(*current, current->_eventTime, eventsUntil);
        current->_eventTime = current->_trackTime;
        // A loop, as one long step may run through several queued entries.
        while (next && current->_trackTime >= next->_delay) {
            float over =
                current->timeScale > 0.0f ? (current->_trackTime - next->_delay) / current->timeScale : 0.0f;
            // Cleared because a current entry with a delay left is held back by Update and skipped
            // by Apply.
            next->_delay = 0.0f;
            current->_next = nullptr;
            SetCurrent(static_cast<int>(track), next);
            // Set after SetCurrent, which zeroes the mix time. `over` is in the state's seconds:
            // due at 1.0, at 1.2 now, with a time scale of 2, gives 0.1.
            next->_mixTime = over;
            next->_trackTime = over * next->timeScale;
            TrackEntry* after = next->_next;
            float until = next->_trackTime;
            if (after && until >= after->_delay) until = after->_delay;
            QueueTimeline(*next, 0.0f, until);
            next->_eventTime = next->_trackTime;
            // A cut, or a fade shorter than the overshoot, is over already. The zero delta ends
            // the old entry without moving it a second time.
            if (next->_mixingFrom && next->_mixTime >= next->mixDuration) UpdateMixing(*next, 0.0f);
            current = next;
            next = after;
        }
    }
    // Listeners may add tracks or replace entries, so they run after the loop that holds pointers
    // to them.
    Drain();
}

void AnimationState::Drain() {
    // A listener that calls Update gets here again; the outer call delivers what that queued.
    if (_draining) return;
    _draining = true;
    // By index and by copy, as listeners may append to the queue and move its storage.
    for (std::size_t i = 0; i < _queue.size(); ++i) {
        Queued queued = _queue[i];
        TrackEntry& entry = *queued.entry;
        // Copies, so that a listener may replace the listeners it runs from.
        switch (queued.type) {
            case EventType::Start:
                if (auto f = entry.listeners.onStart) f(entry);
                if (auto f = listeners.onStart) f(entry);
                break;
            case EventType::Interrupt:
                if (auto f = entry.listeners.onInterrupt) f(entry);
                if (auto f = listeners.onInterrupt) f(entry);
                break;
            case EventType::End:
                if (auto f = entry.listeners.onEnd) f(entry);
                if (auto f = listeners.onEnd) f(entry);
                break;
            case EventType::Complete:
                if (auto f = entry.listeners.onComplete) f(entry);
                if (auto f = listeners.onComplete) f(entry);
                break;
            case EventType::Event:
                if (auto f = entry.listeners.onEvent) f(entry, *queued.event);
                if (auto f = listeners.onEvent) f(entry, *queued.event);
                break;
        }
    }
    _queue.clear();
    // Recycled after the whole queue is delivered, since its events point at these entries. The
    // generation skips 0 when it wraps, leaving that to the default handle.
    for (TrackEntry* entry : _toRelease) {
        TrackEntryHandle handle = entry->_handle;
        *entry = TrackEntry{};
        entry->_handle = {handle.index, handle.generation + 1 == 0 ? 1 : handle.generation + 1};
        _free.push_back(handle.index);
    }
    _toRelease.clear();
    _draining = false;
}

// The skeleton has to match the animations' data, as timelines name bones and slots by index.
void AnimationState::Apply(Skeleton& skeleton) {
    skeleton.SetBonesToSetupPose();
    std::vector<Bone>& bones = skeleton.GetBones();
    _base.resize(bones.size() * BaseChannels);
    for (TrackEntry* current : _tracks) {
        if (!current || current->_delay > 0.0f) continue;
        // Taken once per track, before its entries add anything, so that they all measure from the
        // same pose.
        for (std::size_t i = 0; i < bones.size(); ++i) {
            float* base = &_base[i * BaseChannels];
            base[0] = bones[i].x;
            base[1] = bones[i].y;
            base[2] = bones[i].rotation;
            base[3] = bones[i].scaleX;
            base[4] = bones[i].scaleY;
        }
        // The newest entry takes its mix alpha of the track's weight; what it is mixed out of
        // shares the rest, down the chain, so that the weights always add up to the track's.
        float weight = current->alpha;
        for (const TrackEntry* entry = current; entry; entry = entry->_mixingFrom) {
            // With a track alpha of 1, a newest entry at 0.25 over one at 0.5 over a third gives
            // weights of 0.25, 0.375 and 0.375; the last of a chain has a mix alpha of 1 and takes
            // the rest.
            float mix = entry->GetMixAlpha();
            ApplyEntry(*entry, skeleton, weight * mix);
            weight *= 1.0f - mix;
            if (weight <= 0.0f) break;
        }
    }
}

// Adds the weighted distance from the base to this entry's target, so entries of one track sum to
// a blend. From a base x of 10, a target of 50 at 0.25 and one of 30 at 0.75 give 10 + 10 + 15 =
// 35.
void AnimationState::ApplyEntry(const TrackEntry& entry, Skeleton& skeleton, float weight) {
    if (weight <= 0.0f) return;
    const Animation& animation = *entry._animation;
    const float time = entry.GetAnimationTime();
    std::vector<Bone>& bones = skeleton.GetBones();
    for (const BoneTimeline& timeline : animation.bones) {
        Bone& bone = bones[static_cast<std::size_t>(timeline.bone)];
        const BoneData& setup = *bone.data;
        const float* base = &_base[static_cast<std::size_t>(timeline.bone) * BaseChannels];
        Vector2 value = timeline.Sample(time);
        switch (timeline.channel) {
            case BoneTimeline::Channel::Rotate: {
                // A partial weight turns the short way round; a full one lands on the key as written.
                float turn = setup.rotation + value.x - base[2];
                // From a base of 170 to a target of -170 the turn is -340, wrapped to 20, so half
                // the weight gives 180 and not 0.
                bone.rotation += weight < 1.0f ? weight * WrapDegrees(turn) : turn;
                break;
            }
            case BoneTimeline::Channel::Translate:
                bone.x += weight * (setup.x + value.x - base[0]);
                bone.y += weight * (setup.y + value.y - base[1]);
                break;
            case BoneTimeline::Channel::Scale:
                bone.scaleX += weight * (setup.scaleX * value.x - base[3]);
                bone.scaleY += weight * (setup.scaleY * value.y - base[4]);
                break;
        }
    }
    // Attachments and drawing order cannot blend: the side of a cross-fade that weighs most wins.
    if (weight < 0.5f) return;
    // At an even split both sides pass; the outgoing one is applied later and wins.
    std::vector<Slot>& slots = skeleton.GetSlots();
    for (const AttachmentTimeline& timeline : animation.attachments) {
        Slot& slot = slots[static_cast<std::size_t>(timeline.slot)];
        int key = FindKey(timeline.times, time);
        // Before the first key the slot shows its set-up attachment, whatever it showed last.
        const std::string& name =
            key < 0 ? slot.data->attachment : timeline.names[static_cast<std::size_t>(key)];
        if (name.empty()) {
            slot.attachment = nullptr;
        } else if (!slot.attachment || slot.attachment->name != name) {
            slot.attachment = skeleton.GetAttachment(timeline.slot, name);
        }
    }
    if (!animation.drawOrder.times.empty()) {
        std::vector<int>& order = skeleton.GetDrawOrder();
        int key = FindKey(animation.drawOrder.times, time);
        // Before the first key the slots are drawn in index order. An animation without order keys
        // leaves the order as it stands.
        if (key < 0) {
            for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
        } else {
            order = animation.drawOrder.orders[static_cast<std::size_t>(key)];
        }
    }
}

}  // namespace Mirefold::Engine
