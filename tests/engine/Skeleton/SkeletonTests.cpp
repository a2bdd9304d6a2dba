/*
 * Checks the posed skeleton: world transforms, mirroring, the draw list and changes of attachment,
 * along with the sine and cosine helper for angles in degrees. Changes to the skeleton's position,
 * scale or bones reach the world values only through UpdateWorldTransform, so the tests call it
 * before reading positions or building a draw list. BuildDrawList then turns the filled slots into
 * items that refer to shared vertex and index arrays.
 */
#include "engine/Core/Log.h"
#include "engine/Core/NearMatchers.h"
#include "engine/Skeleton/AnimationState.h"
#include "engine/Skeleton/Skeleton.h"
#include "engine/Skeleton/SkeletonFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Mirefold::Engine {
namespace {

using Testing::ExpectNear;

TEST(SkeletonTests, TheSetupPoseChainsEveryBoneThroughItsParents) {
    auto data = Testing::LoadFigure();
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    skeleton.x = 2.0f;
    skeleton.UpdateWorldTransform();
    ExpectNear(skeleton.FindBone("head")->GetWorldPosition(), {2.0f, 1.7f});
    ExpectNear(skeleton.FindBone("hand")->GetWorldPosition(), {2.4f, 1.5f});
    EXPECT_NEAR(skeleton.FindBone("torso")->GetWorldRotation(), 90.0f, 1e-4f);
    // Rotations add up along the chain: the torso's 90 and the arm's own -90 make 0, which points
    // the arm along x.
    EXPECT_NEAR(skeleton.FindBone("arm")->GetWorldRotation(), 0.0f, 1e-4f);
    EXPECT_EQ(skeleton.FindBone("tail"), nullptr);
}

TEST(SkeletonTests, ANegativeHorizontalScaleMirrorsEveryBoneAboutTheFigure) {
    auto data = Testing::LoadFigure();
    Skeleton skeleton(data);
    skeleton.x = 1.0f;
    skeleton.FindBone("arm")->rotation = -60.0f;  // the arm raised 30 degrees
    skeleton.UpdateWorldTransform();
    std::vector<Vector2> facingRight;
    // The positions are copied, because the next update overwrites the bones in place.
    for (const Bone& bone : skeleton.GetBones()) facingRight.push_back(bone.GetWorldPosition());
    skeleton.scaleX = -1.0f;
    skeleton.UpdateWorldTransform();
    for (std::size_t i = 0; i < facingRight.size(); ++i) {
        Vector2 mirrored = skeleton.GetBones()[i].GetWorldPosition();
        // The mirror line is the figure's own x, here 1, so the distances from it change sign and
        // the heights stay.
        EXPECT_NEAR(mirrored.x - 1.0f, -(facingRight[i].x - 1.0f), 1e-4f)
            << skeleton.GetBones()[i].data->name;
        EXPECT_NEAR(mirrored.y, facingRight[i].y, 1e-4f);
    }
    // The raised arm points at 90 - 60 = 30 degrees, and its mirror image at 180 - 30 = 150.
    EXPECT_NEAR(skeleton.FindBone("arm")->GetWorldRotation(), 150.0f, 1e-3f);
}

TEST(SkeletonTests, TheDrawListHasEverySlotInDrawingOrderInWorldSpace) {
    auto data = Testing::LoadFigure();
    Skeleton skeleton(data);
    skeleton.UpdateWorldTransform();
    SkeletonDrawList list;
    skeleton.BuildDrawList(list);
    ASSERT_EQ(list.items.size(), 4u);
    EXPECT_EQ(list.items[0].slot, 0);
    EXPECT_EQ(list.items[0].vertexCount, 4u);
    EXPECT_EQ(list.items[0].indexCount, 6u);
    // The torso rectangle stands on the hip: 0.6 long up the torso bone, 0.3 wide.
    ExpectNear(list.vertices[list.items[0].firstVertex], {0.15f, 1.0f});
    // Two vertices further on lies the opposite corner of the rectangle; firstVertex is the item's
    // offset in the array shared by the items.
    ExpectNear(list.vertices[list.items[0].firstVertex + 2], {-0.15f, 1.6f});
    EXPECT_EQ(list.items[1].vertexCount, 20u) << "the head ellipse";
    EXPECT_EQ(list.items[2].indexCount, (18u - 2u) * 3u) << "the arm capsule as a fan";
    const SkeletonDrawItem& sword = list.items[3];
    EXPECT_TRUE(sword.isRegion);
    EXPECT_EQ(sword.picture, "Items/Weapons/Sword");
    // A region carries a picture, a transform and a size. Its origin lies 0.2 beyond the hand,
    // which is at {0.4, 1.5} in this pose.
    ExpectNear(sword.transform.Apply({0, 0}), {0.6f, 1.5f});
    ExpectNear(sword.size, {0.5f, 0.1f});
    for (std::uint32_t index : list.indices) EXPECT_LT(index, list.vertices.size());
}

TEST(SkeletonTests, AttachmentsAndPicturesChangeAtRunTime) {
    auto data = Testing::LoadFigure();
    Skeleton skeleton(data);
    ASSERT_TRUE(skeleton.SetAttachment("head", "helmet"));
    skeleton.FindSlot("weapon")->picture = "Items/Weapons/Axe";
    EXPECT_TRUE(skeleton.SetAttachment("arm", ""));
    LogCapture log;
    EXPECT_FALSE(skeleton.SetAttachment("head", "crown"));
    // The refused name changes nothing: the head still wears the helmet, as its five vertices show
    // below.
    EXPECT_EQ(log.Count("no attachment 'crown'"), 1);
    skeleton.UpdateWorldTransform();
    SkeletonDrawList list;
    skeleton.BuildDrawList(list);
    // The emptied arm slot yields no item, so the weapon moves up from index 3 to 2.
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_EQ(list.items[1].vertexCount, 5u);
    EXPECT_EQ(list.items[1].indexCount, 9u) << "the notched helmet is cut into three triangles";
    // The picture set on the slot takes the place of the one that came with the attachment.
    EXPECT_EQ(list.items[2].picture, "Items/Weapons/Axe");
    skeleton.SetToSetupPose();
    EXPECT_EQ(skeleton.FindSlot("arm")->attachment->name, "arm");
}

}  // namespace
}  // namespace Mirefold::Engine

namespace Mirefold::Engine {
namespace {

TEST(Affine2DTests, TheFastSineAndCosineMatchTheLibraryAndAreExactOnQuarterTurns) {
    // The sweep covers several turns both ways. Rounding of the repeated 0.37 does no harm,
    // because the reference value is computed from the same float.
    for (float degrees = -1000.0f; degrees <= 1000.0f; degrees += 0.37f) {
        float s, c;
        Affine2D::SinCosDegrees(degrees, s, c);
        double radians = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
        EXPECT_NEAR(s, std::sin(radians), 2e-6) << degrees;
        EXPECT_NEAR(c, std::cos(radians), 2e-6) << degrees;
    }
    float s, c;
    Affine2D::SinCosDegrees(-270.0f, s, c);
    // Exact equality is meant: going through a rounded pi would leave a tiny non-zero cosine, and
    // quarter turns would not stay square.
    EXPECT_EQ(s, 1.0f);
    EXPECT_EQ(c, 0.0f);
}

}  // namespace
}  // namespace Mirefold::Engine
