/*
 * Poses a fixture skeleton, turns it into a skeleton draw list and submits that to the renderer's
 * draw list, then inspects the items and vertices without drawing them. Silhouette pieces become
 * untextured meshes, merged while their colour stays the same, and regions become textured sprites
 * if a sprite factory is given. The pose has to be updated before the skeleton's list is built,
 * and the list must be rebuilt after a slot changes.
 */
#include "engine/Art/SpriteFactory.h"
#include "engine/Core/Log.h"
#include "engine/Render/SkeletonSubmit.h"
#include "engine/Skeleton/Skeleton.h"
#include "engine/Skeleton/SkeletonFixture.h"

#include <gtest/gtest.h>

using namespace Mirefold::Engine;

namespace {

// The order of the members matters: `skeleton` is built from `data`, so `data` has to be declared
// first.
struct PosedFigure {
    std::shared_ptr<SkeletonData> data = Testing::LoadFigure();
    Skeleton skeleton{data};
    SkeletonDrawList drawList;
    PosedFigure() {
        skeleton.UpdateWorldTransform();
        skeleton.BuildDrawList(drawList);
    }
};

}  // namespace

TEST(SkeletonSubmit, SilhouettePiecesOfOneColourShareAMeshAndRegionsBecomeSprites) {
    PosedFigure figure;
    ASSERT_NE(figure.data, nullptr);
    LogCapture log;  // the fixture's sword picture has no recipe
    SpriteFactory factory;
    DrawList list;
    SubmitSkeleton(list, figure.drawList, DrawKey::World(2, 5), &factory, Color(1, 1, 1, 0.5f));

    ASSERT_EQ(list.GetItems().size(), 2u);
    const DrawItem& mesh = list.GetItems()[0];
    EXPECT_FALSE(mesh.texture.IsValid());
    EXPECT_EQ(mesh.key.sortingLayer, 2);
    EXPECT_EQ(mesh.key.sortingOrder, 5);
    std::uint32_t shapeVertices = 0;
    for (const SkeletonDrawItem& item : figure.drawList.items)
        if (!item.isRegion) shapeVertices += item.vertexCount;
    // The mesh must hold the vertices of all silhouette pieces together, which shows that they
    // were merged and none was dropped.
    EXPECT_EQ(mesh.vertexCount, shapeVertices);
    const DrawVertex& v = list.GetVertices()[mesh.firstVertex];
    // The tint multiplies: its alpha of 0.5 reaches the vertex, while white leaves the piece's red
    // at 0.
    EXPECT_FLOAT_EQ(v.color.a, 0.5f);
    EXPECT_FLOAT_EQ(v.color.r, 0.0f);
    EXPECT_TRUE(list.GetItems()[1].texture.IsValid());
}

TEST(SkeletonSubmit, TheWorldTransformPlacesEveryPiece) {
    PosedFigure figure;
    ASSERT_NE(figure.data, nullptr);
    DrawList local, moved;
    SubmitSkeleton(local, figure.drawList, DrawKey::World(), nullptr, Color::White());
    SubmitSkeleton(moved, figure.drawList, DrawKey::World(), nullptr, Color::White(),
                   Transform2D::TRS({5, 1, 2}, 0, {-1, 1}));
    // Without a factory the region is left out.
    ASSERT_EQ(local.GetItems().size(), 1u);
    ASSERT_EQ(moved.GetVertices().size(), local.GetVertices().size());
    for (std::size_t i = 0; i < local.GetVertices().size(); ++i) {
        const Vector3 a = local.GetVertices()[i].position, b = moved.GetVertices()[i].position;
        // The scale of -1 mirrors x before the move adds 5, so a local x of 1.5 lands at 3.5.
        EXPECT_NEAR(b.x, 5 - a.x, 1e-5f);
        EXPECT_NEAR(b.y, a.y + 1, 1e-5f);
        EXPECT_FLOAT_EQ(b.z, 2);
    }
}

TEST(SkeletonSubmit, PiecesOfDifferentColoursKeepTheirDrawingOrder) {
    PosedFigure figure;
    ASSERT_NE(figure.data, nullptr);
    figure.skeleton.FindSlot("head")->color = Color(1, 0, 0, 1);
    // Slot colours enter the list when it is built, so it is built again. The bones did not move,
    // so the world transforms still hold.
    figure.skeleton.BuildDrawList(figure.drawList);
    DrawList list;
    SubmitSkeleton(list, figure.drawList, DrawKey::World(), nullptr, Color::White());
    ASSERT_EQ(list.GetItems().size(), 3u);  // torso | red head | arm
    EXPECT_LT(list.GetItems()[0].sequence, list.GetItems()[1].sequence);
    EXPECT_EQ(list.GetVertices()[list.GetItems()[1].firstVertex].color, Color(1, 0, 0, 1));
}
