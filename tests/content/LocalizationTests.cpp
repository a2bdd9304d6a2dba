// The English table holds every text the game asks for: each key the code names as it stands
// (`Language::GetString("UI/Play")`), each key the screens compose from an enumeration, an economy
// id or a shop pack, and the screens' fixed labels; and it names no key twice (the second would
// silently win).

#include "Meta/Economy/EconomyID.h"
#include "Meta/Economy/EconomyIds.h"
#include "Meta/Items/ItemSlot.h"
#include "Structs/Enums/FeatureType.h"
#include "Structs/Enums/ItemRarity.h"
#include "Structs/Enums/ObjectiveType.h"
#include "Structs/Enums/ShopCategory.h"
#include "Structs/Enums/ShopLabel.h"
#include "Structs/Enums/Stat.h"
#include "Structs/Enums/TutorialType.h"
#include "Utility/EnumText.h"
#include "engine/Serialization/Json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Mirefold::Kavo2;
using Mirefold::Utilities::EnumToString;
using Mirefold::Utilities::EnumToUpperString;
using Mirefold::Utilities::EnumValues;

// The paths below are derived from this one. Namespace-scope objects of one source file are
// initialized in the order they are defined, so it has to stay first.
const std::filesystem::path ContentRoot = KAVO2_SOURCE_CONTENT_DIR;
const std::filesystem::path SourceRoot = ContentRoot.parent_path();
const std::filesystem::path EnglishTable = ContentRoot / "Localization" / "en.json";
const std::filesystem::path LocalizationFolder = ContentRoot / "Localization";

// Reads the file byte for byte; binary mode keeps line ends as they are. A file that can't be
// opened gives an empty string and no error, so callers either assert on the text or let the JSON
// parser throw on it.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

/// The top-level keys of a table, in order, each as often as the file names it.
std::vector<std::string> ReadKeys(const std::string& text) {
    std::vector<std::string> keys;
    // The keys are collected while parsing because the finished object holds each name once: a
    // repeated key would already be gone from it.
    const nlohmann::json parsed = nlohmann::json::parse(
        text, [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& value) {
            // The members of the outermost object are reported at depth 1. Keys of nested objects
            // come deeper and are skipped, so the same name inside two nested objects is no
            // duplicate.
            if (event == nlohmann::json::parse_event_t::key && depth == 1)
                keys.push_back(value.get<std::string>());
            // True keeps the parsed element. Nothing is filtered here; the callback only listens.
            return true;
        });
    // The parsed value itself is not needed, only the calls made on the way.
    static_cast<void>(parsed);
    return keys;
}

// Counts each key and returns those seen more than once, sorted by name because the map is. A key
// that occurs three times is still listed once.
std::vector<std::string> FindDuplicates(const std::vector<std::string>& keys) {
    std::map<std::string, int> counts;
    for (const auto& key : keys) ++counts[key];
    std::vector<std::string> twice;
    for (const auto& [key, count] : counts) {
        if (count > 1) twice.push_back(key);
    }
    return twice;
}

/// Every `GetString("...")` whose argument is one whole literal, in `text`.
std::set<std::string> FindLiteralKeys(const std::string& text) {
    // Matched as plain text, so a call is found with or without a `Language::` in front, and also
    // inside a comment.
    static constexpr std::string_view Call = "GetString(";
    std::set<std::string> keys;
    // Returns the first position at or after `at` that is not white space, or the text's size if
    // there is none, which is why callers test the bound before they index. The cast is needed
    // because std::isspace is undefined for negative char values.
    const auto skipSpace = [&](std::size_t at) {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
        return at;
    };
    // The search resumes one character after the last match, so each `continue` below simply moves
    // on to the next call.
    for (auto at = text.find(Call); at != std::string::npos; at = text.find(Call, at + 1)) {
        std::size_t open = skipSpace(at + Call.size());
        // The argument is a variable or another expression, as in `GetString(key)`; no key can be
        // read from it.
        if (open >= text.size() || text[open] != '"') continue;
        // This takes the next quote even if it is escaped. A literal with an escaped quote is then
        // cut short right after its backslash, and the backslash test below rejects it.
        const std::size_t close = text.find('"', open + 1);
        // No quote is left in the rest of the text, so no later call can hold a literal either.
        if (close == std::string::npos) break;
        const std::string literal = text.substr(open + 1, close - open - 1);
        const std::size_t after = skipSpace(close + 1);
        // A literal followed by more (`"Economy/" + id`) is a prefix, checked with its families.
        if (after < text.size() && text[after] == ')' && literal.find('\\') == std::string::npos) {
            // A set, so a key used several times in one file is kept once.
            keys.insert(literal);
        }
    }
    return keys;
}

