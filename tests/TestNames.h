#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace Mirefold::TestNames {

/// `text` as the name of a parameterised case, which GoogleTest allows only letters, digits and
/// '_' in: every word starts with a capital ("field 'basePower'" → "FieldBasePower") and numbers
/// that would run together keep a '_' between them ("[1, 0]" → "1_0").
inline std::string Of(std::string_view text) {
    std::string name;
    bool inWord = false;
    for (const char c : text) {
        const auto ch = static_cast<unsigned char>(c);
        if (!std::isalnum(ch)) {
            inWord = false;
            continue;
        }
        if (!inWord && !name.empty() && std::isdigit(ch) &&
            std::isdigit(static_cast<unsigned char>(name.back())))
            name += '_';
        name += inWord ? c : static_cast<char>(std::toupper(ch));
        inWord = true;
    }
    return name.empty() ? std::string("Empty") : name;
}

/// The words of several texts as one case name ({"--runs", "0"} → "Runs0").
inline std::string Of(const std::vector<std::string>& texts) {
    std::string joined;
    for (const std::string& text : texts) joined += text + ' ';
    return Of(joined);
}

/// Names every case of a parameterised suite after the field `Member` of its parameter, so that a
/// case keeps its name from build to build:
/// `INSTANTIATE_TEST_SUITE_P(Cases, Suite, Values(...), TestNames::Field<&Case::reason>)`.
template <auto Member>
struct FieldNamer {
    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        return Of(info.param.*Member);
    }
};
template <auto Member>
inline constexpr FieldNamer<Member> Field{};

}  // namespace Mirefold::TestNames
