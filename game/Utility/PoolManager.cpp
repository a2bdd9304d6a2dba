/*
 * Supplies the parts of the pool manager that need no template type: the naming that pool keys are
 * built from, the real-time delay behind postponed releases, and the start-up pass. That pass
 * builds one copy per listed path and deletes it shortly after; the copies never enter a pool.
 */
#include "Utility/PoolManager.h"

#include "engine/Scene/TweenSystem.h"

#include <cstdlib>
#include <cxxabi.h>

namespace Mirefold::Utilities {

std::string PoolManager::GetKindName(std::type_index kind) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(kind.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : kind.name();
    // The name is already copied, and free accepts the null of a failed demangling.
    std::free(demangled);
    // "Engine::SceneObject" becomes "SceneObject"; a name without "::" stays whole.
    const std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

std::string PoolManager::GetTemplateName(std::string_view templatePath) {
    const std::size_t slash = templatePath.rfind('/');
    return std::string(slash == std::string_view::npos ? templatePath : templatePath.substr(slash + 1));
}

void PoolManager::After(float delay, std::function<bool()> isAlive, std::function<void()> action) {
    Engine::TweenSystem::Current().DelayedCall(delay, std::move(action), true).SetLink(std::move(isAlive));
}

void PoolManager::Initialize() {
    for (const std::string& path : initObjects) {
        Engine::Handle<Engine::SceneObject> copy = Engine::Templates::Instantiate(path, GetSceneObject());
        if (!copy) continue;
        copy->GetTransform().SetLocalPosition({});
        copy->GetTransform().SetLocalRotation(0.0f);
        copy->SetActive(true);
        After(
            InitObjectLifetime, [copy] { return bool(copy); },
            [copy] {
                copy->SetActive(false);
                Engine::Destroy(copy.Get());
            });
    }
}

}  // namespace Mirefold::Utilities
