#include "Utility/Language.h"

#include "Utility/EnumText.h"
#include "engine/Core/Log.h"
#include "engine/Serialization/JsonText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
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

struct TermTable {
    std::map<std::string, std::string, std::less<>> terms;
    std::string language;
    // Keys already reported missing, so a label drawn every frame logs once.
    std::set<std::string, std::less<>> reportedMissing;
};

TermTable& Table() {
    static TermTable table;
    return table;
}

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
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
    }
    if (text == "-0") text = "0";
    return text;
}

}  // namespace

std::string Language::GetString(std::string_view key) {
    TermTable& table = Table();
    const auto found = table.terms.find(key);
    if (found != table.terms.end() && !found->second.empty()) return found->second;
    if (table.reportedMissing.insert(std::string(key)).second) {
        Engine::Log::Error("Missing translation for \"" + std::string(key) + "\" in language \"" +
                           table.language + "\"");
    }
    return std::string(key);
}

bool Language::LoadFromFile(const std::filesystem::path& path) {
    std::ifstream file(path);
    if (!file) {
        Engine::Log::Error("Cannot open localisation file " + path.string());
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    nlohmann::json document;
    if (std::string error;
        !Engine::Serialization::TryParseJson(text.str(), document, error) || !document.is_object()) {
        Engine::Log::Error("Localisation file " + path.string() + " is not a JSON object of terms");
        return false;
    }
    std::map<std::string, std::string, std::less<>> terms;
    for (const auto& [key, value] : document.items()) {
        if (!value.is_string()) {
            Engine::Log::Error("Localisation file " + path.string() + ": term \"" + key + "\" is not text");
            continue;
        }
        terms.emplace(key, value.get<std::string>());
    }
    SetTerms(std::move(terms), path.stem().string());
    return true;
}

bool Language::SetLanguage(std::string_view code, const std::filesystem::path& localizationFolder) {
    return LoadFromFile(localizationFolder / (std::string(code) + ".json"));
}

void Language::SetTerms(std::map<std::string, std::string, std::less<>> terms, std::string_view language) {
    TermTable& table = Table();
    table.terms = std::move(terms);
    table.language = std::string(language);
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
                if (!digits.empty() && error == std::errc{} && end == digits.data() + digits.size() &&
                    index < args.size()) {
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
    if (number < 1000.0) {
        return WriteRounded(number, number < 10.0 ? decimalPlaces : 0);
    }
    std::string text;
    for (std::size_t i = 0; i < SuffixFactors.size(); ++i) {
        if (SuffixFactors[i] > number) continue;
        text = WriteRounded(number / SuffixFactors[i], decimalPlaces);
        if (i > 0) text += EnumToString(static_cast<NumberSuffix>(i));
    }
    return text;
}

std::string Language::GetShortRefreshesInString(double totalSeconds) {
    return Format(GetString("Toast/RefreshesIn"), GetShortRemainingTimeString(totalSeconds));
}

std::string Language::GetShortRemainingTimeString(double totalSeconds) {
    // About 31 000 years: far beyond any timer, and still exact in 64-bit milliseconds.
    constexpr double MaxSeconds = 1e12;
    const double seconds = totalSeconds > 0.0 ? std::min(totalSeconds, MaxSeconds) : 0.0;
    const auto milliseconds = static_cast<std::int64_t>(std::llround(seconds * 1000.0));
    const std::int64_t wholeSeconds = milliseconds / 1000;
    const int days = static_cast<int>(wholeSeconds / 86400);
    const int hours = static_cast<int>(wholeSeconds / 3600 % 24);
    const int minutes = static_cast<int>(wholeSeconds / 60 % 60);
    const int secs = static_cast<int>(wholeSeconds % 60);
    if (days > 0) return Format(GetString("TimeFormat/DH"), TimeToString(days), TimeToString(hours));
    if (hours > 0) return Format(GetString("TimeFormat/HM"), TimeToString(hours), TimeToString(minutes));
    return Format(GetString("TimeFormat/MS"), TimeToString(minutes), TimeToString(secs));
}

std::string Language::TimeToString(int value) {
    if (value >= 0 && value <= 9) return std::string{'0', static_cast<char>('0' + value)};
    return std::to_string(value);
}

}  // namespace Mirefold::Utilities
