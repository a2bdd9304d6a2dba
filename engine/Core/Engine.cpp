/*
 * Drives the game one frame at a time and controls when components wake, run and die. `Step`
 * advances the clock, runs the stages with component hooks and coroutines between them, then turns
 * queued scene operations and destructions into actual work. Hooks go through `CallHook` and stage
 * callbacks through `RunStage`; both hand escaping exceptions to `ReportException`. Hooks may
 * create, destroy or load at nearly any point, so the walks fix their length beforehand, deleted
 * components leave null slots, and objects are tracked by handles. Objects passed to `Destroy`
 * wait in a queue until `FlushDestroyed`.
 */
#include "engine/Core/Engine.h"

#include "engine/Core/AsyncOperation.h"
#include "engine/Core/CoroutineScheduler.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneManager.h"
#include "engine/Core/SceneObject.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace Mirefold::Engine {

thread_local Engine* Engine::s_current = nullptr;

// The counter is shared by contexts on all threads, so it is atomic: two threads meeting new
// system types at the same moment still get different slots.
std::size_t Engine::NextSystemSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

namespace {

// The table is indexed by the numeric value of `Engine::Hook`, so its order must follow that enum,
// and a new hook needs its name added at the same position.
const char* GetHookName(int hook) {
    static const char* const names[] = {"Awake",
                                        "OnEnable",
                                        "Start",
                                        "Update",
                                        "LateUpdate",
                                        "OnDisable",
                                        "OnDestroy",
                                        "OnApplicationPause",
                                        "OnApplicationFocus",
                                        "OnApplicationQuit"};
    return names[hook];
}

// Rethrows the stored exception, because catching it again is the way to learn its type. `failure`
// must not be null.
std::string DescribeException(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) {
        return "unknown exception";
    }
}

/// Counts a walk over the update list for its duration, exceptions included.
class WalkScope {
public:
    explicit WalkScope(int& depth) : _depth(depth) { ++_depth; }
    ~WalkScope() { --_depth; }
    WalkScope(const WalkScope&) = delete;
    WalkScope& operator=(const WalkScope&) = delete;

private:
    int& _depth;
};

// Bounds both loops that repeat because hooks keep making work: the rounds of one `FlushDestroyed`
// call and the passes `FinishUnloads` makes over one scene.
constexpr int MaximumFlushRounds = 64;

}  // namespace

// Indexed by the value of `stage`; the names must stay in the order of `FrameStage`.
const char* GetFrameStageName(FrameStage stage) {
    static const char* const names[] = {"Input",   "Update",    "Coroutines", "Tweens",    "LateUpdate",
                                        "Physics", "Animation", "Render",     "EndOfFrame"};
    return names[static_cast<std::size_t>(stage)];
}

Engine::Engine(EngineSettings settings) : _settings(settings) {
    if (s_current)
        throw std::logic_error("an engine context already exists; delete it before making another");
    // Set before the scheduler and the first scene are made, so anything reached from here on
    // already finds this context through `Current`.
    s_current = this;
    _time.maximumDeltaTime = settings.maximumDeltaTime;
    _time.fixedDeltaTime = settings.fixedDeltaTime;
    _coroutines = std::make_unique<CoroutineScheduler>(*this);
    // Must be the first scene added, since slot 0 of `_scenes` is the persistent one. It is marked
    // loaded directly rather than through `ActivateScene`, so it does not become the active scene
    // here.
    Scene& persistent = AddScene(std::string(SceneManager::PersistentSceneName), true);
    persistent._isLoaded = true;
}

Engine::~Engine() {
    // Objects go before systems, so their OnDisable and OnDestroy hooks can still use the systems
    // made earlier.
    DestroyEverything();
    // Out of the list before it goes, so that a system that reaches another during its tear-down
    // finds it gone (and makes it afresh, deleted in a later turn of this loop).
    while (!_systems.empty()) {
        auto [slot, holder] = std::move(_systems.back());
        _systems.pop_back();
        _systemSlots[slot] = nullptr;
        holder.reset();
    }
    // Cleared only after the systems are gone, because their destructors may still call `Current`.
    s_current = nullptr;
}

Engine& Engine::Current() {
    if (!s_current) throw std::logic_error("no engine context exists");
    return *s_current;
}

Engine* Engine::TryCurrent() {
    return s_current;
}

// ---- Frame loop -------------------------------------------------------------------------------

