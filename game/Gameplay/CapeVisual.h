#pragma once

#include "engine/Core/Color.h"
#include "engine/Core/Component.h"
#include "engine/Core/Handle.h"

#include <optional>
#include <string>
#include <vector>

namespace Mirefold::Engine {
class ConstantForce2D;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace Mirefold::Engine

namespace Mirefold::Kavo2::Gameplay {

/// The look a cape gives its wearer's neck piece (`Character::capeNeck`) while worn: a picture
/// path (empty keeps the neck piece's own picture) and the neck piece's tint.
struct CapeNeckMaterial {
    std::string picture;
    Engine::Color color = Engine::Color::Black();
};

/// The physics cape on a cape template ("Capes/<item id>", `Scenes::CapeTemplate`). The wearer
/// (`Character`) detaches the parent of `GetRb()` so that the cloth simulates in world space,
/// drags that kinematic body along its "cape" bone, and calls `UpdateForces` whenever it turns.
/// The pieces are held weakly: the detached cloth lives apart from the cape's root, and when the
/// root is destroyed it takes the detached cloth with it.
class CapeVisual final : public Engine::Component {
public:
    /// The drawing layer of menu previews.
    static constexpr int UISortingLayer = 6;

    /// Scene data, wired by the cape template: the wind of each cloth segment, their pictures, the
    /// body the wearer drags and its picture (the shoulder piece), the optional neck look.
    std::vector<Engine::Handle<Engine::ConstantForce2D>> constantForces;
    std::vector<Engine::Handle<Engine::SpriteRenderer>> srs;
    Engine::Handle<Engine::Rigidbody2D> rb;
    Engine::Handle<Engine::SpriteRenderer> rootSr;
    std::optional<CapeNeckMaterial> neckMaterial;

    /// Every force becomes (-side × |its x|, 0): the cloth is always blown behind a figure facing
    /// `side` (+1 right, -1 left).
    void UpdateForces(int side);
    /// Moves every picture of the cape (cloth and shoulder piece) to `UISortingLayer`.
    void SetUI();

    /// The kinematic body the wearer drags; null once it is gone. Valid for the current call.
    Engine::Rigidbody2D* GetRb() const;
    /// The shoulder piece's picture; null once it is gone.
    Engine::SpriteRenderer* GetRootSr() const;
    /// The neck look, or null when the cape has none (the neck piece then stays as it is).
    const CapeNeckMaterial* GetNeckMaterial() const { return neckMaterial ? &*neckMaterial : nullptr; }
    /// Gives `neck` the neck look, when there is one: its picture (if set) and its tint.
    void ApplyNeckMaterial(Engine::SpriteRenderer& neck) const;

    /// Destroys the cloth when the wearer detached it from this object.
    void OnDestroy() override;
};

}  // namespace Mirefold::Kavo2::Gameplay
