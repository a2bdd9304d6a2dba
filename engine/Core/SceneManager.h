#pragma once

#include "engine/Core/AsyncOperation.h"
#include "engine/Core/Scene.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Mirefold::Engine {

class SceneObject;

/// The scenes of the current engine context. Scenes are registered by name with a builder and
/// loaded from it; several can be loaded at once. The persistent scene always exists. Objects
/// made without a scene go to the active scene. Every function requires a current engine.
class SceneManager {
public:
    /// The name of the persistent scene.
    static constexpr std::string_view PersistentSceneName = "DontDestroyOnLoad";

    /// Registers (or replaces) the builder of scene `name`.
    static void RegisterScene(std::string name, SceneBuilder builder);
    static bool IsSceneRegistered(const std::string& name);

    /// Builds and wakes scene `name` at once and makes it the active scene; every other scene but
    /// the persistent one is unloaded at the end of the frame. Null (logged) for an unknown name.
    static Scene* LoadScene(const std::string& name);
    /// Starts loading scene `name` alongside the loaded ones (see `AsyncOperation`). The active
    /// scene does not change. An unknown name is logged and gives a failed, done operation.
    static std::shared_ptr<AsyncOperation> LoadSceneAdditive(const std::string& name);
    /// Unloads the first scene called `name` at the end of the frame: its objects get their
    /// OnDisable/OnDestroy and are deleted. Objects made persistent before are not in it any more.
    /// An unknown name or the persistent scene is logged and gives a failed, done operation.
    static std::shared_ptr<AsyncOperation> UnloadScene(const std::string& name);
    static std::shared_ptr<AsyncOperation> UnloadScene(Scene& scene);

    /// The scene new objects go to; an empty "Untitled" one is made if none is loaded.
    static Scene& GetActiveScene();
    /// Makes a loaded, non-persistent scene active; returns false otherwise.
    static bool SetActiveScene(Scene& scene);
    /// The first scene called `name` (built or loaded, not yet unloaded), or null.
    static Scene* GetSceneByName(std::string_view name);
    static Scene& GetPersistentScene();
    /// Every scene, the persistent one first, then in load order.
    static std::vector<Scene*> GetScenes();
    /// The object at "Scene-root/child/..." path in any loaded scene, searched in scene order.
    static SceneObject* FindObject(std::string_view path);

private:
    static std::shared_ptr<AsyncOperation> Failed(AsyncOperation::Kind kind, const std::string& name);
};

}  // namespace Mirefold::Engine
