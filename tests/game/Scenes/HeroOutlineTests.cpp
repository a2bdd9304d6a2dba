/*
 * Checks the hero's outline by submitting it to a draw list and measuring what arrives there. The
 * fixture builds a hero, whose template also adds the outline component, and Draw collects the
 * outline and the skeleton without going through a whole rendered frame. The helpers tell the two
 * apart by sorting order, and flat body shapes from weapon sprites by whether an item has a
 * texture. Frames are run before drawing so that the skeleton is posed and the weapon pictures
 * have their orders.
 */
#include "Gameplay/IngameCharacter.h"
#include "Gameplay/Player.h"
#include "ObserverSystem/ObserverService.h"
#include "Scenes/FigureTemplate.h"
#include "Scenes/HeroOutline.h"
#include "engine/Core/Engine.h"
#include "engine/Core/SceneObject.h"
#include "engine/Render/DrawList.h"
#include "engine/Render/Image.h"
#include "engine/Scene/RenderSystem.h"
#include "engine/Scene/SkeletonAnimation.h"
#include "engine/Scene/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Mirefold::Kavo2::Scenes {
namespace {

using namespace Mirefold::Engine;

// Starts inside out, so the first vertex sets all four sides. If no item matches, x0 stays greater
// than x1, which a caller can test for.
struct Bounds {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};

/// Where the flat (untextured) items of `list` drawn at `order` lie, and whether all are `color`.
Bounds FlatBounds(const DrawList& list, int order, const Color* color = nullptr) {
    Bounds b;
    for (const DrawItem& item : list.GetItems()) {
        // Textured items are weapon pictures, which would widen the box beyond the body.
        if (item.texture.IsValid() || item.key.sortingOrder != order) continue;
        for (std::uint32_t v = item.firstVertex; v < item.firstVertex + item.vertexCount; ++v) {
            const DrawVertex& vertex = list.GetVertices()[v];
            b.x0 = std::min(b.x0, vertex.position.x), b.x1 = std::max(b.x1, vertex.position.x);
            b.y0 = std::min(b.y0, vertex.position.y), b.y1 = std::max(b.y1, vertex.position.y);
            // The colour is checked vertex by vertex, and only when the caller passes one.
            if (color) {
                EXPECT_EQ(vertex.color, *color);
            }
        }
    }
    return b;
}

// Counts the textured items drawn at the given order, the counterpart to the flat ones that
// FlatBounds measures.
int SpritesAt(const DrawList& list, int order) {
    return static_cast<int>(
        std::count_if(list.GetItems().begin(), list.GetItems().end(),
                      [&](const DrawItem& i) { return i.texture.IsValid() && i.key.sortingOrder == order; }));
}

class HeroOutlineTest : public ::testing::Test {
protected:
    HeroOutlineTest() {
        SceneObject::Create("Services").AddComponent<ObserverSystem::ObserverService>();
        SceneObject& root = SceneObject::Create("Hero");
        hero = &root.AddComponent<Gameplay::Player>();
        FigureTemplate::BuildHero(root, *hero);
        // BuildHero has added the outline, so it can be fetched only after that call.
        outline = root.GetComponent<HeroOutline>();
    }

    // Submits just these two components, so the list contains neither the weapon pictures
    // themselves nor anything else in the scene.
    DrawList Draw() {
        DrawList list;
        outline->Submit(list, RenderSystem::Get());
        hero->skeleton->Submit(list, RenderSystem::Get());
        return list;
    }

