/*
 * Dresses a figure and checks what becomes visible: weapon holders, idle animation, hat,
 * accessories and cape. The fixture builds the figure from its template over loaded records, and
 * small helpers turn the visible parts into lists of names that a test compares as a whole, so a
 * part left showing by mistake fails as surely as a missing one. Some tests pass items straight to
 * the Equip methods; others save equipment through OwnAndEquip and let EquipAllItems read it back.
 * The cape tests add registered cape templates and run frames, since destruction and the dragging
 * of the cloth take effect over frames.
 */
#include "Gameplay/CapeVisual.h"
#include "Gameplay/Character.h"
#include "Scenes/CapeTemplate.h"
#include "Scenes/FigureTemplate.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneObject.h"
#include "engine/Physics/ConstantForce2D.h"
#include "engine/Physics/Rigidbody2D.h"
#include "engine/Scene/SkeletonAnimation.h"
#include "engine/Scene/SpriteRenderer.h"
#include "engine/Skeleton/AnimationState.h"
#include "game/Gameplay/FigureTestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Mirefold::Engine::Color;
using Mirefold::Engine::SceneObject;
using Mirefold::Engine::SpriteRenderer;
using Mirefold::Kavo2::Enums::ItemRarity;
using Mirefold::Kavo2::Enums::WeaponCategory;
using Mirefold::Kavo2::Gameplay::Character;
using Mirefold::Kavo2::Meta::ItemSlot;
using Mirefold::Kavo2::Meta::Items::Accessory;
using Mirefold::Kavo2::Meta::Items::Item;
using Mirefold::Kavo2::Meta::Items::Weapon;
using Mirefold::Kavo2::Scenes::FigureTemplate;

/// A figure built by the figure template over the saved records of the small content tree.
class CharacterTest : public Mirefold::Kavo2::Testing::FigureTest {
protected:
    // The records are loaded before the figure exists, and one frame passes before any test
    // touches it.
    void SetUp() override {
        LoadRecords();
        SceneObject& root = SceneObject::Create("Figure");
        figure = &root.AddComponent<Character>();
        FigureTemplate::Build(root, *figure);
        engine.RunFrames(1);
    }

    // For common weapons the category's number serves as the item index. The revolver is the
    // exception, made as the artifact with index 0.
    static std::shared_ptr<Weapon> MakeWeapon(WeaponCategory category) {
        return category == WeaponCategory::Revolver
                   ? std::make_shared<Weapon>(ItemRarity::Artifact, 0)
                   : std::make_shared<Weapon>(ItemRarity::Common, static_cast<int>(category));
    }

    /// The shown weapon holders, by their objects' names.
    std::vector<std::string> ShownHolders() const {
        std::vector<std::string> shown;
        // This order decides the order of the names in the result, so expected lists must name
        // left before right.
        for (SceneObject* holder :
             {figure->leftWeaponFollower, figure->rightWeaponFollower, figure->leftFistWeaponFollower,
              figure->rightFistWeaponFollower, figure->weapon2HFollower}) {
            if (holder->IsActiveSelf()) shown.push_back(holder->GetName());
        }
        return shown;
    }

    std::vector<std::string> ShownAccessories() const {
        std::vector<std::string> shown;
        for (SpriteRenderer* renderer : {figure->tatooSr, figure->tatooSr2, figure->bracerSr, figure->beltSr,
                                         figure->leftBootSr, figure->rightBootSr, figure->pendantSr}) {
            // Accessories are hidden by disabling their renderers while the objects may stay
            // active, so the renderer is asked here. Weapon holders are switched as whole objects.
            if (renderer->IsEnabled()) shown.push_back(renderer->GetName());
        }
        // The sky is optional, so the pointer is tested first. It is reported under a fixed word
        // and not its object's name.
        if (figure->skyFollower && figure->skyFollower->GetSceneObject().IsActiveSelf())
            shown.push_back("sky");
        return shown;
    }

    std::string Idle() { return CurrentAnimation(*figure->skeleton); }

    Character* figure = nullptr;
};

