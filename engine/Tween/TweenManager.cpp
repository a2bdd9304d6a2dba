/*
 * Owns the tween records and moves them through time. Create hands out a slot and a handle, and
 * Find turns the handle back into a record while its generation matches. Update adds the step's
 * time to running tweens outside sequences and calls Advance, which works out the pass, calls
 * Start the first time, and writes the value through ApplyPass. For a sequence it goes through
 * SequencePass and MoveChildren instead, which call Advance on the children. Hooks can kill or
 * create tweens, so alive is checked again after they run.
 */
#include "engine/Tween/TweenManager.h"

#include "engine/Core/Log.h"
#include "engine/Core/Random.h"
#include "engine/Tween/TweenRecord.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

namespace Mirefold::Engine {
namespace {

constexpr float Infinity = std::numeric_limits<float>::infinity();

// A cubic curve whose weights add up to 1: t = 0 gives p0, t = 1 gives the end, and t = 0.5 weighs
// the points 0.125, 0.375, 0.375 and 0.125.
Vector3 Bezier(Vector3 p0, const BezierSegment& s, float t) {
    float u = 1.0f - t;
    return p0 * (u * u * u) + s.control1 * (3.0f * u * u * t) + s.control2 * (3.0f * u * t * t) +
           s.end * (t * t * t);
}

// The length of the path from `origin` through `segments`, walked in `resolution` straight steps
// per segment; `lengths`, when given, receives the length reached after every step.
float WalkPath(Vector3 origin, const std::vector<BezierSegment>& segments, int resolution,
               std::vector<float>* lengths) {
    float total = 0.0f;
    Vector3 p0 = origin;
    for (const BezierSegment& s : segments) {
        Vector3 last = p0;
        for (int j = 1; j <= resolution; ++j) {
            Vector3 p = Bezier(p0, s, static_cast<float>(j) / static_cast<float>(resolution));
            total += Vector3::Distance(last, p);
            if (lengths) lengths->push_back(total);
            last = p;
        }
        p0 = s.end;
    }
    return total;
}

// Durations and delays: negative or not finite reads as none.
float Seconds(float value) {
    return std::isfinite(value) && value > 0.0f ? value : 0.0f;
}

Vector3 Snap(Vector3 v) {
    return {std::round(v.x), std::round(v.y), std::round(v.z)};
}

// Runs a hook from a copy, so that the hook may replace or clear itself (or kill its tween).
void Run(const std::function<void()>& hook) {
    if (!hook) return;
    auto copy = hook;
    copy();
}

}  // namespace

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

// An index means nothing in another manager's list, so the manager is compared first. The
// generation catches a slot that was used again: a handle with generation 4 finds nothing once
// Free has moved the slot to 5.
TweenManager::Record* TweenManager::Find(const Tween& tween) const {
    if (tween._manager != this || tween._index >= _records.size()) return nullptr;
    Record* record = _records[tween._index].get();
    if (!record->alive || record->generation != tween._generation) return nullptr;
    return record;
}

// Records are held by pointer, so references to them stay valid when a hook makes the list grow. A
// freed slot is reused before a new one is added, and its generation is carried over the reset to
// keep old handles stale.
Tween TweenManager::Create(int kind, Ease ease) {
    std::uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_records.size());
        _records.push_back(std::make_unique<Record>());
    }
    Record& r = *_records[index];
    std::uint32_t generation = r.generation;
    r.Reset();
    r.generation = generation;
    r.alive = true;
    r.kind = kind;
    r.ease = ease;
    // A tween made by a hook may land in a slot that the loop in Update has yet to reach; the flag
    // holds it back until the next Update.
    if (_updating) {
        r.justCreated = true;
        _createdDuringUpdate.push_back(index);
    }
    ++_active;
    return Tween(this, index, generation);
}

