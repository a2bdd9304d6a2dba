/*
 * Checks the perspective camera's projection to viewport and pixel coordinates, and its inverse.
 * The view runs along positive z, and the projected z holds the distance in front of the camera.
 */
#include "engine/Render/Camera.h"

#include <gtest/gtest.h>

using namespace Mirefold::Engine;

namespace {

// Placed off the origin in x and y, so a projection that ignored the camera's position would fail.
Camera MakeCamera() {
    Camera c;
    c.position = {2, 1, -10};
    c.fieldOfView = 60;
    c.pixelWidth = 1280;
    c.pixelHeight = 720;
    return c;
}

}  // namespace

TEST(Camera, APointOnTheViewAxisProjectsToTheCentre) {
    const Camera c = MakeCamera();
    const Vector3 v = c.WorldToViewportPoint({2, 1, 0});
    EXPECT_NEAR(v.x, 0.5f, 1e-5f);
    EXPECT_NEAR(v.y, 0.5f, 1e-5f);
    EXPECT_NEAR(v.z, 10.0f, 1e-5f);
    const Vector3 s = c.WorldToScreenPoint({2, 1, 0});
    EXPECT_NEAR(s.x, 640.0f, 1e-3f);
    EXPECT_NEAR(s.y, 360.0f, 1e-3f);
}

TEST(Camera, TheTopEdgeLiesHalfTheFieldOfViewAboveTheAxis) {
    const Camera c = MakeCamera();
    // Ten units away, half of 60 degrees reaches 10 * tan(30°), about 5.77 units up; times the
    // 16:9 aspect that is about 10.26 to the side.
    const float halfHeight = 10.0f * std::tan(30.0f * 3.14159265f / 180.0f);
    const Vector3 top = c.WorldToViewportPoint({2, 1 + halfHeight, 0});
    EXPECT_NEAR(top.y, 1.0f, 1e-4f);
    const Vector3 right = c.WorldToViewportPoint({2 + halfHeight * c.GetAspect(), 1, 0});
    EXPECT_NEAR(right.x, 1.0f, 1e-4f);
}

TEST(Camera, FartherPointsMoveLessOnScreen) {
    const Camera c = MakeCamera();
    const float nearX = c.WorldToScreenPoint({3, 1, 0}).x - 640;
    const float farX = c.WorldToScreenPoint({3, 1, 10}).x - 640;
    // The depths are 10 and 20, so one unit sideways covers about 62.4 pixels and then 31.2.
    EXPECT_NEAR(farX, nearX * 0.5f, 1e-3f);
}

TEST(Camera, ScreenToWorldInvertsTheProjectionIncludingRoll) {
    Camera c = MakeCamera();
    c.rotation = 5.0f;
    const Vector3 world{3.5f, -0.75f, 4.0f};
    const Vector3 screen = c.WorldToScreenPoint(world);
    // The screen point's z carries the depth of 14, without which the inverse could not pick a
    // point along the ray.
    const Vector3 back = c.ScreenToWorldPoint(screen);
    EXPECT_NEAR(back.x, world.x, 1e-3f);
    EXPECT_NEAR(back.y, world.y, 1e-3f);
    EXPECT_NEAR(back.z, world.z, 1e-3f);
    const Vector3 onStreet = c.ScreenToWorldOnPlane({screen.x, screen.y}, 4.0f);
    EXPECT_NEAR(onStreet.x, world.x, 1e-3f);
}

TEST(Camera, APointBehindTheCameraHasNegativeDepth) {
    const Camera c = MakeCamera();
    EXPECT_LT(c.WorldToViewportPoint({0, 0, -20}).z, 0.0f);
}
