#pragma once

#include "Utility/EnumEntry.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Mirefold::Utilities {

/// Every visible text by localisation key, and every displayed number and duration in its short
/// form. Static; single-threaded like the frame loop.
class Language {
public:
    /// Value i stands for the factor 10^(3 i); its name follows the scaled number (none for `P`).
    enum class NumberSuffix : std::int32_t {
        P = 0,
        K = 1,
        M = 2,
        B = 3,
        T = 4,
        Q = 5,
        Count = 6,
    };

    /// Names in declaration order.
    friend constexpr auto EnumEntries(NumberSuffix) {
        using E = NumberSuffix;
        using Entry = EnumEntry<E>;
        return std::array{Entry{E::P, "P"}, Entry{E::K, "K"}, Entry{E::M, "M"},        Entry{E::B, "B"},
                          Entry{E::T, "T"}, Entry{E::Q, "Q"}, Entry{E::Count, "Count"}};
    }

    /// The language the game starts in; its terms are content/Localization/en.json (languages are named by
    /// their code).
    static constexpr std::string_view DefaultLanguage = "en";

    /// The translation of `key` in the current language; a term the language lacks falls back to
    /// the default language's; `key` itself when neither has it (each such key is logged once,
    /// not on every call).
    static std::string GetString(std::string_view key);

    /// Replaces the term table with a flat JSON object (key to text) read from `path`; the
    /// language becomes the file's stem. On failure (unreadable file, not an object) the current
    /// table stays and the reason is logged; a member that is not text is logged and skipped.
    static bool LoadFromFile(const std::filesystem::path& path);

    /// Loads `<localizationFolder>/<code>.json`, as `LoadFromFile`; for another language than the
    /// default one the folder's default table is loaded too, for the terms it lacks. A code is
    /// letters, digits, '-' and '_' (at most 16); another is refused and logged.
    static bool SetLanguage(std::string_view code, const std::filesystem::path& localizationFolder);

    using Terms = std::map<std::string, std::string, std::less<>>;

    /// The current language's terms (without the default language's behind them).
    static const Terms& GetTerms();

    /// Replaces the term table directly (tests, tools) and names its language.
    static void SetTerms(std::map<std::string, std::string, std::less<>> terms,
                         std::string_view language = "");

    /// The default language's terms, asked for a term the current table lacks (tests, tools).
    static void SetFallbackTerms(Terms terms);

    /// The current language's name; empty before any table is set.
    static std::string GetLanguage();

    /// `text` with each "{n}" replaced by `args[n]`; "{{" and "}}" are literal braces. A placeholder
    /// that is malformed or names no argument is left as written.
    static std::string FormatArgs(std::string_view text, const std::vector<std::string>& args);

    /// `FormatArgs` with each argument written as text (numbers in their shortest form).
    template <class... Args>
    static std::string Format(std::string_view text, const Args&... args) {
        return FormatArgs(text, std::vector<std::string>{ToText(args)...});
    }

    /// The number as a short display string: below 1000 rounded to `decimalPlaces` decimals (below
    /// 10) or to a whole number, otherwise scaled to the largest suffix K, M, B, T or Q it reaches and
    /// rounded to `decimalPlaces` decimals. Halves go to the even neighbour; the language's decimal
    /// separator ("NumberFormat/DecimalSeparator": a period in English, a comma in German) separates
    /// decimals; trailing zeros are dropped. `decimalPlaces` is clamped to 0..15.
    static std::string FormatNumber(double number, int decimalPlaces);

    /// The number rounded to a whole one (halves to even) and written in full, its thousands
    /// grouped by the language's "NumberFormat/GroupSeparator" ("12,345" in English, "12.345" in
    /// German): counts such as statistics.
    static std::string FormatWholeNumber(double number);

    /// `text`, shown in the language of `previous`, in the current language: a whole term becomes
    /// its translation, a filled-in term is filled again with its values (each also carried over),
    /// and numbers take the current separators. Text that is none of these stays as it is. Lets
    /// screens already built follow a change of language at once.
    static std::string Retranslate(std::string_view text, const Terms& previous);

    /// The term "Toast/RefreshesIn" with {0} the short duration of `totalSeconds`.
    static std::string GetShortRefreshesInString(double totalSeconds);

    /// The term "TimeFormat/DH" (days, hours), "TimeFormat/HM" (hours, minutes) or "TimeFormat/MS"
    /// (minutes, seconds), whichever is the largest unit present, with two-digit numbers. The
    /// duration is rounded to whole milliseconds; a negative one reads as zero.
    static std::string GetShortRemainingTimeString(double totalSeconds);

    /// The value with a leading "0" when it is 0 to 9.
    static std::string TimeToString(int value);

private:
    static std::string ToText(std::string_view text) { return std::string(text); }
    static std::string ToText(const std::string& text) { return text; }
    static std::string ToText(const char* text) { return text; }
    static std::string ToText(double number);
    template <class T>
    requires std::is_integral_v<T>
    static std::string ToText(T number) { return std::to_string(number); }
    static std::string ToText(float number) { return ToText(static_cast<double>(number)); }
};

}  // namespace Mirefold::Utilities
