#include "platform/unicode.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

namespace lk63::platform {

void AppendUtf8(std::string& out, char32_t c) {
    std::uint8_t buffer[U8_MAX_LENGTH];
    std::int32_t n = 0;
    UBool error = false;
    U8_APPEND(buffer, n, U8_MAX_LENGTH, static_cast<UChar32>(c), error);
    if (error) {
        out += "\xEF\xBF\xBD";
        return;
    }
    out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
}

namespace {

// The code point at `i`, moving `i` past it; an ill-formed sequence is U+FFFD.
void NextCodePoint(std::string_view text, std::int32_t& i, UChar32& c) {
    U8_NEXT_OR_FFFD(reinterpret_cast<const std::uint8_t*>(text.data()), i, static_cast<std::int32_t>(text.size()), c);
}
void NextCodePoint(std::u16string_view text, std::int32_t& i, UChar32& c) {
    U16_NEXT_OR_FFFD(reinterpret_cast<const UChar*>(text.data()), i, static_cast<std::int32_t>(text.size()), c);
}

// Calls `f` for every code point of `text`; ill-formed sequences yield U+FFFD.
template <typename Text, typename F>
void ForEachCodePoint(Text text, F&& f) {
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t i = 0;
    while (i < length) {
        UChar32 c = 0;
        NextCodePoint(text, i, c);
        f(c);
    }
}

// Code point by code point, folded, to the first difference: names looked
// up in a list mostly differ at once.
template <typename Text>
bool FoldedEqual(Text a, Text b) {
    if (a == b) return true;
    const auto na = static_cast<std::int32_t>(a.size());
    const auto nb = static_cast<std::int32_t>(b.size());
    std::int32_t i = 0, j = 0;
    while (i < na && j < nb) {
        UChar32 x = 0, y = 0;
        NextCodePoint(a, i, x);
        NextCodePoint(b, j, y);
        if (x != y && u_foldCase(x, U_FOLD_CASE_DEFAULT) != u_foldCase(y, U_FOLD_CASE_DEFAULT)) return false;
    }
    return i == na && j == nb;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    AppendUtf16(out, text);
    return out;
}

void AppendUtf16(std::u16string& out, std::string_view text, std::size_t roomAfter) {
    // The code units of well-formed text: one per lead byte, two for a
    // four-byte sequence. Ill-formed text never gives more units than bytes.
    std::size_t units = 0;
    for (const char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        units += static_cast<std::size_t>((b & 0xC0) != 0x80) + static_cast<std::size_t>(b >= 0xF0);
    }
    const std::size_t base = out.size();
    // One unit more than counted: the room test before each sequence then
    // never grows the text of well-formed input.
    const std::size_t needed = base + units + std::max<std::size_t>(roomAfter, 1);
    if (out.capacity() < needed) out.reserve(needed);
    out.resize(base + units + 1);
    char16_t* to = out.data() + base;
    char16_t* end = out.data() + out.size();
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t i = 0;
    while (i < length) {
        // Room for the most a sequence gives; only ill-formed text can need
        // more than was counted.
        if (end - to < 2) {
            const auto at = to - out.data();
            out.resize(out.size() + static_cast<std::size_t>(length - i) + 2);
            to = out.data() + at;
            end = out.data() + out.size();
        }
        const std::uint8_t b = s[i];
        // ASCII and two-byte sequences (Cyrillic) take the short way.
        if (b < 0x80) {
            *to++ = b;
            ++i;
        } else if (b >= 0xC2 && b <= 0xDF && i + 1 < length && (s[i + 1] & 0xC0) == 0x80) {
            *to++ = static_cast<char16_t>(((b & 0x1F) << 6) | (s[i + 1] & 0x3F));
            i += 2;
        } else {
            UChar32 c = 0;
            U8_NEXT_OR_FFFD(s, i, length, c);
            if (c <= 0xFFFF) {
                *to++ = static_cast<char16_t>(c);
            } else {
                *to++ = static_cast<char16_t>(U16_LEAD(c));
                *to++ = static_cast<char16_t>(U16_TRAIL(c));
            }
        }
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    const auto* s = reinterpret_cast<const UChar*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t i = 0;
    while (i < length) {
        // A unit that is no surrogate is a character of its own.
        const char16_t u = s[i];
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
            ++i;
        } else if (u < 0x800) {
            const char bytes[2] = {static_cast<char>(0xC0 | (u >> 6)), static_cast<char>(0x80 | (u & 0x3F))};
            out.append(bytes, 2);
            ++i;
        } else if (u < 0xD800 || u > 0xDFFF) {
            const char bytes[3] = {static_cast<char>(0xE0 | (u >> 12)), static_cast<char>(0x80 | ((u >> 6) & 0x3F)),
                                   static_cast<char>(0x80 | (u & 0x3F))};
            out.append(bytes, 3);
            ++i;
        } else {
            UChar32 c = 0;
            U16_NEXT_OR_FFFD(s, i, length, c);
            AppendUtf8(out, c);
        }
    }
    return out;
}

std::size_t Utf8Length(std::string_view text) {
    std::size_t n = 0;
    ForEachCodePoint(text, [&](UChar32) { ++n; });
    return n;
}

std::string Utf8Mid(std::string_view text, std::size_t first, std::size_t count) {
    std::string out;
    std::size_t index = 0;
    ForEachCodePoint(text, [&](UChar32 c) {
        if (index >= first && index - first < count) AppendUtf8(out, c);
        ++index;
    });
    return out;
}

std::string Utf8ToLower(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    ForEachCodePoint(text, [&](UChar32 c) { AppendUtf8(out, u_tolower(c)); });
    return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) { return FoldedEqual(a, b); }
bool EqualsIgnoreCase(std::u16string_view a, std::u16string_view b) { return FoldedEqual(a, b); }

namespace {

// Every character below U+0300 and the Cyrillic letters U+0400..U+047F are
// composed and of combining class 0: a text of only those needs no check.
bool SurelyComposed(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        const bool twoBytes = (lead >= 0xC2 && lead <= 0xCB) || lead == 0xD0 || lead == 0xD1;
        if (!twoBytes || i + 1 >= text.size() || (static_cast<unsigned char>(text[i + 1]) & 0xC0) != 0x80)
            return false;
        i += 2;
    }
    return true;
}

// The composed text, or nothing when `text` is composed already (and is
// then kept as it is, bytes and all).
std::optional<std::string> Recomposed(std::string_view text) {
    if (SurelyComposed(text)) return std::nullopt;
    UErrorCode error = U_ZERO_ERROR;
    const UNormalizer2* nfc = unorm2_getNFCInstance(&error);
    if (U_FAILURE(error)) return std::nullopt;
    const std::u16string wide = Utf8ToUtf16(text);
    const auto* source = reinterpret_cast<const UChar*>(wide.data());
    const auto length = static_cast<std::int32_t>(wide.size());
    // Most texts are composed already.
    if (unorm2_isNormalized(nfc, source, length, &error) && U_SUCCESS(error)) return std::nullopt;

    std::u16string out(wide.size() + 16, u'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        error = U_ZERO_ERROR;
        const std::int32_t written = unorm2_normalize(nfc, source, length, reinterpret_cast<UChar*>(out.data()),
                                                      static_cast<std::int32_t>(out.size()), &error);
        if (error == U_BUFFER_OVERFLOW_ERROR) {
            out.resize(static_cast<std::size_t>(written));
            continue;
        }
        if (U_FAILURE(error)) break;
        out.resize(static_cast<std::size_t>(written));
        return Utf16ToUtf8(out);
    }
    return std::nullopt;
}

}  // namespace

std::string ToNfc(std::string_view text) {
    std::optional<std::string> composed = Recomposed(text);
    return composed ? std::move(*composed) : std::string(text);
}

std::string ToNfc(std::string&& text) {
    std::optional<std::string> composed = Recomposed(text);
    return composed ? std::move(*composed) : std::move(text);
}

bool IsDefaultIgnorable(char32_t c) {
    // Nothing below U+061C is, but the soft hyphen and the grapheme joiner:
    // most text never asks the property tables.
    if (c < 0x061C) return c == 0x00AD || c == 0x034F;
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT) != 0;
}

}  // namespace lk63::platform
