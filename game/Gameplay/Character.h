#pragma once

#include "Structs/Enums/WeaponCategory.h"
#include "engine/Core/Color.h"
#include "engine/Core/Component.h"
#include "engine/Core/Handle.h"
#include "engine/Tween/Tween.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Mirefold::Engine {
struct Bone;
class Rigidbody2D;
class SceneObject;
class SkeletonAnimation;
class SpriteRenderer;
class Transform;
}  // namespace Mirefold::Engine

namespace Mirefold::Kavo2::Meta::Items {
class Item;
class Weapon;
class Accessory;
}  // namespace Mirefold::Kavo2::Meta::Items

namespace Mirefold::Kavo2::Gameplay {

class CapeVisual;

/// A figure of the game: a black silhouette drawn by a skeleton, dressed with the pictures of its
/// equipment (weapon, hat, accessory, cape) in holders that follow its bones. Knows the side it
/// faces (+1 right, -1 left), fades and restores its weapon, and drags a physics cape along its
/// "cape" bone. The references below are wired by the figure template (`Scenes/FigureTemplate`);
/// they point into the figure's own object tree and live as long as it.
///
/// Every picture renderer sits on an object named after the rig slot it stands for ("rightWeapon",
/// "hat", "tatoo" ... of content/Skeletons/Humanoid.json), under a holder that follows the slot's
/// bone; whenever a picture is set, the renderer's object is placed, turned and scaled to fit the
/// slot's region attachment (the weapon category's for weapons), so that any picture sits in the
/// hand or on the body as the rig was drawn. Pictures draw just behind (the far hand and foot) or
/// just over the skeleton, following its drawing layer and order every frame.
class Character : public Engine::Component {
public:
    Engine::SkeletonAnimation* skeleton = nullptr;
    /// Follows the head; enemies are struck at its x.
    Engine::Transform* headFollower = nullptr;
    /// The bone "cape", looked up when a cape is equipped.
    const Engine::Bone* capeBone = nullptr;
    /// Set by enemies to the bone "headCenter".
    const Engine::Bone* headBone = nullptr;
    /// Neck piece shown while a cape is worn.
    Engine::Transform* capeNeckFollower = nullptr;
    Engine::SpriteRenderer* tatooSr = nullptr;
    Engine::SpriteRenderer* tatooSr2 = nullptr;
    Engine::SpriteRenderer* bracerSr = nullptr;
    Engine::SpriteRenderer* beltSr = nullptr;
    Engine::SpriteRenderer* leftBootSr = nullptr;
    Engine::SpriteRenderer* rightBootSr = nullptr;
    Engine::SpriteRenderer* pendantSr = nullptr;
    Engine::SpriteRenderer* capeNeck = nullptr;
    Engine::SceneObject* leftWeaponFollower = nullptr;
    Engine::SceneObject* rightWeaponFollower = nullptr;
    Engine::SceneObject* leftFistWeaponFollower = nullptr;
    Engine::SceneObject* rightFistWeaponFollower = nullptr;
    Engine::SceneObject* weapon2HFollower = nullptr;
    Engine::SceneObject* hatFollower = nullptr;
    Engine::SpriteRenderer* leftWeaponSr = nullptr;
    Engine::SpriteRenderer* rightWeaponSr = nullptr;
    Engine::SpriteRenderer* leftFistWeaponSr = nullptr;
    Engine::SpriteRenderer* rightFistWeaponSr = nullptr;
    Engine::SpriteRenderer* weapon2HSr = nullptr;
    Engine::SpriteRenderer* hatSr = nullptr;
    /// Optional: shown instead of the tattoo for an artifact tattoo.
    Engine::Transform* skyFollower = nullptr;
    /// Scene data: the figure is a menu preview (its cape draws on the preview layer).
    bool isUI = false;

    ~Character() override;

    int GetSide() const { return _side; }
    /// Faces `side`; a worn cape is blown behind the figure.
    virtual void ChangeSide(int side);