TEST_F(CharacterTest, ADaggerAfterATwoHandedSwordShowsBothHandsTheLeftWithTheSecondPicture) {
    // The two-handed sword comes first so that its holder would still be listed if the dagger
    // failed to hide it.
    const auto sword = MakeWeapon(WeaponCategory::Sword2h);
    figure->EquipWeapon(sword);
    EXPECT_EQ(ShownHolders(), std::vector<std::string>{"Weapon2HHolder"});
    EXPECT_EQ(Idle(), "Sword2hIdle");

    const auto dagger = MakeWeapon(WeaponCategory::Dagger);
    figure->EquipWeapon(dagger);
    EXPECT_EQ(ShownHolders(), (std::vector<std::string>{"LeftWeaponHolder", "RightWeaponHolder"}));
    EXPECT_EQ(figure->rightWeaponSr->GetSpritePath(), dagger->GetSprite());
    // A paired weapon carries a second picture for the left hand, unlike a weapon given by path,
    // which puts the same picture in both.
    EXPECT_EQ(figure->leftWeaponSr->GetSpritePath(), dagger->GetAltSprite());
    EXPECT_EQ(Idle(), "DaggerIdle");
    EXPECT_TRUE(figure->skeleton->GetState()->GetCurrent(0)->loop);
}

TEST_F(CharacterTest, EachWeaponCategoryShowsItsOwnHoldersAndIdle) {
    struct Case {
        WeaponCategory category;
        std::vector<std::string> holders;
        const char* idle;
    };
    const std::vector<Case> cases = {
        {WeaponCategory::Fist, {"LeftFistWeaponHolder", "RightFistWeaponHolder"}, "FistIdle"},
        {WeaponCategory::Dagger, {"LeftWeaponHolder", "RightWeaponHolder"}, "DaggerIdle"},
        {WeaponCategory::Axe, {"Weapon2HHolder"}, "AxeIdle"},
        {WeaponCategory::Spear, {"Weapon2HHolder"}, "SpearIdle"},
        {WeaponCategory::Sword1h, {"RightWeaponHolder"}, "Sword1hIdle"},
        {WeaponCategory::Sword2h, {"Weapon2HHolder"}, "Sword2hIdle"},
        {WeaponCategory::Revolver, {"LeftWeaponHolder", "RightWeaponHolder"}, "RevolverIdle"},
    };
    // One figure goes through all the cases without a reset, so each step also proves that the
    // holders of the category before it were hidden.
    for (const Case& c : cases) {
        figure->EquipWeapon(MakeWeapon(c.category));
        EXPECT_EQ(ShownHolders(), c.holders) << c.idle;
        EXPECT_EQ(Idle(), c.idle);
    }
}

TEST_F(CharacterTest, WithoutAWeaponEveryHolderIsHiddenAndTheFigureGuardsWithItsFists) {
    // A spear is drawn first so that there is a holder to hide and an idle animation to leave.
    figure->EquipWeapon(MakeWeapon(WeaponCategory::Spear));
    figure->EquipWeapon(std::shared_ptr<Weapon>());
    EXPECT_TRUE(ShownHolders().empty());
    EXPECT_EQ(Idle(), "FistIdle");
}

TEST_F(CharacterTest, AnEnemyWeaponFromAPathGoesInEveryShownHandInOpaqueBlack) {
    // White beforehand makes the black found below the work of EquipWeapon and not a leftover.
    figure->SetWeaponColor(Color::White());
    figure->EquipWeapon("Items/ITEM_WEAPON_COMMON_1", WeaponCategory::Dagger);
    EXPECT_EQ(ShownHolders(), (std::vector<std::string>{"LeftWeaponHolder", "RightWeaponHolder"}));
    for (SpriteRenderer* hand : {figure->leftWeaponSr, figure->rightWeaponSr}) {
        EXPECT_EQ(hand->GetSpritePath(), "Items/ITEM_WEAPON_COMMON_1");
        EXPECT_EQ(hand->GetColor(), Color::Black());
    }
    EXPECT_EQ(Idle(), "DaggerIdle");

    figure->EquipWeapon("", WeaponCategory::Dagger);
    EXPECT_TRUE(ShownHolders().empty());
    EXPECT_EQ(Idle(), "FistIdle");
}

TEST_F(CharacterTest, AHatIsShownWithItsPictureAndHiddenWithoutOne) {
    // EquipItem picks the part of the figure by the item's slot, and the picture path is made from
    // rarity, slot and index: a common hat with index 3 becomes ITEM_HAT_COMMON_3.
    figure->EquipItem(std::make_shared<Item>(ItemRarity::Common, ItemSlot::Hat, 3));
    EXPECT_TRUE(figure->hatFollower->IsActiveSelf());
    EXPECT_EQ(figure->hatSr->GetSpritePath(), "Items/ITEM_HAT_COMMON_3");
    // The empty pointer is written with its type because EquipHat also has an overload that takes
    // a path.
    figure->EquipHat(std::shared_ptr<Item>());
    EXPECT_FALSE(figure->hatFollower->IsActiveSelf());

    figure->EquipHat("Items/ITEM_HAT_COMMON_1");
    EXPECT_TRUE(figure->hatFollower->IsActiveSelf());
    figure->EquipHat(std::string_view());
    EXPECT_FALSE(figure->hatFollower->IsActiveSelf());
}

