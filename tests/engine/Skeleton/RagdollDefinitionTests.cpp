/*
 * Checks how a ragdoll definition is read from JSON text against the test figure's skeleton. Read
 * passes the text and the skeleton to LoadText, which returns a list of parts linked to each other
 * by index. Bad input does not make the call fail: it is logged, and the definition holds whatever
 * parts could be kept, possibly none.
 */
#include "SkeletonFixture.h"
#include "engine/Core/Log.h"
#include "engine/Skeleton/RagdollDefinition.h"

#include <gtest/gtest.h>

namespace Mirefold::Engine::Testing {
namespace {

class RagdollDefinitionTest : public ::testing::Test {
protected:
    std::shared_ptr<SkeletonData> figure = LoadFigure();
    RagdollDefinition Read(std::string_view text) {
        return RagdollDefinition::LoadText(text, *figure, "Figure");
    }
};

TEST_F(RagdollDefinitionTest, PartsKeepTheFileOrderAndHangFromTheirNearestListedAncestor) {
    ASSERT_NE(figure, nullptr);
    // hand's parent "arm" is not listed: it hangs from torso; the list may name children first.
    const RagdollDefinition d = Read(R"({"ragdoll": [
        {"bone": "head", "length": 0.2, "radius": 0.1, "limits": [40, -40]},
        {"bone": "hip", "length": 0.1, "radius": 0.1},
        {"bone": "torso", "length": 0.5, "radius": 0.14, "limits": [-30, 30]},
        {"bone": "hand", "length": 0.1, "radius": 0.05, "limits": [0, 0]}]})");
    ASSERT_EQ(d.parts.size(), 4u);
    EXPECT_EQ(d.parts[0].bone, "head");
    EXPECT_EQ(d.parts[0].boneIndex, figure->FindBone("head"));
    // A parent is an index into the parts, not into the skeleton's bones, and -1 means none. It
    // may point forward, as here from part 0 to part 2, so code walking the list cannot count on
    // meeting parents first.
    EXPECT_EQ(d.parts[0].parent, 2);
    EXPECT_EQ(d.parts[1].parent, -1);
    EXPECT_EQ(d.parts[2].parent, 1);
    EXPECT_EQ(d.parts[3].parent, 2);
    EXPECT_FLOAT_EQ(d.parts[0].minAngle, -40.0f);  // an upside-down range is put in order
    EXPECT_FLOAT_EQ(d.parts[0].maxAngle, 40.0f);
    EXPECT_TRUE(d.parts[2].HasLimits());
    EXPECT_FALSE(d.parts[1].HasLimits());
    // Equal ends such as [0, 0] count as no limits, just like leaving the field out.
    EXPECT_FALSE(d.parts[3].HasLimits());
    // FindPart goes from a skeleton bone index to a part index, and gives -1 for a bone that is
    // not listed.
    EXPECT_EQ(d.FindPart(figure->FindBone("torso")), 2);
    EXPECT_EQ(d.FindPart(figure->FindBone("arm")), -1);
}

TEST_F(RagdollDefinitionTest, UnusableEntriesAreLoggedAndLeftOut) {
    // Each row gives the text, the number of parts that remain and a piece of the expected
    // message. An unknown bone, a repeat or a zero length costs the entry itself. Malformed
    // limits, or having no listed ancestor, are logged but the part stays: in the last row head
    // reaches hip through torso, while hip has nothing above it in the list.
    const struct {
        const char* text;
        std::size_t parts;
        const char* error;
    } cases[] = {
        {R"({"bones": []})", 0, "has no ragdoll list"},
        {R"({"ragdoll": {}})", 0, "has no ragdoll list"},
        {R"(not json)", 0, "is not a JSON object"},
        {R"({"ragdoll": [{"bone": "tail", "length": 1, "radius": 1}, {"bone": "hip", "length": 1, "radius": 1}]})",
         1, "Ragdoll bone 'tail' of Figure is not in the skeleton"},
        {R"({"ragdoll": [{"bone": "hip", "length": 1, "radius": 1}, {"bone": "hip", "length": 1, "radius": 1}]})",
         1, "is listed twice"},
        {R"({"ragdoll": [{"bone": "hip", "length": 0, "radius": 1}]})", 0,
         "needs a positive length and radius"},
        {R"({"ragdoll": [{"bone": "hip", "length": 1, "radius": 1, "limits": [5]}]})", 1,
         "limits that are not"},
        {R"({"ragdoll": [{"bone": "hip", "length": 1, "radius": 1}, 3]})", 1, "is not an object"},
        {R"({"ragdoll": [{"bone": "head", "length": 1, "radius": 1}, {"bone": "hip", "length": 1, "radius": 1}]})",
         2, "hangs from no listed bone"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        const RagdollDefinition d = Read(c.text);
        EXPECT_EQ(d.parts.size(), c.parts) << c.text;
        EXPECT_EQ(log.Count(c.error), 1) << c.text;
    }
}

}  // namespace
}  // namespace Mirefold::Engine::Testing
