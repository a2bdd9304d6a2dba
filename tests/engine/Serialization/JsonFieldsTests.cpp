/*
 * Reads, writes and compares the Sample record through its declared fields. Reading starts from a
 * record with default values and overwrites what the JSON names; a value of the wrong kind ends in
 * a FieldError that carries the path of the field. Writing is checked by reading the result back
 * and asking FirstDifference for a mismatch, so the round trip depends on the comparison that the
 * last tests cover on their own.
 */
#include "TestNames.h"
#include "engine/Serialization/FieldCompare.h"
#include "engine/Serialization/JsonFields.h"
#include "engine/Serialization/TestRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace Mirefold::Engine::Serialization {

// Gives the field code the names of the Shade values. A specialization has to be declared before
// the first use that would instantiate the general template, so it stands ahead of the tests.
template <>
struct EnumCodec<Testing::Shade> {
    static std::string Name(Testing::Shade shade) {
        switch (shade) {
            case Testing::Shade::Light:
                return "Light";
            case Testing::Shade::Dark:
                return "Dark";
        }
        // Reached only by a value that is no enumerator, such as 5, which gets an empty name.
        return {};
    }
    static std::optional<Testing::Shade> Parse(std::string_view text) {
        if (text == "Light") return Testing::Shade::Light;
        if (text == "Dark") return Testing::Shade::Dark;
        // The comparison is exact, so "dark" has no match although "Dark" does.
        return std::nullopt;
    }
};

