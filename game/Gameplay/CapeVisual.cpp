/*
 * Steers a cape's wind, layers and neck look through weak handles, skipping pieces that are gone,
 * and clears up cloth that was moved out of the cape's own tree.
 */
#include "Gameplay/CapeVisual.h"

#include "engine/Core/SceneObject.h"
#include "engine/Physics/ConstantForce2D.h"
#include "engine/Physics/Rigidbody2D.h"
#include "engine/Scene/SpriteRenderer.h"

#include <cmath>

namespace Mirefold::Kavo2::Gameplay {

void CapeVisual::UpdateForces(int side) {
    for (const auto& handle : constantForces) {
        // Taking the magnitude first makes repeated calls harmless: an x of 3 becomes -3 for side
        // 1, stays -3 on a second call, and becomes 3 for side -1.
        if (Engine::ConstantForce2D* force = handle.Get())
            force->force = {-static_cast<float>(side) * std::abs(force->force.x), 0.0f};
    }
}

void CapeVisual::SetUI() {
    for (const auto& handle : srs) {
        if (Engine::SpriteRenderer* sprite = handle.Get()) sprite->sortingLayer = UISortingLayer;
    }
    if (Engine::SpriteRenderer* sprite = rootSr.Get()) sprite->sortingLayer = UISortingLayer;
}

Engine::Rigidbody2D* CapeVisual::GetRb() const {
    return rb.Get();
}

Engine::SpriteRenderer* CapeVisual::GetRootSr() const {
    return rootSr.Get();
}

void CapeVisual::ApplyNeckMaterial(Engine::SpriteRenderer& neck) const {
    if (!neckMaterial) return;
    if (!neckMaterial->picture.empty()) neck.SetSpritePath(neckMaterial->picture);
    neck.color = neckMaterial->color;
}

void CapeVisual::OnDestroy() {
    Engine::Rigidbody2D* body = rb.Get();
    Engine::SceneObject* cloth = body ? body->GetSceneObject()->GetParent() : nullptr;
    // Cloth still under this object goes with it, so just a detached holder needs its own Destroy.
    if (cloth && !cloth->GetTransform().IsChildOf(GetTransform())) Engine::Destroy(cloth);
}

}  // namespace Mirefold::Kavo2::Gameplay
