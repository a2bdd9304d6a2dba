/*
 * Checks that a template builds its whole tree asleep and wakes it only when it is complete. A
 * factory registered under a path fills in a root object; Instantiate runs it and returns a
 * handle, which is absent if the path is unknown or the factory throws. The journal shows which
 * components woke, and the seeker shows that its child already existed at that moment.
 */
#include "engine/Core/Engine.h"
#include "engine/Core/HookRecorder.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneManager.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Templates.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Mirefold::Engine {
namespace {

using Testing::HookRecorder;
using Journal = std::vector<std::string>;

/// Finds its sibling component in Awake, which needs the whole tree built first.
class Seeker : public Component {
public:
    HookRecorder* found = nullptr;
    void Awake() override { found = GetComponentInChildren<HookRecorder>(); }
};

class TemplatesTests : public ::testing::Test {
protected:
    void SetUp() override {
        // Registered again for every test, because the factory holds a pointer to this fixture,
        // which dies with its test.
        Templates::Register("Prefabs/Enemy", [this](SceneObject& root) {
            // The seeker is added before "Body" exists on purpose: if Awake ran inside
            // AddComponent, its search would find nothing.
            root.AddComponent<Seeker>();
            root.CreateChild("Body").AddComponent<HookRecorder>(journal, "body");
        });
    }

    Journal journal;
    Engine engine;
};

TEST_F(TemplatesTests, InstantiatingBuildsTheWholeTreeBeforeItWakes) {
    SceneObject& lane = SceneObject::Create("Lane");
    Handle<Seeker> enemy = Templates::InstantiateAs<Seeker>("Prefabs/Enemy", &lane);
    ASSERT_TRUE(enemy);
    EXPECT_NE(enemy->found, nullptr);
    // The name is the last part of the path: "Prefabs/Enemy" gives "Enemy".
    EXPECT_EQ(enemy->GetName(), "Enemy");
    EXPECT_EQ(enemy->GetSceneObject()->GetParent(), &lane);
    EXPECT_EQ(journal, (Journal{"body.Awake", "body.OnEnable"}));

    Handle<SceneObject> second = Templates::Instantiate("Prefabs/Enemy");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->GetParent(), nullptr);
    // The roots are "Lane" and the second enemy; the first enemy hangs under "Lane" and isn't
    // counted.
    EXPECT_EQ(SceneManager::GetActiveScene().GetRootCount(), 2u);
}

TEST_F(TemplatesTests, AnUnknownPathIsALoggedErrorAndAnAbsentHandle) {
    LogCapture capture;
    EXPECT_FALSE(Templates::Instantiate("Prefabs/Nothing"));
    ASSERT_EQ(capture.GetErrors().size(), 1u);
    EXPECT_NE(capture.GetErrors()[0].find("Prefabs/Nothing"), std::string::npos);
}

TEST_F(TemplatesTests, AFactoryThatThrowsLeavesNothingAwakeBehind) {
    // The component is added before the throw, so there is a half-built tree to get rid of.
    Templates::Register("Prefabs/Broken", [this](SceneObject& root) {
        root.AddComponent<HookRecorder>(journal, "broken");
        throw std::runtime_error("missing sprite");
    });
    LogCapture capture;
    EXPECT_FALSE(Templates::Instantiate("Prefabs/Broken"));
    // A frame passes to show that nothing left over wakes or updates later. The journal stays
    // empty, without even an OnDestroy, since the component was never awake.
    engine.RunFrames(1);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(SceneManager::GetActiveScene().GetRootCount(), 0u);
    EXPECT_EQ(capture.Count("missing sprite"), 1);
}

TEST_F(TemplatesTests, AnInstanceInASleepingSceneWakesWithTheScene) {
    SceneManager::RegisterScene("MainScene",
                                [](Scene& scene) { Templates::Instantiate("Prefabs/Enemy", scene); });
    auto load = SceneManager::LoadSceneAdditive("MainScene");
    // Set before the first frame runs, so the scene is held back from activating. The instance
    // sleeps with it, and wakes in the frame after the flag is turned on.
    load->allowSceneActivation = false;
    engine.RunFrames(1);
    EXPECT_TRUE(journal.empty());
    load->allowSceneActivation = true;
    engine.RunFrames(1);
    EXPECT_EQ(journal, (Journal{"body.Awake", "body.OnEnable"}));
}

}  // namespace
}  // namespace Mirefold::Engine
