/*
 * Dresses a skeleton figure by showing the holders an item needs, loading its picture and fitting
 * that picture to a region of the rig. Equipment comes from the save, from a single item or from a
 * plain path, and these routes meet in SetPicture and FitPicture. A cape is instead built from a
 * template, and its cloth is detached to the scene root, so handles track it until DestroyCape or
 * OnDestroy. LateUpdate then keeps drawing order and the cape body in step with the skeleton. The
 * facing side and the faded flag outlast equipment changes.
 */
#include "Gameplay/Character.h"

#include "Gameplay/CapeVisual.h"
#include "Meta/Items/Accessory.h"
#include "Meta/Items/Weapon.h"
#include "Meta/Savables/ItemData.h"
#include "Meta/SaveLoadManager.h"
#include "Utility/EnumText.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Templates.h"
#include "engine/Physics/Rigidbody2D.h"
#include "engine/Scene/SkeletonAnimation.h"
#include "engine/Scene/SpriteRenderer.h"
#include "engine/Scene/TweenColor.h"
#include "engine/Scene/TweenSystem.h"
#include "engine/Skeleton/AnimationState.h"
#include "engine/Skeleton/Skeleton.h"
#include "engine/Tween/Sequence.h"
#include "engine/Tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Mirefold::Kavo2::Gameplay {

using Enums::AccessoryCategory;
using Enums::WeaponCategory;
using Meta::ItemSlot;

