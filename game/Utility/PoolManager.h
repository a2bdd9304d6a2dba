#pragma once

#include "Extensions/Singleton.h"
#include "engine/Core/Handle.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Templates.h"
#include "engine/Core/Transform.h"
#include "engine/Core/Vector.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace Mirefold::Utilities {

/// Keeps short-lived objects (effects, floating numbers, trails) for reuse instead of building and
/// deleting them each time. One pool per kind and template name: the kind is `SceneObject` or a
/// component type the caller asks for, the template a path registered with `Engine::Templates`.
/// An object handed out bears its template's name, so releasing it finds its pool again. Only
/// objects a pool handed out go back to it: anything else given to `Release` is left as it is.
/// Idle objects are inactive children of the pool manager. A single-instance service.
class PoolManager final : public Extensions::Singleton<PoolManager> {
public:
    /// Scene data: template paths built once at start-up (shown for 0.25 s of real time, then
    /// deleted) so that everything they need is made before the first run.
    std::vector<std::string> initObjects;

    /// Seconds of real time an `initObjects` copy stays before it is deleted.
    static constexpr float InitObjectLifetime = 0.25f;

    /// The type-erased side of a pool, so that pools of every kind share one map.
    class PoolBase {
    public:
        virtual ~PoolBase() = default;
        /// Deletes every idle object; handed-out ones are not touched and no longer belong here.
        virtual void Destroy() = 0;
        virtual std::size_t GetIdleCount() const = 0;
    };

    /// The pool of one key. `T` is `SceneObject` or a component type on a template's root.
    template <class T>
    class GenericPool final : public PoolBase {
    public:
        GenericPool(PoolManager& owner, std::string key, std::string templatePath)
            : _owner(&owner), _key(std::move(key)), _template(std::move(templatePath)) {}

        /// The most recently returned idle object, or a new copy of the template named after it;
        /// placed under `parent` (null: a root object) at the world position and rotation (degrees
        /// about z), active as `setActive` says. Null when the template cannot be built or has no `T`.
        T* Get(Engine::Vector3 position, float rotation, Engine::Transform* parent, bool setActive);
        /// Returns `obj` now (`delay` 0) or after `delay` seconds of real time, when this pool
        /// handed it out and has not had it back since; otherwise nothing happens. A pending return
        /// is dropped when the object is destroyed first or handed out again.
        void Release(T* obj, float delay);
        void Destroy() override;

        std::size_t GetIdleCount() const override {
            return static_cast<std::size_t>(
                std::count_if(_pool.begin(), _pool.end(), [](const auto& h) { return bool(h); }));
        }
        /// Whether `obj` is out of this pool (handed out and not returned).
        bool IsHandedOut(const T* obj) const { return FindLease(obj) != _leases.end(); }
        const std::string& GetTemplatePath() const { return _template; }

    private:
        /// One object out of the pool; the ticket tells a pending return of an earlier lease from
        /// the current one.
        struct Lease {
            Engine::Handle<T> object;
            std::uint64_t ticket = 0;
        };
        typename std::vector<Lease>::const_iterator FindLease(const T* obj) const {
            return std::find_if(_leases.begin(), _leases.end(),
                                [obj](const Lease& l) { return obj && l.object.Get() == obj; });
        }
        T* Make(Engine::Transform* parent);
        void Return(T* obj, std::uint64_t ticket);

        PoolManager* _owner;
        std::string _key;
        std::string _template;
        std::vector<Engine::Handle<T>> _pool;  // idle objects, last returned on top
        std::vector<Lease> _leases;            // handed out; absent handles are pruned on use
        std::uint64_t _nextTicket = 1;
    };

    /// An object of `templatePath` from its pool (see `GenericPool::Get`). Owned by the scene like
    /// any object; give it back with `Release` instead of destroying it.
    template <class T = Engine::SceneObject>
    T* Get(const std::string& templatePath, Engine::Vector3 position = {}, float rotation = 0.0f,
           Engine::Transform* parent = nullptr, bool setActive = true) {
        return FindOrCreatePool<T>(GetKey<T>(GetTemplateName(templatePath)), templatePath)
            .Get(position, rotation, parent, setActive);
    }

    /// Gives `obj` back to the pool of its kind and name, now or after `delay` seconds of real
    /// time. An object no pool handed out (placed by hand, or already returned) is ignored.
    template <class T>
    void Release(T* obj, float delay = 0.0f) {
        if (GenericPool<T>* pool = FindPool<T>(obj)) pool->Release(obj, delay);
    }

    /// Deletes the idle objects of `obj`'s pool and forgets the pool; objects still handed out
    /// are left alone (releasing them later does nothing).
    template <class T>
    void DestroyPool(T* obj) {
        const auto found = obj ? _pools.find(GetKey<T>(obj->GetName())) : _pools.end();
        if (found == _pools.end() || found->second.type != std::type_index(typeid(T))) return;
        found->second.pool->Destroy();
        _pools.erase(found);
    }

    /// The pool `obj` would return to, or null.
    template <class T>
    GenericPool<T>* FindPool(const T* obj) {
        if (!obj) return nullptr;
        const auto found = _pools.find(GetKey<T>(obj->GetName()));
        if (found == _pools.end() || found->second.type != std::type_index(typeid(T))) return nullptr;
        return static_cast<GenericPool<T>*>(found->second.pool.get());
    }
    std::size_t GetPoolCount() const { return _pools.size(); }