namespace {

using nlohmann::json;
using Testing::Inner;
using Testing::Sample;
using Testing::Shade;

// Starts from a fresh Sample, so whatever the data leaves out shows its default. If a list is
// passed, the paths of members that match no field are added to it.
Sample Read(const json& data, std::vector<std::string>* unknown = nullptr) {
    Sample sample;
    ReadContext context{nullptr, unknown};
    ReadRecord(data, sample, context);
    return sample;
}

// Turns the outcome into text that a test can search. Other exceptions than FieldError are not
// caught, so they fail the test instead of passing for a field error.
std::string ErrorOf(const json& data) {
    try {
        Read(data);
    } catch (const FieldError& e) {
        return e.what();
    }
    return "no error";
}

TEST(JsonFields, ReadsEveryKindOfFieldByItsName) {
    const Sample sample = Read(json::parse(R"({
        "flag": true, "number": -3, "ratio": 0.25, "amount": 1e12, "text": "hi", "shade": "Dark",
        "tint": {"r": 1, "g": 0.5, "b": 0.25, "a": 0.75}, "point": {"x": 1, "y": 2},
        "position": {"x": 1, "y": 2, "z": 3}, "range": {"x": 4, "y": 9},
        "curve": {"keys": [{"time": 0, "value": 1, "inTangent": 0, "outTangent": 0}]},
        "inner": {"count": 2, "samples": [1, 2.5]}, "inners": [{"count": 1}, {"count": 2}],
        "shared": {"count": 5}})"));
    EXPECT_TRUE(sample.flag);
    EXPECT_EQ(sample.number, -3);
    EXPECT_FLOAT_EQ(sample.ratio, 0.25f);
    EXPECT_DOUBLE_EQ(sample.amount, 1e12);
    EXPECT_EQ(sample.text, "hi");
    EXPECT_EQ(sample.shade, Shade::Dark);
    EXPECT_EQ(sample.tint, (Color{1, 0.5f, 0.25f, 0.75f}));
    EXPECT_EQ(sample.point, (Vector2{1, 2}));
    EXPECT_EQ(sample.position, (Vector3{1, 2, 3}));
    EXPECT_EQ(sample.range, (Vector2Int{4, 9}));
    // The curve has a single key at time 0, so its value 1 also holds at time 3.
    EXPECT_FLOAT_EQ(sample.curve.Evaluate(3.0f), 1.0f);
    EXPECT_EQ(sample.inner.count, 2);
    EXPECT_EQ(sample.inner.samples, (std::vector<float>{1.0f, 2.5f}));
    ASSERT_EQ(sample.inners.size(), 2u);
    EXPECT_EQ(sample.inners[1].count, 2);
    ASSERT_NE(sample.shared, nullptr);
    EXPECT_EQ(sample.shared->count, 5);
}

TEST(JsonFields, FieldsTheObjectDoesNotNameKeepTheirValues) {
    Sample sample;
    sample.text = "kept";
    sample.inner.count = 4;
    ReadContext context;
    ReadRecord(json::parse(R"({"number": 1, "inner": {"samples": [3]}})"), sample, context);
    EXPECT_EQ(sample.number, 1);
    EXPECT_EQ(sample.text, "kept");
    // 100 is the default from Sample, as neither the test nor the data sets the amount.
    EXPECT_DOUBLE_EQ(sample.amount, 100.0);
    EXPECT_EQ(sample.inner.count, 4) << "a nested record is overwritten member by member";
    EXPECT_EQ(sample.inner.samples, (std::vector<float>{3.0f}));
}

TEST(JsonFields, AnEnumerationIsReadByNameOrByNumber) {
    EXPECT_EQ(Read(json{{"shade", 1}}).shade, Shade::Dark);
    EXPECT_EQ(Read(json{{"shade", "Light"}}).shade, Shade::Light);
    EXPECT_NE(ErrorOf(json{{"shade", "dark"}}).find("field 'shade'"), std::string::npos);
    // Numbers are checked as well: only 0 and 1 stand for a Shade.
    EXPECT_NE(ErrorOf(json{{"shade", 5}}).find("field 'shade'"), std::string::npos);
}

// Pairs a JSON text with the path its error must name. The text also feeds the generated test
// names.
struct BadValue {
    const char* data;
    const char* fieldPath;
};

class JsonFieldsWrongType : public ::testing::TestWithParam<BadValue> {};

TEST_P(JsonFieldsWrongType, IsAnErrorNamingTheField) {
    const std::string error = ErrorOf(json::parse(GetParam().data));
    // The quotes on both sides make the match exact: an error naming 'tint' does not pass for
    // 'tint.r'.
    EXPECT_NE(error.find(std::string("field '") + GetParam().fieldPath + "'"), std::string::npos) << error;
}

// Nothing is converted silently: 1 is no bool, true is no number and "7" is no integer. Range
// counts too: 3000000000 is above the int limit of 2147483647, and 1e300 is above the largest
// float, about 3.4e38. Nested paths join members with dots and count entries from 0, so the second
// entry of inners is inners[1].
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonFieldsWrongType,
    ::testing::Values(BadValue{R"({"flag": 1})", "flag"}, BadValue{R"({"number": "7"})", "number"},
                      BadValue{R"({"number": 2.5})", "number"},
                      BadValue{R"({"number": 3000000000})", "number"},
                      BadValue{R"({"ratio": "fast"})", "ratio"}, BadValue{R"({"ratio": 1e300})", "ratio"},
                      BadValue{R"({"text": 3})", "text"}, BadValue{R"({"tint": [1, 0, 0]})", "tint"},
                      BadValue{R"({"tint": {"r": "red"}})", "tint.r"},
                      BadValue{R"({"inner": {"samples": 3}})", "inner.samples"},
                      BadValue{R"({"inners": [{"count": 1}, {"count": true}]})", "inners[1].count"},
                      BadValue{R"({"curve": {"keys": [{"time": null}]}})", "curve.keys[0].time"},
                      BadValue{R"({"shared": null})", "shared"}),
    TestNames::Field<&BadValue::data>);

TEST(JsonFields, AWholeNumberWrittenWithAFractionIsAnInteger) {
    // 4.0 has no fractional part to lose, unlike the 2.5 that is refused above.
    EXPECT_EQ(Read(json{{"number", 4.0}}).number, 4);
}

