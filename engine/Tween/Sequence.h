#pragma once

#include "engine/Tween/Tween.h"

#include <functional>

namespace Mirefold::Engine {

/// A tween that plays other tweens and callbacks on one timeline. Tweens put in a sequence
/// belong to it: they no longer step on their own and die with it.
class Sequence : public Tween {
public:
    Sequence() = default;

    /// Adds `tween` at the end of the timeline.
    Sequence Append(Tween tween) const;
    /// Adds `tween` at the same start as the tween or interval added last.
    Sequence Join(Tween tween) const;
    /// Adds `tween` at `atTime` seconds from the start of the sequence.
    Sequence Insert(float atTime, Tween tween) const;
    /// Lengthens the timeline by `seconds` of nothing.
    Sequence AppendInterval(float seconds) const;
    /// Shifts everything by `seconds` and leaves a gap at the start.
    Sequence PrependInterval(float seconds) const;
    /// A callback at the current end of the timeline.
    Sequence AppendCallback(std::function<void()> callback) const;
    /// A callback at `atTime` seconds from the start.
    Sequence InsertCallback(float atTime, std::function<void()> callback) const;

private:
    friend class TweenManager;
    using Tween::Tween;
};

}  // namespace Mirefold::Engine
