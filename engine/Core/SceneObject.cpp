/*
 * Keeps the object tree, in which parents and scenes own nodes through unique pointers and nodes
 * point back with raw ones. Creating, attaching, toggling or moving something first updates these
 * links and then, where components may be affected, runs `RefreshActivation` from the changed node
 * downwards. That step can run component hooks, which may change or delete the tree, so the links
 * must be complete before it.
 */
#include "engine/Core/SceneObject.h"

#include "engine/Core/Engine.h"
#include "engine/Core/Scene.h"
#include "engine/Core/SceneManager.h"

#include <algorithm>

namespace Mirefold::Engine {

SceneObject::SceneObject(std::string name, Scene& scene) : _name(std::move(name)), _scene(&scene) {}

SceneObject::~SceneObject() {
    // Components go first: their destructors may still look at the object.
    while (!_components.empty()) _components.pop_back();
    while (!_children.empty()) _children.pop_back();
}

SceneObject& SceneObject::Create(std::string name, SceneObject* parent) {
    if (parent) return parent->CreateChild(std::move(name));
    return SceneManager::GetActiveScene().CreateObject(std::move(name));
}

SceneObject& SceneObject::CreateChild(std::string name) {
    std::unique_ptr<SceneObject> child(new SceneObject(std::move(name), *_scene));
    SceneObject& created = *child;
    created._parent = this;
    // The child's own flag starts true, so its hierarchy flag equals its parent's. It has no
    // components yet and needs no refresh.
    created._activeInHierarchy = _activeInHierarchy;
    _children.push_back(std::move(child));
    Engine& engine = Engine::Current();
    if (engine.IsConstructing()) engine.NoteConstructed(created);
    return created;
}

std::string SceneObject::GetPath() const {
    if (!_parent) return _name;
    return _parent->GetPath() + "/" + _name;
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshActivation();
}

SceneObject* SceneObject::GetChild(std::size_t index) const {
    return index < _children.size() ? _children[index].get() : nullptr;
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
    // An empty path gives this object itself, because `Transform::Find` returns its starting
    // point.
    Transform* found = _transform.Find(path);
    return found ? &found->GetSceneObject() : nullptr;
}

bool SceneObject::IsPersistent() const {
    return _scene && _scene->IsPersistent();
}

Component* SceneObject::GetComponentAt(std::size_t index) const {
    return index < _components.size() ? _components[index].get() : nullptr;
}

// The component is owned, listed and registered before its activation is refreshed, so code that
// runs on waking can already find it and its siblings through the object.
void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& attached = *component;
    attached._owner = this;
    _components.push_back(std::move(component));
    Engine::Current().RegisterComponent(attached);
    attached.RefreshActivation();
}

bool SceneObject::IsLive() const {
    return _activeInHierarchy && _scene->_isLoaded && !_underConstruction && !IsBeingDeleted();
}

void SceneObject::RefreshActivation() {
    // Reads the parent's cached flag, so a parent must be refreshed before its children. With an
    // own flag of true under an inactive parent the result is false.
    _activeInHierarchy = _activeSelf && (!_parent || _parent->_activeInHierarchy);
    Handle<SceneObject> self = GetHandle();
    // Hooks may add components, reparent or deactivate: every step re-reads the current state.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        _components[i]->RefreshActivation();
        // A hook may have deleted this object, and then even the loop condition would read freed
        // memory.
        if (!self) return;
    }
    // Handles are copied because hooks may change `_children` during the walk. Children deleted
    // meanwhile are skipped, as are those moved away, which `Transform::SetParent` refreshes
    // itself.
    std::vector<Handle<SceneObject>> children;
    children.reserve(_children.size());
    for (const auto& child : _children) children.push_back(child->GetHandle());
    for (const auto& child : children) {
        SceneObject* alive = child.Get();
        if (alive && alive->_parent == this) alive->RefreshActivation();
    }
}

// Changes only the scene pointers; the caller moves the ownership and refreshes activation
// afterwards.
void SceneObject::SetSceneRecursive(Scene& scene) {
    _scene = &scene;
    for (const auto& child : _children) child->SetSceneRecursive(scene);
}

// The result depends on `_parent` and `_scene`, so fetch the list before changing either.
std::vector<std::unique_ptr<SceneObject>>& SceneObject::GetOwnerList() const {
    return _parent ? _parent->_children : _scene->_roots;
}

void DontDestroyOnLoad(SceneObject* object) {
    if (!object) return;
    SceneObject& root = object->GetTransform().GetRoot().GetSceneObject();
    Scene& persistent = SceneManager::GetPersistentScene();
    if (root._scene == &persistent) return;
    auto& roots = root._scene->_roots;
    auto found =
        std::find_if(roots.begin(), roots.end(), [&root](const auto& owned) { return owned.get() == &root; });
    if (found == roots.end()) return;
    // Ownership is taken out before the erase, which would otherwise delete the root. The object
    // itself does not move in memory, so `root` stays valid.
    std::unique_ptr<SceneObject> moved = std::move(*found);
    roots.erase(found);
    persistent._roots.push_back(std::move(moved));
    // Must precede the refresh, since `IsLive` reads the loaded flag of the scene the object
    // points to.
    root.SetSceneRecursive(persistent);
    root.RefreshActivation();
}

}  // namespace Mirefold::Engine
