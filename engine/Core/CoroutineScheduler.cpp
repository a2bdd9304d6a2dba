/*
 * Keeps started coroutines in order and drives each from one wait to the next. Start and Poll both
 * go through Resume, which continues the innermost suspended frame and retires the entry when its
 * root frame ends. Stopping marks an entry finished and, unless it is running, destroys its frame;
 * Compact removes the entry later, when no Poll is walking the list.
 */
#include "engine/Core/CoroutineScheduler.h"

#include "engine/Core/Engine.h"
#include "engine/Core/SceneObject.h"

#include <algorithm>

namespace Mirefold::Engine {

CoroutineId CoroutineScheduler::Start(Coroutine coroutine, Component* owner) {
    if (coroutine.IsDone()) return 0;
    auto entry = std::make_unique<Entry>();
    entry->id = _nextId++;
    entry->coroutine = std::move(coroutine);
    entry->coroutine.GetFrame().promise().leaf = entry->coroutine.GetFrame();
    if (owner) {
        entry->owner = Handle<Component>(owner);
        entry->hasOwner = true;
        entry->ownerDescription = " of " + owner->GetTypeName() + " on '" + owner->GetName() + "'";
    }
    // Entries sit behind `unique_ptr`, so this reference survives the list growing when the first
    // step starts other coroutines.
    Entry& started = *entry;
    _entries.push_back(std::move(entry));
    CoroutineId id = started.id;
    Resume(started);
    return id;
}

void CoroutineScheduler::Stop(CoroutineId id) {
    for (auto& entry : _entries) {
        if (entry->id == id && !entry->finished) Retire(*entry);
    }
}

void CoroutineScheduler::StopOwnedBy(const Component& owner) {
    for (auto& entry : _entries) {
        if (!entry->finished && entry->hasOwner && entry->owner.Get() == &owner) Retire(*entry);
    }
}

bool CoroutineScheduler::IsRunning(CoroutineId id) const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [id](const auto& entry) { return entry->id == id && !entry->finished; });
}

void CoroutineScheduler::Poll() {
    // While this is above zero Compact erases nothing, so a StopOrphans call from a resumed step
    // cannot shift the indices.
    ++_pollDepth;
    // Fixed up front: with 3 entries, a fourth started by the second waits for the next poll. An
    // index stays usable when the list reallocates; an iterator would not.
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = *_entries[i];
        if (entry.finished) continue;
        if (IsOrphan(entry)) {
            Retire(entry);
            continue;
        }
        Coroutine::FrameHandle leaf = entry.coroutine.GetFrame().promise().leaf;
        auto& resumeWhen = leaf.promise().resumeWhen;
        bool ready = true;
        if (resumeWhen) {
            try {
                ready = resumeWhen();
            } catch (...) {
                Retire(entry);
                _engine.ReportException(std::current_exception(), "coroutine wait" + entry.ownerDescription);
                continue;
            }
        }
        if (ready) Resume(entry);
    }
    --_pollDepth;
    Compact();
}

void CoroutineScheduler::StopOrphans() {
    for (auto& entry : _entries) {
        if (!entry->finished && IsOrphan(*entry)) Retire(*entry);
    }
    Compact();
}

void CoroutineScheduler::Clear() {
    // Frames are destroyed one by one: a frame's locals may still reach the scheduler.
    while (!_entries.empty()) {
        std::unique_ptr<Entry> entry = std::move(_entries.back());
        _entries.pop_back();
        entry->finished = true;
    }
}

void CoroutineScheduler::Resume(Entry& entry) {
    Coroutine::FrameHandle root = entry.coroutine.GetFrame();
    Coroutine::FrameHandle leaf = root.promise().leaf;
    // Cleared before resuming, so the old condition is not tested again; a new wait stores its
    // own.
    leaf.promise().resumeWhen = nullptr;
    entry.running = true;
    leaf.resume();
    entry.running = false;
    if (entry.finished) {
        // Stopped from inside its own step: the frame is destroyed now that it is suspended.
        entry.coroutine = Coroutine();
        return;
    }
    if (!root.done()) return;
    // Copied out first, because Retire destroys the root frame and the promise holding it.
    std::exception_ptr failure = root.promise().exception;
    Retire(entry);
    if (failure) _engine.ReportException(failure, "coroutine" + entry.ownerDescription);
}

void CoroutineScheduler::Retire(Entry& entry) {
    entry.finished = true;
    // A frame cannot be destroyed while it executes, so for a running entry Resume does it once
    // the step has suspended.
    if (!entry.running) entry.coroutine = Coroutine();
}

bool CoroutineScheduler::IsOrphan(const Entry& entry) const {
    if (!entry.hasOwner) return false;
    // Null here means the owner is gone, since `hasOwner` has already ruled out coroutines started
    // without one.
    const Component* owner = entry.owner.Get();
    if (!owner || owner->IsBeingDeleted()) return true;
    const SceneObject* object = owner->GetSceneObject();
    return object && object->IsBeingDeleted();
}

void CoroutineScheduler::Compact() {
    if (_pollDepth > 0) return;
    std::erase_if(_entries, [](const auto& entry) { return entry->finished && !entry->running; });
}

}  // namespace Mirefold::Engine
