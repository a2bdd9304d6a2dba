#pragma once

#include "Structs/Enums/ItemRarity.h"

#include <string>
#include <string_view>
#include <vector>

namespace Mirefold::Engine {
class ConstantForce2D;
class Rigidbody2D;
class SceneObject;
class SpriteRenderer;
}  // namespace Mirefold::Engine

namespace Mirefold::Kavo2::Scenes {

/// The physics capes worn by the figures, one template per cape item at "Capes/" + its item id
/// ("Capes/ITEM_CAPE_EPIC_0"). The tree:
///
///     <cape root>                     `Gameplay::CapeVisual`, wired to the pieces below
///       Physics                       the rigid body's parent: the wearer detaches it, so that
///                                     the cloth simulates in world space
///         Root                        kinematic `Rigidbody2D` the wearer drags along its "cape"
///                                     bone with physics moves; the shoulder piece's sprite
///         Segment0 .. SegmentN-1      dynamic bodies hanging down from Root, each hinged to the
///                                     one above, each pushed by a `ConstantForce2D` (wind and
///                                     drag towards -x: behind a figure facing right), a sprite
///
/// Higher rarities hang longer and carry their rarity's colour on the hem; from Legendary up the
/// cape also gives the wearer's neck piece that colour (its neck material). The cloth touches
/// nothing (`CollisionLayers::Cape`).
class CapeTemplate {
public:
    static constexpr std::string_view Folder = "Capes/";
    /// Sideways push of the hem segment (N); the segments above get less, down to a third at the top.
    static constexpr float HemWind = 0.25f;

    /// Registers the template of cape (`rarity`, `index`) under `GetPath`.
    static void Register(Enums::ItemRarity rarity, int index);
    /// Registers the template of every cape of the item settings
    /// ("RemoteConfigSettings/Items/Capes"); returns how many.
    static int RegisterAll();
    /// "Capes/ITEM_CAPE_<RARITY>_<index>".
    static std::string GetPath(Enums::ItemRarity rarity, int index);
    /// Fills `root` with a cape of `rarity` (the factory of every cape template).
    static void Build(Engine::SceneObject& root, Enums::ItemRarity rarity);

    /// The pieces of a built cape. Pointers are valid for the current call.
    struct Parts {
        /// The object the wearer detaches (the rigid body's parent).
        Engine::SceneObject* physics = nullptr;
        /// The kinematic body the wearer drags.
        Engine::Rigidbody2D* rb = nullptr;
        Engine::SpriteRenderer* rootSr = nullptr;
        /// The cloth's sprites and forces, top to hem.
        std::vector<Engine::SpriteRenderer*> srs;
        std::vector<Engine::ConstantForce2D*> constantForces;
    };
    static Parts GetParts(const Engine::SceneObject& root);
    /// Number of cloth segments of a cape of `rarity`.
    static int GetSegmentCount(Enums::ItemRarity rarity);
    /// Whether a cape of `rarity` tints its wearer's neck piece.
    static bool HasNeckMaterial(Enums::ItemRarity rarity);
};

}  // namespace Mirefold::Kavo2::Scenes
