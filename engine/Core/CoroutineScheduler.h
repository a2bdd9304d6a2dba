#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/Coroutine.h"
#include "engine/Core/Handle.h"

#include <memory>
#include <string>
#include <vector>

namespace Mirefold::Engine {

class Engine;

/// The running coroutines of an engine context, resumed once per frame in start order. A
/// coroutine owned by a component stops (its frame is destroyed) when the component is deleted.
class CoroutineScheduler {
public:
    explicit CoroutineScheduler(Engine& engine) : _engine(engine) {}
    CoroutineScheduler(const CoroutineScheduler&) = delete;
    CoroutineScheduler& operator=(const CoroutineScheduler&) = delete;

    /// Starts `coroutine` (owned by `owner` when not null) and runs it to its first wait.
    CoroutineId Start(Coroutine coroutine, Component* owner);
    void Stop(CoroutineId id);
    void StopOwnedBy(const Component& owner);
    bool IsRunning(CoroutineId id) const;
    /// Resumes every coroutine whose wait is over; coroutines started meanwhile wait a frame.
    void Poll();
    /// Stops the coroutines whose owner is gone or being deleted.
    void StopOrphans();
    /// Destroys every frame (context tear-down).
    void Clear();

private:
    struct Entry {
        CoroutineId id = 0;
        Coroutine coroutine;
        Handle<Component> owner;
        bool hasOwner = false;
        std::string ownerDescription;
        bool running = false;
        bool finished = false;
    };

    /// Resumes the entry's suspended frame; reports its exception and retires it when it ends.
    void Resume(Entry& entry);
    void Retire(Entry& entry);
    bool IsOrphan(const Entry& entry) const;
    void Compact();

    Engine& _engine;
    std::vector<std::unique_ptr<Entry>> _entries;
    CoroutineId _nextId = 1;
    int _pollDepth = 0;
};

}  // namespace Mirefold::Engine