namespace {

constexpr float WeaponFadeDuration = 0.3f;
// Multiplying by this turns the rig's degrees into the radians that cos and sin expect, for
// example 90 into about 1.571.
constexpr float DegreesToRadians = 3.14159265358979f / 180.0f;

Meta::Savables::ItemData* GetItemData() {
    return Meta::SaveLoadManager::GetSavable<Meta::Savables::ItemData>();
}

// The Show helpers accept null, so a figure with an unwired holder or picture can be dressed by
// the same code.
void Show(Engine::SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

void Show(Engine::Transform* transform, bool shown) {
    if (transform) transform->GetSceneObject().SetActive(shown);
}

// Disables drawing on the renderer and leaves its object active, unlike the two overloads above.
void Show(Engine::SpriteRenderer* renderer, bool shown) {
    if (renderer) renderer->SetEnabled(shown);
}

std::string CategoryName(WeaponCategory category) {
    return std::string(Utilities::EnumToString(category));
}

}  // namespace

Character::~Character() = default;

void Character::ChangeSide(int side) {
    // The side is stored even without a cape, because EquipCape reads it to set the wind of a cape
    // put on later.
    _side = side;
    if (_capeEquipped) {
        if (CapeVisual* cape = _capeVisual.Get()) cape->UpdateForces(side);
    }
}

void Character::EquipAllItems() {
    const auto* items = GetItemData();
    if (!items) {
        EquipWeapon(std::shared_ptr<Meta::Items::Weapon>());
        EquipAccessory(nullptr);
        // The typed empty pointer picks the item overload; a bare nullptr would be ambiguous with
        // the string_view one. The cape call has the same need.
        EquipHat(std::shared_ptr<Meta::Items::Item>());
        EquipCape(std::shared_ptr<Meta::Items::Item>());
        return;
    }
    // The cast gives null for an empty slot and also for an item of another type, and either way
    // the figure ends up with bare fists.
    EquipWeapon(std::dynamic_pointer_cast<Meta::Items::Weapon>(items->GetEquippedItem(ItemSlot::Weapon)));
    EquipAccessory(
        std::dynamic_pointer_cast<Meta::Items::Accessory>(items->GetEquippedItem(ItemSlot::Accessory)));
    EquipHat(items->GetEquippedItem(ItemSlot::Hat));
    EquipCape(items->GetEquippedItem(ItemSlot::Cape));
}

void Character::EquipItem(const std::shared_ptr<Meta::Items::Item>& item) {
    // Null is ignored here and takes nothing off, whereas passing null to EquipWeapon, EquipHat,
    // EquipAccessory or EquipCape clears that slot.
    if (!item) return;
    switch (item->Slot()) {
        case ItemSlot::Weapon:
            EquipWeapon(std::dynamic_pointer_cast<Meta::Items::Weapon>(item));
            break;
        case ItemSlot::Hat:
            EquipHat(item);
            break;
        case ItemSlot::Accessory:
            EquipAccessory(std::dynamic_pointer_cast<Meta::Items::Accessory>(item));
            break;
        case ItemSlot::Cape:
            EquipCape(item);
            break;
        case ItemSlot::count:
            break;
    }
}

void Character::SetDefaultMix(float mixDuration) {
    if (skeleton && skeleton->GetState()) skeleton->GetState()->SetDefaultMix(mixDuration);
}

void Character::SetItemColors(Engine::Color color) {
    SetWeaponColor(color);
    SetHatColor(color);
}

void Character::SetWeaponColor(Engine::Color color) {
    // Hidden weapon pictures are tinted too, so the colour is already in place when an item of
    // another category is shown later.
    for (Engine::SpriteRenderer* renderer : GetWeaponRenderers()) {
        if (renderer) renderer->SetColor(color);
    }
}

void Character::SetHatColor(Engine::Color color) {
    if (hatSr) hatSr->SetColor(color);
}

std::array<Engine::SpriteRenderer*, 5> Character::GetWeaponRenderers() const {
    return {leftWeaponSr, rightWeaponSr, leftFistWeaponSr, rightFistWeaponSr, weapon2HSr};
}

void Character::HideWeaponHolders() {
    for (Engine::SceneObject* holder : {leftWeaponFollower, rightWeaponFollower, leftFistWeaponFollower,
                                        rightFistWeaponFollower, weapon2HFollower}) {
        Show(holder, false);
    }
}

// Lists the main hand first and marks the left one as alternate: a dagger gives two entries, right
// then left, while a spear gives the single two-handed one. A value that matches no weapon
// category gives an empty list, so callers show nothing.
std::vector<Character::WeaponPicture> Character::GetWeaponPictures(WeaponCategory category) const {
    switch (category) {
        case WeaponCategory::Fist:
            return {{rightFistWeaponFollower, rightFistWeaponSr, false},
                    {leftFistWeaponFollower, leftFistWeaponSr, true}};
        case WeaponCategory::Dagger:
        case WeaponCategory::Revolver:
            return {{rightWeaponFollower, rightWeaponSr, false}, {leftWeaponFollower, leftWeaponSr, true}};
        case WeaponCategory::Sword1h:
            return {{rightWeaponFollower, rightWeaponSr, false}};
        case WeaponCategory::Axe:
        case WeaponCategory::Spear:
        case WeaponCategory::Sword2h:
            return {{weapon2HFollower, weapon2HSr, false}};
        case WeaponCategory::count:
            break;
    }
    return {};
}

std::vector<Engine::SpriteRenderer*> Character::GetEquippedWeaponRenderers() const {
    const auto* items = GetItemData();
    const auto weapon =
        items ? std::dynamic_pointer_cast<Meta::Items::Weapon>(items->GetEquippedItem(ItemSlot::Weapon))
              : nullptr;
    std::vector<Engine::SpriteRenderer*> renderers;
    if (!weapon) return renderers;
    for (const WeaponPicture& picture : GetWeaponPictures(weapon->Category())) {
        // Unwired pictures are dropped here, which lets FadeWeapons and ShowWeapons dereference
        // the results without a test.
        if (picture.renderer) renderers.push_back(picture.renderer);
    }
    return renderers;
}

void Character::PlayIdle(std::optional<WeaponCategory> category) {
    if (!skeleton || !skeleton->GetState()) return;
    // The name is the category's text plus "Idle", so the rig's animation names must match the
    // enumeration's text.
    const std::string name = category ? CategoryName(*category) + "Idle" : std::string("FistIdle");
    skeleton->GetState()->SetAnimation(0, name, true);
}

void Character::EquipWeapon(const std::shared_ptr<Meta::Items::Weapon>& weapon) {
    // Categories use different holders, so going from a one-handed sword to a spear would leave
    // both visible without this reset.
    HideWeaponHolders();
    if (!weapon) {
        PlayIdle(std::nullopt);
        return;
    }
    const std::string category = CategoryName(weapon->Category());
    for (const WeaponPicture& picture : GetWeaponPictures(weapon->Category())) {
        Show(picture.holder, true);
        // The category's text doubles as the attachment name, so one hand slot can hold a
        // differently shaped region for each kind of weapon.
        SetPicture(picture.renderer, picture.alternate ? weapon->GetAltSprite() : weapon->GetSprite(),
                   category);
    }
    PlayIdle(weapon->Category());
}

void Character::EquipWeapon(std::string_view path, WeaponCategory category) {
    // The running fade must end before the colours are set below, or it would go on lowering the
    // alpha of the new pictures.
    StopWeaponFade();
    HideWeaponHolders();
    if (path.empty()) {
        PlayIdle(std::nullopt);
        return;
    }
    const std::string categoryName = CategoryName(category);
    for (const WeaponPicture& picture : GetWeaponPictures(category)) {
        Show(picture.holder, true);
        // With a single path there is no off-hand variant, so paired weapons show the same picture
        // in both hands.
        SetPicture(picture.renderer, path, categoryName);
        // Opaque black undoes whatever alpha an earlier fade left on this renderer.
        if (picture.renderer) picture.renderer->SetColor(Engine::Color::Black());
    }
    PlayIdle(category);
}

void Character::EquipHat(const std::shared_ptr<Meta::Items::Item>& hat) {
    if (!hat) {
        Show(hatFollower, false);
        return;
    }
    Show(hatFollower, true);
    SetPicture(hatSr, hat->GetSprite(), "hat");
}

void Character::EquipHat(std::string_view path) {
    Show(hatFollower, false);
    if (path.empty()) return;
    Show(hatFollower, true);
    SetPicture(hatSr, path, "hat");
}

void Character::EquipAccessory(const std::shared_ptr<Meta::Items::Accessory>& accessory) {
    // Everything is hidden first, so changing category cannot leave the previous accessory showing
    // beside the new one.
    for (Engine::SpriteRenderer* renderer :
         {tatooSr, tatooSr2, bracerSr, beltSr, leftBootSr, rightBootSr, pendantSr}) {
        Show(renderer, false);
    }
    Show(skyFollower, false);
    if (!accessory) return;

    const std::string picture = accessory->GetSprite();
    auto wear = [&](Engine::SpriteRenderer* renderer) {
        if (!renderer) return;
        Show(renderer, true);
        // The renderer's own name selects the region, so the two boots share one picture yet are
        // fitted separately.
        SetPicture(renderer, picture, renderer->GetName());
    };
    switch (accessory->Category()) {
        case AccessoryCategory::Tatoo:
            // An artifact tattoo loads no picture; the sky holder is switched on in its place and
            // the tattoo renderer stays hidden.
            if (accessory->Rarity() == Enums::ItemRarity::Artifact) {
                Show(skyFollower, true);
            } else {
                wear(tatooSr);
            }
            return;
        case AccessoryCategory::Tatoo2:
            wear(tatooSr2);
            return;
        case AccessoryCategory::Bracer:
            wear(bracerSr);
            return;
        case AccessoryCategory::Boot:
            wear(leftBootSr);
            wear(rightBootSr);
            return;
        case AccessoryCategory::Belt:
            wear(beltSr);
            return;
        case AccessoryCategory::Pendant:
            wear(pendantSr);
            return;
    }
    // Each listed category returns above, so just a value outside them arrives here, with the old
    // accessory already hidden.
    throw std::out_of_range("Character::EquipAccessory: accessory category " +
                            std::to_string(static_cast<int>(accessory->Category())) +
                            " is outside the enumeration");
}

void Character::EquipCape(const std::shared_ptr<Meta::Items::Item>& cape) {
    // The old cape must go before its handles are overwritten below, since its cloth sits outside
    // the figure's tree and nothing else here would still refer to it.
    DestroyCape();
    capeBone = skeleton ? skeleton->FindBone("cape") : nullptr;
    if (!cape || !GetSceneObject()) {
        Show(capeNeckFollower, false);
        _capeEquipped = false;
        return;
    }

    // A missing cape template is logged by the loader; the figure then wears none.
    const Engine::Handle<Engine::SceneObject> made =
        Engine::Templates::Instantiate("Capes/" + cape->Id(), GetSceneObject());
    if (!made) {
        Show(capeNeckFollower, false);
        _capeEquipped = false;
        return;
    }
    _capeObject = made;
    _capeVisual = Engine::Handle<CapeVisual>(made->GetComponent<CapeVisual>());
    if (isUI && _capeVisual) _capeVisual->SetUI();

    Engine::Transform& capeTransform = made->GetTransform();
    const Engine::Vector3 anchor =
        capeBone ? skeleton->GetBoneWorldPosition(*capeBone) : GetTransform().GetPosition();
    // The template keeps its own z while x and y move to the bone, or to the figure's position
    // when the rig has no such bone. This comes before the detachment so that the cloth, still a
    // child, is carried to the anchor as well.
    capeTransform.SetPosition({anchor.x, anchor.y, capeTransform.GetPosition().z});

    // The cloth simulates in world space: its body's holder leaves the figure's tree.
    Engine::Rigidbody2D* body = _capeVisual ? _capeVisual->GetRb() : nullptr;
    // A template without a CapeVisual, or with its body unwired, can still be dragged by the first
    // body found beneath it.
    if (!body) body = made->GetComponentInChildren<Engine::Rigidbody2D>(true);
    if (body) {
        _capeBody = Engine::Handle<Engine::Rigidbody2D>(body);
        Engine::SceneObject* holder = body->GetSceneObject()->GetParent();
        // A body that has no parent is detached by itself.
        if (!holder) holder = body->GetSceneObject();
        holder->GetTransform().SetParent(nullptr, true);
        holder->SetActive(true);
        // This handle is how DestroyCape and OnDestroy find the holder once it has left the tree.
        _capePhysics = holder->GetHandle();
    }
    if (capeNeck) {
        // The neck piece takes this cape's look, or its own black without one.
        capeNeck->SetColor(Engine::Color::Black());
        if (_capeVisual && _capeVisual->GetNeckMaterial()) {
            _capeVisual->ApplyNeckMaterial(*capeNeck);
            // The new picture may differ in size and pivot, so the placement has to be worked out
            // again.
            FitPicture(*capeNeck, "capeNeck");
        }
    }
    Show(capeNeckFollower, true);

    _capeEquipped = true;
    // Turns made while no cape was worn changed nothing but the stored side, so the wind is
    // brought up to date here.
    if (_capeVisual) _capeVisual->UpdateForces(_side);
}

void Character::DestroyCape() {
    // Two calls are needed because the cloth holder is no longer under the cape's root. The
    // handles are then reset at once, so the getters report no cape from this point on.
    if (Engine::SceneObject* physics = _capePhysics.Get()) Engine::Destroy(physics);
    if (Engine::SceneObject* object = _capeObject.Get()) Engine::Destroy(object);
    _capePhysics.Reset();
    _capeObject.Reset();
    _capeVisual.Reset();
    _capeBody.Reset();
    _capeEquipped = false;
}

CapeVisual* Character::GetCapeVisual() const {
    return _capeVisual.Get();
}

Engine::Rigidbody2D* Character::GetCapeBody() const {
    return _capeBody.Get();
}

void Character::StopWeaponFade() {
    _weaponSeq.Kill();
}

void Character::FadeWeapons() {
    // The flag is set even when there is nothing to fade; ShowWeapons clears it again in that case
    // too.
    _weaponsFaded = true;
    const std::vector<Engine::SpriteRenderer*> renderers = GetEquippedWeaponRenderers();
    if (renderers.empty()) return;
    StopWeaponFade();
    Engine::Sequence sequence = Engine::TweenSystem::Current().CreateSequence();
    for (Engine::SpriteRenderer* renderer : renderers) {
        // Joined tweens run side by side, so a pair of daggers fades in 0.3 s and not in 0.6 s.
        sequence.Join(Engine::TweenColor::FadeTo(*renderer, 0.0f, WeaponFadeDuration));
    }
    _weaponSeq = sequence.SetLink(GetHandle());
}

void Character::ShowWeapons() {
    // Without this guard, a call with no earlier fade would overwrite a tint given through
    // SetWeaponColor.
    if (!_weaponsFaded) return;
    _weaponsFaded = false;
    const std::vector<Engine::SpriteRenderer*> renderers = GetEquippedWeaponRenderers();
    // The fade is stopped before the colours are restored; otherwise its next step would make the
    // pictures transparent again.
    StopWeaponFade();
    for (Engine::SpriteRenderer* renderer : renderers) renderer->SetColor(Engine::Color::Black());
}

void Character::SetPicture(Engine::SpriteRenderer* renderer, std::string_view path,
                           std::string_view attachment) {
    if (!renderer) return;
    renderer->SetSpritePath(path);
    FitPicture(*renderer, attachment);
}

// Each early return leaves the object's transform as it was, so a picture that cannot be fitted
// keeps its last placement.
void Character::FitPicture(Engine::SpriteRenderer& renderer, std::string_view attachment) const {
    const Engine::Skeleton* rig = skeleton ? skeleton->GetSkeleton() : nullptr;
    Engine::SceneObject* object = renderer.GetSceneObject();
    if (!rig || !object) return;
    // The slot is found by the object's name, so renaming the object in the figure template stops
    // its pictures from being fitted.
    const int slot = rig->GetData().FindSlot(object->GetName());
    const Engine::AttachmentData* region = slot >= 0 ? rig->GetAttachment(slot, attachment) : nullptr;
    if (!region || region->type != Engine::AttachmentType::Region) return;
    const Engine::Sprite& sprite = renderer.GetSprite();
    if (!sprite.IsValid()) return;
    const Engine::Vector2 size = sprite.GetWorldSize();
    // A zero width or height would cause a division by zero in the scale below.
    if (size.x <= 0.0f || size.y <= 0.0f) return;

    // Fit inside the region keeping the picture's proportions, its centre on the region's centre;
    // the renderer hangs the picture from its pivot, so the object sits that far off the centre.
    const float scale = std::min(region->width / size.x, region->height / size.y);
    // For a 2 by 1 region and a 4 by 4 picture, the scale is min(0.5, 0.25) = 0.25, so it draws 1
    // by 1. With the pivot at the middle of the bottom edge (0.5, 0), the centre lies (0, 0.5)
    // from the pivot.
    const Engine::Vector2 pivotToCentre{(0.5f - sprite.pivot.x) * size.x * scale,
                                        (0.5f - sprite.pivot.y) * size.y * scale};
    const float c = std::cos(region->rotation * DegreesToRadians),
                s = std::sin(region->rotation * DegreesToRadians);
    // The offset turns with the region: at 90 degrees (0, 0.5) becomes (-0.5, 0), so the object
    // lands 0.5 to the right of the region's centre.
    const Engine::Vector2 offset{c * pivotToCentre.x - s * pivotToCentre.y,
                                 s * pivotToCentre.x + c * pivotToCentre.y};

    Engine::Transform& transform = object->GetTransform();
    // Local values are enough, because the holder above this object already follows the bone.
    transform.SetLocalPosition({region->x - offset.x, region->y - offset.y, 0.0f});
    transform.SetLocalRotation(region->rotation);
    transform.SetLocalScale({scale, scale, 1.0f});
}

void Character::LateUpdate() {
    if (skeleton) {
        // The far hand's and foot's pictures go behind the figure, everything else over it.
        auto follow = [this](Engine::SpriteRenderer* renderer, int offset) {
            if (!renderer) return;
            renderer->sortingLayer = skeleton->sortingLayer;
            // With the skeleton at order 10, the far-side pictures get 9 and the rest 11. Copying
            // this per frame keeps them together when the figure's own order changes.
            renderer->sortingOrder = skeleton->sortingOrder + offset;
        };
        for (Engine::SpriteRenderer* renderer : {leftWeaponSr, leftFistWeaponSr, leftBootSr})
            follow(renderer, -1);
        for (Engine::SpriteRenderer* renderer :
             {rightWeaponSr, rightFistWeaponSr, weapon2HSr, hatSr, tatooSr, tatooSr2, bracerSr, beltSr,
              rightBootSr, pendantSr, capeNeck}) {
            follow(renderer, 1);
        }
    }

    // The skeleton is tested again because this part lies outside the block above.
    if (!_capeEquipped || !capeBone || !skeleton) return;
    // The body may have been deleted while the cape still counts as equipped, so the handle is
    // resolved on each frame.
    if (Engine::Rigidbody2D* body = _capeBody.Get())
        body->MovePosition(skeleton->GetBoneWorldPosition(*capeBone).XY());
}

// The cape's root needs no such step, as it was made under the figure.
void Character::OnDestroy() {
    // The cape's physics left the figure's tree, so it does not go with it by itself.
    if (Engine::SceneObject* physics = _capePhysics.Get()) Engine::Destroy(physics);
}

}  // namespace Mirefold::Kavo2::Gameplay