void Engine::Step(float unscaledDeltaTime) {
    if (_inFrame) throw std::logic_error("Engine::Step called from inside a frame");
    struct FrameScope {
        bool& inFrame;
        ~FrameScope() { inFrame = false; }
    } frame{_inFrame};
    // `frame` resets this on every way out, so an exception rethrown from a stage does not leave
    // the engine refusing all later steps.
    _inFrame = true;

    _time.Advance(unscaledDeltaTime);
    RunStage(FrameStage::Input);
    // Runs before the callbacks of the Update stage, so those see the state that the components'
    // Update hooks left behind.
    RunStartAndUpdate();
    RunStage(FrameStage::Update);
    _coroutines->Poll();
    RunStage(FrameStage::Coroutines);
    RunStage(FrameStage::Tweens);
    RunLateUpdate();
    RunStage(FrameStage::LateUpdate);
    RunStage(FrameStage::Physics);
    RunStage(FrameStage::Animation);
    RunStage(FrameStage::Render);
    // These three calls depend on their order: scene operations queue the roots of unloading
    // scenes, the flush deletes them, and only then can `FinishUnloads` remove the emptied scenes.
    // EndOfFrame callbacks therefore run after this frame's deletions.
    ProcessSceneOperations();
    FlushDestroyed();
    FinishUnloads();
    RunStage(FrameStage::EndOfFrame);
}

void Engine::RunFrames(int count) {
    for (int i = 0; i < count; ++i) Step(_time.fixedDeltaTime);
}

// `done` is asked before each frame, so no frame runs when it already holds. It is asked once more
// for the result and must tolerate repeated calls: with `maxFrames` 3 and a condition that stays
// false, it is called four times.
bool Engine::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames && !done(); ++i) Step(_time.fixedDeltaTime);
    return done();
}

int Engine::AddStageCallback(FrameStage stage, std::function<void()> callback) {
    // Ids start at 1 and come from one counter for all stages, so an id alone identifies a
    // callback and 0 is free to mark a removed one.
    int id = _nextStageCallbackId++;
    _stageCallbacks[static_cast<std::size_t>(stage)].push_back(
        {id, std::make_shared<std::function<void()>>(std::move(callback))});
    return id;
}

void Engine::RemoveStageCallback(int id) {
    for (auto& callbacks : _stageCallbacks) {
        for (auto& entry : callbacks) {
            // Erasing here would shift the entries under a `RunStage` loop that may be running. A
            // zeroed entry is skipped at once, even later in the same run.
            if (entry.id == id) entry.id = 0;  // erased after the stage runs
        }
    }
}

void Engine::RunStage(FrameStage stage) {
    auto& callbacks = _stageCallbacks[static_cast<std::size_t>(stage)];
    // Fixed before the first call, so a callback added to this stage meanwhile waits for its next
    // run.
    const std::size_t count = callbacks.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (callbacks[i].id == 0) continue;
        // The copy keeps the function alive while it runs, even if the callback adds others and
        // the vector reallocates.
        std::shared_ptr<std::function<void()>> callback = callbacks[i].callback;
        try {
            (*callback)();
        } catch (...) {
            ReportException(std::current_exception(), std::string("frame stage ") + GetFrameStageName(stage));
        }
    }
    std::erase_if(callbacks, [](const StageCallback& entry) { return entry.id == 0; });
}

// Starts all waiting components before updating any, so an Update hook can rely on the Start of
// the others enabled by then. Both loops share one count: if the Start of the first of three
// components creates a fourth, its index 3 lies outside both loops and it starts next frame.
void Engine::RunStartAndUpdate() {
    WalkScope walk(_walkDepth);
    const std::size_t count = _components.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Read afresh at each index, since an earlier hook may have led to this component's
        // deletion and left a null slot.
        Component* component = _components[i];
        if (!component || component->_started || !component->_enableNotified) continue;
        // Set before the hook, so a Start that throws is not repeated next frame.
        component->_started = true;
        CallHook(*component, Hook::Start);
    }
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = _components[i];
        if (!component || !component->_started || !component->_enableNotified) continue;
        CallHook(*component, Hook::Update);
    }
}

bool Engine::HasComponentsAwaitingStart() const {
    return std::any_of(_components.begin(), _components.end(), [](const Component* component) {
        return component && component->_enableNotified && !component->_started;
    });
}

void Engine::RunLateUpdate() {
    WalkScope walk(_walkDepth);
    const std::size_t count = _components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = _components[i];
        // The list may have grown since Update; the `_started` check keeps LateUpdate from
        // reaching a component before its Start.
        if (!component || !component->_started || !component->_enableNotified) continue;
        CallHook(*component, Hook::LateUpdate);
    }
}

