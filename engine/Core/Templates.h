#pragma once

#include "engine/Core/Handle.h"

#include <functional>
#include <string>

namespace Mirefold::Engine {

class Scene;
class SceneObject;

/// Fills a freshly made root object (named after the path's last part) with its components and
/// children. The tree wakes only after the factory returns, so components may look each other up
/// in Awake.
using TemplateFactory = std::function<void(SceneObject& root)>;

/// The factories of scene-object templates, by resource path ("Prefabs/Enemy"), in the current
/// engine context.
class Templates {
public:
    /// Registers (or replaces) the factory under `path`.
    static void Register(std::string path, TemplateFactory factory);
    static bool IsRegistered(const std::string& path);

    /// Builds the template under `parent` (null: a root of the active scene) and wakes it when
    /// live. An unknown path is a logged error and gives an absent handle; a factory that throws
    /// is logged, its partial tree is deleted unwoken, and the handle is absent.
    static Handle<SceneObject> Instantiate(const std::string& path, SceneObject* parent = nullptr);
    /// Builds the template as a root of `scene`.
    static Handle<SceneObject> Instantiate(const std::string& path, Scene& scene);
    /// As `Instantiate`, giving the root's component of type `T` (absent if it has none).
    template <class T>
    static Handle<T> InstantiateAs(const std::string& path, SceneObject* parent = nullptr);

private:
    static Handle<SceneObject> Build(const std::string& path,
                                     const std::function<SceneObject&(std::string)>& makeRoot);
};

}  // namespace Mirefold::Engine

#include "engine/Core/SceneObject.h"

namespace Mirefold::Engine {

template <class T>
Handle<T> Templates::InstantiateAs(const std::string& path, SceneObject* parent) {
    Handle<SceneObject> root = Instantiate(path, parent);
    return Handle<T>(root ? root->GetComponent<T>() : nullptr);
}

}  // namespace Mirefold::Engine
