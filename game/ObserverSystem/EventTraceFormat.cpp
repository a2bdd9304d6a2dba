/*
 * Builds JSON text by appending to a string the caller supplies, so one line can be assembled from
 * many pieces. Text is walked byte by byte: ASCII is escaped where JSON demands it, and higher
 * bytes are copied only as complete, valid UTF-8 sequences. Numbers go through one template that
 * keeps their own precision.
 */
#include "ObserverSystem/EventTraceFormat.h"

#include <cmath>
#include <cstdint>

namespace Mirefold::ObserverSystem {
namespace {

// Length of the well-formed UTF-8 sequence starting at `at`, or 0 when it is not one.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    unsigned char low = 0x80;  // bounds of the second byte (they exclude overlong forms and surrogates)
    unsigned char high = 0xBF;
    // The lead byte sets the length: E2 82 AC gives 3. C0 and C1 could only start overlong forms,
    // and leads above F4 would pass U+10FFFF, so they fall through to 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // Must precede the reads below, which would otherwise run past the end of a truncated
    // sequence.
    if (at + length > text.size()) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
    }
    return length;
}

template <typename T>
void AppendFloating(std::string& json, T value) {
    if (!std::isfinite(value)) {
        json += "null";
        return;
    }
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // `to_chars` writes no terminating null, so the end pointer bounds the append.
    json.append(buffer, result.ptr);
}

}  // namespace

void AppendJsonString(std::string& json, std::string_view text) {
    static constexpr char Hex[] = "0123456789abcdef";
    json += '"';
    for (std::size_t i = 0; i < text.size();) {
        // Unsigned, because where `char` is signed, bytes from 0x80 up would be negative and miss
        // the test below.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = Utf8SequenceLength(text, i);
            if (length == 0) {
                json += "\\ufffd";
                // Skips one byte only, so valid text after it survives: E2 41 becomes the
                // replacement escape followed by `A`.
                ++i;
            } else {
                json.append(text, i, length);
                i += length;
            }
            continue;
        }
        switch (c) {
            case '"':
                json += "\\\"";
                break;
            case '\\':
                json += "\\\\";
                break;
            case '\b':
                json += "\\b";
                break;
            case '\f':
                json += "\\f";
                break;
            case '\n':
                json += "\\n";
                break;
            case '\r':
                json += "\\r";
                break;
            case '\t':
                json += "\\t";
                break;
            default:
                // The remaining control characters take the four-digit form, one hex digit per
                // half byte: 0x1B ends in `1b`.
                if (c < 0x20) {
                    json += "\\u00";
                    json += Hex[c >> 4];
                    json += Hex[c & 0xF];
                } else {
                    json += static_cast<char>(c);
                }
        }
        ++i;
    }
    json += '"';
}

void AppendJsonNumber(std::string& json, double value) {
    AppendFloating(json, value);
}

// Kept apart from the double overload so that 0.1f prints as 0.1; widened to double it would print
// 0.10000000149011612.
void AppendJsonNumber(std::string& json, float value) {
    AppendFloating(json, value);
}

}  // namespace Mirefold::ObserverSystem
