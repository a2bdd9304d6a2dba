#pragma once

#include "engine/Core/Handle.h"
#include "engine/Core/Object.h"
#include "engine/Core/Subscriptions.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Mirefold::Engine {

// Declared only: nearly every file includes this header, few start coroutines, and those include
// "engine/Core/Coroutine.h" (with <coroutine> and <functional>) for the waits anyway.
class Coroutine;
/// Identifies a started coroutine; 0 is none (as in Coroutine.h).
using CoroutineId = std::uint64_t;
class SceneObject;
class Transform;

/// Base of every behaviour that sits on a scene object. The object owns its components. The
/// engine calls the hooks, each wrapped so that an exception is logged and the frame goes on:
/// - `Awake` once, when the object is first active in a loaded scene (at creation if it is);
///   even a disabled component wakes.
/// - `OnEnable` each time the component becomes enabled on an active object; `OnDisable` each
///   time that ends (deactivation, disabling, destruction).
/// - `Start` once, before the first `Update`, in the frame after the component was added.
/// - `Update` and `LateUpdate` every frame while enabled on an active object, in creation order.
/// - `OnDestroy` at deletion (end of frame), for components that woke.
/// - Application notices reach every component that woke and is not being deleted.
/// A component made directly (no owner) is inert: useful for tests of its own logic.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationFocus(bool focused) { (void)focused; }
    virtual void OnApplicationQuit() {}

    bool IsEnabled() const { return _enabled; }
    /// Enables or disables updates; runs OnEnable/OnDisable when that changes what is active.
    void SetEnabled(bool enabled);
    /// Enabled, awake, and its object active in a loaded scene.
    bool IsActiveAndEnabled() const;

    /// The owning object, or null for a component made directly.
    SceneObject* GetSceneObject() const { return _owner; }
    /// The owning object's transform; calling it on a component without owner throws.
    Transform& GetTransform() const;
    /// The owning object's name, or an empty text.
    const std::string& GetName() const;
    /// The demangled name of the dynamic type ("Mirefold::Kavo2::Gameplay::Hero").
    std::string GetTypeName() const;
    /// A weak handle to this component.
    Handle<Component> GetHandle() { return Handle<Component>(this); }

    /// The first component of type `T` on the owning object (this one included), or null.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    /// Starts `coroutine` owned by this component: it runs at once to its first wait and stops
    /// for good when this component or its object is deleted. Returns 0 (and drops the
    /// coroutine) for a component without owner.
    CoroutineId StartCoroutine(Coroutine coroutine);
    void StopCoroutine(CoroutineId id);
    /// Stops every coroutine this component started.
    void StopAllCoroutines();

    /// What the component is subscribed to while enabled: a subscription added here (usually from
    /// `OnEnable`) ends by itself right after `OnDisable` has run, and at deletion, so no
    /// component ends its subscriptions by hand:
    ///     GetSubscriptions() += bus.Subscribe<&Player::OnInput>(ObserverEvent::Input, this);
    Subscriptions& GetSubscriptions() { return _subscriptions; }

private:
    friend class Engine;
    friend class SceneObject;

    /// Runs OnEnable or OnDisable when whether it should be enabled changed.
    void RefreshEnabled();
    /// Wakes it when its object is live and then refreshes its enabled state.
    void RefreshActivation();

    SceneObject* _owner = nullptr;
    Subscriptions _subscriptions;
    /// Place in the engine's update list, which keeps creation order.
    std::size_t _updateIndex = 0;
    bool _enabled = true;
    bool _awoken = false;
    /// OnEnable ran and OnDisable has not run since.
    bool _enableNotified = false;
    bool _started = false;
    bool _destroyNotified = false;
};

}  // namespace Mirefold::Engine

#include "engine/Core/SceneObject.h"  // the template helpers above need the object's definition
