/*
 * Keeps the current language's terms in one table shared by the whole program and builds display
 * strings from it. Loading parses JSON into a separate map and hands it to SetTerms, which also
 * drops the earlier fallback terms and the record of reported keys, so a fallback must be
 * installed after the main table. Lookups try the current terms, then the fallback, and treat an
 * empty term as missing. Retranslation runs the other way: it finds the earlier term behind a
 * shown text, recovers the values filled into it and formats them again with the current table.
 * The table is used without locking.
 */
#include "Utility/Language.h"

#include "Utility/EnumText.h"
#include "engine/Core/Log.h"
#include "engine/Serialization/Json.h"
#include "engine/Serialization/JsonText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>
#include <utility>

namespace Mirefold::Utilities {

namespace {

// The shared state behind the static methods. The std::less<> comparators let a string_view key be
// looked up without building a std::string.
struct TermTable {
    std::map<std::string, std::string, std::less<>> terms;
    std::string language;
    // The default language's terms, behind a table that lacks some.
    std::map<std::string, std::string, std::less<>> fallback;
    // Keys already reported missing, so a label drawn every frame logs once.
    std::set<std::string, std::less<>> reportedMissing;
};

// The table is built on the first call, so initialisers of other static objects can use it in
// whatever order they run.
TermTable& Table() {
    static TermTable table;
    return table;
}

constexpr std::string_view DecimalSeparatorKey = "NumberFormat/DecimalSeparator";
constexpr std::string_view GroupSeparatorKey = "NumberFormat/GroupSeparator";

/// The term `key` of `terms`, else of the fallback table, else `otherwise`.
std::string Lookup(const Language::Terms& terms, std::string_view key, std::string_view otherwise) {
    if (const auto found = terms.find(key); found != terms.end() && !found->second.empty())
        return found->second;
    const Language::Terms& fallback = Table().fallback;
    if (const auto found = fallback.find(key); found != fallback.end() && !found->second.empty())
        return found->second;
    return std::string(otherwise);
}

// Takes the terms as a parameter because Retranslate needs the separators of an earlier table as
// well as the current ones.
std::string DecimalSeparator(const Language::Terms& terms) {
    return Lookup(terms, DecimalSeparatorKey, ".");
}

std::string GroupSeparator(const Language::Terms& terms) {
    return Lookup(terms, GroupSeparatorKey, ",");
}

/// `text` with every period replaced by `separator`.
std::string WithDecimalSeparator(std::string text, std::string_view separator) {
    // Text from WriteRounded holds at most one period, so replacing the first one is enough.
    if (separator == ".") return text;
    const std::size_t at = text.find('.');
    if (at != std::string::npos) text.replace(at, 1, separator);
    return text;
}

/// Reads a flat JSON object of terms; false (and the reason logged) when it is not one.
bool ReadTerms(const std::filesystem::path& path, Language::Terms& terms) {
    std::ifstream file(path);
    if (!file) {
        Engine::Log::Error("Cannot open localisation file " + path.string());
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    nlohmann::json document;
    // Invalid JSON and valid JSON of another shape, such as an array, are refused alike, before
    // anything is added to the terms.
    if (std::string error;
        !Engine::Serialization::TryParseJson(text.str(), document, error) || !document.is_object()) {
        Engine::Log::Error("Localisation file " + path.string() + " is not a JSON object of terms");
        return false;
    }
    for (const auto& [key, value] : document.items()) {
        // One bad member costs only itself; the rest of the table still loads.
        if (!value.is_string()) {
            Engine::Log::Error("Localisation file " + path.string() + ": term \"" + key + "\" is not text");
            continue;
        }
        terms.emplace(key, value.get<std::string>());
    }
    return true;
}

// Indexed by NumberSuffix, so both must keep the same order: entry 2 is 1e6 and M is 2.
constexpr std::array<double, 6> SuffixFactors{1.0, 1e3, 1e6, 1e9, 1e12, 1e15};
constexpr int MaxDecimalPlaces = 15;

/// `value` rounded to `decimalPlaces` decimals from its exact binary value (true halves to even),
/// in the shortest form: no trailing zeros, no lone point, no "-0".
std::string WriteRounded(double value, int decimalPlaces) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Fixed notation of a double below 1e308 with 15 decimals fits in 330 characters.
    std::array<char, 340> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::fixed, decimalPlaces);
    if (error != std::errc{}) return "0";
    std::string text(buffer.data(), end);
    // Zeros are stripped only after a decimal point; otherwise "100" would shrink to "1". With a
    // point, "2.50" becomes "2.5", and "3.00" becomes "3." and then "3".
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
    }
    // A small negative value can round to zero and keep its sign: -0.04 with one decimal gives
    // "-0.0", which the stripping above turns into "-0".
    if (text == "-0") text = "0";
    return text;
}

}  // namespace