void TweenManager::Free(std::uint32_t index) {
    Record& r = *_records[index];
    std::uint32_t generation = r.generation + 1;
    if (generation == 0) generation = 1;  // 0 never names a live tween
    r.Reset();
    r.generation = generation;
    _free.push_back(index);
}

// Values of one to four components share this path as plain float arrays. The end values are
// copied into the record, so the caller's array may be a local one.
Tween TweenManager::MakeValue(int components, std::function<void(float*)> get,
                              std::function<void(const float*)> set, const float* end, float duration) {
    Tween tween = Create(TweenKind::Value, defaultEase);
    Record& r = *_records[tween._index];
    r.components = components;
    r.get = std::move(get);
    r.set = std::move(set);
    std::copy(end, end + components, r.end);
    r.input = Seconds(duration);
    r.duration = r.input;
    return tween;
}

Tween TweenManager::ToFloat(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                            float duration) {
    return MakeValue(
        1, [g = std::move(getter)](float* v) { v[0] = g(); },
        [s = std::move(setter)](const float* v) { s(v[0]); }, &endValue, duration);
}

Tween TweenManager::ToVector2(std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                              Vector2 endValue, float duration) {
    float end[2] = {endValue.x, endValue.y};
    return MakeValue(
        2,
        [g = std::move(getter)](float* v) {
            Vector2 x = g();
            v[0] = x.x;
            v[1] = x.y;
        },
        [s = std::move(setter)](const float* v) {
            s({v[0], v[1]});
        },
        end, duration);
}

Tween TweenManager::ToVector3(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                              Vector3 endValue, float duration) {
    float end[3] = {endValue.x, endValue.y, endValue.z};
    return MakeValue(
        3,
        [g = std::move(getter)](float* v) {
            Vector3 x = g();
            v[0] = x.x;
            v[1] = x.y;
            v[2] = x.z;
        },
        [s = std::move(setter)](const float* v) {
            s({v[0], v[1], v[2]});
        },
        end, duration);
}

Tween TweenManager::ToColor(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
                            float duration) {
    float end[4] = {endValue.r, endValue.g, endValue.b, endValue.a};
    return MakeValue(
        4,
        [g = std::move(getter)](float* v) {
            Color x = g();
            v[0] = x.r;
            v[1] = x.g;
            v[2] = x.b;
            v[3] = x.a;
        },
        [s = std::move(setter)](const float* v) {
            s({v[0], v[1], v[2], v[3]});
        },
        end, duration);
}

Tween TweenManager::Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                          float duration, const ShakeSettings& settings) {
    Tween tween = Create(TweenKind::Shake, Ease::Linear);
    Record& r = *_records[tween._index];
    r.vectorGet = std::move(getter);
    r.vectorSet = std::move(setter);
    r.shake = settings;
    r.seed = (static_cast<std::uint64_t>(Random::NextUInt()) << 32) | Random::NextUInt();
    r.input = Seconds(duration);
    r.duration = r.input;
    return tween;
}

Tween TweenManager::Path(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                         std::vector<BezierSegment> segments, float duration, int resolution) {
    Tween tween = Create(TweenKind::Path, Ease::Linear);
    Record& r = *_records[tween._index];
    r.vectorGet = std::move(getter);
    r.vectorSet = std::move(setter);
    r.segments = std::move(segments);
    // At least one step per segment, because WalkPath and ApplyPass divide by it.
    r.resolution = std::max(resolution, 1);
    r.input = Seconds(duration);
    r.duration = r.input;
    return tween;
}

Sequence TweenManager::CreateSequence() {
    Tween tween = Create(TweenKind::Sequence, Ease::Linear);
    return Sequence(this, tween._index, tween._generation);
}

// A tween with a duration but no value to write. The callback is stored as the completion hook, so
// calling OnComplete on the returned handle replaces it.
Tween TweenManager::DelayedCall(float seconds, std::function<void()> callback, bool unscaledTime) {
    Tween tween = Create(TweenKind::Callback, Ease::Linear);
    Record& r = *_records[tween._index];
    r.input = Seconds(seconds);
    r.duration = r.input;
    r.unscaled = unscaledTime;
    r.onComplete = std::move(callback);
    return tween;
}

