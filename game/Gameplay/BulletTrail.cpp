/*
 * Draws a shot as a two-point world-space line and runs one tween from 0 to 1 that blends both end
 * colours from flash to faded. Initialize can run again on a reused object, because it ends the
 * earlier fade first; the completed tween hands the object back through ReturnToPool.
 */
#include "Gameplay/BulletTrail.h"

#include "Meta/Savables/SettingsData.h"
#include "Utility/PoolManager.h"
#include "engine/Scene/LineRenderer.h"
#include "engine/Scene/TweenSystem.h"

#include <array>

using Mirefold::Engine::Color;
using Mirefold::Engine::LineRenderer;
using Mirefold::Utilities::PoolManager;

void BulletTrail::Awake() {
    if (!lr) lr = GetComponent<LineRenderer>();
}

void BulletTrail::Initialize(Mirefold::Engine::Vector3 startPos, Mirefold::Engine::Vector3 targetPos) {
    if (!lr) lr = GetComponent<LineRenderer>();
    if (!lr) return;
    // A fade left from an earlier shot would keep writing its colours over the new flash.
    _fade.Kill();
    lr->useWorldSpace = true;
    const std::array<Mirefold::Engine::Vector3, 2> points{startPos, targetPos};
    lr->SetPositions(points);
    Color flashStart = FlashStart;
    // The cap touches the start alone, as FlashEnd already has alpha 0.
    flashStart.a = Mirefold::Kavo2::Meta::Savables::SettingsData::CapCurrentFlash(flashStart.a);
    lr->SetColors(flashStart, FlashEnd);
    LineRenderer* line = lr;
    _fade = Mirefold::Engine::TweenSystem::Current()
                .ToFloat([] { return 0.0f; },
                         [line, flashStart](float t) {
                             line->SetColors(Color::Lerp(flashStart, FadedStart, t),
                                             Color::Lerp(FlashEnd, FadedEnd, t));
                         },
                         1.0f, FadeDuration)
                .SetEase(Mirefold::Engine::Ease::InQuad)
                .SetTarget(static_cast<const void*>(this))
                .SetLink(GetHandle())
                .OnComplete([handle = GetHandle()] {
                    // The handle is resolved at completion, so a trail deleted meanwhile gives
                    // null instead of a dangling pointer.
                    if (auto* trail = dynamic_cast<BulletTrail*>(handle.Get())) trail->ReturnToPool();
                });
}

void BulletTrail::ReturnToPool() {
    PoolManager* pools = PoolManager::instance.Get();
    if (!pools) return;
    // A pool of trail components is tried first; otherwise the whole scene object is released.
    if (auto* pool = pools->FindPool(this); pool && pool->IsHandedOut(this)) {
        pools->Release(this);
        return;
    }
    pools->Release(GetSceneObject());
}