/// The keys the code names as literals, with the file that names each first.
std::map<std::string, std::string> LiteralKeysInSources() {
    // Runs FindLiteralKeys over each source file under the three folders and remembers where a key
    // was met, so that a missing key can be reported with a file to look in.
    std::map<std::string, std::string> keys;
    for (const char* folder : {"game", "app", "engine"}) {
        const auto root = SourceRoot / folder;
        // The directory iterator would throw on a folder that does not exist.
        if (!std::filesystem::is_directory(root)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            const auto extension = entry.path().extension();
            // Only regular .cpp and .h files are read; keys named in files with another extension
            // are not seen.
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
            for (const auto& key : FindLiteralKeys(ReadText(entry.path()))) {
                // emplace leaves an existing entry alone, so the first file met stays. The three
                // folders are walked in the order listed, but the order of files within a folder
                // is up to the file system.
                keys.emplace(key, std::filesystem::relative(entry.path(), SourceRoot).string());
            }
        }
    }
    return keys;
}

/// The keys the screens compose, and their fixed labels, with where each comes from.
std::map<std::string, std::string> ComposedKeys() {
    // FindLiteralKeys skips keys that are put together at run time, so they are rebuilt here the
    // way the screens do it. Whoever composes a new kind of key has to add it here, or its absence
    // from the table goes unnoticed.
    std::map<std::string, std::string> keys;
    // The first reason given for a key wins; adding the same key again changes nothing.
    const auto add = [&](const std::string& key, const std::string& why) { keys.emplace(key, why); };

    // Economy names and descriptions: toasts, reward tiles and the info popup.
    std::vector<std::string> ids = {
        std::string(Meta::EconomyID::Currency::Gold), std::string(Meta::EconomyID::Currency::Gem),
        std::string(Meta::EconomyID::Currency::Energy), std::string(Meta::EconomyID::Special::NoAd)};
    // Each feature has an economy id of its own, so a new FeatureType value asks for a name and a
    // description without a change here.
    for (auto feature : EnumValues<Enums::FeatureType>())
        ids.push_back(Meta::EconomyIds::GetFeatureId(feature));
    for (const auto& id : ids) {
        // Two keys per id: an id "X" needs both "Economy/X" and "Economy/Description/X".
        add("Economy/" + id, "the name of economy id " + id);
        add("Economy/Description/" + id, "the info popup of " + id);
    }

    // Item names on the item sheet, one per item of the shipped catalogue.
    const auto items =
        nlohmann::json::parse(ReadText(ContentRoot / "RemoteConfigSettings/ItemSettings.json"));
    const auto rarities = EnumValues<Enums::ItemRarity>();
    // itemCounts is indexed by the position of the rarity in the enumeration. The loop ends at the
    // shorter of the two, so a list that covers only the first rarities is fine and entries beyond
    // the last rarity are ignored.
    for (std::size_t r = 0; r < rarities.size() && r < items.at("itemCounts").size(); ++r) {
        // Capes are not in this list: their names come from one asset each, read further down.
        for (auto slot : {Meta::ItemSlot::Weapon, Meta::ItemSlot::Hat, Meta::ItemSlot::Accessory}) {
            // The count holds for each of the three slots. A count of 2 gives the indexes 0 and 1
            // per slot, so six names for that rarity.
            for (int i = 0; i < items.at("itemCounts")[r].get<int>(); ++i) {
                add(Meta::EconomyIds::GetItemId(slot, rarities[r], i), "an item's name");
            }
        }
    }
    // One asset describes one cape, with its own rarity and index. The iterator throws if the
    // folder is missing, which fails the test that called.
    for (const auto& entry :
         std::filesystem::directory_iterator(ContentRoot / "RemoteConfigSettings/Items/Capes")) {
        const auto cape = nlohmann::json::parse(ReadText(entry.path()));
        for (auto rarity : rarities) {
            // The asset stores the rarity as text, so it is compared with the name of each
            // enumeration value until one fits. A name that fits none adds no key.
            if (cape.at("rarity").get<std::string>() == EnumToString(rarity)) {
                add(Meta::EconomyIds::GetItemId(Meta::ItemSlot::Cape, rarity, cape.at("index").get<int>()),
                    "a cape's name");
            }
        }
    }
    for (auto rarity : rarities) add("Rarity/" + std::string(EnumToString(rarity)), "a rarity's name");

    for (auto stat : EnumValues<Enums::Stat>()) {
        // A stat needs two terms: "Stats/<name>" for its title and "Stats/<name>Amount" for the
        // line that shows its value.
        add("Stats/" + std::string(EnumToString(stat)), "a talent's name");
        add("Stats/" + std::string(EnumToString(stat)) + "Amount", "a stat's value");
    }

    for (auto type : EnumValues<Enums::ObjectiveType>()) {
        // This objective has one title per item slot, numbered from zero: "Objective/EquipXSlot0",
        // "Objective/EquipXSlot1" and so on. The other types have a single title.
        if (type == Enums::ObjectiveType::EquipXSlot) {
            // `count` serves as the end of the range, so a slot added before it asks for its title
            // by itself.
            for (int slot = 0; slot < static_cast<int>(Meta::ItemSlot::count); ++slot) {
                add("Objective/EquipXSlot" + std::to_string(slot), "a journey title");
            }
        } else {
            add("Objective/" + std::string(EnumToString(type)), "a journey title");
        }
    }

    // The shop's tabs, packs and labels.
    for (auto category : EnumValues<Enums::ShopCategory>()) {
        // Tabs, labels and packs share the prefix "Shop/". Tabs use the enumeration name as
        // written, labels its upper-case form.
        add("Shop/" + std::string(EnumToString(category)), "a shop tab");
    }
    for (auto label : EnumValues<Enums::ShopLabel>()) {
        // None gets no key, so the table need not hold one for it.
        if (label != Enums::ShopLabel::None) add("Shop/" + EnumToUpperString(label), "a shop label");
    }
    for (const auto& entry :
         std::filesystem::directory_iterator(ContentRoot / "RemoteConfigSettings/Shop/InAppPurchasing")) {
        // The pack's key comes from the asset's file name without its extension: "Starter.json"
        // would need "Shop/Starter". Renaming an asset therefore calls for renaming its term in
        // the tables.
        add("Shop/" + entry.path().stem().string(), "a shop pack's name");
    }

    // The tutorial lessons' introductions and the strike texts.
    for (auto type : EnumValues<Enums::TutorialType>()) {
        // Only the text numbered 0 is asked for here, one per tutorial type.
        add("Tutorial/" + std::string(EnumToString(type)) + "0", "a tutorial introduction");
    }
    add("Tutorial/StrikeRight", "the tutorial's strike text");
    add("Tutorial/StrikeLeft", "the tutorial's strike text");

    // The power banner and the fixed labels of the menu, top bar, journey, items, summon,
    // talents, run, end of run, revive, pause, settings and toasts.
    for (const char* key : {"UI/+AmountPercent",
                            "UI/-AmountPercent",
                            "UI/xAmount",
                            "UI/Chapter",
                            "UI/UnlockChapter",
                            "UI/xDividedY",
                            "UI/Mission",
                            "UI/LevelX",
                            "UI/LevelXShort",
                            "UI/Maxed",
                            "Summon/OpenX",
                            "Talents/UpgradedXTimes",
                            "UI/REVIVED",
                            "UI/RUNEBLAST",
                            "UI/CHEATDEATH",
                            "EndGame/Lose",
                            "EndGame/TrialPassed",
                            "EndGame/StageCleared",
                            "UI/ChapterSubstage",
                            "UI/RemainingAttempts",
                            "UI/ON",
                            "UI/OFF",
                            "UI/Sound",
                            "UI/Music",
                            "UI/Vibration",
                            "Toast/NotEnoughX",
                            "Toast/RefreshesIn",
                            "Toast/NoConnection",
                            "Toast/NoAdAvailable",
                            "TimeFormat/DH",
                            "TimeFormat/HM",
                            "TimeFormat/MS"}) {
        // These keys can't be derived from an enumeration or an asset, so the list is kept by
        // hand.
        add(key, "a screen's label");
    }
    return keys;
}