std::string Language::GetString(std::string_view key) {
    TermTable& table = Table();
    const auto found = table.terms.find(key);
    if (found != table.terms.end() && !found->second.empty()) return found->second;
    const auto fallback = table.fallback.find(key);
    const bool fallsBack = fallback != table.fallback.end() && !fallback->second.empty();
    // The insertion succeeds only the first time a key is missed, which limits the log to one line
    // per key until the record is cleared. A key served by the fallback is reported too.
    if (table.reportedMissing.insert(std::string(key)).second) {
        Engine::Log::Error("Missing translation for \"" + std::string(key) + "\" in language \"" +
                           table.language + "\"" +
                           (fallsBack ? "; using " + std::string(DefaultLanguage) : std::string()));
    }
    return fallsBack ? fallback->second : std::string(key);
}

// Reads into a local map, so a failed load leaves the table in use untouched. The language name
// comes from the file name: "de.json" gives "de".
bool Language::LoadFromFile(const std::filesystem::path& path) {
    Terms terms;
    if (!ReadTerms(path, terms)) return false;
    SetTerms(std::move(terms), path.stem().string());
    return true;
}

bool Language::SetLanguage(std::string_view code, const std::filesystem::path& localizationFolder) {
    // A code names a table in the folder, never a path elsewhere.
    const bool named =
        !code.empty() && code.size() <= 16 && std::all_of(code.begin(), code.end(), [](char c) {
            // The cast is needed because std::isalnum is undefined for negative values, which a
            // plain char can hold for non-ASCII bytes.
            return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_';
        });
    if (!named) {
        Engine::Log::Error("Not a language code: \"" + std::string(code) + "\"");
        return false;
    }
    // This has to come before the fallback is stored, since SetTerms clears the fallback on every
    // load.
    if (!LoadFromFile(localizationFolder / (std::string(code) + ".json"))) return false;
    // The default language has no other table behind it. For another language an unreadable
    // default file is logged but does not fail the switch; terms missing from the new table then
    // show as their keys.
    if (code != DefaultLanguage) {
        Terms fallback;
        if (ReadTerms(localizationFolder / (std::string(DefaultLanguage) + ".json"), fallback))
            Table().fallback = std::move(fallback);
    }
    return true;
}

const Language::Terms& Language::GetTerms() {
    return Table().terms;
}

// Call this after SetTerms, which would discard the fallback. Clearing the record lets keys still
// missing be logged again against the new fallback.
void Language::SetFallbackTerms(Terms terms) {
    Table().fallback = std::move(terms);
    Table().reportedMissing.clear();
}

void Language::SetTerms(std::map<std::string, std::string, std::less<>> terms, std::string_view language) {
    TermTable& table = Table();
    table.terms = std::move(terms);
    table.language = std::string(language);
    // Both belong to the table just replaced: the caller decides on a new fallback, and keys
    // missing from the new language deserve their own report.
    table.fallback.clear();
    table.reportedMissing.clear();
}

std::string Language::GetLanguage() {
    return Table().language;
}