void Engine::NotifyApplicationPause(bool paused) {
    NotifyAll(Hook::OnApplicationPause, paused);
}
void Engine::NotifyApplicationFocus(bool focused) {
    NotifyAll(Hook::OnApplicationFocus, focused);
}
void Engine::NotifyApplicationQuit() {
    NotifyAll(Hook::OnApplicationQuit, false);
}

void Engine::NotifyAll(Hook hook, bool argument) {
    WalkScope walk(_walkDepth);
    const std::size_t count = _components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = _components[i];
        // Asks for `_awoken` rather than `_enableNotified`, so components that woke and were later
        // disabled are told too.
        if (!component || !component->_awoken || component->IsBeingDeleted()) continue;
        CallHook(*component, hook, argument);
    }
}

void Engine::CallHook(Component& component, Hook hook, bool argument) {
    try {
        switch (hook) {
            case Hook::Awake:
                component.Awake();
                break;
            case Hook::OnEnable:
                component.OnEnable();
                break;
            case Hook::Start:
                component.Start();
                break;
            case Hook::Update:
                component.Update();
                break;
            case Hook::LateUpdate:
                component.LateUpdate();
                break;
            case Hook::OnDisable:
                component.OnDisable();
                break;
            case Hook::OnDestroy:
                component.OnDestroy();
                break;
            case Hook::OnApplicationPause:
                component.OnApplicationPause(argument);
                break;
            case Hook::OnApplicationFocus:
                component.OnApplicationFocus(argument);
                break;
            case Hook::OnApplicationQuit:
                component.OnApplicationQuit();
                break;
        }
    } catch (...) {
        ReportException(std::current_exception(), std::string(GetHookName(static_cast<int>(hook))) + " of " +
                                                      component.GetTypeName() + " on '" +
                                                      component.GetName() + "'");
    }
}

// In rethrow mode, a failure outside a flush leaves at once. During a flush it is stored so that
// the remaining objects still get deleted; only the first is kept, and later ones are dropped
// without a log entry. During tear-down everything is logged instead, as the destructor must not
// throw.
void Engine::ReportException(std::exception_ptr failure, const std::string& where) {
    if (_settings.rethrowExceptions && !_tearingDown) {
        if (_flushDepth == 0) std::rethrow_exception(failure);
        if (!_pendingFlushFailure) _pendingFlushFailure = failure;
        return;
    }
    Log::Error("Exception in " + where + ": " + DescribeException(failure));
}

// ---- Coroutines -------------------------------------------------------------------------------

CoroutineId Engine::StartCoroutine(Coroutine coroutine) {
    return _coroutines->Start(std::move(coroutine), nullptr);
}
void Engine::StopCoroutine(CoroutineId id) {
    _coroutines->Stop(id);
}
bool Engine::IsCoroutineRunning(CoroutineId id) const {
    return _coroutines->IsRunning(id);
}

// ---- Component registry -----------------------------------------------------------------------

void Engine::RegisterComponent(Component& component) {
    // Remembering the slot lets `UnregisterComponent` find it without a search;
    // `CompactComponents` must keep it up to date.
    component._updateIndex = _components.size();
    _components.push_back(&component);
}

void Engine::UnregisterComponent(Component& component) {
    if (component._updateIndex < _components.size() && _components[component._updateIndex] == &component) {
        // The slot is emptied, not erased, so walks in progress keep their positions and the
        // creation order stays intact.
        _components[component._updateIndex] = nullptr;
        ++_deadComponentSlots;
    }
}

// Closes the gaps in place and keeps the order: A, null, C, null becomes A, C, with C's
// `_updateIndex` going from 2 to 1. Does nothing during a walk, whose indices would otherwise
// point at the wrong components; the gaps then stay until a later flush.
void Engine::CompactComponents() {
    if (_walkDepth > 0 || _deadComponentSlots == 0) return;
    std::size_t kept = 0;
    for (Component* component : _components) {
        if (!component) continue;
        component->_updateIndex = kept;
        _components[kept++] = component;
    }
    _components.resize(kept);
    _deadComponentSlots = 0;
}

// ---- Template construction --------------------------------------------------------------------

std::size_t Engine::BeginConstruction() {
    // The returned mark is the number of objects noted so far. Every call needs one
    // `EndConstruction` with that mark, or the depth never returns to zero and built objects do
    // not wake.
    ++_constructionDepth;
    return _constructed.size();
}

