/*
 * Checks that a projectile follows the transform it is given: it jumps there at once, copies its
 * position each frame, and stops where it is when the skill view is announced as removed or the
 * target is destroyed. The fixture supplies the observer service that carries the announcement and
 * a view standing at (1, 2, 0).
 */
#include "Gameplay/ProjectilePositioner.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "engine/Core/Engine.h"
#include "engine/Core/SceneObject.h"

#include <gtest/gtest.h>

namespace Mirefold::Kavo2::Gameplay {
namespace {

using namespace Mirefold::Engine;
using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;

class ProjectilePositionerTest : public ::testing::Test {
protected:
    ProjectilePositionerTest() {
        SceneObject::Create("Services").AddComponent<ObserverService>();
        view = &SceneObject::Create("Skill View");
        view->GetTransform().SetPosition({1.0f, 2.0f, 0.0f});
        positioner = &SceneObject::Create("Projectile").AddComponent<ProjectilePositioner>();
        // Gives the new components one frame before a test starts using them.
        engine.RunFrames(1);
    }
    Vector3 At() const { return positioner->GetTransform().GetPosition(); }

    // Built before the constructor body runs, so it exists when the first scene object is created.
    // The full name is needed because plain Engine could mean the namespace or the class.
    Mirefold::Engine::Engine engine{EngineSettings{.rethrowExceptions = true}};
    SceneObject* view = nullptr;
    ProjectilePositioner* positioner = nullptr;
};

TEST_F(ProjectilePositionerTest, ItJumpsToItsTargetAndKeepsUpWithItEveryFrame) {
    positioner->StartUpdating(view->GetTransform());
    // No frame has run since StartUpdating, so this proves the immediate jump.
    EXPECT_EQ(At(), (Vector3{1.0f, 2.0f, 0.0f}));
    view->GetTransform().SetPosition({4.0f, -1.0f, 0.5f});
    engine.RunFrames(1);
    EXPECT_EQ(At(), (Vector3{4.0f, -1.0f, 0.5f}));
}

TEST_F(ProjectilePositionerTest, TheSkillViewBeingRemovedStopsIt) {
    positioner->StartUpdating(view->GetTransform());
    ObserverService::instance->Notify(ObserverEvent::Gameplay::OnSkillUIDestroyed);
    EXPECT_FALSE(positioner->IsUpdating());
    // Moving the target after the stop would drag along a projectile that was still following.
    view->GetTransform().SetPosition({4.0f, 0.0f, 0.0f});
    engine.RunFrames(1);
    EXPECT_EQ(At(), (Vector3{1.0f, 2.0f, 0.0f}));
}

TEST_F(ProjectilePositionerTest, ADestroyedTargetLeavesItWhereItWas) {
    positioner->StartUpdating(view->GetTransform());
    Destroy(view);
    engine.RunFrames(2);
    EXPECT_FALSE(positioner->IsUpdating());
    EXPECT_EQ(At(), (Vector3{1.0f, 2.0f, 0.0f}));
}

}  // namespace
}  // namespace Mirefold::Kavo2::Gameplay
