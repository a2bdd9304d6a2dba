/*
 * Builds figures with FigureTemplate and compares the wired parts with the skeleton rig they
 * belong to. MakeFigure adds the character component to a root object and lets Build fill in its
 * bones, followers and renderers; the hero test does the same with Player and BuildHero. Tests
 * that read followed positions, fitted pictures or sorting orders run frames first, because these
 * are brought up to date from the skeleton as the engine runs. The expected values come largely
 * from the rig's own data, so a changed rig changes both sides of such a comparison.
 */
#include "Gameplay/IngameCharacter.h"
#include "Gameplay/Player.h"
#include "Meta/Items/Weapon.h"
#include "ObserverSystem/ObserverService.h"
#include "Scenes/FigureTemplate.h"
#include "engine/Core/Engine.h"
#include "engine/Core/SceneObject.h"
#include "engine/Scene/ParticleSystemComponent.h"
#include "engine/Scene/SkeletonAnimation.h"
#include "engine/Scene/SkeletonCache.h"
#include "engine/Scene/SpriteRenderer.h"
#include "engine/Scene/TrailRendererComponent.h"
#include "engine/Skeleton/Skeleton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

using namespace Mirefold::Engine;
using Mirefold::Kavo2::Enums::ItemRarity;
using Mirefold::Kavo2::Enums::WeaponCategory;
using Mirefold::Kavo2::Gameplay::IngameCharacter;
using Mirefold::Kavo2::Gameplay::Player;
using Mirefold::Kavo2::Meta::Items::Weapon;
using Mirefold::Kavo2::Scenes::FigureTemplate;

class FigureTemplateTest : public ::testing::Test {
protected:
    Mirefold::Engine::Engine engine{EngineSettings{.rethrowExceptions = true}};

    IngameCharacter& MakeFigure() {
        SceneObject& root = SceneObject::Create("Figure");
        auto& figure = root.AddComponent<IngameCharacter>();
        FigureTemplate::Build(root, figure);
        return figure;
    }

    /// Where the middle of a renderer's picture is drawn, in world space.
    static Vector3 PictureCentre(SpriteRenderer& renderer) {
        // A sprite is placed by its pivot, given as a fraction of its size, so its middle lies
        // (0.5 - pivot) * size from the transform's origin. With a width of 2 and a pivot x of
        // 0.25 that is 0.5 to the right; a centred pivot gives no offset. TransformPoint then
        // applies the transform's scale, rotation and mirroring.
        const Sprite& sprite = renderer.GetSprite();
        const Vector2 size = sprite.GetWorldSize();
        return renderer.GetTransform().TransformPoint(
            {(0.5f - sprite.pivot.x) * size.x, (0.5f - sprite.pivot.y) * size.y, 0.0f});
    }
};

TEST_F(FigureTemplateTest, TheRagdollBoneListIsTheRigsListInItsOrder) {
    IngameCharacter& figure = MakeFigure();
    const auto list = SkeletonCache::Get().LoadRagdoll(FigureTemplate::Skeleton);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(figure.bones.size(), list->parts.size());
    // Index 2 is read below, so at least three bones are needed.
    ASSERT_GE(figure.bones.size(), 3u);
    for (std::size_t i = 0; i < figure.bones.size(); ++i)
        EXPECT_EQ(figure.bones[i]->data->name, list->parts[i].bone);
    // Fixed names for two positions, as comparing the two lists alone would not notice if both
    // changed their order together.
    EXPECT_EQ(figure.bones[0]->data->name, "hip");
    EXPECT_EQ(figure.bones[2]->data->name, "torso");
    EXPECT_EQ(figure.headBone, figure.skeleton->FindBone("headCenter"));
    EXPECT_EQ(figure.capeBone, figure.skeleton->FindBone("cape"));
}

TEST_F(FigureTemplateTest, HoldersFollowTheirBonesAndMirrorWithTheFigure) {
    IngameCharacter& figure = MakeFigure();
    figure.GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
    // Holders start switched off, so this one is switched on before its position is compared with
    // the bone's.
    figure.rightWeaponFollower->SetActive(true);
    engine.RunFrames(2);
    const Vector3 hand = figure.skeleton->GetBoneWorldPosition("rightWeaponHolder");
    const Vector3 holder = figure.rightWeaponFollower->GetTransform().GetPosition();
    EXPECT_NEAR(holder.x, hand.x, 1e-4f);
    EXPECT_NEAR(holder.y, hand.y, 1e-4f);
    const Vector3 head = figure.skeleton->GetBoneWorldPosition("headCenter");
    EXPECT_NEAR(figure.headFollower->GetPosition().x, head.x, 1e-4f);
    EXPECT_GT(head.y, 1.5f) << "the head of a standing figure";
    EXPECT_FALSE(figure.rightWeaponFollower->GetTransform().IsMirrored());

    // The flip is set on the skeleton alone; the next frame has to carry it over to the holder's
    // transform.
    figure.skeleton->SetFlipX(true);
    engine.RunFrames(1);
    EXPECT_TRUE(figure.rightWeaponFollower->GetTransform().IsMirrored());
    // The figure stands at x = 3, so this is the head's offset from its root after the flip.
    EXPECT_LT(figure.skeleton->GetBoneWorldPosition("headCenter").x - 3.0f, 0.2f);
}

