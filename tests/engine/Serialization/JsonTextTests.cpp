/*
 * Checks that JSON text from outside is either parsed or refused with a readable reason, and that
 * values are described briefly enough for a message. A table drives TryParseJson over good texts,
 * numbers out of range, broken syntax and deep nesting.
 */
#include "engine/Serialization/Json.h"
#include "engine/Serialization/JsonText.h"

#include <gtest/gtest.h>

#include <string>

namespace Mirefold::Engine::Serialization {
namespace {

// The reason is a part of the expected error text and is looked at only when the text must not
// parse.
struct TextCase {
    std::string text;
    bool parses;
    const char* reason;
};

class TryParseJsonCases : public ::testing::TestWithParam<TextCase> {};

TEST_P(TryParseJsonCases, ParsesOrSaysWhyWithoutThrowing) {
    // A marker value: after a failed parse it must still be there, which shows that the output is
    // written on success only.
    nlohmann::json out = "untouched";
    std::string error;
    const bool parsed = TryParseJson(GetParam().text, out, error);
    EXPECT_EQ(parsed, GetParam().parses) << error;
    if (parsed) return;
    EXPECT_EQ(out, "untouched");
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// The limits are tested on both sides. 1.7e308 still fits a double, whose largest value is about
// 1.8e308, while 1e400 does not. 64 nested lists pass and 65 fail.
INSTANTIATE_TEST_SUITE_P(
    Texts, TryParseJsonCases,
    ::testing::Values(TextCase{R"({"a": [1, 2.5, "x"]})", true, ""}, TextCase{"1.7e308", true, ""},
                      TextCase{"1e400", false, "number overflow"},
                      TextCase{"[-1e400]", false, "number overflow"},
                      TextCase{"{\"a\": ", false, "not valid JSON"},
                      TextCase{std::string(64, '[') + std::string(64, ']'), true, ""},
                      TextCase{std::string(65, '[') + std::string(65, ']'), false, "nested deeper than 64"},
                      TextCase{std::string(100000, '[') + std::string(100000, ']'), false, "nested deeper"},
                      // Brackets inside strings are text, not nesting.
                      TextCase{"[\"" + std::string(100, '[') + "\"]", true, ""}));

TEST(DescribeJson, ShowsScalarsShortAndContainersBySizeOnly) {
    EXPECT_EQ(DescribeJson(nlohmann::json(3)), "number 3");
    EXPECT_EQ(DescribeJson(nlohmann::json("x")), "string \"x\"");
    EXPECT_EQ(DescribeJson(nlohmann::json::array({1, 2})), "a list of 2 entries");
    EXPECT_EQ(DescribeJson(nlohmann::json::object({{"a", 1}})), "an object of 1 members");
    // A text of 10000 characters has to be cut, or it would flood the message it is put into.
    const std::string described = DescribeJson(nlohmann::json(std::string(10000, 'a')));
    EXPECT_LT(described.size(), 120u);
}

}  // namespace
}  // namespace Mirefold::Engine::Serialization