// Guards against a repeated key, which a JSON parser accepts without complaint.
TEST(EnglishTable, NamesNoKeyTwice) {
    const std::vector<std::string> keys = ReadKeys(ReadText(EnglishTable));
    // A table without keys has no duplicates either, so it would pass the next check for the wrong
    // reason.
    ASSERT_FALSE(keys.empty()) << EnglishTable;
    EXPECT_EQ(FindDuplicates(keys), std::vector<std::string>{});
}

// Feeds ReadKeys a small table with a known duplicate. All three mentions must come back, although
// the parsed object would hold two keys; otherwise NamesNoKeyTwice could never fail.
TEST(EnglishTable, TheDuplicateCheckSeesAKeyNamedTwice) {
    const auto keys =
        ReadKeys(R"({"UI/Play": "PLAY", "Toast/NoConnection": "a", "Toast/NoConnection": "b"})");
    EXPECT_EQ(keys.size(), 3u);
    EXPECT_EQ(FindDuplicates(keys), std::vector<std::string>{"Toast/NoConnection"});
}

// Five calls, three keys. The call with a prefix and the one with a variable are dropped, while
// spaces or a line break around the literal do no harm.
TEST(EnglishTable, TheSourceScanTakesWholeLiteralsOnly) {
    const std::string code = R"(Language::GetString("UI/Play"); Language::GetString( "UI/Shop" );
        Language::GetString("Economy/" + id); Language::GetString(key); GetString(
            "Toast/NoConnection"))";
    EXPECT_EQ(FindLiteralKeys(code), (std::set<std::string>{"UI/Play", "UI/Shop", "Toast/NoConnection"}));
}