TEST_F(CharacterTest, AnArtifactTattooShowsOnlyTheSkyAndAnyOtherTattooOnlyItsPicture) {
    SceneObject& sky = SceneObject::Create("Sky");
    // The test supplies its own sky object, so the artifact tattoo has something to show and the
    // common one something to hide.
    figure->skyFollower = &sky.GetTransform();

    figure->EquipAccessory(std::make_shared<Accessory>(ItemRarity::Artifact, 0));
    EXPECT_EQ(ShownAccessories(), std::vector<std::string>{"sky"});

    const auto common = std::make_shared<Accessory>(ItemRarity::Common, 0);
    figure->EquipAccessory(common);
    EXPECT_EQ(ShownAccessories(), std::vector<std::string>{"tatoo"});
    EXPECT_EQ(figure->tatooSr->GetSpritePath(), common->GetSprite());

    // A null accessory is a valid argument and hides everything, the tattoo picture included.
    figure->EquipAccessory(nullptr);
    EXPECT_TRUE(ShownAccessories().empty());
}

TEST_F(CharacterTest, EachAccessoryCategoryShowsItsPictureAndBootsTheSameOnBothFeet) {
    // For common accessories the index selects the category. Index 0, the plain tattoo, is left to
    // the test above, and the pictures are not cleared between cases, so each accessory must hide
    // the previous one.
    const std::vector<std::pair<int, std::vector<std::string>>> cases = {
        {1, {"bracer"}}, {2, {"leftBoot", "rightBoot"}}, {3, {"belt"}}, {4, {"pendant"}}, {5, {"tatoo2"}}};
    for (const auto& [index, shown] : cases) {
        const auto accessory = std::make_shared<Accessory>(ItemRarity::Common, index);
        figure->EquipAccessory(accessory);
        EXPECT_EQ(ShownAccessories(), shown) << index;
    }
    EXPECT_EQ(figure->leftBootSr->GetSpritePath(), "Items/ITEM_ACCESSORY_COMMON_2");
    EXPECT_EQ(figure->rightBootSr->GetSpritePath(), "Items/ITEM_ACCESSORY_COMMON_2");
}

TEST_F(CharacterTest, AnAccessoryCategoryOutsideTheEnumerationIsAnOutOfRangeError) {
    // Index 5 is the last one with a category, so 6 is the first beyond it. The item is also built
    // inside the check, so the error may come from its construction or from equipping it.
    EXPECT_THROW(figure->EquipAccessory(std::make_shared<Accessory>(ItemRarity::Common, 6)),
                 std::out_of_range);
}

TEST_F(CharacterTest, ShowWeaponsWithoutAFadeBeforeChangesNothing) {
    OwnAndEquip("ITEM_WEAPON_COMMON_4");
    figure->EquipAllItems();
    // Half-transparent red differs from the opaque black that ShowWeapons restores, in colour and
    // in alpha, so any change made without a fade before it would be noticed.
    const Color red{1, 0, 0, 0.5f};
    figure->SetWeaponColor(red);
    figure->ShowWeapons();
    EXPECT_EQ(figure->rightWeaponSr->GetColor(), red);
    EXPECT_FALSE(figure->AreWeaponsFaded());
}

