/*
 * Pins the 32-bit text hash to exact numbers and checks the conversion from UTF-8 to UTF-16 that
 * comes before it. The hash works on UTF-16 code units, so a narrow text and its wide form must
 * give the same result. Malformed input is replaced rather than refused, and a zero unit ends the
 * text.
 */
#include "Utility/StringHash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

namespace {

using Mirefold::Utilities::StringHash;

TEST(StringHash, AnEmptyTextHashesToTheTwoStartingLanesCombined) {
    // Both lanes start at 5381 and are joined as first + second * 1566083941. The sum is done in
    // unsigned arithmetic, where overflow wraps round, and only the result is turned into a signed
    // number.
    const auto expected = static_cast<std::int32_t>(5381u + 5381u * 1566083941u);
    EXPECT_EQ(StringHash::Get(""), expected);
    EXPECT_EQ(StringHash::Get(u""), expected);
}

struct KnownHash {
    const char* text;
    std::int32_t hash;
};

// GoogleTest finds this function by the type's namespace and uses it to print the parameter, so it
// has to stay beside KnownHash.
void PrintTo(const KnownHash& c, std::ostream* out) {
    *out << '"' << c.text << "\" -> " << c.hash;
}

class StringHashKnownTexts : public ::testing::TestWithParam<KnownHash> {};

// The numbers are fixed results: any change to the hash that alters its output fails here, even if
// the new hash is consistent with itself.
TEST_P(StringHashKnownTexts, GivesTheSameNumberEveryTime) {
    EXPECT_EQ(StringHash::Get(GetParam().text), GetParam().hash) << GetParam().text;
}

// Odd and even lengths, the content's seed, a stage id, two-byte and three-byte UTF-8 characters
// and a character beyond U+FFFF (a surrogate pair: two code units).
INSTANTIATE_TEST_SUITE_P(Texts, StringHashKnownTexts,
                         ::testing::Values(KnownHash{"a", 372029373}, KnownHash{"ab", 1093630535},
                                           KnownHash{"abc", 1099313834}, KnownHash{"Stage_0_1", -4465183},
                                           KnownHash{"kavo2-streets-1", 1346197234},
                                           KnownHash{"h\xC3\xA9llo", 1546290286},
                                           KnownHash{"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", -1377712661},
                                           KnownHash{"\xF0\x9F\x98\x80", 1126268081},
                                           KnownHash{"a\xF0\x9F\x98\x80"
                                                     "b",
                                                     -909217562}));

TEST(StringHash, ReadsUtf8AsUtf16CodeUnits) {
    EXPECT_EQ(StringHash::ToUtf16("h\xC3\xA9"), u"h\u00E9");
    // U+1F600 less 0x10000 is 0xF600. Its upper ten bits, 0x3D, are added to 0xD800 and its lower
    // ten, 0x200, to 0xDC00, which gives the pair D83D DE00.
    EXPECT_EQ(StringHash::ToUtf16("\xF0\x9F\x98\x80"), std::u16string(u"\xD83D\xDE00"));
    EXPECT_EQ(StringHash::Get("h\xC3\xA9llo"), StringHash::Get(u"h\u00E9llo"));
}

TEST(StringHash, MalformedUtf8BecomesTheReplacementCharacter) {
    // The literal is split because b is a hexadecimal digit and would otherwise be read as part of
    // the \xFF escape.
    EXPECT_EQ(StringHash::ToUtf16("a\xFF"
                                  "b"),
              u"a\uFFFDb");
    EXPECT_EQ(StringHash::ToUtf16("\xC3"), u"\uFFFD");          // cut short
    EXPECT_EQ(StringHash::ToUtf16("\xC0\xAF"), u"\uFFFD");      // overlong '/'
    EXPECT_EQ(StringHash::ToUtf16("\xED\xA0\x80"), u"\uFFFD");  // an encoded surrogate
}

TEST(StringHash, StopsAtACodeUnitZero) {
    // The length is passed explicitly; without it the string would already end at the zero and the
    // hash would never see it. The zero is tried at an even index here and at an odd one below.
    const std::u16string withZero(u"ab\0cd", 5);
    EXPECT_EQ(StringHash::Get(withZero), StringHash::Get(u"ab"));
    const std::u16string zeroSecond(u"abc\0d", 5);
    EXPECT_EQ(StringHash::Get(zeroSecond), StringHash::Get(u"abc"));
}

// The same characters in another order must differ, or stages such as 1_2 and 2_1 would share a
// hash.
TEST(StringHash, OrderOfCharactersMatters) {
    EXPECT_NE(StringHash::Get("ab"), StringHash::Get("ba"));
    EXPECT_NE(StringHash::Get("Stage_1_2"), StringHash::Get("Stage_2_1"));
}

}  // namespace
