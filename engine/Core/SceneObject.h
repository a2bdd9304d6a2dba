#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/Handle.h"
#include "engine/Core/Object.h"
#include "engine/Core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Mirefold::Engine {

class Scene;

/// A named node of a scene: a transform, components and children. A scene owns its root
/// objects, an object owns its children and components. Created with `Create`, `CreateChild`,
/// `Scene::CreateObject` or from a template; deleted at the end of the frame after `Destroy`.
/// Pointers to it are valid for the current call; keep a `Handle` across frames.
class SceneObject final : public Object {
public:
    /// A new object, a child of `parent` or else a root of the active scene. Owned by its parent or
    /// scene; the reference is valid until it is destroyed. Requires a current engine.
    static SceneObject& Create(std::string name, SceneObject* parent = nullptr);
    /// A new child, last in sibling order.
    SceneObject& CreateChild(std::string name);
    ~SceneObject() override;

    const std::string& GetName() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    /// The names from the root down, "/"-separated ("Canvas/Menu/Play").
    std::string GetPath() const;

    /// The object's own flag; it is active in the hierarchy only when every ancestor is active too.
    bool IsActiveSelf() const { return _activeSelf; }
    bool IsActiveInHierarchy() const { return _activeInHierarchy; }
    /// Sets the own flag; wakes, enables or disables the components of the subtree as it changes.
    void SetActive(bool active);

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    SceneObject* GetParent() const { return _parent; }
    std::size_t GetChildCount() const { return _children.size(); }
    SceneObject* GetChild(std::size_t index) const;
    /// The descendant at a "/"-separated path of names, or null.
    SceneObject* FindChild(std::string_view path) const;

    /// The scene this object is in (never null while it lives).
    Scene* GetScene() const { return _scene; }
    /// True when the object sits in the persistent scene (see `DontDestroyOnLoad`).
    bool IsPersistent() const;
    Handle<SceneObject> GetHandle() { return Handle<SceneObject>(this); }

    /// Adds a component built from `args`; it wakes at once when this object is live. Owned by
    /// this object; the reference is valid until the component or object is deleted.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component type");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component));
        return added;
    }
    /// The first component of type `T` (dynamic type test, so bases match), or null.
    template <class T>
    T* GetComponent() const {
        for (const auto& component : _components) {
            if (auto* match = dynamic_cast<T*>(component.get())) return match;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> matches;
        for (const auto& component : _components) {
            if (auto* match = dynamic_cast<T*>(component.get())) matches.push_back(match);
        }
        return matches;
    }
    /// Searches this object, then its descendants depth first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (T* match = GetComponent<T>()) return match;
        for (const auto& child : _children) {
            if (T* match = child->GetComponentInChildren<T>(includeInactive)) return match;
        }
        return nullptr;
    }
    /// Searches this object, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* object = this; object; object = object->_parent) {
            if (T* match = object->GetComponent<T>()) return match;
        }
        return nullptr;
    }
    std::size_t GetComponentCount() const { return _components.size(); }
    Component* GetComponentAt(std::size_t index) const;

private:
    friend class Engine;
    friend class Scene;
    friend class Transform;
    friend class Component;
    friend void DontDestroyOnLoad(SceneObject* object);

    SceneObject(std::string name, Scene& scene);
    void Attach(std::unique_ptr<Component> component);
    /// Recomputes the hierarchy flag and runs the hooks that its change calls for, down the
    /// subtree. Idempotent, so hooks that change activation while it runs are safe.
    void RefreshActivation();
    /// Active in a loaded scene, built, and not being deleted: its components may run.
    bool IsLive() const;
    void SetSceneRecursive(Scene& scene);
    /// The owner slot of this object: its parent's child list or its scene's root list.
    std::vector<std::unique_ptr<SceneObject>>& GetOwnerList() const;

    std::string _name;
    Transform _transform{*this};
    Scene* _scene;
    SceneObject* _parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    /// Built by a template that has not finished; it wakes when the outermost one ends.
    bool _underConstruction = false;
};

/// Moves the root of `object`'s hierarchy into the persistent scene, which is never unloaded.
/// Null is ignored.
void DontDestroyOnLoad(SceneObject* object);

template <class T>
T* Component::GetComponent() const {
    return _owner ? _owner->GetComponent<T>() : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return _owner ? _owner->GetComponents<T>() : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _owner ? _owner->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
    return _owner ? _owner->GetComponentInParent<T>() : nullptr;
}

}  // namespace Mirefold::Engine