void Engine::NoteConstructed(SceneObject& object) {
    object._underConstruction = true;
    _constructed.push_back(object.GetHandle());
}

// A failed level discards only what was noted since its own mark: if an inner construction began
// at mark 2 and fails with five objects noted, entries 2 to 4 are queued for destruction and the
// outer level keeps its first two. A nested success leaves its objects for the outermost level to
// wake.
void Engine::EndConstruction(std::size_t mark, bool succeeded) {
    --_constructionDepth;
    if (!succeeded) {
        // The partial tree never wakes: it keeps its construction flag until the flush deletes it.
        for (std::size_t i = mark; i < _constructed.size(); ++i) {
            if (SceneObject* object = _constructed[i].Get()) QueueDestroy(*object);
        }
        _constructed.resize(mark);
        return;
    }
    if (_constructionDepth > 0) return;
    // Taken out of the member first, because waking objects can run hooks that begin a
    // construction of their own, which must start from an empty list.
    std::vector<Handle<SceneObject>> built = std::move(_constructed);
    _constructed.clear();
    // All flags are cleared before anything is activated, so the first hooks to run do not meet
    // objects of the same tree still marked as under construction. The handles skip objects that a
    // hook has deleted meanwhile.
    for (const auto& handle : built) {
        if (SceneObject* object = handle.Get()) object->_underConstruction = false;
    }
    for (const auto& handle : built) {
        if (SceneObject* object = handle.Get()) object->RefreshActivation();
    }
}

// ---- Destruction ------------------------------------------------------------------------------

void Destroy(Object* object) {
    if (!object) return;
    if (Engine* engine = Engine::TryCurrent()) engine->QueueDestroy(*object);
}

// Only an object that is still `Alive` is queued, so destroying it twice in a frame has no further
// effect. A component without an owner is ignored, and so is every request during tear-down, where
// `DestroyEverything` deletes all objects anyway.
void Engine::QueueDestroy(Object& object) {
    if (_tearingDown || object._destroyState != Object::DestroyState::Alive) return;
    if (auto* component = dynamic_cast<Component*>(&object); component && !component->_owner) return;
    object._destroyState = Object::DestroyState::Marked;
    _destroyQueue.push_back(object.GetHandleBlock());
}

// Marks the whole subtree before any hook runs, so a child queued separately in the same batch is
// recognised as already dying and does not run its hooks a second time.
void Engine::MarkDying(Object& object) {
    object._destroyState = Object::DestroyState::Dying;
    auto* sceneObject = dynamic_cast<SceneObject*>(&object);
    if (!sceneObject) return;
    for (const auto& component : sceneObject->_components)
        component->_destroyState = Object::DestroyState::Dying;
    for (const auto& child : sceneObject->_children) MarkDying(*child);
}

void Engine::RunDestroyHooks(Object& object) {
    if (auto* sceneObject = dynamic_cast<SceneObject*>(&object)) {
        sceneObject->RefreshActivation();  // not live any more: OnDisable down the subtree
        RunOnDestroy(*sceneObject);
        return;
    }
    auto& component = static_cast<Component&>(object);
    component.RefreshEnabled();
    // OnDestroy goes only to components that woke, and `_destroyNotified` limits it to one call
    // per component.
    if (component._awoken && !component._destroyNotified) {
        component._destroyNotified = true;
        CallHook(component, Hook::OnDestroy);
    }
}

// Notifies an object's own components before those of its children. The index loop and the copied
// child handles allow for hooks that change either list.
void Engine::RunOnDestroy(SceneObject& object) {
    Handle<SceneObject> self = object.GetHandle();
    for (std::size_t i = 0; i < object._components.size(); ++i) {
        Component& component = *object._components[i];
        if (!component._awoken || component._destroyNotified) continue;
        component._destroyNotified = true;
        CallHook(component, Hook::OnDestroy);
        // The hook may have caused this object's deletion; `object` must not be touched after
        // that.
        if (!self) return;
    }
    std::vector<Handle<SceneObject>> children;
    for (const auto& child : object._children) children.push_back(child->GetHandle());
    for (const auto& child : children) {
        if (SceneObject* alive = child.Get()) RunOnDestroy(*alive);
    }
}

