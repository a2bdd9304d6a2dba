/*
 * Checks what the skeleton loader accepts, what it refuses and what it logs. Sound data comes from
 * the shared figure, and broken data from a table of short JSON texts run through one loop. Faults
 * in the bone list or the JSON itself yield a null result, while faults in an animation or
 * attachment are logged and the skeleton still loads. Callers must therefore test the returned
 * pointer, and a non-null one does not mean that nothing was logged.
 */
#include "engine/Core/Log.h"
#include "engine/Skeleton/SkeletonFixture.h"
#include "engine/Skeleton/SkeletonLoader.h"

#include <gtest/gtest.h>

namespace Mirefold::Engine {
namespace {

TEST(SkeletonLoaderTests, TheTestFigureLoadsWithoutErrors) {
    LogCapture log;
    auto data = Testing::LoadFigure();
    ASSERT_TRUE(data);
    EXPECT_TRUE(log.GetErrors().empty());
    EXPECT_EQ(data->name, "Figure");
    EXPECT_EQ(data->bones.size(), 6u);
    // FindBone returns an index, and a bone's parent is stored as an index too, so the two compare
    // directly.
    EXPECT_EQ(data->bones[static_cast<std::size_t>(data->FindBone("hand"))].parent, data->FindBone("arm"));
    const Animation* attack = data->FindAnimation("Attack");
    ASSERT_TRUE(attack);
    EXPECT_FLOAT_EQ(attack->duration, 1.0f);
    EXPECT_FLOAT_EQ(data->FindAnimation("Run")->events[0].floatValue, 0.0f);
    EXPECT_FLOAT_EQ(attack->events[0].floatValue, 1.5f);
}

// One broken text: loads tells whether a skeleton is still returned, message is a fragment the
// single logged error must contain, and what only labels a failed check.
struct BadCase {
    const char* what;
    const char* json;
    bool loads;
    const char* message;
};

// The second row is refused although 'b' exists: a parent must come before its children, so in a
// loaded skeleton parents precede them in the bone list.
const BadCase BadCases[] = {
    {"missing bone parent", R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "ghost"}]})", false,
     "bone 'arm' has unknown parent 'ghost'"},
    {"parent listed after its child",
     R"({"bones": [{"name": "root"}, {"name": "a", "parent": "b"}, {"name": "b", "parent": "root"}]})", false,
     "unknown parent 'b'"},
    {"two roots", R"({"bones": [{"name": "root"}, {"name": "other"}]})", false,
     "only the first bone is a root"},
    {"not JSON", R"({"bones": [)", false, "not a JSON object"},
    {"unknown curve type",
     R"({"bones": [{"name": "root"}], "animations": {"Wave": {"bones": {"root": {"rotate": [
        {"time": 0, "value": 0, "curve": "bouncy"}, {"time": 1, "value": 10}]}}}}})",
     true, "unknown curve type \"bouncy\""},
    {"unknown bone in an animation",
     R"({"bones": [{"name": "root"}], "animations": {"Wave": {"bones": {"tail": {"rotate": [{"time": 0}]}}}}})",
     true, "unknown bone 'tail'"},
    {"keys out of order",
     R"({"bones": [{"name": "root"}], "animations": {"Wave": {"bones": {"root": {"rotate": [{"time": 1}, {"time": 0}]}}}}})",
     true, "keys must be in time order"},
    {"unknown attachment type",
     R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
        "skins": {"default": {"s": {"blob": {"type": "blob"}}}}})",
     true, "unknown attachment type 'blob'"},
};

TEST(SkeletonLoaderTests, BadDataIsLoggedClearlyAndNeverCrashes) {
    for (const BadCase& c : BadCases) {
        LogCapture log;
        auto data = SkeletonLoader::LoadText(c.json, "Broken");
        EXPECT_EQ(data != nullptr, c.loads) << c.what;
        // Exactly one error is wanted, so one fault must not set off further messages. As an
        // ASSERT it also guards the index 0 below, and a failure here ends the whole loop.
        ASSERT_EQ(log.GetErrors().size(), 1u) << c.what;
        EXPECT_NE(log.GetErrors()[0].find("Skeleton 'Broken'"), std::string::npos) << c.what;
        EXPECT_NE(log.GetErrors()[0].find(c.message), std::string::npos)
            << c.what << ": " << log.GetErrors()[0];
    }
}

TEST(SkeletonLoaderTests, AnUnknownCurveIsReadAsLinear) {
    LogCapture log;
    auto data =
        SkeletonLoader::LoadText(R"({"bones": [{"name": "root"}], "animations": {"Wave": {"bones": {"root":
        {"rotate": [{"time": 0, "value": 0, "curve": [1, 2]}, {"time": 1, "value": 10}]}}}}})",
                                 "Wave");
    ASSERT_TRUE(data);
    // Between 0 at 0 s and 10 at 1 s a straight line gives 2.5 at 0.25 s. A rotation is held in
    // the x of the sample.
    EXPECT_NEAR(data->animations[0].bones[0].Sample(0.25f).x, 2.5f, 1e-5f);
}

TEST(SkeletonLoaderTests, AMissingFileIsLoggedWithItsPath) {
    LogCapture log;
    EXPECT_EQ(SkeletonLoader::LoadFile("/nonexistent/Hero.json"), nullptr);
    EXPECT_EQ(log.Count("cannot read /nonexistent/Hero.json"), 1);
}

}  // namespace
}  // namespace Mirefold::Engine
