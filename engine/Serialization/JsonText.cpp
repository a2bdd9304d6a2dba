/*
 * Turns outside text into JSON values and describes values in short messages. Nesting is measured
 * on the raw characters before the parser runs, so text that is too deep is turned away before a
 * value is built from it. Parser exceptions become a false result with a reason.
 */
#include "engine/Serialization/JsonText.h"

#include "engine/Serialization/Json.h"

namespace Mirefold::Engine::Serialization {

int JsonNestingDepth(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                // The character after a backslash is skipped, so in "a\"[" the escaped quote does
                // not end the string and the bracket is not counted.
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            // With a limit of 64, the 65th open level returns 65 at once and the rest goes unread.
            if (deepest > limit) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

bool TryParseJson(std::string_view text, nlohmann::json& out, std::string& error, int maxDepth) {
    if (JsonNestingDepth(text, maxDepth) > maxDepth) {
        error = "nested deeper than " + std::to_string(maxDepth) + " levels";
        return false;
    }
    try {
        // A throwing parse never reaches the assignment, which leaves `out` as it was.
        out = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        error = std::string("not valid JSON: ") + e.what();
        return false;
    } catch (const nlohmann::json::exception& e) {
        // out_of_range for a number no double holds.
        error = std::string("a value does not fit: ") + e.what();
        return false;
    }
    return true;
}

std::string DescribeJson(const nlohmann::json& value) {
    if (value.is_object()) return "an object of " + std::to_string(value.size()) + " members";
    if (value.is_array()) return "a list of " + std::to_string(value.size()) + " entries";
    constexpr std::size_t Limit = 80;
    // Invalid UTF-8 is replaced, since a strict dump would throw while a message is being built.
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > Limit) text = text.substr(0, Limit) + "...";
    return std::string(value.type_name()) + " " + text;
}

}  // namespace Mirefold::Engine::Serialization

template class nlohmann::basic_json<>;
