#include "Utility/StringHash.h"

namespace Mirefold::Utilities {

namespace {
constexpr char32_t Replacement = 0xFFFD;

/// Decodes one character at `text[i]`, advancing `i` past it; a bad sequence yields U+FFFD and
/// consumes its lead byte and any continuation bytes that belonged to it.
char32_t DecodeOne(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) return lead;

    int length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 1, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 2, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 3, value = lead & 0x07, minimum = 0x10000;
    } else {
        return Replacement;  // a stray continuation byte or an invalid lead
    }
    for (int k = 0; k < length; ++k) {
        if (i >= text.size()) return Replacement;
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) return Replacement;  // the next byte starts a new character
        value = (value << 6) | (next & 0x3F);
        ++i;
    }
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    if (value < minimum || value > 0x10FFFF || surrogate) return Replacement;
    return value;
}
}  // namespace

std::u16string StringHash::ToUtf16(std::string_view text) {
    std::u16string units;
    units.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = DecodeOne(text, i);
        if (c < 0x10000) {
            units.push_back(static_cast<char16_t>(c));
        } else {
            const char32_t v = c - 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        }
    }
    return units;
}

std::int32_t StringHash::Get(std::string_view text) {
    return Get(std::u16string_view(ToUtf16(text)));
}

std::int32_t StringHash::Get(std::u16string_view units) {
    std::uint32_t a = 5381;
    std::uint32_t b = 5381;
    for (std::size_t i = 0; i < units.size() && units[i] != 0; i += 2) {
        a = (a * 33u) ^ units[i];
        if (i + 1 >= units.size() || units[i + 1] == 0) break;
        b = (b * 33u) ^ units[i + 1];
    }
    return static_cast<std::int32_t>(a + b * 1566083941u);
}

}  // namespace Mirefold::Utilities