int TweenManager::KillTarget(std::uint64_t targetId, bool complete) {
    // Handles are gathered before the first kill, because the hooks that KillRecord runs can
    // create and kill tweens themselves.
    std::vector<Tween> matches;
    for (std::uint32_t i = 0; i < _records.size(); ++i) {
        const Record& r = *_records[i];
        if (r.alive && r.hasTarget && r.target == targetId) matches.push_back(Tween(this, i, r.generation));
    }
    int killed = 0;
    for (const Tween& tween : matches) {
        if (!Find(tween)) continue;  // gone with a sequence killed before it
        KillRecord(tween._index, complete);
        ++killed;
    }
    return killed;
}

int TweenManager::KillTarget(const void* target, bool complete) {
    return KillTarget(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(target)), complete);
}

int TweenManager::CompleteTarget(std::uint64_t targetId) {
    return KillTarget(targetId, true);
}

void TweenManager::KillAll(bool complete) {
    for (std::uint32_t i = 0; i < _records.size(); ++i) {
        const Record& r = *_records[i];
        if (r.alive && !r.isChild) KillRecord(i, complete);
    }
}

int TweenManager::GetActiveCount() const {
    return _active;
}

// A weak_ptr that was never set also reports expired, so hasOwner is needed to tell a tween
// without an owner from one whose owner died.
bool TweenManager::IsLinkAlive(const Record& r) const {
    if (r.hasOwner && r.owner.expired()) return false;
    if (r.link && !r.link()) return false;
    return true;
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    if (!std::isfinite(scaledDelta)) scaledDelta = 0.0f;
    if (!std::isfinite(unscaledDelta)) unscaledDelta = 0.0f;
    _updating = true;
    const std::size_t count = _records.size();
    for (std::uint32_t i = 0; i < count; ++i) {
        Record& r = *_records[i];
        // Children are moved by their sequence; stepping them here too would advance them twice.
        if (!r.alive || r.isChild || r.paused || r.justCreated) continue;
        if (!IsLinkAlive(r)) {
            KillRecord(i, false);
            continue;
        }
        float delta = r.unscaled ? unscaledDelta : scaledDelta;
        if (Advance(i, r.position + delta) && r.alive) {
            const std::uint32_t generation = r.generation;
            Run(r.onComplete);
            if (r.alive && r.generation == generation) KillRecord(i, false);
        }
    }
    for (std::uint32_t index : _createdDuringUpdate) _records[index]->justCreated = false;
    _createdDuringUpdate.clear();
    _updating = false;
    // Freeing waits until the loop is done, because Advance and the sequence functions may still
    // hold a reference to a record that a hook has killed, and its slot must not be reset or
    // reused under them.
    for (std::uint32_t index : _pendingFree) Free(index);
    _pendingFree.clear();
}

void TweenManager::KillRecord(std::uint32_t index, bool complete) {
    Record& r = *_records[index];
    if (!r.alive) return;
    if (complete) {
        CompleteRecord(index);
        return;
    }
    // Marked dead before any hook runs, so that a second kill from inside onKill returns at the
    // check above and the count drops once.
    r.alive = false;
    --_active;
    for (const Item& item : r.items) {
        if (item.isTween && ChildAlive(item)) KillRecord(item.index, false);
    }
    Run(r.onKill);
    if (_updating) {
        _pendingFree.push_back(index);
    } else {
        Free(index);
    }
}