std::string Language::FormatArgs(std::string_view text, const std::vector<std::string>& args) {
    std::string result;
    result.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // Doubled braces are tested before placeholders, so "{{0}}" comes out as the literal "{0}"
        // and takes no argument.
        if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
            result += c;
            i += 2;
            continue;
        }
        if (c == '{') {
            const std::size_t close = text.find('}', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view digits = text.substr(i + 1, close - i - 1);
                std::size_t index = 0;
                const auto [end, error] =
                    std::from_chars(digits.data(), digits.data() + digits.size(), index);
                // The whole text between the braces must be a number with an argument behind it.
                // "{1x}", "{}" or "{5}" with two arguments fall through, and the brace is copied
                // as an ordinary character.
                if (!digits.empty() && error == std::errc{} && end == digits.data() + digits.size() &&
                    index < args.size()) {
                    // The argument is appended without being scanned again, so braces inside a
                    // value stay as they are.
                    result += args[index];
                    i = close + 1;
                    continue;
                }
            }
        }
        result += c;
        ++i;
    }
    return result;
}

// Gives the shortest text that reads back as the same double, so 0.1 is "0.1". The language's
// separators are not applied here; FormatNumber does that.
std::string Language::ToText(double number) {
    if (!std::isfinite(number)) return WriteRounded(number, 0);
    std::array<char, 32> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
    if (error != std::errc{}) return "0";
    return std::string(buffer.data(), end);
}

std::string Language::FormatNumber(double number, int decimalPlaces) {
    decimalPlaces = std::clamp(decimalPlaces, 0, MaxDecimalPlaces);
    if (!std::isfinite(number)) return WriteRounded(number, 0);
    const std::string separator = DecimalSeparator(Table().terms);
    // Values below 1000, negative ones included, get no suffix. Decimals are kept only below 10:
    // with one decimal, 9.46 gives "9.5" and 94.6 gives "95".
    if (number < 1000.0) {
        return WithDecimalSeparator(WriteRounded(number, number < 10.0 ? decimalPlaces : 0), separator);
    }
    std::string text;
    // Each factor the number reaches overwrites the text, so the largest one wins. For 12345 with
    // one decimal the first pass writes "12345", the second "12.3K", and the larger factors are
    // skipped.
    for (std::size_t i = 0; i < SuffixFactors.size(); ++i) {
        if (SuffixFactors[i] > number) continue;
        text = WithDecimalSeparator(WriteRounded(number / SuffixFactors[i], decimalPlaces), separator);
        if (i > 0) text += EnumToString(static_cast<NumberSuffix>(i));
    }
    return text;
}

std::string Language::FormatWholeNumber(double number) {
    if (!std::isfinite(number)) return WriteRounded(number, 0);
    const std::string digits = WriteRounded(number, 0);
    const std::size_t first = digits.front() == '-' ? 1 : 0;
    const std::string group = GroupSeparator(Table().terms);
    std::string text = digits.substr(0, first);
    for (std::size_t i = first; i < digits.size(); ++i) {
        // A separator goes wherever a multiple of three digits remains, but not before the first
        // digit. In "-123456" six digits remain at the first one, and without that check the
        // result would start with "-,".
        if (i > first && (digits.size() - i) % 3 == 0) text += group;
        text += digits[i];
    }
    return text;
}

std::string Language::GetShortRefreshesInString(double totalSeconds) {
    return Format(GetString("Toast/RefreshesIn"), GetShortRemainingTimeString(totalSeconds));
}

