/*
 * Builds object trees from factories stored by path in the current engine. Both `Instantiate`
 * overloads differ only in how the root is made and meet in `Build`, which brackets the root's
 * creation and the factory call between `BeginConstruction` and `EndConstruction`. The flag passed
 * at the end tells the engine whether to keep the tree or drop it.
 */
#include "engine/Core/Templates.h"

#include "engine/Core/Engine.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneManager.h"
#include "engine/Core/SceneObject.h"

namespace Mirefold::Engine {

namespace {

// "Prefabs/Enemy" has its last slash at 7, so the name is the text from 8, "Enemy". A path without
// a slash is returned whole.
std::string GetRootName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void Templates::Register(std::string path, TemplateFactory factory) {
    Engine::Current()._templates[std::move(path)] = std::move(factory);
}

bool Templates::IsRegistered(const std::string& path) {
    return Engine::Current()._templates.contains(path);
}

Handle<SceneObject> Templates::Instantiate(const std::string& path, SceneObject* parent) {
    if (!parent) return Instantiate(path, SceneManager::GetActiveScene());
    return Build(path,
                 [parent](std::string name) -> SceneObject& { return parent->CreateChild(std::move(name)); });
}

Handle<SceneObject> Templates::Instantiate(const std::string& path, Scene& scene) {
    return Build(path,
                 [&scene](std::string name) -> SceneObject& { return scene.CreateObject(std::move(name)); });
}

Handle<SceneObject> Templates::Build(const std::string& path,
                                     const std::function<SceneObject&(std::string)>& makeRoot) {
    Engine& engine = Engine::Current();
    auto found = engine._templates.find(path);
    if (found == engine._templates.end()) {
        Log::Error("No template is registered under '" + path + "'");
        return nullptr;
    }
    TemplateFactory factory = found->second;  // a copy: the factory may register templates
    // Opened before the root is made, so that the root counts as under construction too. The mark
    // separates this build's objects from those of an enclosing template.
    const std::size_t mark = engine.BeginConstruction();
    SceneObject& root = makeRoot(GetRootName(path));
    try {
        factory(root);
    } catch (const std::exception& exception) {
        engine.EndConstruction(mark, false);
        Log::Error("Template '" + path + "' failed to build: " + exception.what());
        return nullptr;
    } catch (...) {
        engine.EndConstruction(mark, false);
        Log::Error("Template '" + path + "' failed to build");
        return nullptr;
    }
    // Taken before construction ends, because waking components may destroy the root and leave the
    // reference dangling.
    Handle<SceneObject> handle = root.GetHandle();
    engine.EndConstruction(mark, true);
    return handle;
}

}  // namespace Mirefold::Engine
