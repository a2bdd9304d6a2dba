/*
 * Drives the street's moving parts by placing a camera, running engine frames and reading the
 * resulting positions. The repeater wraps props around the camera, the follower keeps the sky
 * level with it, and the train manager bobs its wagons over time. The quad renderer is tested
 * without frames, by calling Apply and reading the mesh and the global shader values it fills.
 * Objects whose components need a filled list are built inactive and woken last.
 */
#include "Background/CameraFollowerX.h"
#include "Background/ObjectRepeater.h"
#include "Background/QuadRenderer.h"
#include "Background/TrainManager.h"
#include "engine/Core/Engine.h"
#include "engine/Core/SceneObject.h"
#include "engine/Scene/CameraComponent.h"
#include "engine/Scene/RenderSystem.h"
#include "engine/Scene/TexturedQuadRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace Mirefold::Kavo2::Background {
namespace {

using namespace Mirefold::Engine;

class BackgroundComponentsTest : public ::testing::Test {
protected:
    // Objects can be created in this body because the engine member has been constructed before it
    // runs.
    BackgroundComponentsTest() {
        cameraObject = &SceneObject::Create("Main Camera");
        cameraObject->AddComponent<CameraComponent>();
    }
    void MoveCamera(float x) { cameraObject->GetTransform().SetPosition({x, 1.5f, -7.0f}); }

    /// A row of `count` props `size` apart from x = 0, rows built asleep as a template would.
    ObjectRepeater& MakeRow(int count, float size, std::vector<SceneObject*>& props) {
        SceneObject& row = SceneObject::Create("Row");
        row.SetActive(false);
        auto& repeater = row.AddComponent<ObjectRepeater>();
        repeater.objectSize = size;
        for (int i = 0; i < count; ++i) {
            SceneObject& prop = row.CreateChild("Prop " + std::to_string(i));
            prop.GetTransform().SetLocalPosition({static_cast<float>(i) * size, 0.5f, 3.0f});
            repeater.objects.push_back(prop.GetHandle());
            props.push_back(&prop);
        }
        // Waking comes last, so that the repeater first runs with its spacing and its full list of
        // props.
        row.SetActive(true);
        return repeater;
    }

    // With rethrowing on, an exception thrown inside a component reaches the test instead of
    // ending in the log.
    Mirefold::Engine::Engine engine{EngineSettings{.rethrowExceptions = true}};
    SceneObject* cameraObject = nullptr;
};

TEST_F(BackgroundComponentsTest, PropsWrapOnceTheyAreFartherThanTheWrapDistance) {
    std::vector<SceneObject*> props;
    MoveCamera(20.0f);  // the row spans 0 … 40, centred on the camera
    ObjectRepeater& row = MakeRow(5, 10.0f, props);
    // The limit is half of the row's length plus one spacing: (5 + 1) * 10 / 2 = 30.
    EXPECT_FLOAT_EQ(row.GetMaxDistance(), 30.0f);
    engine.RunFrames(1);
    EXPECT_EQ(props[0]->GetTransform().GetPosition().x, 0.0f) << "20 units behind: stays";

    // At 31 units the first prop is just past the limit of 30, so it goes one spacing beyond the
    // rightmost prop: 40 + 10 = 50. The second, 21 units away, stays.
    MoveCamera(31.0f);  // the first prop is 31 left of the camera
    engine.RunFrames(1);
    const Vector3 moved = props[0]->GetTransform().GetPosition();
    EXPECT_FLOAT_EQ(moved.x, 50.0f) << "10 right of the rightmost";
    EXPECT_FLOAT_EQ(moved.y, 0.5f);
    EXPECT_FLOAT_EQ(moved.z, 3.0f);

    // The props now stand at 10 to 50 and wrap in steps of 50, the length of the row. One step
    // takes 10 to -40, which is 5 from the camera, while 50 needs two and ends at -50.
    MoveCamera(-45.0f);  // far to the left: several wrap back in one frame
    engine.RunFrames(1);
    std::vector<float> xs;
    for (SceneObject* prop : props) xs.push_back(prop->GetTransform().GetPosition().x);
    // Sorted because only the set of places matters, not which prop has ended up in which.
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<float>{-60, -50, -40, -30, -20}))
        << "the row stays evenly spaced around the camera";
}

