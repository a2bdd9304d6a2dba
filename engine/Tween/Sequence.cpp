/*
 * Builds a timeline through a light handle: each call passes an item to the manager or edits the
 * sequence's record there, then returns the handle for chaining. Without a manager the calls
 * change nothing. lastStart carries the position from one call to a later Join.
 */
#include "engine/Tween/Sequence.h"

#include "engine/Tween/TweenManager.h"
#include "engine/Tween/TweenRecord.h"

#include <algorithm>
#include <utility>

namespace Mirefold::Engine {

Sequence Sequence::Append(Tween tween) const {
    if (_manager) _manager->AddItem(*this, -1.0f, tween, {});
    return *this;
}

Sequence Sequence::Join(Tween tween) const {
    if (auto* r = _manager ? _manager->Find(*this) : nullptr)
        _manager->AddItem(*this, r->lastStart, tween, {});
    return *this;
}

Sequence Sequence::Insert(float atTime, Tween tween) const {
    // Clamping to 0 keeps a caller's negative time apart from the -1 that Append passes.
    if (_manager) _manager->AddItem(*this, std::max(atTime, 0.0f), tween, {});
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    auto* r = _manager ? _manager->Find(*this) : nullptr;
    if (!r || r->started) return *this;
    float end = _manager->SequenceDuration(*r);
    // With an end of 2 and an interval of 0.5, the sequence now ends at 2.5, and a following Join
    // starts at 2, together with the pause.
    r->lastStart = end;
    r->sequenceEnd = end + std::max(seconds, 0.0f);
    return *this;
}

Sequence Sequence::PrependInterval(float seconds) const {
    auto* r = _manager ? _manager->Find(*this) : nullptr;
    if (!r || r->started) return *this;
    seconds = std::max(seconds, 0.0f);
    // Items, end and lastStart shift together, so a later Join still lines up with its neighbour.
    for (auto& item : r->items) item.start += seconds;
    r->sequenceEnd += seconds;
    r->lastStart += seconds;
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) const {
    if (_manager) _manager->AddItem(*this, -1.0f, Tween{}, std::move(callback));
    return *this;
}

Sequence Sequence::InsertCallback(float atTime, std::function<void()> callback) const {
    if (_manager) _manager->AddItem(*this, std::max(atTime, 0.0f), Tween{}, std::move(callback));
    return *this;
}

}  // namespace Mirefold::Engine