TEST_F(CharacterTest, TheFadeTakesThePicturesOfTheSavedWeaponOutAndShowWeaponsBringsThemBackBlack) {
    OwnAndEquip("ITEM_WEAPON_COMMON_4");                      // a one-handed sword: the right hand
    // What fades is decided by the saved weapon and not the drawn one. The dagger shows both
    // hands, but the saved sword uses only the right, so the left picture keeps its full alpha.
    figure->EquipWeapon(MakeWeapon(WeaponCategory::Dagger));  // drawn with a dagger all the same
    figure->FadeWeapons();
    // The flag is set as soon as the fade starts, well before the pictures are transparent.
    EXPECT_TRUE(figure->AreWeaponsFaded());
    engine.RunFrames(10);
    EXPECT_GT(figure->rightWeaponSr->GetAlpha(), 0.0f) << "the fade lasts 0.3 s";
    // Ten frames stop short of the fade's end and twenty go past it, which brackets its length
    // without depending on the exact frame.
    engine.RunFrames(10);
    EXPECT_EQ(figure->rightWeaponSr->GetAlpha(), 0.0f);
    EXPECT_EQ(figure->leftWeaponSr->GetAlpha(), 1.0f) << "not a picture of the saved weapon";

    // The colour is back within the call; no frame runs before the check.
    figure->ShowWeapons();
    EXPECT_FALSE(figure->AreWeaponsFaded());
    EXPECT_EQ(figure->rightWeaponSr->GetColor(), Color::Black());
}

TEST_F(CharacterTest, EquipAllItemsDressesTheFigureInTheSavedEquipment) {
    OwnAndEquip("ITEM_WEAPON_COMMON_5");
    OwnAndEquip("ITEM_HAT_COMMON_2");
    OwnAndEquip("ITEM_ACCESSORY_COMMON_3");
    figure->EquipAllItems();
    EXPECT_EQ(ShownHolders(), std::vector<std::string>{"Weapon2HHolder"});
    EXPECT_EQ(figure->weapon2HSr->GetSpritePath(), "Items/ITEM_WEAPON_COMMON_5");
    EXPECT_EQ(figure->hatSr->GetSpritePath(), "Items/ITEM_HAT_COMMON_2");
    EXPECT_EQ(ShownAccessories(), std::vector<std::string>{"belt"});
    // No cape was saved, so EquipAllItems must also leave the neck piece hidden.
    EXPECT_FALSE(figure->IsCapeEquipped());
    EXPECT_FALSE(figure->capeNeckFollower->GetSceneObject().IsActiveSelf());
}

/// The figure with two cape templates: a common cape and a legendary one, whose neck look is its
/// rarity's colour.
class CharacterCapeTest : public CharacterTest {
protected:
    // The figure is built first, then exactly two templates are registered: common 0 and legendary
    // 0. The test for a missing template depends on no other being there.
    void SetUp() override {
        CharacterTest::SetUp();
        Mirefold::Kavo2::Scenes::CapeTemplate::Register(ItemRarity::Common, 0);
        Mirefold::Kavo2::Scenes::CapeTemplate::Register(ItemRarity::Legendary, 0);
    }
    const std::shared_ptr<Item> cape = std::make_shared<Item>(ItemRarity::Common, ItemSlot::Cape, 0);
};

TEST_F(CharacterCapeTest, AWornCapeHangsInTheWorldAndIsDraggedAlongTheCapeBone) {
    figure->GetTransform().SetPosition({2.0f, 0.0f, 0.0f});
    figure->EquipCape(cape);
    ASSERT_TRUE(figure->IsCapeEquipped());
    ASSERT_NE(figure->GetCapeVisual(), nullptr);
    EXPECT_TRUE(figure->capeNeckFollower->GetSceneObject().IsActiveSelf());
    // The path goes through the cape object under the figure, so a null result means that the
    // physics part no longer hangs there.
    SceneObject* physics = figure->GetSceneObject()->FindChild("ITEM_CAPE_COMMON_0/Physics");
    EXPECT_EQ(physics, nullptr) << "the cloth's physics leaves the figure's tree";

    Mirefold::Engine::Rigidbody2D* body = figure->GetCapeBody();
    ASSERT_NE(body, nullptr);
    // The body's parent is the physics object, and that one must have no parent, which puts the
    // cloth at the top level of the scene.
    EXPECT_EQ(body->GetSceneObject()->GetParent()->GetParent(), nullptr);

    figure->GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
    // The body follows the bone as frames run and does not jump with the figure, so it gets a few
    // frames to catch up.
    engine.RunFrames(3);
    const Mirefold::Engine::Vector3 bone = figure->skeleton->GetBoneWorldPosition(*figure->capeBone);
    EXPECT_NEAR(body->GetPosition().x, bone.x, 0.05f);
    EXPECT_NEAR(body->GetPosition().y, bone.y, 0.05f);
    // Without this check the two positions could agree merely because neither had left the old
    // place around x = 2.
    EXPECT_GT(bone.x, 4.5f);

    figure->DestroyCape();
    EXPECT_FALSE(figure->IsCapeEquipped());
    // The figure stops counting as wearing a cape at once, but the objects are destroyed with the
    // frame, so the getters are checked only after it.
    engine.RunFrames(1);
    EXPECT_EQ(figure->GetCapeVisual(), nullptr);
    EXPECT_EQ(figure->GetCapeBody(), nullptr) << "the detached physics went with it";
}