    /// Equips the saved equipment: weapon, accessory, hat, cape.
    void EquipAllItems();
    /// Equips `item` in its slot (menu previews).
    void EquipItem(const std::shared_ptr<Meta::Items::Item>& item);
    /// The animation state's default cross-fade, seconds.
    void SetDefaultMix(float mixDuration);
    void SetItemColors(Engine::Color color);
    void SetWeaponColor(Engine::Color color);
    void SetHatColor(Engine::Color color);

    /// Null: no weapon (fists, "FistIdle").
    virtual void EquipWeapon(const std::shared_ptr<Meta::Items::Weapon>& weapon);
    /// Null: no accessory. A category outside the enumeration throws std::out_of_range.
    virtual void EquipAccessory(const std::shared_ptr<Meta::Items::Accessory>& accessory);
    void EquipHat(const std::shared_ptr<Meta::Items::Item>& hat);
    void EquipCape(const std::shared_ptr<Meta::Items::Item>& cape);
    /// From picture paths (enemies, whose equipment comes from their settings record). An empty
    /// path means none. `EquipCape(path)` does nothing: enemies wear no cape.
    void EquipWeapon(std::string_view path, Enums::WeaponCategory category);
    void EquipHat(std::string_view path);
    void EquipCape(std::string_view path) { (void)path; }

    /// Fades the equipped weapon's pictures out over 0.3 s (a fatal blow).
    void FadeWeapons();
    /// Restores them to opaque black after `FadeWeapons`; otherwise nothing.
    void ShowWeapons();
    /// Destroys the attached cape, if any.
    void DestroyCape();
    /// Fits the renderer's current picture to the region `attachment` of the rig slot its object
    /// is named after: the object is placed, turned and uniformly scaled so that the picture fills
    /// the region as far as its proportions allow, centred on it. Nothing when the rig has no such
    /// region or the picture cannot be resolved yet.
    void FitPicture(Engine::SpriteRenderer& renderer, std::string_view attachment) const;

    bool IsCapeEquipped() const { return _capeEquipped; }
    /// The attached cape, or null.
    CapeVisual* GetCapeVisual() const;
    /// The body of the attached cape that follows the "cape" bone, or null.
    Engine::Rigidbody2D* GetCapeBody() const;
    bool AreWeaponsFaded() const { return _weaponsFaded; }

    /// Cape following: after every per-frame step, the cape's body is dragged to the cape bone.
    /// The pictures take the skeleton's drawing layer and order.
    void LateUpdate() override;
    /// The detached cape physics goes with the figure.
    void OnDestroy() override;

protected:
    /// The five weapon pictures, in the order left, right, left fist, right fist, two-handed.
    std::array<Engine::SpriteRenderer*, 5> GetWeaponRenderers() const;
    /// The pictures that show the weapon equipped in the save (not necessarily the one drawn).
    std::vector<Engine::SpriteRenderer*> GetEquippedWeaponRenderers() const;
    /// Hides every weapon holder.
    void HideWeaponHolders();
    /// The holders shown for `category`, with the picture each gets (`alternate`: the off hand).
    struct WeaponPicture {
        Engine::SceneObject* holder;
        Engine::SpriteRenderer* renderer;
        bool alternate;
    };
    std::vector<WeaponPicture> GetWeaponPictures(Enums::WeaponCategory category) const;
    /// Puts `path` in `renderer` and fits it to the rig's region `attachment` of the renderer's slot.
    void SetPicture(Engine::SpriteRenderer* renderer, std::string_view path, std::string_view attachment);
    /// Plays "FistIdle" or the category's idle animation, looped, on track 0.
    void PlayIdle(std::optional<Enums::WeaponCategory> category);
    /// Kills the running weapon fade.
    void StopWeaponFade();

    int _side = 1;
    bool _capeEquipped = false;
    Engine::Handle<CapeVisual> _capeVisual;
    /// The cape template's root, made under the figure.
    Engine::Handle<Engine::SceneObject> _capeObject;
    /// The cape's detached physics holder (it lives at the scene root while worn).
    Engine::Handle<Engine::SceneObject> _capePhysics;
    /// The kinematic body dragged along the cape bone.
    Engine::Handle<Engine::Rigidbody2D> _capeBody;
    Engine::Tween _weaponSeq;
    bool _weaponsFaded = false;
};

}  // namespace Mirefold::Kavo2::Gameplay