void TweenManager::CompleteRecord(std::uint32_t index) {
    Record& r = *_records[index];
    if (!r.alive) return;
    if (r.isChild) {
        Log::Warning("A tween inside a sequence completes with its sequence, not on its own");
        return;
    }
    // Jumping to the end writes the value, so a target that is gone must be noticed first; the
    // completion hook does not run then.
    if (!IsLinkAlive(r)) {
        KillRecord(index, false);
        return;
    }
    float target = FullDuration(r);
    if (std::isinf(target)) {
        // Endless loops: finish the pass under way.
        float pass = PassDuration(r);
        float elapsed = std::max(r.position - r.delay, 0.0f);
        // With a pass of 2 s and 5 s played, ceil(2.5) gives 3 passes, so the target is the delay
        // plus 6 s. A tween that has not begun plays one pass.
        float passes = pass > 0.0f ? std::max(std::ceil(elapsed / pass), 1.0f) : 1.0f;
        target = r.delay + passes * pass;
    }
    Advance(index, target);
    if (!r.alive) return;
    // The hook may kill this tween and start another in the freed slot: that one must live on.
    const std::uint32_t generation = r.generation;
    Run(r.onComplete);
    if (r.alive && r.generation == generation) KillRecord(index, false);
}

float TweenManager::PassDuration(const Record& r) const {
    return r.kind == TweenKind::Sequence ? SequenceDuration(r) : r.duration;
}

// A delay of 1, a pass of 2 and 3 loops give 7. A pass of zero length counts as the delay alone
// even when endless, so that such a tween ends instead of looping without time passing.
float TweenManager::FullDuration(const Record& r) const {
    float pass = PassDuration(r);
    if (pass <= 0.0f) return r.delay;
    if (r.loops < 0) return Infinity;
    return r.delay + pass * static_cast<float>(std::max(r.loops, 1));
}

// The latest end among the items and the stored end: a child that starts at 1 s and lasts 2 s
// gives 3. Killed children no longer count, so the result can shrink while the sequence plays.
float TweenManager::SequenceDuration(const Record& r) const {
    float end = r.sequenceEnd;
    for (const Item& item : r.items) {
        if (!item.isTween) {
            end = std::max(end, item.start);
        } else if (ChildAlive(item)) {
            end = std::max(end, item.start + FullDuration(*_records[item.index]));
        }
    }
    return end;
}

bool TweenManager::ChildAlive(const Item& item) const {
    const Record& child = *_records[item.index];
    return child.alive && child.generation == item.generation;
}

// For a speed-based tween, input is a speed and the duration is distance over speed: a change of
// (3, 4) has length 5, which takes 2.5 s at 2 units per second. Kinds other than values and paths
// keep input as seconds. A speed of zero gives a duration of zero.
void TweenManager::ResolveDuration(Record& r, const float* startValue) {
    if (!r.speedBased) {
        r.duration = r.input;
        return;
    }
    float length = 0.0f;
    if (r.kind == TweenKind::Value) {
        for (int c = 0; c < r.components; ++c) {
            float change = r.relative ? r.end[c] : r.end[c] - startValue[c];
            length += change * change;
        }
        length = std::sqrt(length);
    } else if (r.kind == TweenKind::Path) {
        length = WalkPath({startValue[0], startValue[1], startValue[2]}, r.segments, r.resolution, nullptr);
    } else {
        r.duration = r.input;
        return;
    }
    r.duration = r.input > 0.0f ? length / r.input : 0.0f;
}

