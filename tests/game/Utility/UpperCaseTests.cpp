#include "Utility/UpperCase.h"

#include <gtest/gtest.h>

#include <string>

namespace Mirefold::Utilities {
namespace {

TEST(ToUpperInvariant, UpperCasesEveryLetterByItsSimpleMapping) {
    const struct {
        std::string text;
        std::string upper;
    } cases[] = {
        {"currency_gold", "CURRENCY_GOLD"},
        {"special_café", "SPECIAL_CAFÉ"},
        {"ÿ", "Ÿ"},                    // a letter whose capital lies in another block
        {"straße", "STRAßE"},          // ß has no single capital: kept
        {"ıi", "II"},                  // no Turkish dotted capital, whatever the device's language
        {"ǆ ǅ", "Ǆ Ǆ"},                // the title-case digraph too
        {"привет мир", "ПРИВЕТ МИР"},  // Cyrillic
        {"αβγ ᾳ", "ΑΒΓ ᾼ"},            // Greek, with the one-letter form of the subscript iota
        {"ａｂｃ", "ＡＢＣ"},          // full-width letters
        {"𐐨", "𐐀"},                    // beyond the basic plane (Deseret)
        {"日本語 123 _-", "日本語 123 _-"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToUpperInvariant(c.text), c.upper) << c.text;
}

TEST(ToUpperInvariant, BytesThatAreNotUtf8AreKeptAsTheyAre) {
    const std::string broken = std::string("a\xC3") + "\xFF" + "\xE2\x82" + "b";
    EXPECT_EQ(ToUpperInvariant(broken), std::string("A\xC3") + "\xFF" + "\xE2\x82" + "B");
    EXPECT_EQ(ToUpperInvariant("\xED\xA0\x80"), "\xED\xA0\x80") << "an encoded surrogate stays";
}

}  // namespace
}  // namespace Mirefold::Utilities