std::string Language::GetShortRemainingTimeString(double totalSeconds) {
    // About 31 000 years: far beyond any timer, and still exact in 64-bit milliseconds.
    constexpr double MaxSeconds = 1e12;
    // The comparison is false for NaN as well as for negative input, so both read as zero. The
    // upper limit also keeps the day count within an int.
    const double seconds = totalSeconds > 0.0 ? std::min(totalSeconds, MaxSeconds) : 0.0;
    const auto milliseconds = static_cast<std::int64_t>(std::llround(seconds * 1000.0));
    // Rounding to milliseconds comes first and whole seconds are then cut off: 59.9996 becomes
    // 60000 ms and shows one minute, while 59.9 stays at 59 seconds.
    const std::int64_t wholeSeconds = milliseconds / 1000;
    const int days = static_cast<int>(wholeSeconds / 86400);
    const int hours = static_cast<int>(wholeSeconds / 3600 % 24);
    const int minutes = static_cast<int>(wholeSeconds / 60 % 60);
    const int secs = static_cast<int>(wholeSeconds % 60);
    // Only the two largest units are shown. 90061 seconds is 1 day, 1 hour, 1 minute and 1 second,
    // and fills the days and hours term with "01" and "01".
    if (days > 0) return Format(GetString("TimeFormat/DH"), TimeToString(days), TimeToString(hours));
    if (hours > 0) return Format(GetString("TimeFormat/HM"), TimeToString(hours), TimeToString(minutes));
    return Format(GetString("TimeFormat/MS"), TimeToString(minutes), TimeToString(secs));
}

std::string Language::TimeToString(int value) {
    if (value >= 0 && value <= 9) return std::string{'0', static_cast<char>('0' + value)};
    return std::to_string(value);
}

}  // namespace Mirefold::Utilities

namespace Mirefold::Utilities {

namespace {

/// A term split into literal text and placeholder numbers ("Level {0}" → "Level ", 0).
struct Pattern {
    std::vector<std::string> literals;  // one more than placeholders
    std::vector<std::size_t> placeholders;
    // Characters of literal text in total; RetranslateText uses it to rank the terms that match.
    std::size_t literalLength = 0;
};

// Follows the brace rules of FormatArgs, so that a text it produced can be taken apart again;
// change both together. "Level {0}/{1}" gives the literals "Level ", "/" and "", the placeholders
// 0 and 1, and a literal length of 7. Returns false for a term without placeholders.
bool ParsePattern(std::string_view text, Pattern& pattern) {
    pattern.literals.assign(1, "");
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
            pattern.literals.back() += c;
            ++i;
            continue;
        }
        if (c == '{') {
            const std::size_t close = text.find('}', i + 1);
            std::size_t index = 0;
            if (close != std::string_view::npos) {
                const std::string_view digits = text.substr(i + 1, close - i - 1);
                const auto [end, error] =
                    std::from_chars(digits.data(), digits.data() + digits.size(), index);
                // The limit of 10 matches the ten value slots in RetranslateText, which
                // MatchPattern indexes without a check.
                if (!digits.empty() && error == std::errc{} && end == digits.data() + digits.size() &&
                    index < 10) {
                    pattern.placeholders.push_back(index);
                    pattern.literals.emplace_back();
                    i = close;
                    continue;
                }
            }
        }
        pattern.literals.back() += c;
    }
    for (const auto& literal : pattern.literals) pattern.literalLength += literal.size();
    return !pattern.placeholders.empty();
}

/// Whether `text` reads as `pattern` filled in, each value non-empty; the values by placeholder.
bool MatchPattern(const Pattern& pattern, std::string_view text, std::size_t part,
                  std::vector<std::string>& values) {
    const std::string& literal = pattern.literals[part];
    if (text.substr(0, literal.size()) != literal) return false;
    text.remove_prefix(literal.size());
    // After the last literal nothing may be left over, or the text is longer than the pattern.
    if (part == pattern.placeholders.size()) return text.empty();
    const std::size_t slot = pattern.placeholders[part];
    // Tries the shortest value first and lengthens it until the rest matches. For "Level 12"
    // against "Level {0}", "1" leaves "2" over and fails, then "12" succeeds.
    for (std::size_t length = 1; length <= text.size(); ++length) {
        const std::string value(text.substr(0, length));
        // A placeholder used twice in a term must stand for the same value in both places.
        if (!values[slot].empty() && values[slot] != value) continue;
        const std::string before = values[slot];
        values[slot] = value;
        if (MatchPattern(pattern, text.substr(length), part + 1, values)) return true;
        // Undoes the attempt, so a failed guess does not constrain the next length or an earlier
        // placeholder.
        values[slot] = before;
    }
    return false;
}

