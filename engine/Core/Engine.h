#pragma once

#include "engine/Core/Coroutine.h"
#include "engine/Core/FrameStage.h"
#include "engine/Core/Handle.h"
#include "engine/Core/Scene.h"
#include "engine/Core/Templates.h"
#include "engine/Core/TimeState.h"

#include <array>
#include <cstddef>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Mirefold::Engine {

class AsyncOperation;
class Component;
class CoroutineScheduler;
class SceneObject;

/// Settings of an engine context.
struct EngineSettings {
    /// Rethrow an exception that escapes a component hook, a stage callback or a coroutine instead
    /// of logging it and going on (tests). Exceptions of the end-of-frame destruction are rethrown
    /// after the flush completes; those of the context's own tear-down are always only logged.
    bool rethrowExceptions = false;
    /// See `Time::SetMaximumDeltaTime` (seconds).
    float maximumDeltaTime = 1.0f / 3.0f;
    /// See `Time::SetFixedDeltaTime` (seconds).
    float fixedDeltaTime = 1.0f / 60.0f;
};

/// The engine context: owns the scenes, the clock, the destroy queue, the coroutines, the scene
/// and template registries, the frame loop's stage callbacks and the systems that keep the rest of
/// a game's state (`GetSystem`). At most one exists per thread at a time and is reachable on that
/// thread as `Engine::Current()`; the static facades (`Time`, `SceneManager`, `Templates`,
/// `Destroy`) act on it. Contexts on different threads share nothing, so a tool may run several
/// games at once, one per thread. Deleting it deletes every object (with OnDisable/OnDestroy), so a fresh
/// context per test starts with nothing. Free of any platform: a backend calls `Step` with the
/// measured frame time, the headless driver calls `RunFrames`.
///
/// One step: the clock advances → Input → Start and Update → Coroutines → Tweens → LateUpdate →
/// Physics → Animation → Render → scene operations and deferred destruction → EndOfFrame.
class Engine {
public:
    /// Makes this the calling thread's current context. Throws std::logic_error when another one is
    /// alive on this thread.
    explicit Engine(EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The calling thread's current context; throws std::logic_error when there is none.
    static Engine& Current();
    static Engine* TryCurrent();

    bool IsRethrowingExceptions() const { return _settings.rethrowExceptions; }
    void SetRethrowExceptions(bool rethrow) { _settings.rethrowExceptions = rethrow; }

    /// Runs one frame that took `unscaledDeltaTime` seconds of real time (clamped).
    void Step(float unscaledDeltaTime);
    /// Runs `count` frames of `Time::GetFixedDeltaTime()` each (the headless driver).
    void RunFrames(int count);
    /// Runs fixed frames until `done` holds after a frame or `maxFrames` ran; returns `done()`.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);
    /// True while `Step` is running.
    bool IsInFrame() const { return _inFrame; }
    /// Whether an enabled component has not run `Start` yet (it does at the next frame's start):
    /// what became active during a frame has not set itself up when that frame is drawn.
    bool HasComponentsAwaitingStart() const;

    /// Adds `callback` to `stage`; returns an id for `RemoveStageCallback`. Safe during a frame: a
    /// callback added to the running stage runs from the next frame on.
    int AddStageCallback(FrameStage stage, std::function<void()> callback);
    /// Removes a callback; unknown ids are ignored. Safe from within a callback.
    void RemoveStageCallback(int id);

    /// Tells every component that woke (and is not being deleted), in creation order.
    void NotifyApplicationPause(bool paused);
    void NotifyApplicationFocus(bool focused);
    void NotifyApplicationQuit();
    /// A request to end the application, read by the backend's main loop.
    void RequestQuit() { _quitRequested = true; }
    bool IsQuitRequested() const { return _quitRequested; }

    /// Starts a coroutine owned by the loop itself: it runs until it ends or the context dies.
    CoroutineId StartCoroutine(Coroutine coroutine);
    /// Stops a coroutine at once (after its current resumption when it stops itself).
    void StopCoroutine(CoroutineId id);
    bool IsCoroutineRunning(CoroutineId id) const;

    /// Deletes everything passed to `Destroy` so far (the end-of-frame flush). Hooks that destroy
    /// more are flushed in the same call.
    void FlushDestroyed();

    /// A per-context system of type `T`, made on first use (from `Engine&` when `T` takes it,
    /// else default-constructed) and deleted with the context after its objects, in the reverse
    /// order of making. Lets systems (tweens, physics, input, the game's tables) keep their state
    /// here instead of in statics. Found in constant time, so a hot path may ask for it each time.
    /// A system reached while the context is being deleted (a record's tear-down unsubscribing
    /// from a table already gone) is made afresh and deleted with the rest.
    template <class T>
    T& GetSystem();
    /// The system of type `T` if it was made, else null.
    template <class T>
    T* FindSystem() const;

    TimeState& GetTimeState() { return _time; }
    const TimeState& GetTimeState() const { return _time; }

private:
    friend class Component;
    friend class Scene;
    friend class SceneObject;
    friend class SceneManager;
    friend class Templates;
    friend class CoroutineScheduler;
    friend void Destroy(Object* object);

    struct StageCallback {
        int id;
        /// Shared so that a callback that adds callbacks keeps running while the list grows.
        std::shared_ptr<std::function<void()>> callback;
    };
    struct SystemHolder {
        virtual ~SystemHolder() = default;
    };
    template <class T>
    struct TypedSystem final : SystemHolder {
        template <class... Args>
        explicit TypedSystem(Args&&... args) : value(std::forward<Args>(args)...) {}
        T value;
    };
    struct SceneOperation {
        std::shared_ptr<AsyncOperation> operation;
        Scene* scene = nullptr;  ///< the scene being loaded (once built) or unloaded
    };

    enum class Hook {
        Awake,
        OnEnable,
        Start,
        Update,
        LateUpdate,
        OnDisable,
        OnDestroy,
        OnApplicationPause,
        OnApplicationFocus,
        OnApplicationQuit,
    };
    /// Runs one hook; an exception is logged with the component, object and hook names.
    void CallHook(Component& component, Hook hook, bool argument = false);
    /// Logs `failure` as escaping from `where`, or rethrows it in rethrow mode (deferred to the
    /// end of a running flush).
    void ReportException(std::exception_ptr failure, const std::string& where);
    void RunStage(FrameStage stage);
    void RunStartAndUpdate();
    void RunLateUpdate();
    void NotifyAll(Hook hook, bool argument);

    // Component registry in creation order.
    void RegisterComponent(Component& component);
    void UnregisterComponent(Component& component);
    void CompactComponents();

    // Construction of template trees: objects made while it is open wake when the outermost ends.
    std::size_t BeginConstruction();
    void EndConstruction(std::size_t mark, bool succeeded);
    bool IsConstructing() const { return _constructionDepth > 0; }
    void NoteConstructed(SceneObject& object);

    // Destruction.
    void QueueDestroy(Object& object);
    void DestroyNow(Object& object);
    void RunDestroyHooks(Object& object);
    void RunOnDestroy(SceneObject& object);
    void MarkDying(Object& object);
    void DestroyEverything();

    // Scenes.
    Scene& AddScene(std::string name, bool isPersistent);
    void RemoveScene(Scene& scene);
    void ActivateScene(Scene& scene);
    void ProcessSceneOperations();
    void FinishUnloads();
    Scene* FindScene(std::string_view name) const;

    static thread_local Engine* s_current;

    EngineSettings _settings;
    TimeState _time;
    bool _inFrame = false;
    bool _quitRequested = false;
    bool _tearingDown = false;

    /// Live components in creation order; slots of deleted ones are null until compacted.
    std::vector<Component*> _components;
    std::size_t _deadComponentSlots = 0;

    std::vector<std::unique_ptr<Scene>> _scenes;  // [0] is the persistent scene
    Scene* _activeScene = nullptr;
    std::map<std::string, SceneBuilder, std::less<>> _sceneBuilders;
    std::vector<SceneOperation> _sceneOperations;
    std::map<std::string, TemplateFactory, std::less<>> _templates;

    /// Blocks of objects passed to Destroy; only those still alive at the flush are deleted.
    std::vector<std::shared_ptr<HandleBlock>> _destroyQueue;
    std::exception_ptr _pendingFlushFailure;
    int _flushDepth = 0;
    /// Component walks in progress; the update list is compacted only outside them.
    int _walkDepth = 0;

    int _constructionDepth = 0;
    std::vector<Handle<SceneObject>> _constructed;

    std::array<std::vector<StageCallback>, FrameStageCount> _stageCallbacks;
    int _nextStageCallbackId = 1;

    std::unique_ptr<CoroutineScheduler> _coroutines;
    /// Systems in the order they were made, each with its slot in `_systemSlots`.
    std::vector<std::pair<std::size_t, std::unique_ptr<SystemHolder>>> _systems;
    /// Per system type's slot (`SystemSlot<T>()`): the system, or null.
    std::vector<SystemHolder*> _systemSlots;

    /// A small number per system type, the same in every context, given out in order of first use.
    static std::size_t NextSystemSlot();
    template <class T>
    static std::size_t SystemSlot() {
        static const std::size_t slot = NextSystemSlot();
        return slot;
    }
};

template <class T>
T& Engine::GetSystem() {
    if (T* found = FindSystem<T>()) return *found;
    std::unique_ptr<TypedSystem<T>> holder;
    if constexpr (std::is_constructible_v<T, Engine&>) {
        holder = std::make_unique<TypedSystem<T>>(*this);
    } else {
        holder = std::make_unique<TypedSystem<T>>();
    }
    T& made = holder->value;
    const std::size_t slot = SystemSlot<T>();
    if (slot >= _systemSlots.size()) _systemSlots.resize(slot + 1, nullptr);
    _systemSlots[slot] = holder.get();
    _systems.emplace_back(slot, std::move(holder));
    return made;
}

template <class T>
T* Engine::FindSystem() const {
    const std::size_t slot = SystemSlot<T>();
    SystemHolder* holder = slot < _systemSlots.size() ? _systemSlots[slot] : nullptr;
    return holder ? &static_cast<TypedSystem<T>*>(holder)->value : nullptr;
}

}  // namespace Mirefold::Engine
