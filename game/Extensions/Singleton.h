#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/Engine.h"
#include "engine/Core/Handle.h"
#include "engine/Core/SceneObject.h"

#include <stdexcept>
#include <string>
#include <typeinfo>

namespace Mirefold::Extensions {

template <class T>
class Singleton;

/// The registered instance of service `T`, read as `T::instance->Method()`. Weak: once the
/// instance's object is deleted it reads as absent (false), so a later object can register.
/// Callers use it without a test; reaching through it while absent is a programming error and
/// throws std::logic_error naming the service. The registration belongs to the current engine
/// context, whose object it points into: a new context (or another thread's) starts without one.
template <class T>
class SingletonInstance {
public:
    T* operator->() const { return &**this; }
    T& operator*() const {
        T* registered = Get();
        if (!registered)
            throw std::logic_error(std::string("no instance of ") + typeid(T).name() + " is registered");
        return *registered;
    }
    /// The instance, or null when none is registered.
    T* Get() const {
        const Engine::Engine* engine = Engine::Engine::TryCurrent();
        const Registration* registration = engine ? engine->FindSystem<Registration>() : nullptr;
        return registration ? registration->handle.Get() : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }

private:
    friend class Singleton<T>;
    struct Registration {
        Engine::Handle<T> handle;
    };
    static void Register(T* self) {
        Engine::Engine::Current().GetSystem<Registration>().handle = Engine::Handle<T>(self);
    }
};

/// Base of every single-instance service: a component that registers itself as `T::instance`
/// when the engine wakes it. The first object to wake wins; a later duplicate's whole scene object
/// is destroyed at the end of the frame without running `Initialize`. Derive as
/// `class GameManager : public Singleton<GameManager>`.
template <class T>
class Singleton : public Engine::Component {
public:
    /// The registered instance; set only here, never cleared (a deleted one reads as absent).
    static inline SingletonInstance<T> instance;

    /// Scene data: make the registered instance's whole scene object persistent.
    bool dontDestroyOnLoad = false;

protected:
    /// The wake-up step. A service with wake-up work of its own overrides it and calls this first.
    void Awake() override {
        T* self = static_cast<T*>(this);
        if (!instance) {
            SingletonInstance<T>::Register(self);
            if (dontDestroyOnLoad) Engine::DontDestroyOnLoad(GetSceneObject());
            Initialize();
            return;
        }
        if (instance.Get() != self) {
            Engine::Destroy(GetSceneObject());
            return;
        }
        Initialize();
    }

    /// The service's start-up work; runs on the winning instance right after it registers.
    virtual void Initialize() {}
};

}  // namespace Mirefold::Extensions
