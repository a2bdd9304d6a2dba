/*
 * Checks a cape built from its template: the wiring of its parts, the direction of the forces on
 * its cloth, its sorting layer, its tint for the neck piece and its clean-up. Make registers and
 * instantiates a cape of the wanted rarity, and the tests then call CapeVisual directly, without a
 * figure. Where the wearer's behaviour matters, a test imitates it by hand.
 */
#include "Gameplay/CapeVisual.h"
#include "Scenes/CapeTemplate.h"
#include "engine/Core/Engine.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Templates.h"
#include "engine/Physics/ConstantForce2D.h"
#include "engine/Physics/Rigidbody2D.h"
#include "engine/Scene/SpriteRenderer.h"

#include <gtest/gtest.h>

namespace Mirefold::Kavo2::Gameplay {
namespace {

using namespace Mirefold::Engine;
using Enums::ItemRarity;
using Scenes::CapeTemplate;

class CapeVisualTest : public ::testing::Test {
protected:
    // The template must be registered before its path can be instantiated. Each call points the
    // cape handle at the newest cape, so GetParts(*cape) describes the one made last.
    CapeVisual& Make(ItemRarity rarity) {
        CapeTemplate::Register(rarity, 0);
        cape = Templates::Instantiate(CapeTemplate::GetPath(rarity, 0));
        EXPECT_TRUE(cape);
        return *cape->GetComponent<CapeVisual>();
    }

    Mirefold::Engine::Engine engine{EngineSettings{.rethrowExceptions = true}};
    Handle<SceneObject> cape;
};

TEST_F(CapeVisualTest, TheTemplateWiresTheClothTheDraggedBodyAndTheShoulderPiece) {
    CapeVisual& visual = Make(ItemRarity::Epic);
    const CapeTemplate::Parts parts = CapeTemplate::GetParts(*cape);
    EXPECT_EQ(visual.GetRb(), parts.rb);
    EXPECT_EQ(visual.GetRb()->GetBodyType(), RigidbodyType2D::Kinematic);
    EXPECT_EQ(visual.GetRootSr(), parts.rootSr);
    // The sizes must match before the loop may index both lists with one counter.
    ASSERT_EQ(visual.constantForces.size(), parts.constantForces.size());
    ASSERT_EQ(visual.srs.size(), parts.srs.size());
    for (std::size_t i = 0; i < parts.srs.size(); ++i) {
        EXPECT_EQ(visual.constantForces[i].Get(), parts.constantForces[i]);
        EXPECT_EQ(visual.srs[i].Get(), parts.srs[i]);
    }
}

TEST_F(CapeVisualTest, TheForcesAlwaysBlowBehindTheFigureWhicheverWayTheyPointedBefore) {
    CapeVisual& visual = Make(ItemRarity::Rare);
    visual.constantForces.front()->force = {0.3f, 0.2f};  // pointing the wrong way, and lifted
    // The repeated 1 matters: code that merely negated x would pass a change of side but fail
    // here. From 0.3, side -1 keeps 0.3, side 1 gives -0.3, the second 1 keeps it, and -1 restores
    // 0.3.
    for (const int side : {-1, 1, 1, -1}) {
        visual.UpdateForces(side);
        for (const auto& force : visual.constantForces) {
            EXPECT_LT(force->force.x * static_cast<float>(side), 0.0f) << "side " << side;
            EXPECT_EQ(force->force.y, 0.0f);
        }
    }
    EXPECT_FLOAT_EQ(visual.constantForces.front()->force.x, 0.3f) << "the strength is kept";
}

TEST_F(CapeVisualTest, APreviewCapeDrawsEveryPictureOnTheMenuLayer) {
    CapeVisual& visual = Make(ItemRarity::Common);
    visual.SetUI();
    for (const auto& sprite : visual.srs) EXPECT_EQ(sprite->sortingLayer, CapeVisual::UISortingLayer);
    EXPECT_EQ(visual.GetRootSr()->sortingLayer, CapeVisual::UISortingLayer);
}

TEST_F(CapeVisualTest, OnlyTheHighRaritiesTintTheNeckPieceAndADullCapeLeavesItAlone) {
    SpriteRenderer& neck = SceneObject::Create("Neck").AddComponent<SpriteRenderer>();
    // Black is a starting colour that a tint would visibly replace, so it shows both that the
    // common cape did nothing and that the legendary one did something.
    neck.color = Color::Black();
    CapeVisual& common = Make(ItemRarity::Common);
    EXPECT_EQ(common.GetNeckMaterial(), nullptr);
    common.ApplyNeckMaterial(neck);
    EXPECT_EQ(neck.color, Color::Black());

    CapeVisual& legendary = Make(ItemRarity::Legendary);
    ASSERT_NE(legendary.GetNeckMaterial(), nullptr);
    legendary.ApplyNeckMaterial(neck);
    EXPECT_EQ(neck.color, legendary.GetNeckMaterial()->color);
    EXPECT_NE(neck.color, Color::Black());
}

TEST_F(CapeVisualTest, DestroyingTheCapeTakesTheClothItsWearerDetached) {
    CapeVisual& visual = Make(ItemRarity::Epic);
    // The handle is taken while the cloth is still part of the cape, because GetParts describes
    // the assembled template.
    const Handle<SceneObject> cloth = CapeTemplate::GetParts(*cape).physics->GetHandle();
    cloth->GetTransform().SetParent(nullptr);  // as the wearer does
    // The cloth is no longer a child, so destroying the cape's tree cannot reach it. It disappears
    // only because the cape removes its detached cloth itself.
    Destroy(cape.Get());
    engine.RunFrames(1);
    EXPECT_FALSE(cape);
    EXPECT_FALSE(cloth);
    (void)visual;
}

}  // namespace
}  // namespace Mirefold::Kavo2::Gameplay