    /// The key of kind `T` and a template name: "SceneObject" + "Spark".
    template <class T>
    static std::string GetKey(std::string_view templateName) {
        return GetKindName(typeid(T)) + std::string(templateName);
    }
    /// The unqualified name of a kind ("ParticleSystemComponent").
    static std::string GetKindName(std::type_index kind);
    /// The name a template's root object bears: the last part of its path.
    static std::string GetTemplateName(std::string_view templatePath);

protected:
    /// Builds the start-up copies of `initObjects`.
    void Initialize() override;

private:
    struct Entry {
        std::type_index type;
        std::unique_ptr<PoolBase> pool;
    };

    template <class T>
    static Engine::SceneObject* GetSceneObjectOf(T& obj) {
        if constexpr (std::is_same_v<T, Engine::SceneObject>) {
            return &obj;
        } else {
            return obj.GetSceneObject();
        }
    }
    template <class T>
    GenericPool<T>& FindOrCreatePool(const std::string& key, const std::string& templatePath) {
        auto found = _pools.find(key);
        if (found == _pools.end() || found->second.type != std::type_index(typeid(T))) {
            if (found != _pools.end()) _pools.erase(found);
            found = _pools
                        .emplace(key,
                                 Entry{typeid(T), std::make_unique<GenericPool<T>>(*this, key, templatePath)})
                        .first;
        }
        return static_cast<GenericPool<T>&>(*found->second.pool);
    }
    /// Calls `action` after `delay` seconds of real time while `isAlive` holds.
    void After(float delay, std::function<bool()> isAlive, std::function<void()> action);

    std::map<std::string, Entry> _pools;
};

template <class T>
T* PoolManager::GenericPool<T>::Make(Engine::Transform* parent) {
    Engine::Handle<Engine::SceneObject> made =
        Engine::Templates::Instantiate(_template, parent ? &parent->GetSceneObject() : nullptr);
    if (!made) return nullptr;
    made->SetName(GetTemplateName(_template));
    if constexpr (std::is_same_v<T, Engine::SceneObject>) {
        return made.Get();
    } else {
        T* component = made->template GetComponent<T>();
        if (!component) {
            Engine::Log::Error("Pooled template \"" + _template + "\" has no " + GetKindName(typeid(T)));
            Engine::Destroy(made.Get());
        }
        return component;
    }
}

template <class T>
T* PoolManager::GenericPool<T>::Get(Engine::Vector3 position, float rotation, Engine::Transform* parent,
                                    bool setActive) {
    T* obj = nullptr;
    while (!obj && !_pool.empty()) {
        obj = _pool.back().Get();
        _pool.pop_back();
        if (obj && Engine::IsGoneOrGoing(GetSceneObjectOf(*obj))) obj = nullptr;
    }
    if (!obj) obj = Make(parent);
    if (!obj) return nullptr;
    Engine::SceneObject* object = GetSceneObjectOf(*obj);
    Engine::Transform& transform = object->GetTransform();
    transform.SetParent(parent, true);
    transform.SetPosition(position);
    transform.SetRotation(rotation);
    object->SetActive(setActive);
    std::erase_if(_leases, [](const Lease& l) { return !l.object; });
    _leases.push_back({Engine::Handle<T>(obj), _nextTicket++});
    return obj;
}

template <class T>
void PoolManager::GenericPool<T>::Release(T* obj, float delay) {
    const auto lease = FindLease(obj);
    if (lease == _leases.end()) return;
    if (delay <= 0.0f) {
        Return(obj, lease->ticket);
        return;
    }
    Engine::Handle<T> handle(obj);
    Engine::Handle<PoolManager> owner(_owner);
    const std::uint64_t ticket = lease->ticket;
    _owner->After(
        delay,
        [handle, owner] { return handle && owner && !Engine::IsGoneOrGoing(GetSceneObjectOf(*handle)); },
        [handle, owner, key = _key, ticket] {
            const auto found = owner->_pools.find(key);
            if (found == owner->_pools.end() || found->second.type != std::type_index(typeid(T))) return;
            static_cast<GenericPool<T>&>(*found->second.pool).Return(handle.Get(), ticket);
        });
}

template <class T>
void PoolManager::GenericPool<T>::Return(T* obj, std::uint64_t ticket) {
    const auto lease = std::find_if(_leases.begin(), _leases.end(), [&](const Lease& l) {
        return obj && l.object.Get() == obj && l.ticket == ticket;
    });
    if (lease == _leases.end()) return;
    _leases.erase(lease);
    Engine::SceneObject* object = GetSceneObjectOf(*obj);
    object->SetActive(false);
    object->GetTransform().SetParent(&_owner->GetTransform(), true);
    _pool.push_back(Engine::Handle<T>(obj));
}

template <class T>
void PoolManager::GenericPool<T>::Destroy() {
    for (const Engine::Handle<T>& idle : _pool) {
        if (T* obj = idle.Get()) Engine::Destroy(GetSceneObjectOf(*obj));
    }
    _pool.clear();
    _leases.clear();
}

}  // namespace Mirefold::Utilities