// Compares the keys found in the sources with those of the table. Keys the table holds but no
// source names are not reported.
TEST(EnglishTable, HoldsEveryKeyTheCodeNames) {
    const auto table = ReadKeys(ReadText(EnglishTable));
    const std::set<std::string> present(table.begin(), table.end());
    const auto named = LiteralKeysInSources();
    // If the folders were not found or the scan matched nothing, the loop below would have nothing
    // to miss and the test would pass.
    ASSERT_FALSE(named.empty()) << "no GetString(\"...\") found under " << SourceRoot;
    std::vector<std::string> missing;
    for (const auto& [key, file] : named) {
        if (!present.contains(key)) missing.push_back(key + " (" + file + ")");
    }
    // Comparing with an empty list, instead of testing for emptiness, makes gtest print the
    // missing entries.
    EXPECT_EQ(missing, std::vector<std::string>{});
}

// The same comparison for the composed keys. Reading the item and shop assets can throw, and gtest
// then reports the test as failed.
TEST(EnglishTable, HoldsEveryKeyTheScreensCompose) {
    const auto table = ReadKeys(ReadText(EnglishTable));
    const std::set<std::string> present(table.begin(), table.end());
    std::vector<std::string> missing;
    for (const auto& [key, why] : ComposedKeys()) {
        if (!present.contains(key)) missing.push_back(key + " (" + why + ")");
    }
    EXPECT_EQ(missing, std::vector<std::string>{});
}

/// The placeholders of a term ("{0}", "{1}"...), each once, in order of number.
std::set<std::string> Placeholders(const std::string& term) {
    std::set<std::string> found;
    // The brackets are kept in the result, so "{0}" is stored as such. A set makes repeats count
    // once.
    for (std::size_t at = term.find('{'); at != std::string::npos; at = term.find('{', at + 1)) {
        // A doubled brace stands for a literal one. Stepping onto the second brace makes the next
        // search start behind it: in "{{0}}" the position goes from 0 to 1, the search resumes at
        // 2 and finds no further opening brace.
        if (at + 1 < term.size() && term[at + 1] == '{') {
            ++at;
            continue;
        }
        const std::size_t close = term.find('}', at);
        // An opening brace that is never closed is no placeholder and is ignored.
        if (close != std::string::npos) found.insert(term.substr(at, close - at + 1));
    }
    return found;
}

/// Every other shipped table: each says everything the English one says, with the same
/// placeholders, names no key twice and no key English lacks.
class TranslatedTable : public ::testing::TestWithParam<std::string> {};