// Advance calls this once, when the delay is over. Later passes and rewinds leave started set, so
// they replay from the values read here and do not read new ones.
void TweenManager::Start(Record& r) {
    r.started = true;
    if (r.kind == TweenKind::Value) {
        r.get(r.start);
        for (int c = 0; c < r.components; ++c) r.change[c] = r.relative ? r.end[c] : r.end[c] - r.start[c];
        ResolveDuration(r, r.start);
    } else if (r.kind == TweenKind::Shake) {
        r.origin = r.vectorGet();
        // Waypoints at equal time steps: each swing turns about half a circle from the last, give
        // or take the randomness, and the last one is the start itself.
        RandomStream random(r.seed);
        const ShakeSettings& s = r.shake;
        // Capped: a very long shake keeps its memory small, its swings merely slow down.
        float wanted = std::clamp(static_cast<float>(s.vibrato) * r.duration, 2.0f, 4096.0f);
        // A vibrato of 10 over 0.5 s gives 5 swings and 6 points. Points 0 and 5 stay at the
        // origin, and with fadeOut the points between have amplitudes 0.8, 0.6, 0.4 and 0.2.
        int swings = static_cast<int>(std::lround(wanted));
        float randomness = std::clamp(s.randomness, 0.0f, 180.0f);
        float angle = random.Range(0.0f, 360.0f);
        r.points.assign(static_cast<std::size_t>(swings) + 1, r.origin);
        for (int i = 1; i < swings; ++i) {
            if (i > 1) angle += 180.0f + random.Range(-randomness, randomness);
            float radians = angle * std::numbers::pi_v<float> / 180.0f;
            float amplitude = s.fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(swings) : 1.0f;
            Vector3 direction{std::cos(radians), std::sin(radians), std::cos(radians)};
            Vector3 point = r.origin + Vector3::Scale(s.strength, direction) * amplitude;
            r.points[static_cast<std::size_t>(i)] = s.snapping ? Snap(point) : point;
        }
    } else if (r.kind == TweenKind::Path) {
        r.origin = r.vectorGet();
        float start[3] = {r.origin.x, r.origin.y, r.origin.z};
        ResolveDuration(r, start);
        // The table of lengths along the path, `resolution` samples per segment.
        r.lengths.clear();
        // The leading zero is the length at the origin, which ApplyPass needs to measure the first
        // step. Two segments at resolution 4 make 9 entries.
        r.lengths.push_back(0.0f);
        WalkPath(r.origin, r.segments, r.resolution, &r.lengths);
    }
    if (!_silent) Run(r.onStart);
}

// A pass of zero length shows its end at once. Odd yoyo passes mirror the progress before the ease
// is applied, so the way back retraces the values of the way out.
void TweenManager::ApplyPass(Record& r, int pass, float local) {
    float duration = PassDuration(r);
    float progress = duration > 0.0f ? std::clamp(local / duration, 0.0f, 1.0f) : 1.0f;
    if (r.loopType == LoopType::Yoyo && pass % 2 == 1) progress = 1.0f - progress;
    float eased = EvaluateEase(r.ease, progress, r.easeParameters);
    switch (r.kind) {
        case TweenKind::Value: {
            float value[4];
            // Incremental loops add one whole change per earlier pass: start 0, change 10, pass 2
            // and eased 0.5 give 10 * 2.5 = 25.
            float offset = r.loopType == LoopType::Incremental ? static_cast<float>(pass) : 0.0f;
            for (int c = 0; c < r.components; ++c) value[c] = r.start[c] + r.change[c] * (eased + offset);
            r.set(value);
            break;
        }
        case TweenKind::Shake: {
            int swings = static_cast<int>(r.points.size()) - 1;
            // With 5 swings, eased 0.5 gives step 2.5, halfway between points 2 and 3. Eased 1
            // gives step 5, where k is held at 4 so that k + 1 stays in the list.
            float step = std::clamp(eased, 0.0f, 1.0f) * static_cast<float>(swings);
            int k = std::clamp(static_cast<int>(step), 0, swings - 1);
            Vector3 p =
                Vector3::Lerp(r.points[static_cast<std::size_t>(k)],
                              r.points[static_cast<std::size_t>(k) + 1], step - static_cast<float>(k));
            r.vectorSet(r.shake.snapping ? Snap(p) : p);
            break;
        }
        case TweenKind::Path: {
            if (r.segments.empty()) break;
            float distance = eased * r.lengths.back();
            auto it = std::upper_bound(r.lengths.begin(), r.lengths.end(), distance);
            // The first entry beyond the distance ends the wanted step. The clamp covers both
            // ends: a negative distance would give index 0, and the full length one past the last
            // entry.
            std::size_t sample = std::clamp<std::size_t>(static_cast<std::size_t>(it - r.lengths.begin()), 1,
                                                         r.lengths.size() - 1);
            float before = r.lengths[sample - 1];
            float span = r.lengths[sample] - before;
            float fraction = span > 0.0f ? std::clamp((distance - before) / span, 0.0f, 1.0f) : 0.0f;
            // Goes from the table back to the curve: at resolution 4, sample 6 means segment 1 and
            // within 1, and a fraction of 0.5 then gives t = 1.5 / 4 = 0.375.
            std::size_t segment = (sample - 1) / static_cast<std::size_t>(r.resolution);
            std::size_t within = (sample - 1) % static_cast<std::size_t>(r.resolution);
            Vector3 p0 = segment == 0 ? r.origin : r.segments[segment - 1].end;
            float t = (static_cast<float>(within) + fraction) / static_cast<float>(r.resolution);
            r.vectorSet(Bezier(p0, r.segments[segment], t));
            break;
        }
        default:
            break;
    }
}

