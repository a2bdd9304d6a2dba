#pragma once

#include "Extensions/Singleton.h"
#include "Gameplay/Ragdoll.h"
#include "engine/Core/Handle.h"

#include <string>
#include <vector>

namespace Mirefold::Engine {
class Transform;
}

namespace Mirefold::Kavo2::Gameplay {

class Ragdoll;

/// The stack of spare ragdolls: a killed enemy takes one, and the ragdoll comes back by itself
/// when it has faded (a broken one is destroyed instead, so the stack makes new ones as needed).
/// Spare ragdolls wait inactive under `parentTransform`. The stack holds them weakly: one that is
/// destroyed while spare is skipped.
class RagdollPoolManager final : public Extensions::Singleton<RagdollPoolManager> {
public:
    /// Scene data: the holder of spare ragdolls (null: this service's own object) and the template
    /// new ones are made from.
    Engine::Transform* parentTransform = nullptr;
    std::string ragdollTemplate{Ragdoll::TemplatePath};

    /// The most recently returned ragdoll, or a new one from the template under the holder;
    /// inactive until `Ragdoll::Activate`. Owned by the scene; valid for the current call (keep a
    /// handle across frames). Null (logged) when the template cannot be built.
    Ragdoll* Get();
    /// Takes `ragdoll` back: under the holder, inactive, on top of the stack. Null and a ragdoll
    /// already spare are ignored; a broken one (its joints gone) cannot be reused and is destroyed.
    void Destroy(Ragdoll* ragdoll);

    /// Spare ragdolls that can still be handed out.
    std::size_t GetIdleCount() const;

private:
    Engine::Transform& GetHolder();

    std::vector<Engine::Handle<Ragdoll>> _pool;
};

}  // namespace Mirefold::Kavo2::Gameplay
