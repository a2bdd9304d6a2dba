#pragma once

// The manager's private bookkeeping for one tween slot; included only by the tween sources.

#include "engine/Tween/TweenManager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Mirefold::Engine {

namespace TweenKind {
enum : int { Value, Shake, Path, Sequence, Callback };
}

/// A tween or callback placed on a sequence's timeline.
struct TweenManager::Item {
    float start = 0.0f;
    bool isTween = false;
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    std::function<void()> callback;
};

/// One pooled tween slot.
struct TweenManager::Record {
    // Advanced each time the slot is freed; a handle with another generation is stale.
    std::uint32_t generation = 1;
    bool alive = false;
    int kind = TweenKind::Value;

    bool paused = false;
    bool unscaled = false;
    bool relative = false;
    bool speedBased = false;
    bool started = false;
    // Owned by a sequence: the sequence moves it, the manager's loop skips it.
    bool isChild = false;
    // Inside a sequence, whether the completion hook already ran for the pass that reached the end.
    bool completeFired = false;
    bool justCreated = false;
    bool hasTarget = false;
    bool hasOwner = false;

    // `input` is the duration (or speed) as given; `duration` the seconds of one pass once known.
    float input = 0.0f;
    float duration = 0.0f;
    float delay = 0.0f;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    EaseParameters easeParameters;
    // Seconds since creation on this tween's clock, delay included, clamped to the full duration.
    float position = 0.0f;
    int completedLoops = 0;

    std::uint64_t target = 0;
    std::function<bool()> link;
    std::weak_ptr<const void> owner;

    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onStepComplete;
    std::function<void()> onComplete;
    std::function<void()> onKill;

    // Value tweens: up to four channels.
    int components = 0;
    float start[4] = {};
    float end[4] = {};
    float change[4] = {};
    std::function<void(float*)> get;
    std::function<void(const float*)> set;

    // Shakes and paths.
    std::function<Vector3()> vectorGet;
    std::function<void(Vector3)> vectorSet;
    Vector3 origin;
    ShakeSettings shake;
    std::uint64_t seed = 0;
    std::vector<Vector3> points;
    std::vector<BezierSegment> segments;
    std::vector<float> lengths;
    int resolution = 10;

    // Sequences, sorted by start time (insertion order among equals).
    std::vector<Item> items;
    float lastStart = 0.0f;
    float sequenceEnd = 0.0f;

    /// Back to a blank slot; keeps the vectors' storage for the next tween.
    void Reset() {
        auto keepItems = std::move(items);
        auto keepPoints = std::move(points);
        auto keepLengths = std::move(lengths);
        keepItems.clear();
        keepPoints.clear();
        keepLengths.clear();
        *this = Record{};
        items = std::move(keepItems);
        points = std::move(keepPoints);
        lengths = std::move(keepLengths);
    }
};

}  // namespace Mirefold::Engine
