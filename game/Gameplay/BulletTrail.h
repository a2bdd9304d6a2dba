#pragma once

#include "engine/Core/Color.h"
#include "engine/Core/Component.h"
#include "engine/Core/Vector.h"
#include "engine/Tween/Tween.h"

namespace Mirefold::Engine {
class LineRenderer;
}

/// The line of a revolver shot, on the pooled template "BulletTrail": a two-point line from the
/// muzzle to the target that flashes yellow and fades to nothing over 0.2 s (of game time, so a
/// shot in slow motion lingers with it), then goes back to the object pool it came from.
class BulletTrail final : public Mirefold::Engine::Component {
public:
    static constexpr float FadeDuration = 0.2f;
    /// The line's colours at the shot and at the end of the fade (start of the line, end of it).
    static constexpr Mirefold::Engine::Color FlashStart =
        Mirefold::Engine::Color::FromBytes(255, 235, 4, 255);
    static constexpr Mirefold::Engine::Color FlashEnd = Mirefold::Engine::Color::FromBytes(0, 0, 0, 0);
    static constexpr Mirefold::Engine::Color FadedStart =
        Mirefold::Engine::Color::FromBytes(255, 255, 255, 0);
    static constexpr Mirefold::Engine::Color FadedEnd = Mirefold::Engine::Color::FromBytes(255, 255, 255, 0);

    /// Scene data: the line (defaults to the one on the same object).
    Mirefold::Engine::LineRenderer* lr = nullptr;

    /// Draws the line from `startPos` to `targetPos` (world), fades it, then returns to the pool.
    void Initialize(Mirefold::Engine::Vector3 startPos, Mirefold::Engine::Vector3 targetPos);
    /// The fade is running.
    bool IsFading() const { return _fade.IsActive(); }

    void Awake() override;

private:
    /// Gives the object back to the pool that handed it out (trails or plain objects).
    void ReturnToPool();

    Mirefold::Engine::Tween _fade;
};
