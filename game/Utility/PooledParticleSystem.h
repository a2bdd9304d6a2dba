#pragma once

#include "engine/Core/Component.h"

namespace Mirefold::Utilities {

/// Sits next to a particle effect and gives the effect's scene object back to its pool once the
/// effect has stopped and its last particle is gone. It returns to the plain scene-object pool,
/// or, for an effect taken from the particle-effect pool, to that one; an effect no pool handed
/// out stays where it is.
class PooledParticleSystem final : public Engine::Component {
public:
    void Awake() override;
    void OnDestroy() override;

    /// The stopped notice of the effect (public so a test can drive it without particles).
    void OnParticleSystemStopped();
};

}  // namespace Mirefold::Utilities