// Moves one tween to an absolute position, delay included, forwards or backwards. Returns true
// only if the tween is alive and stands at its end; what follows is up to the caller, as Update
// kills the tween while MoveChildren keeps it.
bool TweenManager::Advance(std::uint32_t index, float position) {
    Record* r = _records[index].get();
    float full = FullDuration(*r);
    position = std::clamp(position, 0.0f, full);
    float old = r->position;
    r->position = position;
    if (!r->started && position < r->delay) return false;
    if (!r->started && position == r->delay && full > r->delay && r->kind != TweenKind::Sequence) {
        // Exactly at the end of the delay nothing has moved yet; the start value is read on the
        // next step, as late as possible.
        return false;
    }
    bool fresh = !r->started;
    if (fresh) {
        Start(*r);
        // The start hook may have killed the tween. A speed-based duration is settled only in
        // Start, so the full length is worked out again below.
        if (!r->alive) return false;
        full = FullDuration(*r);
        position = std::min(position, full);
        r->position = position;
    }
    const float pass = PassDuration(*r);
    const int loops = r->loops < 0 ? INT_MAX : std::max(r->loops, 1);
    const bool atEnd = position >= full;
    auto locate = [&](float elapsed, int& loop, float& local) {
        if (pass <= 0.0f || (loops != INT_MAX && elapsed >= pass * static_cast<float>(loops))) {
            loop = loops == INT_MAX ? 0 : loops - 1;
            local = std::max(pass, 0.0f);
            return;
        }
        // The instant between two passes belongs to the pass that ends there: its end shows.
        float passes = elapsed > 0.0f ? std::ceil(elapsed / pass) - 1.0f : 0.0f;
        // With a pass of 2 s, 5 s elapsed gives loop 2 and local 1, while exactly 4 s gives loop 1
        // and local 2. The cap leaves room to add 1 without overflow.
        loop = passes >= static_cast<float>(INT_MAX - 1) ? INT_MAX - 2 : static_cast<int>(passes);
        local = elapsed - passes * pass;
    };
    int newLoop, oldLoop;
    float newLocal, oldLocal;
    locate(position - r->delay, newLoop, newLocal);
    if (atEnd && loops != INT_MAX) {
        newLoop = loops - 1;
        newLocal = pass;
    }
    if (fresh) {
        oldLoop = 0;
        // A time before 0, so that SequencePass counts a callback placed at exactly 0 as crossed.
        oldLocal = -1.0f;
    } else {
        locate(std::max(old - r->delay, 0.0f), oldLoop, oldLocal);
    }
    // Standing exactly at the end of a pass counts it as finished: with 3 loops of 2 s, 4 s
    // elapsed is loop 1 at local 2, which makes 2.
    const int finished =
        atEnd && loops != INT_MAX ? loops : (newLocal >= pass && pass > 0.0f ? newLoop + 1 : newLoop);

    if (r->kind == TweenKind::Sequence) {
        // Turns time within a pass into time on the children's timeline. In a pass of 2 s, local
        // 0.5 on an odd yoyo pass becomes 1.5, and an ease then bends that time for the whole
        // sequence.
        auto map = [&](int loop, float local) {
            if (local < 0.0f) return -1.0f;
            float t = (r->loopType == LoopType::Yoyo && loop % 2 == 1) ? pass - local : local;
            if (pass <= 0.0f || r->ease == Ease::Linear) return t;
            return EvaluateEase(r->ease, t / pass, r->easeParameters) * pass;
        };
        if (newLoop <= oldLoop) {
            SequencePass(index, map(oldLoop, oldLocal), map(newLoop, newLocal));
            r = _records[index].get();
            if (!r->alive) return false;
            r->completedLoops = finished;
        } else {
            SequencePass(index, map(oldLoop, oldLocal), map(oldLoop, pass));
            for (int loop = oldLoop + 1; loop <= newLoop && r->alive; ++loop) {
                if (r->completedLoops < loop) {
                    r->completedLoops = loop;
                    if (!_silent) Run(r->onStepComplete);
                    if (!r->alive) return false;
                }
                float from = map(loop, 0.0f);
                if (r->loopType != LoopType::Yoyo) {
                    // Passes that restart jump back and play from -1, so callbacks at 0 fire
                    // again. A yoyo pass goes on from the turning point, where a callback has
                    // already fired and is not crossed twice.
                    RewindSequence(index);
                    from = -1.0f;
                }
                float to = loop == newLoop ? map(loop, newLocal) : map(loop, pass);
                SequencePass(index, from, to);
                r = _records[index].get();
            }
            if (!r->alive) return false;
        }
    } else {
        ApplyPass(*r, newLoop, newLocal);
    }
    if (finished < r->completedLoops) r->completedLoops = finished;
    while (r->completedLoops < finished && r->alive) {
        ++r->completedLoops;
        if (!_silent) Run(r->onStepComplete);
    }
    if (!r->alive) return false;
    if (!_silent) Run(r->onUpdate);
    return r->alive && atEnd;
}