// Moves the object out of its owner's list before deleting it, so code running in the destructors
// finds a list that no longer contains it. An object that is not in the list is left alone.
void Engine::DestroyNow(Object& object) {
    if (auto* sceneObject = dynamic_cast<SceneObject*>(&object)) {
        auto& owners = sceneObject->GetOwnerList();
        auto found = std::find_if(owners.begin(), owners.end(),
                                  [sceneObject](const auto& owned) { return owned.get() == sceneObject; });
        if (found == owners.end()) return;
        std::unique_ptr<SceneObject> doomed = std::move(*found);
        owners.erase(found);
        return;  // `doomed` deletes the subtree here
    }
    auto& component = static_cast<Component&>(object);
    SceneObject* owner = component._owner;
    if (!owner) return;
    auto& components = owner->_components;
    auto found = std::find_if(components.begin(), components.end(),
                              [&component](const auto& owned) { return owned.get() == &component; });
    if (found == components.end()) return;
    std::unique_ptr<Component> doomed = std::move(*found);
    components.erase(found);
}

// Works in rounds. Each round takes the queue as a batch, marks and notifies every object in it,
// stops orphaned coroutines, and only then deletes, so a hook can still reach other objects of its
// batch. Whatever the hooks destroy lands in the emptied queue and forms the next round.
void Engine::FlushDestroyed() {
    ++_flushDepth;
    int rounds = 0;
    while (!_destroyQueue.empty()) {
        if (++rounds > MaximumFlushRounds) {
            Log::Error("Destruction did not settle: OnDestroy hooks keep destroying objects; " +
                       std::to_string(_destroyQueue.size()) + " left for the next frame");
            // What is left stays queued, so a chain in which every OnDestroy destroys one more
            // object gets 64 rounds now and continues at the next flush.
            break;
        }
        std::vector<std::shared_ptr<HandleBlock>> batch = std::move(_destroyQueue);
        _destroyQueue.clear();
        std::vector<std::shared_ptr<HandleBlock>> dying;
        for (const auto& block : batch) {
            Object* object = block->target;
            if (!object || object->IsBeingDeleted()) continue;
            MarkDying(*object);
            RunDestroyHooks(*object);
            dying.push_back(block);
        }
        _coroutines->StopOrphans();
        for (const auto& block : dying) {
            // Deleting one object of the batch may already have deleted another, so the target is
            // checked again.
            if (Object* object = block->target) DestroyNow(*object);
        }
    }
    CompactComponents();
    --_flushDepth;
    // Only the outermost flush rethrows, after deletion and compaction are complete. The stored
    // failure is cleared first so that the next flush does not throw it again.
    if (_flushDepth == 0 && _pendingFlushFailure) {
        std::exception_ptr failure = std::exchange(_pendingFlushFailure, nullptr);
        std::rethrow_exception(failure);
    }
}

void Engine::DestroyEverything() {
    // From here on `QueueDestroy` ignores requests and `ReportException` only logs, so hooks can
    // neither refill the queue nor throw out of the destructor.
    _tearingDown = true;
    _coroutines->Clear();
    for (const auto& scene : _scenes) {
        for (SceneObject* root : scene->GetRootObjects()) {
            if (root->IsBeingDeleted()) continue;
            MarkDying(*root);
            RunDestroyHooks(*root);
        }
    }
    // Repeated because the hooks above may have started new coroutines.
    _coroutines->Clear();
    _sceneOperations.clear();
    _activeScene = nullptr;
    while (!_scenes.empty()) _scenes.pop_back();
    _destroyQueue.clear();
}

// ---- Scenes -----------------------------------------------------------------------------------

Scene& Engine::AddScene(std::string name, bool isPersistent) {
    // Scenes are held by pointer, so their addresses survive growth of the vector; `_activeScene`
    // and the pending operations rely on that.
    _scenes.push_back(std::unique_ptr<Scene>(new Scene(std::move(name), isPersistent)));
    return *_scenes.back();
}

void Engine::RemoveScene(Scene& scene) {
    if (_activeScene == &scene) {
        _activeScene = nullptr;
        // The oldest loaded, non-persistent scene that is not itself unloading takes over. If
        // there is none, no scene is active.
        for (const auto& other : _scenes) {
            if (other.get() != &scene && !other->_isPersistent && other->_isLoaded && !other->_isUnloading) {
                _activeScene = other.get();
                break;
            }
        }
    }
    // A load still waiting to activate this scene is completed here and loses its pointer, since
    // the scene is deleted below.
    for (auto& pending : _sceneOperations) {
        if (pending.scene == &scene && pending.operation->GetKind() == AsyncOperation::Kind::Load) {
            pending.operation->Complete(true);
            pending.scene = nullptr;
        }
    }
    std::erase_if(_scenes, [&scene](const auto& owned) { return owned.get() == &scene; });
}