/// A number written with `fromDecimal` / `fromGroup` rewritten with the current separators; other
/// text unchanged. Only separators between digits are numbers' separators.
std::string ConvertNumbers(std::string_view text, const std::string& fromDecimal,
                           const std::string& fromGroup) {
    const std::string toDecimal = DecimalSeparator(Table().terms), toGroup = GroupSeparator(Table().terms);
    // With the same separators in both languages there is nothing to rewrite.
    if (fromDecimal == toDecimal && fromGroup == toGroup) return std::string(text);
    const auto isDigit = [&](std::size_t at) {
        return at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0;
    };
    std::string result;
    for (std::size_t i = 0; i < text.size();) {
        // Requiring a digit on both sides leaves sentence punctuation alone. From German to
        // English separators, "1.234,5." becomes "1,234.5.", its last period unchanged. Reading
        // the source text and writing to a separate result keeps a replaced separator from being
        // converted back.
        const bool between = i > 0 && isDigit(i - 1);
        if (between && !fromDecimal.empty() && text.substr(i, fromDecimal.size()) == fromDecimal &&
            isDigit(i + fromDecimal.size())) {
            result += toDecimal;
            i += fromDecimal.size();
        } else if (between && !fromGroup.empty() && text.substr(i, fromGroup.size()) == fromGroup &&
                   isDigit(i + fromGroup.size())) {
            result += toGroup;
            i += fromGroup.size();
        } else {
            result += text[i++];
        }
    }
    return result;
}

// Tries a whole term first, then a filled-in term, then plain number conversion. The depth counts
// how far the call is nested inside the values of filled-in terms.
std::string RetranslateText(std::string_view text, const Language::Terms& previous,
                            const std::string& fromDecimal, const std::string& fromGroup, int depth) {
    if (text.empty()) return {};
    // When several keys share the same text, the first in key order decides the translation.
    for (const auto& [key, term] : previous) {
        if (term == text) return Language::GetString(key);
    }
    // Values may themselves be filled-in terms, down to one level inside the outer text. Deeper
    // values are still matched as whole terms or converted as numbers, which bounds the recursion.
    if (depth < 2) {
        // The most specific filled-in term wins ("Level {0}" over "{0}").
        const std::string* bestKey = nullptr;
        std::vector<std::string> bestValues;
        std::size_t bestLength = 0;
        for (const auto& [key, term] : previous) {
            Pattern pattern;
            // The cheap tests come before the backtracking match. Terms with no literal text would
            // match anything, and a term no longer than the best so far cannot win, so ties go to
            // the earlier key.
            if (term.find('{') == std::string::npos || !ParsePattern(term, pattern) ||
                pattern.literalLength == 0 || pattern.literalLength <= bestLength)
                continue;
            std::vector<std::string> values(10);
            if (!MatchPattern(pattern, text, 0, values)) continue;
            bestKey = &key;
            bestValues = std::move(values);
            bestLength = pattern.literalLength;
        }
        if (bestKey) {
            // Slots the term does not use are empty and stay empty. Each remaining value is
            // translated or converted by itself before it is filled into the new term.
            for (auto& value : bestValues)
                value = RetranslateText(value, previous, fromDecimal, fromGroup, depth + 1);
            return Language::FormatArgs(Language::GetString(*bestKey), bestValues);
        }
    }
    return ConvertNumbers(text, fromDecimal, fromGroup);
}

}  // namespace

std::string Language::Retranslate(std::string_view text, const Terms& previous) {
    return RetranslateText(text, previous, DecimalSeparator(previous), GroupSeparator(previous), 0);
}

}  // namespace Mirefold::Utilities
