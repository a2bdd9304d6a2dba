/*
 * Checks how the canvas scaler chooses between fitting width and height from the screen's aspect
 * ratio, first through the bare calculation and then on a live canvas that is resized.
 */
#include "UI/CustomCanvasScaler.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/UIBuilder.h"
#include "engine/UI/UIFixture.h"

#include <gtest/gtest.h>

using Mirefold::Engine::RenderSystem;
using Mirefold::Engine::UI::Testing::UITest;
using Mirefold::Kavo2::UI::CustomCanvasScaler;

TEST(CustomCanvasScaler, FitsTheWidthUpTo1Point8AndTheHeightFrom1Point9) {
    struct Case {
        float width, height, match;
    };
    // Between the two limits the match rises evenly: 1.85 lies halfway from 1.8 to 1.9 and gives
    // 0.5. An empty screen must give 0, not a division by zero.
    for (const Case c : {Case{1920, 1080, 0},     // 1.78
                         Case{2340, 1080, 1},     // 2.17
                         Case{1998, 1080, 0.5f},  // 1.85
                         Case{1944, 1080, 0},     // 1.8
                         Case{2052, 1080, 1},     // 1.9
                         Case{1024, 768, 0},      // a tablet
                         Case{0, 0, 0}}) {
        EXPECT_NEAR(CustomCanvasScaler::ComputeMatch(c.width, c.height), c.match, 1e-4f)
            << c.width << " x " << c.height;
    }
}

namespace {

class CustomCanvasScalerTest : public UITest {};

}  // namespace

TEST_F(CustomCanvasScalerTest, TheCanvasFollowsTheRuleAtCreationAndAfterEveryResize) {
    RenderSystem::Get().SetScreenSize(2340, 1080);
    auto& scaler = canvas.GetSceneObject()->AddComponent<CustomCanvasScaler>();
    EXPECT_EQ(scaler.cs, &canvas);
    EXPECT_FLOAT_EQ(canvas.GetMatchWidthOrHeight(), 1);
    Ui().Refresh();
    EXPECT_FLOAT_EQ(canvas.GetSize().y, 1080) << "a wide phone keeps the whole height";
    // 1280 / 720 is 1.78, so the width decides again and the canvas returns to 1920 units.
    RenderSystem::Get().SetScreenSize(1280, 720);
    Ui().Refresh();
    EXPECT_FLOAT_EQ(canvas.GetMatchWidthOrHeight(), 0);
    EXPECT_FLOAT_EQ(canvas.GetSize().x, 1920);
}
