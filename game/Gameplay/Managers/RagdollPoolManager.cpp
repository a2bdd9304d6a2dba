/*
 * Hands out ragdolls last in, first out, and builds one from the template when no usable spare is
 * left. Get and Destroy share one stack of weak handles, and a ragdoll is on it only while spare.
 */
#include "Gameplay/Managers/RagdollPoolManager.h"

#include "Gameplay/Ragdoll.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Templates.h"

#include <algorithm>

namespace Mirefold::Kavo2::Gameplay {

Engine::Transform& RagdollPoolManager::GetHolder() {
    return parentTransform ? *parentTransform : GetTransform();
}

Ragdoll* RagdollPoolManager::Get() {
    while (!_pool.empty()) {
        Ragdoll* spare = _pool.back().Get();
        // Popped before the test, so handles of dead ragdolls leave the stack here.
        _pool.pop_back();
        if (spare && !Engine::IsGoneOrGoing(spare)) return spare;
    }
    Engine::Handle<Engine::SceneObject> made =
        Engine::Templates::Instantiate(ragdollTemplate, &GetHolder().GetSceneObject());
    if (!made) return nullptr;
    auto* ragdoll = made->GetComponent<Ragdoll>();
    if (!ragdoll) {
        Engine::Log::Error("The ragdoll template \"" + ragdollTemplate + "\" has no Ragdoll");
        // Without this the useless object would stay under the holder.
        Engine::Destroy(made.Get());
    }
    return ragdoll;
}

void RagdollPoolManager::Destroy(Ragdoll* ragdoll) {
    if (!ragdoll || Engine::IsGoneOrGoing(ragdoll)) return;
    if (ragdoll->IsBroken()) {
        Engine::Destroy(ragdoll->GetSceneObject());
        return;
    }
    // A second entry would let two Get calls hand out the same ragdoll.
    if (std::any_of(_pool.begin(), _pool.end(),
                    [ragdoll](const auto& spare) { return spare.Get() == ragdoll; }))
        return;
    Engine::SceneObject& object = *ragdoll->GetSceneObject();
    object.GetTransform().SetParent(&GetHolder(), true);
    object.SetActive(false);
    _pool.push_back(Engine::Handle<Ragdoll>(ragdoll));
}

std::size_t RagdollPoolManager::GetIdleCount() const {
    // Dead handles stay in the stack until Get pops them, so its size would count too many.
    return static_cast<std::size_t>(std::count_if(_pool.begin(), _pool.end(), [](const auto& spare) {
        return spare && !Engine::IsGoneOrGoing(spare.Get());
    }));
}

}  // namespace Mirefold::Kavo2::Gameplay
