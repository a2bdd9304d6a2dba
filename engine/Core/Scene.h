#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Mirefold::Engine {

class SceneObject;

/// A named set of root objects. Scenes are built in code by a builder registered with
/// `SceneManager::RegisterScene`; the engine context owns them. A scene that is built but not yet
/// loaded holds its objects asleep: nothing wakes until it is activated.
class Scene {
public:
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& GetName() const { return _name; }
    /// True once activated: its objects are awake and run.
    bool IsLoaded() const { return _isLoaded; }
    /// The persistent scene ("DontDestroyOnLoad") holds objects that outlive every unload.
    bool IsPersistent() const { return _isPersistent; }
    /// True from the unload request until the scene is gone.
    bool IsUnloading() const { return _isUnloading; }

    /// A new root object (last in order). Owned by the scene until destroyed.
    SceneObject& CreateObject(std::string name);
    std::size_t GetRootCount() const { return _roots.size(); }
    /// The root objects in order; pointers valid for the current call.
    std::vector<SceneObject*> GetRootObjects() const;
    /// The object at a "/"-separated path of names starting at a root ("Canvas/Menu/Play"), or null.
    SceneObject* FindObject(std::string_view path) const;

private:
    friend class Engine;
    friend class SceneObject;
    friend class SceneManager;
    friend class Transform;
    friend void DontDestroyOnLoad(SceneObject* object);

    Scene(std::string name, bool isPersistent);

    std::string _name;
    std::vector<std::unique_ptr<SceneObject>> _roots;
    bool _isLoaded = false;
    bool _isPersistent = false;
    bool _isUnloading = false;
};

/// Builds a scene's objects in code. The scene is asleep while it runs.
using SceneBuilder = std::function<void(Scene& scene)>;

}  // namespace Mirefold::Engine
