/*
 * Works on the scene list, builder table, active-scene pointer and operation queue of the current
 * Engine, and keeps no state of its own. `LoadScene` builds and activates within the call, while
 * additive loads and unloads only queue an operation for the engine to carry out. In that queue a
 * null scene marks a load and a set one names the scene to unload. Lookups read the engine's scene
 * list in its order.
 */
#include "engine/Core/SceneManager.h"

#include "engine/Core/Engine.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneObject.h"

namespace Mirefold::Engine {

// The operation is completed before it is returned and never enters the engine's queue, so callers
// get a non-null result to poll even when the request was refused.
std::shared_ptr<AsyncOperation> SceneManager::Failed(AsyncOperation::Kind kind, const std::string& name) {
    auto operation = std::make_shared<AsyncOperation>(kind, name);
    operation->Complete(true);
    return operation;
}

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
    Engine::Current()._sceneBuilders[std::move(name)] = std::move(builder);
}

bool SceneManager::IsSceneRegistered(const std::string& name) {
    return Engine::Current()._sceneBuilders.contains(name);
}

Scene* SceneManager::LoadScene(const std::string& name) {
    Engine& engine = Engine::Current();
    auto builder = engine._sceneBuilders.find(name);
    if (builder == engine._sceneBuilders.end()) {
        Log::Error("Scene '" + name + "' is not registered");
        return nullptr;
    }
    // `UnloadScene` only appends to the operation queue, so the scene list does not change under
    // this loop. The new scene is added after it, or it would queue its own unload.
    for (const auto& scene : engine._scenes) {
        if (!scene->_isPersistent && !scene->_isUnloading) UnloadScene(*scene);
    }
    Scene& scene = engine.AddScene(name, false);
    try {
        // The active scene is switched only after the builder returns, so a builder should create
        // objects through the scene it receives.
        builder->second(scene);
    } catch (...) {
        Log::Error("Exception while building scene '" + name + "'");
        UnloadScene(scene);
        return nullptr;
    }
    // Set before activation, so that parentless objects created by waking components land in this
    // scene.
    engine._activeScene = &scene;
    engine.ActivateScene(scene);
    return &scene;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAdditive(const std::string& name) {
    Engine& engine = Engine::Current();
    if (!engine._sceneBuilders.contains(name)) {
        Log::Error("Scene '" + name + "' is not registered");
        return Failed(AsyncOperation::Kind::Load, name);
    }
    auto operation = std::make_shared<AsyncOperation>(AsyncOperation::Kind::Load, name);
    engine._sceneOperations.push_back({operation, nullptr});
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadScene(const std::string& name) {
    Scene* scene = GetSceneByName(name);
    if (!scene) {
        Log::Error("Cannot unload scene '" + name + "': it is not loaded");
        return Failed(AsyncOperation::Kind::Unload, name);
    }
    return UnloadScene(*scene);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadScene(Scene& scene) {
    if (scene._isPersistent) {
        Log::Error("The persistent scene cannot be unloaded");
        return Failed(AsyncOperation::Kind::Unload, scene._name);
    }
    Engine& engine = Engine::Current();
    auto operation = std::make_shared<AsyncOperation>(AsyncOperation::Kind::Unload, scene._name);
    // Nothing is deleted here: `scene` and its objects stay in place until the engine processes
    // the entry.
    engine._sceneOperations.push_back({operation, &scene});
    return operation;
}

Scene& SceneManager::GetActiveScene() {
    Engine& engine = Engine::Current();
    if (!engine._activeScene) {
        Scene& untitled = engine.AddScene("Untitled", false);
        // No builder runs for this scene, so it is marked loaded by hand; otherwise
        // `SceneObject::IsLive` would stay false for its objects.
        untitled._isLoaded = true;
        engine._activeScene = &untitled;
    }
    return *engine._activeScene;
}

bool SceneManager::SetActiveScene(Scene& scene) {
    if (scene._isPersistent || !scene._isLoaded || scene._isUnloading) return false;
    Engine::Current()._activeScene = &scene;
    return true;
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    return Engine::Current().FindScene(name);
}

Scene& SceneManager::GetPersistentScene() {
    // Relies on the persistent scene being the first entry, so the list must never be reordered
    // around it.
    return *Engine::Current()._scenes.front();
}

std::vector<Scene*> SceneManager::GetScenes() {
    std::vector<Scene*> scenes;
    for (const auto& scene : Engine::Current()._scenes) scenes.push_back(scene.get());
    return scenes;
}

SceneObject* SceneManager::FindObject(std::string_view path) {
    for (const auto& scene : Engine::Current()._scenes) {
        // Scenes still being built are skipped. With equal paths the earlier scene wins, so a
        // persistent object hides one in a later scene.
        if (!scene->_isLoaded) continue;
        if (SceneObject* found = scene->FindObject(path)) return found;
    }
    return nullptr;
}

}  // namespace Mirefold::Engine