TEST_F(CharacterCapeTest, ChangingTheCapeReplacesTheOldOneAndNoCapeHidesTheNeckPiece) {
    figure->EquipCape(cape);
    // Equipping the same item again still builds a new cape. The frame that follows lets the old
    // one go before the children are counted.
    figure->EquipCape(cape);
    engine.RunFrames(1);
    int capes = 0;
    for (std::size_t i = 0; i < figure->GetSceneObject()->GetChildCount(); ++i) {
        capes += figure->GetSceneObject()->GetChild(i)->GetName() == "ITEM_CAPE_COMMON_0" ? 1 : 0;
    }
    EXPECT_EQ(capes, 1);

    figure->EquipCape(std::shared_ptr<Item>());
    EXPECT_FALSE(figure->IsCapeEquipped());
    EXPECT_FALSE(figure->capeNeckFollower->GetSceneObject().IsActiveSelf());
}

TEST_F(CharacterCapeTest, TurningToTheLeftWithACapeBlowsEveryForceOfTheClothTowardsPlusX) {
    figure->EquipCape(cape);
    ASSERT_NE(figure->GetCapeBody(), nullptr);
    // The dragged body and the cloth pieces with forces are siblings below the physics object. It
    // has left the figure's tree, so it is reached through the body.
    SceneObject* physics = figure->GetCapeBody()->GetSceneObject()->GetParent();
    ASSERT_NE(physics, nullptr);
    std::vector<Mirefold::Engine::ConstantForce2D*> forces;
    for (std::size_t i = 0; i < physics->GetChildCount(); ++i) {
        if (auto* force = physics->GetChild(i)->GetComponent<Mirefold::Engine::ConstantForce2D>())
            forces.push_back(force);
    }
    // all_of is true for an empty list, so without this the direction checks could pass with no
    // force at all.
    ASSERT_FALSE(forces.empty());
    auto allPointTowards = [&](float sign) {
        // A product above zero means that x has the wanted sign; a force of exactly zero fails for
        // both directions.
        return std::all_of(forces.begin(), forces.end(),
                           [sign](auto* f) { return f->force.x * sign > 0.0f; });
    };
    // The direction is already right straight after equipping, before any ChangeSide call.
    ASSERT_TRUE(allPointTowards(-1.0f)) << "a figure facing right blows its cape to the left";
    figure->ChangeSide(-1);
    EXPECT_TRUE(allPointTowards(1.0f));
    figure->ChangeSide(1);
    EXPECT_TRUE(allPointTowards(-1.0f));
}

TEST_F(CharacterCapeTest, TheNeckPieceTakesTheCapesLookAndLosesItWithTheNextCape) {
    figure->EquipCape(std::make_shared<Item>(ItemRarity::Legendary, ItemSlot::Cape, 0));
    ASSERT_NE(figure->GetCapeVisual(), nullptr);
    ASSERT_NE(figure->GetCapeVisual()->GetNeckMaterial(), nullptr);
    EXPECT_EQ(figure->capeNeck->GetColor(), figure->GetCapeVisual()->GetNeckMaterial()->color);
    // The tint has to differ from black, or the last check of this test would pass even if nothing
    // were reset.
    EXPECT_NE(figure->capeNeck->GetColor(), Color::Black());

    // A cape without a neck material leaves the neck's colour untouched, so the black expected
    // here has to come from the figure clearing the legendary tint when the cape changes.
    figure->EquipCape(cape);
    EXPECT_EQ(figure->capeNeck->GetColor(), Color::Black()) << "a common cape has no neck look";
}

TEST_F(CharacterCapeTest, AMissingCapeTemplateIsLoggedAndTheFigureWearsNone) {
    // The capture must exist before the call to catch its message. Epic 9 was never registered,
    // and the failure has to end in one logged error and no worn cape, not in an exception.
    Mirefold::Engine::LogCapture log;
    figure->EquipCape(std::make_shared<Item>(ItemRarity::Epic, ItemSlot::Cape, 9));
    EXPECT_FALSE(figure->IsCapeEquipped());
    EXPECT_EQ(log.GetErrors().size(), 1u);
}

}  // namespace