    Mirefold::Engine::Engine engine{EngineSettings{.rethrowExceptions = true}};
    Gameplay::Player* hero = nullptr;
    HeroOutline* outline = nullptr;
};

TEST_F(HeroOutlineTest, TheHeroAloneIsOutlinedAndItsOutlineLiesBetweenTheEnemiesAndIt) {
    ASSERT_NE(outline, nullptr);
    SceneObject& enemyRoot = SceneObject::Create("Enemy");
    auto& enemy = enemyRoot.AddComponent<Gameplay::IngameCharacter>();
    FigureTemplate::Build(enemyRoot, enemy);
    EXPECT_EQ(enemyRoot.GetComponent<HeroOutline>(), nullptr) << "enemies stay plain silhouettes";

    // The far hand's weapon is drawn one below the skeleton, so the outline has to lie at least
    // two below it.
    EXPECT_LT(outline->sortingOrder, hero->skeleton->sortingOrder - 1) << "under the hero and its far hand";
    EXPECT_GT(outline->sortingOrder, enemy.skeleton->sortingOrder) << "over the enemies";
    engine.RunFrames(1);  // the pictures take their orders from the figure
    EXPECT_GT(hero->leftWeaponSr->sortingOrder, outline->sortingOrder);
}

TEST_F(HeroOutlineTest, TheOutlineIsTheHerosShapeGrownByItsWidthAllRoundInTheAccent) {
    engine.RunFrames(1);
    const DrawList list = Draw();
    const Color accent = HeroOutline::Accent;
    const Bounds edge = FlatBounds(list, outline->sortingOrder, &accent);
    const Bounds body = FlatBounds(list, hero->skeleton->sortingOrder);
    // Fails if no flat body item was found, since the untouched bounds would make the comparisons
    // below meaningless.
    ASSERT_LT(body.x0, body.x1);
    // The outline reaches one Width beyond the body on each of the four sides, so the whole box is
    // two Widths wider and higher.
    EXPECT_NEAR(edge.x0, body.x0 - HeroOutline::Width, 1e-4f);
    EXPECT_NEAR(edge.x1, body.x1 + HeroOutline::Width, 1e-4f);
    EXPECT_NEAR(edge.y0, body.y0 - HeroOutline::Width, 1e-4f);
    EXPECT_NEAR(edge.y1, body.y1 + HeroOutline::Width, 1e-4f);

    hero->skeleton->color = Color(1, 1, 1, 0);  // faded out: no edge either
    // A new list, as Submit adds to what it is given and the earlier items would hide the result.
    DrawList faded;
    outline->Submit(faded, RenderSystem::Get());
    EXPECT_TRUE(faded.GetItems().empty());
}

TEST_F(HeroOutlineTest, AWeaponInHandIsOutlinedByItsSolidShapeAndAHiddenOneIsNot) {
    engine.RunFrames(1);
    EXPECT_EQ(SpritesAt(Draw(), outline->sortingOrder), 0) << "every holder starts hidden";

    // Both steps are needed for a visible weapon: the holder is switched on, and its renderer gets
    // a picture.
    hero->rightWeaponFollower->SetActive(true);
    hero->rightWeaponSr->SetSpritePath("Items/ITEM_WEAPON_EPIC_4");
    const DrawList list = Draw();
    // The weapon's outline is made of eight copies of its silhouette, each shifted in another
    // direction.
    EXPECT_EQ(SpritesAt(list, outline->sortingOrder), 8) << "shifted every way";

    const Sprite& shape = outline->GetSilhouette(hero->rightWeaponSr->GetSprite());
    const Image& pixels = shape.texture.GetImage();
    const Image& picture = hero->rightWeaponSr->GetSprite().texture.GetImage();
    ASSERT_EQ(pixels.GetWidth(), picture.GetWidth());
    int solid = 0;
    for (int y = 0; y < pixels.GetHeight(); ++y)
        for (int x = 0; x < pixels.GetWidth(); ++x) {
            const Color p = pixels.GetPixel(x, y);
            // The silhouette is white throughout, even where it is transparent, so a tint gives
            // the pure outline colour.
            EXPECT_EQ(p.r, 1.0f);
            const float a = picture.GetPixel(x, y).a;
            // Alpha becomes all or nothing: 0.6 and above turns solid, 0.4 and below vanishes.
            // Values in between are left unchecked, so the exact cut-off may lie anywhere in that
            // gap.
            if (a >= 0.6f) {
                EXPECT_EQ(p.a, 1.0f);
            } else if (a <= 0.4f) {
                EXPECT_EQ(p.a, 0.0f) << "a glow is no part of the shape";
            }
            // The comparison adds 1 for a solid pixel and 0 otherwise.
            solid += p.a == 1.0f;
        }
    // Guards against a picture that is blank or nearly so, for which the checks above would also
    // pass.
    EXPECT_GT(solid, 100);
    // The same address for the same sprite shows that the silhouette is kept and not made again
    // for each call.
    EXPECT_EQ(&outline->GetSilhouette(hero->rightWeaponSr->GetSprite()), &shape) << "made once";
}

TEST_F(HeroOutlineTest, TheHerosWeaponTrailsCarryItsAccent) {
    const Color start = hero->trailSettings.color.Evaluate(0.0f);
    // The trail starts partly transparent, so its alpha is set to 1 before its colour is compared
    // with the accent.
    EXPECT_EQ(start.WithAlpha(1.0f), HeroOutline::Accent);
    EXPECT_GT(start.a, 0.2f);
    // At the far end of the gradient the trail has faded out completely.
    EXPECT_EQ(hero->trailSettings.color.Evaluate(1.0f).a, 0.0f);
}

}  // namespace
}  // namespace Mirefold::Kavo2::Scenes
