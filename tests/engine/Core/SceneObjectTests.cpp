/*
 * Checks how scene objects and components die, move and order themselves, mostly by reading the
 * hook names that recorder components append to a shared journal. The fixture owns the journal and
 * one engine; a test builds a small tree, queues destruction with Destroy, then lets RunFrames or
 * FlushDestroyed carry it out. Handles are taken before the flush, because they can still be asked
 * about an object afterwards, while a plain reference would dangle. Where a test compares the
 * whole journal it clears it first, so that the setup hooks don't count.
 */
#include "engine/Core/Engine.h"
#include "engine/Core/HookRecorder.h"
#include "engine/Core/Log.h"
#include "engine/Core/Scene.h"
#include "engine/Core/SceneManager.h"
#include "engine/Core/SceneObject.h"

#include <gtest/gtest.h>

namespace Mirefold::Engine {
namespace {

using Testing::HookRecorder;
using Journal = std::vector<std::string>;

class SceneObjectTests : public ::testing::Test {
protected:
    // Declared before the engine so that it is destroyed after it: a hook that runs while the
    // engine goes down still has a journal to write to.
    Journal journal;
    Engine engine;
};

TEST_F(SceneObjectTests, ADestroyedObjectStaysUntilTheEndOfTheFrameAndThenReadsAsAbsent) {
    SceneObject& object = SceneObject::Create("Enemy");
    auto& recorder = object.AddComponent<HookRecorder>(journal, "a");
    Handle<SceneObject> objectHandle = object.GetHandle();
    Handle<HookRecorder> componentHandle(&recorder);

    Destroy(&object);
    Destroy(&object);  // twice is harmless
    EXPECT_TRUE(objectHandle);
    EXPECT_TRUE(objectHandle->IsMarkedForDestroy());
    EXPECT_EQ(componentHandle.Get(), &recorder);

    engine.RunFrames(1);
    EXPECT_FALSE(objectHandle);
    EXPECT_EQ(objectHandle.Get(), nullptr);
    EXPECT_TRUE(objectHandle == nullptr);
    EXPECT_FALSE(componentHandle);
    // Get() answers null for an absent object, but dereferencing the handle throws instead of
    // reaching freed memory.
    EXPECT_THROW(*objectHandle, std::logic_error);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.OnDestroy"), 1);
    Destroy(objectHandle.Get());  // destroying what is gone is harmless too
    engine.RunFrames(1);
}

TEST_F(SceneObjectTests, ChildrenDieWithTheirParentAfterItsHooks) {
    SceneObject& parent = SceneObject::Create("Parent");
    SceneObject& child = parent.CreateChild("Child");
    parent.AddComponent<HookRecorder>(journal, "parent");
    child.AddComponent<HookRecorder>(journal, "child");
    Handle<SceneObject> childHandle = child.GetHandle();
    Destroy(&child);  // queued separately as well: deleted once
    Destroy(&parent);
    journal.clear();

    // Flushing directly, without a frame, keeps Update entries out of the journal. The child was
    // queued first and its hooks come first; its own entry and its parent's destruction together
    // still give one OnDestroy.
    engine.FlushDestroyed();
    EXPECT_FALSE(childHandle);
    EXPECT_EQ(journal,
              (Journal{"child.OnDisable", "child.OnDestroy", "parent.OnDisable", "parent.OnDestroy"}));
    EXPECT_EQ(SceneManager::GetActiveScene().GetRootCount(), 0u);
}

TEST_F(SceneObjectTests, DestroyingOneComponentLeavesTheObjectAndItsOtherComponents) {
    SceneObject& object = SceneObject::Create("Object");
    auto& first = object.AddComponent<HookRecorder>(journal, "first");
    object.AddComponent<HookRecorder>(journal, "second");
    Destroy(&first);
    engine.RunFrames(1);
    ASSERT_EQ(object.GetComponentCount(), 1u);
    journal.clear();
    // The frame before removed "first", so this one shows that "second" is still updated.
    engine.RunFrames(1);
    EXPECT_EQ(journal, (Journal{"second.Update", "second.LateUpdate"}));
}

/// Destroys another object from its OnDestroy.
class Chain : public Component {
public:
    Handle<SceneObject> next;
    // If the other object is already gone, Get() gives null, which Destroy accepts.
    void OnDestroy() override { Destroy(next.Get()); }
};

TEST_F(SceneObjectTests, ObjectsDestroyedByOnDestroyGoInTheSameFlush) {
    SceneObject& first = SceneObject::Create("First");
    SceneObject& second = SceneObject::Create("Second");
    first.AddComponent<Chain>().next = second.GetHandle();
    Handle<SceneObject> secondHandle = second.GetHandle();
    Destroy(&first);
    // One flush has to be enough: "Second" is queued while the flush is already running, so the
    // queue must be worked until it is empty, not just for the entries it held at the start.
    engine.FlushDestroyed();
    EXPECT_FALSE(secondHandle);
}

TEST_F(SceneObjectTests, ReparentingUnderAnInactiveObjectDisablesAndFindingByPathWorks) {
    SceneObject& canvas = SceneObject::Create("Canvas");
    SceneObject& hidden = canvas.CreateChild("Hidden");
    hidden.SetActive(false);
    SceneObject& button = SceneObject::Create("Button");
    button.AddComponent<HookRecorder>(journal, "button");
    journal.clear();

    // The button stays active itself; it is the inactive new parent that turns its component off,
    // hence OnDisable and no OnDestroy.
    button.GetTransform().SetParent(&hidden.GetTransform());
    EXPECT_EQ(journal, (Journal{"button.OnDisable"}));
    EXPECT_EQ(button.GetPath(), "Canvas/Hidden/Button");
    EXPECT_EQ(SceneManager::FindObject("Canvas/Hidden/Button"), &button);
    EXPECT_EQ(canvas.FindChild("Hidden/Button"), &button);
    EXPECT_EQ(canvas.FindChild("Hidden/Nothing"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().GetRootCount(), 1u);

    LogCapture capture;
    // Button already sits below Canvas, so this would make Canvas its own ancestor. The refusal
    // logs one error and leaves Canvas a root.
    canvas.GetTransform().SetParent(&button.GetTransform());
    EXPECT_EQ(capture.GetErrors().size(), 1u) << "a cycle is refused";
    EXPECT_EQ(canvas.GetParent(), nullptr);
}

TEST_F(SceneObjectTests, SiblingOrderCanBeChanged) {
    SceneObject& parent = SceneObject::Create("Parent");
    SceneObject& a = parent.CreateChild("A");
    SceneObject& b = parent.CreateChild("B");
    SceneObject& c = parent.CreateChild("C");
    // From A, B, C, moving C to index 0 gives C, A, B; sending A to the end then gives C, B, A.
    c.GetTransform().SetSiblingIndex(0);
    a.GetTransform().SetAsLastSibling();
    EXPECT_EQ(parent.GetChild(0), &c);
    EXPECT_EQ(parent.GetChild(1), &b);
    EXPECT_EQ(parent.GetChild(2), &a);
    EXPECT_EQ(a.GetTransform().GetSiblingIndex(), 2u);
}

}  // namespace
}  // namespace Mirefold::Engine