TEST_P(TranslatedTable, HasEveryEnglishKeyWithTheSamePlaceholders) {
    const auto path = LocalizationFolder / (GetParam() + ".json");
    const std::string text = ReadText(path);
    // Checked before parsing, so an unreadable file is reported with its path and not as a parse
    // error.
    ASSERT_FALSE(text.empty()) << path;
    // Duplicates have to be looked for in the text, since the object parsed below holds each key
    // once.
    EXPECT_EQ(FindDuplicates(ReadKeys(text)), std::vector<std::string>{});
    const auto english = nlohmann::json::parse(ReadText(EnglishTable));
    const auto translated = nlohmann::json::parse(text);
    // The findings are gathered first and compared at the end, so one run shows all faults of a
    // table and not just the first.
    std::vector<std::string> missing, extra, empty, placeholders;
    for (const auto& [key, term] : english.items()) {
        if (!translated.contains(key)) {
            missing.push_back(key);
            // Without a translation there is nothing more to compare, and the key is reported
            // once, as missing.
            continue;
        }
        const std::string translation = translated.at(key).get<std::string>();
        if (translation.empty()) empty.push_back(key);
        // The sets are compared, not the order: a language may turn "{0} of {1}" into "{1}: {0}"
        // or repeat a placeholder, but may neither drop one nor add one.
        if (Placeholders(translation) != Placeholders(term.get<std::string>())) placeholders.push_back(key);
    }
    for (const auto& [key, term] : translated.items()) {
        // The loop above goes by the English keys and can't see these, so the translated table is
        // walked as well.
        if (!english.contains(key)) extra.push_back(key);
    }
    EXPECT_EQ(missing, std::vector<std::string>{}) << "keys without a translation";
    EXPECT_EQ(extra, std::vector<std::string>{}) << "keys English does not have";
    EXPECT_EQ(empty, std::vector<std::string>{}) << "empty translations";
    EXPECT_EQ(placeholders, std::vector<std::string>{}) << "translations whose placeholders differ";
}

// A table has to hold the name of its own language under its file name, as "Language/de" in
// de.json.
TEST_P(TranslatedTable, NamesItselfAndItsNumberSeparators) {
    const auto translated = nlohmann::json::parse(ReadText(LocalizationFolder / (GetParam() + ".json")));
    EXPECT_TRUE(translated.contains("Language/" + GetParam()));
    // An absent key reads as an empty string, so the checks below cover a missing separator too.
    const std::string decimal = translated.value("NumberFormat/DecimalSeparator", "");
    const std::string group = translated.value("NumberFormat/GroupSeparator", "");
    EXPECT_FALSE(decimal.empty());
    // With the same sign for both, a reader could not tell 1,234 as a whole number from a decimal
    // fraction. An empty group separator passes as long as the decimal one is set.
    EXPECT_NE(decimal, group);
}

// Lists the file names, without extension, of the tables beside the English one, so a new language
// is tested as soon as its file is in the folder. Subfolders are not searched, and the order is up
// to the file system.
std::vector<std::string> ShippedTranslations() {
    std::vector<std::string> codes;
    for (const auto& entry : std::filesystem::directory_iterator(LocalizationFolder)) {
        if (entry.path().extension() == ".json" && entry.path().stem() != "en")
            codes.push_back(entry.path().stem().string());
    }
    return codes;
}

// The list is made while gtest registers the tests, before any of them runs. The language code
// becomes the test's name, and gtest accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Shipped, TranslatedTable, ::testing::ValuesIn(ShippedTranslations()),
                         [](const auto& info) { return info.param; });

// With an empty list TranslatedTable would have no cases and nothing would fail. Requiring one
// known table keeps that from passing unnoticed.
TEST(TranslatedTables, TheGermanOneShips) {
    const auto codes = ShippedTranslations();
    EXPECT_NE(std::find(codes.begin(), codes.end(), "de"), codes.end());
}

// Pins down the two rules the comparison of translations relies on: a repeated placeholder counts
// once, and doubled braces count as text.
TEST(TranslatedTables, ThePlaceholderReaderSeesEachOnceAndSkipsLiteralBraces) {
    EXPECT_EQ(Placeholders("{1} of {0}, {0}"), (std::set<std::string>{"{0}", "{1}"}));
    EXPECT_EQ(Placeholders("{{0}} braces"), std::set<std::string>{});
}

}  // namespace