TEST_F(BackgroundComponentsTest, ARowWithoutSpacingStaysPut) {
    std::vector<SceneObject*> props;
    // With a spacing of 0 a wrap moves a prop by nothing. It would stay 100 units from the camera
    // however often the step was repeated, so the repeater has to leave such a row alone.
    MakeRow(3, 0.0f, props);
    MoveCamera(100.0f);
    engine.RunFrames(1);  // must not loop for ever
    EXPECT_EQ(props[2]->GetTransform().GetPosition().x, 0.0f);
}

TEST_F(BackgroundComponentsTest, AQuadFeedsItsValuesAndTheCameraPosition) {
    MoveCamera(4.0f);
    SceneObject& object = SceneObject::Create("Layer");
    // The mesh sits on the same object as the quad, and Apply writes into it.
    auto& mesh = object.AddComponent<TexturedQuadRenderer>();
    auto& quad = object.AddComponent<QuadRenderer>();
    // Before a texture is set, Apply leaves both the mesh and the global camera position
    // untouched, so the later checks show what the second call did.
    quad.Apply();
    EXPECT_FALSE(mesh.quad.texture.IsValid()) << "without a texture nothing changes";
    EXPECT_FALSE(RenderSystem::Get().GetGlobals().HasVector(QuadRenderer::CameraPosition));

    quad.SetTexturePath("Background/2/Layer1");
    quad.offset = {0.25f, 0.1f, 0.0f};
    quad.parallax = true;
    quad.parallaxStrength = 0.34f;
    quad.scale = 4.0f;
    quad.height = 0.8f;
    quad.alpha = 0.5f;
    quad.Apply();
    EXPECT_EQ(mesh.quad.texture.GetWidth(), 1024);
    EXPECT_EQ(mesh.quad.offset, (Vector3{0.25f, 0.1f, 0.0f}));
    EXPECT_TRUE(mesh.quad.parallax);
    EXPECT_FLOAT_EQ(mesh.quad.parallaxStrength, 0.34f);
    EXPECT_FLOAT_EQ(mesh.quad.scale, 4.0f);
    EXPECT_FLOAT_EQ(mesh.quad.height, 0.8f);
    EXPECT_FLOAT_EQ(mesh.quad.alpha, 0.5f);
    // The camera's position fills the first three components and the fourth is 0.
    EXPECT_EQ(RenderSystem::Get().GetGlobals().GetVector(QuadRenderer::CameraPosition),
              (ShaderVector{4.0f, 1.5f, -7.0f, 0.0f}));
}

TEST_F(BackgroundComponentsTest, TheViewWideLayersStayLevelWithTheCameraAtTheirOwnHeightAndDepth) {
    SceneObject& sky = SceneObject::Create("Sky");
    sky.GetTransform().SetPosition({0.0f, 4.0f, 60.0f});
    sky.AddComponent<Mirefold::Kavo2::Background::CameraFollowerX>().offsetX = 2.0f;
    // Two camera positions in turn show that the offset is added to the camera's x and not to the
    // object's last one: -30 gives -28, then 12.5 gives 14.5.
    for (const float x : {-30.0f, 12.5f}) {
        MoveCamera(x);
        engine.RunFrames(1);
        EXPECT_FLOAT_EQ(sky.GetTransform().GetPosition().x, x + 2.0f);
        EXPECT_FLOAT_EQ(sky.GetTransform().GetPosition().y, 4.0f);
        EXPECT_FLOAT_EQ(sky.GetTransform().GetPosition().z, 60.0f);
    }
}

TEST_F(BackgroundComponentsTest, WagonsBobBetweenTheRailsAndTheirHeight) {
    SceneObject& train = SceneObject::Create("Train");
    train.SetActive(false);
    auto& manager = train.AddComponent<TrainManager>();
    SceneObject& wagon = train.CreateChild("Wagon");
    manager.wagons.push_back(wagon.GetHandle());
    train.SetActive(true);
    float lowest = 1.0f, highest = -1.0f;
    for (int frame = 0; frame < 240; ++frame) {
        engine.RunFrames(1);
        const float y = wagon.GetTransform().GetLocalPosition().y;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
    }
    // The first two bounds hold the wagon between the rails and BobHeight, with a little room for
    // rounding. A wagon that never moved from 0 would pass both, so the last two also demand that
    // it comes within a tenth of either end.
    EXPECT_GE(lowest, 0.0f);
    EXPECT_LE(highest, TrainManager::BobHeight + 1e-6f);
    EXPECT_GT(highest, TrainManager::BobHeight * 0.9f) << "it keeps bobbing, cycle after cycle";
    EXPECT_LT(lowest, TrainManager::BobHeight * 0.1f);
}

}  // namespace
}  // namespace Mirefold::Kavo2::Background
