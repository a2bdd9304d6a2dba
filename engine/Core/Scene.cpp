/*
 * Owns a scene's root objects, creates them and finds objects by path, handing everything below a
 * root to that root's own search.
 */
#include "engine/Core/Scene.h"

#include "engine/Core/Engine.h"
#include "engine/Core/SceneObject.h"

namespace Mirefold::Engine {

Scene::Scene(std::string name, bool isPersistent) : _name(std::move(name)), _isPersistent(isPersistent) {}

// Removes the roots last to first, an order the vector's own destructor does not promise.
Scene::~Scene() {
    while (!_roots.empty()) _roots.pop_back();
}

SceneObject& Scene::CreateObject(std::string name) {
    std::unique_ptr<SceneObject> object(new SceneObject(std::move(name), *this));
    // Stays valid after the move below, as only the owning pointer changes place.
    SceneObject& created = *object;
    _roots.push_back(std::move(object));
    Engine& engine = Engine::Current();
    if (engine.IsConstructing()) engine.NoteConstructed(created);
    return created;
}

std::vector<SceneObject*> Scene::GetRootObjects() const {
    std::vector<SceneObject*> roots;
    roots.reserve(_roots.size());
    for (const auto& root : _roots) roots.push_back(root.get());
    return roots;
}

SceneObject* Scene::FindObject(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& root : _roots) {
        if (root->GetName() != rootName) continue;
        if (slash == std::string_view::npos) return root.get();
        // Root names may repeat, so a miss continues with the next root of that name. For
        // "Canvas/Menu/Play" each "Canvas" is asked for "Menu/Play".
        if (SceneObject* found = root->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

}  // namespace Mirefold::Engine