void TweenManager::SequencePass(std::uint32_t index, float from, float to) {
    // Callbacks crossed on the way split the pass, so that everything before a callback in time
    // has happened when it runs, whichever item holds it.
    const bool forward = to >= from;
    const std::size_t count = _records[index]->items.size();
    for (std::size_t step = 0; step < count; ++step) {
        Record& r = *_records[index];
        if (!r.alive) return;
        std::size_t i = forward ? step : count - 1 - step;
        // A callback can kill the sequence, and outside Update its record is reset at once, so the
        // size is checked again on each turn.
        if (i >= r.items.size()) return;
        const Item& item = r.items[i];
        if (item.isTween) continue;
        float at = item.start;
        // One end is left open, so that a callback at 2 fires on the step from 1 to 2 but not
        // again from 2 to 3. Going back, the step from 3 to 2 fires it.
        bool crossed = forward ? (from < at && at <= to) : (to <= at && at < from);
        if (!crossed) continue;
        auto callback = item.callback;
        MoveChildren(index, forward, at);
        if (!_records[index]->alive) return;
        if (!_silent && callback) callback();
    }
    if (_records[index]->alive) MoveChildren(index, forward, to);
}

// Going back, the order is reversed, so that when two tweens write the same value the earlier one
// writes last and its start value is what remains.
void TweenManager::MoveChildren(std::uint32_t index, bool forward, float time) {
    const std::size_t count = _records[index]->items.size();
    for (std::size_t step = 0; step < count; ++step) {
        Record& r = *_records[index];
        if (!r.alive) return;
        std::size_t i = forward ? step : count - 1 - step;
        if (i >= r.items.size()) return;
        const Item item = r.items[i];
        if (!item.isTween || !ChildAlive(item)) continue;
        Record& child = *_records[item.index];
        if (!child.started && time - item.start < 0.0f) continue;
        // A child that starts at 1 s and lasts 2 s gets 1.5 at time 2.5, and stays at 2 from time
        // 3 on.
        float target = std::clamp(time - item.start, 0.0f, FullDuration(child));
        if (child.started && target == child.position) continue;
        if (!IsLinkAlive(child)) {
            KillRecord(item.index, false);
            continue;
        }
        bool reached = Advance(item.index, target);
        if (!child.alive || child.generation != item.generation) continue;
        if (!reached) {
            // Clearing the flag when the child leaves its end lets onComplete run again on the
            // next arrival, but not twice for the same one. The child stays alive after
            // completing, because later passes must move it again.
            child.completeFired = false;
        } else if (!child.completeFired) {
            child.completeFired = true;
            if (!_silent) Run(child.onComplete);
        }
    }
}