TEST(JsonFields, MembersThatNoFieldDeclaresAreReportedWithTheirPath) {
    std::vector<std::string> unknown;
    Read(json::parse(R"({"$type": "Sample", "numbr": 1, "inner": {"cout": 2}})"), &unknown);
    // Sorted so that the check does not depend on the order in which the members are visited.
    std::sort(unknown.begin(), unknown.end());
    EXPECT_EQ(unknown, (std::vector<std::string>{"inner.cout", "numbr"})) << "\"$type\" is no stray member";
}

TEST(JsonFields, WritingAndReadingBackGivesAnEqualRecord) {
    // Every field gets a value other than its default. Read starts from defaults, so a field lost
    // on the way out or back would show up as a difference.
    Sample sample;
    sample.flag = true;
    sample.number = 42;
    sample.ratio = 0.1f;
    // This is the float 1.2 widened to a double. It needs all its digits, since shortening it to
    // 1.2 the way floats are shortened would give a different double.
    sample.amount = 1.2000000476837158;
    sample.text = "round";
    sample.shade = Shade::Dark;
    sample.tint = {0.3f, 0.6f, 0.9f, 1};
    sample.point = {-1.5f, 2};
    sample.position = {1, 2, 3};
    sample.range = {2, 5};
    sample.curve.keys = {{0, 0, 1, 1}, {1, 2, 0.5f, 0.5f}};
    sample.inner = {3, {0.1f, 0.2f}};
    sample.inners = {{1, {}}, {2, {7}}};
    sample.shared = std::make_shared<Inner>(Inner{9, {}});

    const json written = WriteRecord(sample);
    EXPECT_EQ(written["shade"], "Dark") << "enumerations are written by name";
    // Widened to a double, 0.1f would print as 0.10000000149011612.
    EXPECT_EQ(written["ratio"].dump(), "0.1") << "floats are written as their shortest decimal";
    const Sample back = Read(written);
    EXPECT_EQ(FirstDifference(sample, back), std::nullopt);
}

TEST(FieldCompare, NamesTheFirstDifferingFieldWithBothValues) {
    Sample a;
    a.inners = {{1, {0.5f}}, {2, {1.0f, 2.0f}}};
    Sample b = a;
    EXPECT_EQ(FirstDifference(a, b), std::nullopt);
    // Two fields differ from here on. The one declared first in Fields is reported, so text hides
    // the change in inners until it is set back.
    b.inners[1].samples[1] = 3.0f;
    b.text = "later field";
    EXPECT_EQ(FirstDifference(a, b), std::optional<std::string>("'text': \"default\" vs \"later field\""));
    b.text = a.text;
    EXPECT_EQ(FirstDifference(a, b), std::optional<std::string>("'inners[1].samples[1]': 2 vs 3"));
    b.inners.pop_back();
    // With lists of unequal length the sizes are reported, not the entry that is missing.
    EXPECT_EQ(FirstDifference(a, b), std::optional<std::string>("'inners': 2 entries vs 1 entries"));
}

TEST(FieldCompare, SharedValuesCompareByContent) {
    Sample a;
    Sample b;
    // Two separate allocations with equal content: comparing the pointers would call them
    // different.
    a.shared = std::make_shared<Inner>(Inner{1, {}});
    b.shared = std::make_shared<Inner>(Inner{1, {}});
    EXPECT_EQ(FirstDifference(a, b), std::nullopt);
    b.shared->count = 2;
    EXPECT_EQ(FirstDifference(a, b), std::optional<std::string>("'shared.count': 1 vs 2"));
    b.shared.reset();
    // With only one side set there is no content to compare, so the message tells which side has a
    // value.
    EXPECT_EQ(FirstDifference(a, b), std::optional<std::string>("'shared': set vs none"));
}

}  // namespace
}  // namespace Mirefold::Engine::Serialization
