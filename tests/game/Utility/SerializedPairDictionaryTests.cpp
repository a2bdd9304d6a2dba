/*
 * Checks a map that is stored as a list of pairs with text keys. OnAfterDeserialize rebuilds the
 * map from pairs, and OnBeforeSerialize rebuilds pairs from the map, so each call replaces what
 * its target held. A key that can't be read costs only its own entry: it is logged and the
 * remaining pairs still load. How a key is read depends on its type, so enumerations, integers,
 * strings and optional enumerations are tried in turn.
 */
#include "Structs/Enums/Stat.h"
#include "Utility/SerializedPairDictionary.h"
#include "engine/Core/Log.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Mirefold::Engine::LogCapture;
using Mirefold::Kavo2::Enums::Stat;
using Mirefold::Utilities::SerializedPairDictionary;

// The start of the log line for an enum key that can't be read; the key's text follows it. For an
// empty key the line is therefore just this prefix.
constexpr const char* ParseMessage = "Failed to parse enum value from string: ";
constexpr const char* ExceptionMessage = "Exception in OnAfterDeserialize: ";

// Case counts, so "hp" is not Stat::Hp. The two errors appear in the order of the pairs.
TEST(SerializedPairDictionary, StatKeysMustMatchAnEnumeratorExactly) {
    SerializedPairDictionary<Stat, float> dictionary;
    dictionary.pairs = {{"Hp", 1.0f}, {"hp", 2.0f}, {"", 3.0f}};
    LogCapture log;

    dictionary.OnAfterDeserialize();

    ASSERT_EQ(dictionary.size(), 1u);
    EXPECT_EQ(dictionary.at(Stat::Hp), 1.0f);
    EXPECT_EQ(log.GetErrors(), (std::vector<std::string>{std::string(ParseMessage) + "hp", ParseMessage}));
}

TEST(SerializedPairDictionary, OfTwoEqualIntKeysTheFirstWinsAndTheSecondIsLogged) {
    SerializedPairDictionary<int, std::string> dictionary;
    dictionary.pairs = {{"3", "first"}, {"3", "second"}};
    LogCapture log;

    dictionary.OnAfterDeserialize();

    ASSERT_EQ(dictionary.size(), 1u);
    EXPECT_EQ(dictionary.at(3), "first");
    ASSERT_EQ(log.GetErrors().size(), 1u);
    // rfind with position 0 looks only at the start of the text, so this checks that the line
    // begins with the message, whatever details follow.
    EXPECT_EQ(log.GetErrors()[0].rfind(ExceptionMessage, 0), 0u) << log.GetErrors()[0];
}

// Four of the six keys fail: letters, an empty text, 99999999999, which is beyond the range of
// int, and "1 2", where a number is followed by more text. They are logged under two different
// messages, three and one, four errors in all. "-7" and "12" load although broken keys stand
// around them.
TEST(SerializedPairDictionary, BrokenIntKeysAreSkippedAndTheRestLoads) {
    SerializedPairDictionary<int, int> dictionary;
    dictionary.pairs = {{"abc", 1}, {"", 2}, {"99999999999", 3}, {"-7", 4}, {"12", 5}, {"1 2", 6}};
    LogCapture log;

    dictionary.OnAfterDeserialize();

    EXPECT_EQ(dictionary, (std::map<int, int>{{-7, 4}, {12, 5}}));
    EXPECT_EQ(log.Count(ExceptionMessage), 3);
    EXPECT_EQ(log.Count("Failed to convert key to type int: "), 1);
    EXPECT_EQ(log.GetErrors().size(), 4u);
}