// Sends the started children back to position 0, last item first. While _silent is set, the start,
// step, update and completion hooks and the inner callbacks are held back, because this jump is
// not played time; the setters still run.
void TweenManager::RewindSequence(std::uint32_t index) {
    ++_silent;
    const std::size_t count = _records[index]->items.size();
    for (std::size_t step = 0; step < count; ++step) {
        const Item item = _records[index]->items[count - 1 - step];
        if (!item.isTween || !ChildAlive(item)) continue;
        Record& child = *_records[item.index];
        if (!child.started) continue;
        Advance(item.index, 0.0f);
        child.completeFired = false;
    }
    --_silent;
}

// A handle with a manager adds a tween; otherwise the callback is added. Items may change only
// before the start, because SequencePass and MoveChildren walk them by index while hooks run, and
// an insertion would shift them.
void TweenManager::AddItem(const Sequence& sequence, float atTime, const Tween& child,
                           std::function<void()> callback) {
    Record* s = Find(sequence);
    if (!s || s->kind != TweenKind::Sequence) return;
    if (s->started) {
        Log::Error("Nothing can be added to a sequence that has started playing");
        return;
    }
    Item item;
    if (child._manager) {
        Record* c = Find(child);
        if (!c) return;
        if (c == s || c->isChild) {
            Log::Error("A tween can belong to one sequence only, and never to itself");
            return;
        }
        if (c->loops < 0) {
            Log::Warning("An endless tween inside a sequence plays one pass");
            // An endless child would make the sequence's own duration infinite, leaving no end to
            // append at.
            c->loops = 1;
        }
        if (c->speedBased) {
            // Its place on the timeline needs a duration now: take it from the value as it is.
            float current[4] = {};
            if (c->kind == TweenKind::Value) c->get(current);
            if (c->kind == TweenKind::Path) {
                Vector3 v = c->vectorGet();
                current[0] = v.x;
                current[1] = v.y;
                current[2] = v.z;
            }
            // This only fixes the place on the timeline: Start resolves the duration again from
            // the value it finds then.
            ResolveDuration(*c, current);
        }
        c->isChild = true;
        item.isTween = true;
        item.index = child._index;
        item.generation = child._generation;
    } else {
        item.callback = std::move(callback);
    }
    item.start = atTime < 0.0f ? SequenceDuration(*s) : atTime;
    if (item.isTween) s->lastStart = item.start;
    // The list stays sorted by start, as SequencePass needs, and equal starts keep the order in
    // which they were added: with starts 0, 1, 1 and 2, a new 1 goes just before the 2.
    auto at = std::upper_bound(s->items.begin(), s->items.end(), item.start,
                               [](float t, const Item& other) { return t < other.start; });
    s->items.insert(at, std::move(item));
}

}  // namespace Mirefold::Engine