TEST_F(FigureTemplateTest, AWeaponPictureFillsTheRigsRegionForItsCategoryInOpaqueBlack) {
    IngameCharacter& figure = MakeFigure();
    figure.EquipWeapon(
        std::make_shared<Weapon>(ItemRarity::Common, static_cast<int>(WeaponCategory::Sword1h)));
    engine.RunFrames(2);
    SpriteRenderer& picture = *figure.rightWeaponSr;
    EXPECT_EQ(picture.GetColor(), Color::Black());

    const Skeleton& rig = *figure.skeleton->GetSkeleton();
    const int slot = rig.GetData().FindSlot("rightWeapon");
    // The attachment named after the weapon category gives the place, size and rotation that the
    // picture has to take.
    const AttachmentData* region = rig.GetAttachment(slot, "Sword1h");
    ASSERT_NE(region, nullptr);
    // The region's x and y are offsets in the holder's space, so they go through the holder's
    // transform before they are compared with a world position.
    const Vector3 expected =
        figure.rightWeaponFollower->GetTransform().TransformPoint({region->x, region->y, 0.0f});
    const Vector3 centre = PictureCentre(picture);
    EXPECT_NEAR(centre.x, expected.x, 1e-3f);
    EXPECT_NEAR(centre.y, expected.y, 1e-3f);

    const Vector2 size = picture.GetSprite().GetWorldSize();
    const float scale = picture.GetTransform().GetLocalScale().x;
    // The picture may not exceed the region on either side and must match it on at least one,
    // which means it is scaled to fit without being stretched. A square 1 by 1 picture in a 2 by 1
    // region, for example, keeps a scale of 1 and fills the height.
    EXPECT_LE(size.x * scale, region->width + 1e-3f);
    EXPECT_LE(size.y * scale, region->height + 1e-3f);
    EXPECT_TRUE(std::abs(size.x * scale - region->width) < 1e-3f ||
                std::abs(size.y * scale - region->height) < 1e-3f)
        << "fills the region along one side";
    // The blade points along the holder's x axis, as the rig draws it.
    EXPECT_NEAR(picture.GetTransform().GetLocalRotation(), region->rotation, 1e-4f);
}

TEST_F(FigureTemplateTest, EquipmentStartsHiddenAndPicturesDrawAroundTheSkeleton) {
    IngameCharacter& figure = MakeFigure();
    // Set before the frame runs, so the pictures have to derive their orders from this value: one
    // below it, -51, for the left weapon, and one above it, -49, for the right weapon and the hat.
    figure.skeleton->sortingOrder = -50;
    engine.RunFrames(1);
    for (SceneObject* holder :
         {figure.leftWeaponFollower, figure.rightWeaponFollower, figure.leftFistWeaponFollower,
          figure.rightFistWeaponFollower, figure.weapon2HFollower, figure.hatFollower}) {
        EXPECT_FALSE(holder->IsActiveSelf()) << holder->GetName();
    }
    // Accessories are hidden by disabling their renderer, unlike the holders above, whose whole
    // object is switched off.
    for (SpriteRenderer* accessory : {figure.tatooSr, figure.tatooSr2, figure.bracerSr, figure.beltSr,
                                      figure.leftBootSr, figure.rightBootSr, figure.pendantSr}) {
        EXPECT_FALSE(accessory->IsEnabled()) << accessory->GetName();
    }
    EXPECT_FALSE(figure.capeNeckFollower->GetSceneObject().IsActiveSelf());
    // The neck piece already has its sprite while its holder is hidden, so switching the holder on
    // is enough to show it.
    EXPECT_TRUE(figure.capeNeck->GetSprite().IsValid());
    EXPECT_EQ(figure.leftWeaponSr->sortingOrder, -51) << "the far hand's weapon goes behind the figure";
    EXPECT_EQ(figure.rightWeaponSr->sortingOrder, -49);
    EXPECT_EQ(figure.hatSr->sortingOrder, -49);
}

TEST_F(FigureTemplateTest, TheHeroHasATrailPerWeaponPictureStoppedDarkRedBloodAndAHiddenSky) {
    // The observer service is set up before the Player component is added.
    SceneObject::Create("Services").AddComponent<Mirefold::ObserverSystem::ObserverService>();
    SceneObject& root = SceneObject::Create("Hero");
    auto& hero = root.AddComponent<Player>();
    FigureTemplate::BuildHero(root, hero);

    // Each trail is paired with the picture it belongs to, so a trail attached to another weapon
    // fails the parent check.
    const std::pair<TrailRendererComponent*, SpriteRenderer*> trails[] = {
        {hero.leftWeaponTrail, hero.leftWeaponSr},
        {hero.rightWeaponTrail, hero.rightWeaponSr},
        {hero.leftFistWeaponTrail, hero.leftFistWeaponSr},
        {hero.rightFistWeaponTrail, hero.rightFistWeaponSr},
        {hero.weapon2HTrail, hero.weapon2HSr}};
    for (const auto& [trail, picture] : trails) {
        ASSERT_NE(trail, nullptr);
        EXPECT_EQ(trail->GetSceneObject()->GetParent(), picture->GetSceneObject());
        EXPECT_FALSE(trail->IsEmitting());
    }
    // An empty list would let the loop below pass without checking any blood.
    ASSERT_FALSE(hero.bloodFx.empty());
    for (ParticleSystemComponent* blood : hero.bloodFx) {
        EXPECT_FALSE(blood->IsPlaying());
        EXPECT_FALSE(blood->GetSceneObject()->IsActiveSelf());
        const Color color = blood->GetSettings().startColor;
        // Red has to lie between 0.2 and 0.7 with green and blue under 0.1: dark, but neither
        // black nor bright red.
        EXPECT_GT(color.r, 0.2f);
        EXPECT_LT(color.r, 0.7f);
        EXPECT_LT(color.g, 0.1f);
        EXPECT_LT(color.b, 0.1f);
    }
    ASSERT_NE(hero.skyFollower, nullptr);
    EXPECT_FALSE(hero.skyFollower->GetSceneObject().IsActiveSelf());
}

}  // namespace
