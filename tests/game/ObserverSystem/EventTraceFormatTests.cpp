/*
 * Checks how the arguments of a notification are turned into JSON text for a trace. Trace and
 * JsonString each run one append function on an empty string, so a test can compare the text of a
 * single value. The cases run from numbers and enumerations to shared objects and strings with
 * broken UTF-8, and end with whole argument lists.
 */
#include "Gameplay/PlayerState.h"
#include "ObserverSystem/EventTraceFormat.h"
#include "Structs/Enums/GameState.h"
#include "engine/Core/Vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

using namespace Mirefold::ObserverSystem;

namespace TraceSample {

enum class Plain { A = 3 };
enum class Named { Idle, Running };
// Declared after the formatting header, so its templates can find this function only by
// argument-dependent lookup; it has to stay in the namespace of Named.
inline std::string_view TraceName(Named value) {
    return value == Named::Idle ? "Idle" : "Running";
}

struct WithText {
    std::string TraceText() const { return "enemy#7"; }
};
struct WithoutText {};

}  // namespace TraceSample

namespace {

template <typename T>
std::string Trace(const T& value) {
    std::string json;
    AppendTraceValue(json, value);
    return json;
}

std::string JsonString(std::string_view text) {
    std::string json;
    AppendJsonString(json, text);
    return json;
}

}  // namespace

TEST(EventTraceFormat, NumbersAndFlagsAreWrittenAsJsonValues) {
    EXPECT_EQ(Trace(true), "true");
    EXPECT_EQ(Trace(false), "false");
    EXPECT_EQ(Trace(-17), "-17");
    // Widened to double first, 0.1f would come out as 0.10000000149011612.
    EXPECT_EQ(Trace(0.1f), "0.1") << "a float keeps its own shortest form";
    EXPECT_EQ(Trace(1.2000000476837158), "1.2000000476837158");
    EXPECT_EQ(Trace(2.0), "2");
    // JSON has no notation for NaN or infinity, so both become null and the line stays parseable.
    EXPECT_EQ(Trace(std::numeric_limits<double>::quiet_NaN()), "null");
    EXPECT_EQ(Trace(-std::numeric_limits<float>::infinity()), "null");
}

TEST(EventTraceFormat, EnumerationsAreTheirIntegerUnlessTheyHaveATraceName) {
    EXPECT_EQ(Trace(TraceSample::Plain::A), "3");
    EXPECT_EQ(Trace(TraceSample::Named::Running), "\"Running\"");
}

TEST(EventTraceFormat, TheGamesEnumerationsAreWrittenByName) {
    using Mirefold::Kavo2::Enums::GameState;
    using Mirefold::Kavo2::Gameplay::PlayerState;
    EXPECT_EQ(Trace(GameState::Started), "\"Started\"");
    EXPECT_EQ(Trace(PlayerState::Staggered), "\"Staggered\"");
    EXPECT_EQ(Trace(static_cast<GameState>(42)), "42") << "an undefined value keeps its number";
}

TEST(EventTraceFormat, PositionsAndSharedObjectsHaveTheirOwnForms) {
    EXPECT_EQ(Trace(Mirefold::Engine::Vector3(1.5f, -2.0f, 0.0f)), "[1.5,-2,0]");
    EXPECT_EQ(Trace(std::make_shared<TraceSample::WithText>()), "\"enemy#7\"");
    EXPECT_EQ(Trace(std::make_shared<TraceSample::WithoutText>()), "\"TraceSample::WithoutText\"");
    // An empty pointer is written as null even though its type offers TraceText, which would need
    // an object.
    EXPECT_EQ(Trace(std::shared_ptr<TraceSample::WithText>()), "null");
}

TEST(EventTraceFormat, StringsAreEscaped) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"plain", "\"plain\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"back\\slash", "\"back\\\\slash\""},
        {"a\nb\tc\rd\be\ff", "\"a\\nb\\tc\\rd\\be\\ff\""},
        {std::string_view("\x01\x1f\0", 3), "\"\\u0001\\u001f\\u0000\""},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xae", "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xae\""},
        {"bad\xff", "\"bad\\ufffd\""},
        {"cut\xe2\x82", "\"cut\\ufffd\\ufffd\""},
        {"overlong\xc0\xaf", "\"overlong\\ufffd\\ufffd\""},
        {"surrogate\xed\xa0\x80", "\"surrogate\\ufffd\\ufffd\\ufffd\""},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(JsonString(text), expected) << text;
}

TEST(EventTraceFormat, ArgumentsFormOneArray) {
    std::string json;
    AppendTraceArguments(json);
    EXPECT_EQ(json, "[]");
    // The function appends to what is already there, so the text has to be emptied between the two
    // calls.
    json.clear();
    AppendTraceArguments(json, 1, std::string("GunHit"), true);
    EXPECT_EQ(json, "[1,\"GunHit\",true]");
}