void Engine::ActivateScene(Scene& scene) {
    scene._isLoaded = true;
    if (!_activeScene) _activeScene = &scene;
    // Handles are collected first because activation can run hooks that add or delete roots.
    std::vector<Handle<SceneObject>> roots;
    for (const auto& root : scene._roots) roots.push_back(root->GetHandle());
    for (const auto& root : roots) {
        if (SceneObject* alive = root.Get()) alive->RefreshActivation();
    }
}

Scene* Engine::FindScene(std::string_view name) const {
    for (const auto& scene : _scenes) {
        // A scene on its way out is skipped, so a newer one with the same name is found instead.
        if (scene->_name == name && !scene->_isUnloading) return scene.get();
    }
    return nullptr;
}

// Takes each operation one stage further. A load needs at least two frames: the first builds the
// scene and sets the progress to 0.9, a later one activates it. Operations added during the pass
// lie beyond `count`, and the list may reallocate, so entries are accessed by index and
// `operation` is a copy.
void Engine::ProcessSceneOperations() {
    const std::size_t count = _sceneOperations.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<AsyncOperation> operation = _sceneOperations[i].operation;
        if (operation->IsDone()) continue;
        if (operation->GetKind() == AsyncOperation::Kind::Unload) {
            Scene* scene = _sceneOperations[i].scene;
            if (!scene) continue;
            scene->_isUnloading = true;
            for (SceneObject* root : scene->GetRootObjects()) QueueDestroy(*root);
            continue;
        }
        if (!_sceneOperations[i].scene) {
            auto builder = _sceneBuilders.find(operation->GetSceneName());
            Scene& scene = AddScene(operation->GetSceneName(), false);
            _sceneOperations[i].scene = &scene;
            operation->_scene = &scene;
            try {
                builder->second(scene);
            } catch (...) {
                Log::Error("Exception while building scene '" + operation->GetSceneName() +
                           "': " + DescribeException(std::current_exception()));
                // A scene whose builder threw is cleared away like any other: its roots are queued
                // and an unload is added with `_isUnloading` already set, so `FinishUnloads` can
                // remove it in this same frame. The load itself completes now.
                for (SceneObject* root : scene.GetRootObjects()) QueueDestroy(*root);
                scene._isUnloading = true;
                _sceneOperations.push_back({std::make_shared<AsyncOperation>(AsyncOperation::Kind::Unload,
                                                                             operation->GetSceneName()),
                                            &scene});
                operation->Complete(true);
                continue;
            }
            operation->_progress = 0.9f;
            continue;
        }
        // The built scene stays at this point, frame after frame, until activation is allowed.
        if (!operation->allowSceneActivation) continue;
        Scene* scene = _sceneOperations[i].scene;
        ActivateScene(*scene);
        operation->Complete(false);
    }
    // Only finished loads leave here; unloads must stay for `FinishUnloads`.
    std::erase_if(_sceneOperations, [](const SceneOperation& pending) {
        return pending.operation->IsDone() && pending.operation->GetKind() == AsyncOperation::Kind::Load;
    });
}

void Engine::FinishUnloads() {
    for (std::size_t i = 0; i < _sceneOperations.size(); ++i) {
        // A copy, because the flush below runs hooks that may add operations and reallocate the
        // list.
        SceneOperation pending = _sceneOperations[i];
        if (pending.operation->GetKind() != AsyncOperation::Kind::Unload || !pending.scene) continue;
        Scene& scene = *pending.scene;
        // An unload requested after this frame's `ProcessSceneOperations` has not been begun yet
        // and waits for the next frame.
        if (!scene._isUnloading) continue;
        // Hooks of the dying objects may have made new ones in the scene; they go too.
        for (int round = 0; round < MaximumFlushRounds && !scene._roots.empty(); ++round) {
            for (SceneObject* root : scene.GetRootObjects()) QueueDestroy(*root);
            FlushDestroyed();
        }
        // Several unloads of the same scene finish together. Their pointers are cleared before the
        // scene is deleted, so later turns of the outer loop skip them.
        for (auto& other : _sceneOperations) {
            if (other.scene == &scene && other.operation->GetKind() == AsyncOperation::Kind::Unload) {
                other.scene = nullptr;
                if (!other.operation->IsDone()) other.operation->Complete(false);
            }
        }
        RemoveScene(scene);
    }
    std::erase_if(_sceneOperations,
                  [](const SceneOperation& pending) { return pending.operation->IsDone(); });
}

}  // namespace Mirefold::Engine