// A key may be the enumerator's number instead of its name: "4" is read as Stat::Hp. Being a
// number isn't enough, though; "10" is refused with the same message as an unknown name.
TEST(SerializedPairDictionary, EnumKeysAlsoReadTheirNumber) {
    SerializedPairDictionary<Stat, float> dictionary;
    dictionary.pairs = {{"4", 1.5f}, {"10", 2.0f}};
    LogCapture log;

    dictionary.OnAfterDeserialize();

    EXPECT_EQ(dictionary, (std::map<Stat, float>{{Stat::Hp, 1.5f}}));
    EXPECT_EQ(log.GetErrors(), std::vector<std::string>{std::string(ParseMessage) + "10"});
}

// "old" must be gone afterwards, since loading doesn't merge. For string keys an empty text is an
// ordinary key and is kept, unlike with enums and integers.
TEST(SerializedPairDictionary, ReadingReplacesWhatTheMapHeld) {
    SerializedPairDictionary<std::string, int> dictionary;
    dictionary["old"] = 1;
    dictionary.pairs = {{"Power", 2}, {"", 3}};

    dictionary.OnAfterDeserialize();

    EXPECT_EQ(dictionary, (std::map<std::string, int>{{"Power", 2}, {"", 3}}));
}

// The entries are put in out of order and come out in the map's order. The "stale" pair must
// disappear, or old entries would pile up with each save.
TEST(SerializedPairDictionary, WritingListsTheEntriesInKeyOrderAndReadsBackTheSameMap) {
    SerializedPairDictionary<Stat, float> dictionary;
    dictionary[Stat::RecoveryDuration] = 3.0f;
    dictionary[Stat::CritChance] = 0.1f;
    dictionary[Stat::Hp] = 2.0f;
    dictionary.pairs = {{"stale", 9.0f}};

    dictionary.OnBeforeSerialize();

    using Pair = SerializedPairDictionary<Stat, float>::KeyValue;
    EXPECT_EQ(dictionary.pairs,
              (std::vector<Pair>{{"CritChance", 0.1f}, {"Hp", 2.0f}, {"RecoveryDuration", 3.0f}}));
    // Copies just the map part, so the comparison after reading back doesn't involve pairs.
    const std::map<Stat, float> before = dictionary;
    dictionary.OnAfterDeserialize();
    EXPECT_EQ(dictionary, before);
}

TEST(SerializedPairDictionary, IntKeysAreWrittenInDecimal) {
    SerializedPairDictionary<int, int> dictionary;
    dictionary[-2] = 1;
    dictionary[10] = 2;

    dictionary.OnBeforeSerialize();

    using Pair = SerializedPairDictionary<int, int>::KeyValue;
    EXPECT_EQ(dictionary.pairs, (std::vector<Pair>{{"-2", 1}, {"10", 2}}));
}

// An empty key is a failed parse here, not an optional without a value, so it is logged and left
// out like "Nope". Only "Range" is left to be written back.
TEST(SerializedPairDictionary, OptionalEnumKeysParseAsTheirEnumeration) {
    SerializedPairDictionary<std::optional<Stat>, int> dictionary;
    dictionary.pairs = {{"Range", 1}, {"", 2}, {"Nope", 3}};
    LogCapture log;

    dictionary.OnAfterDeserialize();

    EXPECT_EQ(dictionary, (std::map<std::optional<Stat>, int>{{Stat::Range, 1}}));
    EXPECT_EQ(log.Count(ParseMessage), 2);
    dictionary.OnBeforeSerialize();
    ASSERT_EQ(dictionary.pairs.size(), 1u);
    EXPECT_EQ(dictionary.pairs[0].key, "Range");
}

// A value without a name still gets a key when written, so its entry isn't lost.
TEST(SerializedPairDictionary, AnUndefinedEnumKeyIsWrittenAsItsNumber) {
    SerializedPairDictionary<Stat, int> dictionary;
    dictionary[static_cast<Stat>(42)] = 1;

    dictionary.OnBeforeSerialize();

    ASSERT_EQ(dictionary.pairs.size(), 1u);
    EXPECT_EQ(dictionary.pairs[0].key, "42");
}

}  // namespace
