#include "platform/unicode.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <string>
#include <utility>

namespace lk63::platform {
namespace {

bool IsWellFormed(const std::string& text) {
    std::int32_t length = 0;
    UErrorCode error = U_ZERO_ERROR;
    u_strFromUTF8(nullptr, 0, &length, text.data(), static_cast<std::int32_t>(text.size()), &error);
    return error != U_INVALID_CHAR_FOUND && error != U_ILLEGAL_CHAR_FOUND;
}

TEST(Unicode, RoundTripsEveryPlane) {
    const std::string text = "Ромашка A \xF0\x9F\x98\x80 \xE4\xB8\xAD \xD7\xA9";  // emoji, CJK, Hebrew
    const std::u16string wide = Utf8ToUtf16(text);
    EXPECT_EQ(wide[0], u'Р');
    EXPECT_EQ(wide[10], 0xD83D);  // the emoji as a surrogate pair
    EXPECT_EQ(wide[11], 0xDE00);
    EXPECT_EQ(Utf16ToUtf8(wide), text);
}

TEST(Unicode, IllFormedInputBecomesReplacementCharacters) {
    EXPECT_EQ(Utf8ToUtf16("a\xFF" "b"), u"a\uFFFDb");
    EXPECT_EQ(Utf16ToUtf8(std::u16string{u'a', char16_t(0xD800), u'b'}), "a\xEF\xBF\xBD" "b");
    struct TCase {
        const char* Label;
        std::u16string Wide;
        std::string Utf8;
    } const cases[] = {
        {"one byte, two, three", u"a\u00E9\u0416\u20BD\uFFFD\uFFFF", "a\xC3\xA9\xD0\x96\xE2\x82\xBD\xEF\xBF\xBD\xEF\xBF\xBF"},
        {"the last of each length", u"\u007F\u07FF\u0800\uD7FF\uE000", "\x7F\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80"},
        {"a pair", u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
        {"a trail alone, a lead at the end", std::u16string{char16_t(0xDC00), u'x', char16_t(0xDBFF)},
         "\xEF\xBF\xBDx\xEF\xBF\xBD"},
    };
    for (const TCase& c : cases) EXPECT_EQ(Utf16ToUtf8(c.Wide), c.Utf8) << c.Label;
    // Bytes that are no UTF-8: each ill-formed sequence reads as U+FFFD.
    EXPECT_EQ(Utf8ToUtf16("\xC3" "a\xE2\x82" "b\xF4\x90\x80\x80" "c\xED\xA0\x80"),
              u"\uFFFDa\uFFFDb\uFFFD\uFFFD\uFFFD\uFFFDc\uFFFD\uFFFD\uFFFD");
}

// One character at the edges of each length; what no character is comes
// out as U+FFFD, never as bytes that are no UTF-8.
TEST(Unicode, AppendsOneCharacterAsUtf8) {
    const std::pair<char32_t, std::string> cases[] = {
        {0x00, std::string(1, '\0')}, {0x7F, "\x7F"}, {0x80, "\xC2\x80"}, {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"}, {0xD7FF, "\xED\x9F\xBF"}, {0xE000, "\xEE\x80\x80"}, {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"}, {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        {0xD800, "\xEF\xBF\xBD"}, {0xDFFF, "\xEF\xBF\xBD"}, {0x110000, "\xEF\xBF\xBD"}, {0xFFFFFFFF, "\xEF\xBF\xBD"},
    };
    for (const auto& [c, bytes] : cases) {
        std::string out = "x";
        AppendUtf8(out, c);
        EXPECT_EQ(out, "x" + bytes) << std::hex << static_cast<std::uint32_t>(c);
    }
}

// The conversion a memo's megabytes go through, against ICU's own: every
// ill-formed sequence one U+FFFD, whether the text holds fewer units than
// its lead bytes promise (lone continuation bytes) or more (bytes F5..FF).
TEST(Unicode, AppendsUtf16AsIcuConvertsIt) {
    const auto icu = [](const std::string& text) {
        std::u16string out(text.size() + 1, u'\0');
        std::int32_t length = 0;
        UErrorCode error = U_ZERO_ERROR;
        u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data()), static_cast<std::int32_t>(out.size()), &length,
                             text.data(), static_cast<std::int32_t>(text.size()), 0xFFFD, nullptr, &error);
        out.resize(U_SUCCESS(error) ? static_cast<std::size_t>(length) : 0);
        return out;
    };
    const struct {
        const char* Label;
        std::string Text;
    } cases[] = {
        {"empty", ""},
        {"ASCII and Cyrillic", "Строка примечания 1\r\nСтрока 2"},
        {"three and four bytes", "中文 ₽ \xF0\x9F\x98\x80 end"},
        {"ends in a four-byte character", "ab\xF0\x9F\x98\x80"},
        {"lone continuation bytes", std::string(40, '\x80') + "Ж" + std::string(3, '\xBF')},
        {"bytes that are never UTF-8", std::string(40, '\xFF') + "x" + std::string(5, '\xF8')},
        {"truncated sequences", "a\xD0 b\xE4\xB8 c\xF0\x9F\x98"},
        {"overlong and surrogate forms", "\xC0\x80 \xE0\x80\x80 \xED\xA0\x80 \xF4\x90\x80\x80"},
        {"a truncated sequence last", "Ж\xD0"},
    };
    for (const auto& c : cases) {
        const std::u16string expected = icu(c.Text);
        EXPECT_EQ(Utf8ToUtf16(c.Text), expected) << c.Label;
        for (const std::size_t room : {std::size_t{0}, std::size_t{2}, std::size_t{1000}}) {
            std::u16string out = u"prefix ";
            AppendUtf16(out, c.Text, room);
            EXPECT_EQ(out, u"prefix " + expected) << c.Label;
            // What the caller appends next fits, and the text grew but once.
            if (IsWellFormed(c.Text)) {
                EXPECT_GE(out.capacity() - out.size(), room) << c.Label;
                if (c.Text.size() > 16) {
                    EXPECT_LE(out.capacity() - out.size(), std::max<std::size_t>(room, 1)) << c.Label;
                }
            }
        }
    }
}

TEST(Unicode, CountsAndCutsCharactersNotBytes) {
    EXPECT_EQ(Utf8Length("ЛК63-19-2500M"), 13u);
    EXPECT_EQ(Utf8Mid("ЛК63-19-2500M", 8, 5), "2500M");
    EXPECT_EQ(Utf8Mid("ЛК63-19-1000", 8, 5), "1000");
    EXPECT_EQ(Utf8Mid("ab", 5, 5), "");
}

TEST(Unicode, LowerCasesCyrillicAndLatinCapitals) {
    EXPECT_EQ(Utf8ToLower("Выдвижное ИСПОЛНЕНИЕ, Ёлка ABC"), "выдвижное исполнение, ёлка abc");
    EXPECT_EQ(Utf8ToLower("0,5/1/2/3 сек"), "0,5/1/2/3 сек");
}

TEST(Unicode, ComparesIgnoringCaseInEveryScript) {
    EXPECT_TRUE(EqualsIgnoreCase("Наименование Организации", "НАИМЕНОВАНИЕ организации"));
    EXPECT_TRUE(EqualsIgnoreCase(u"Memo12", u"memo12"));
    EXPECT_FALSE(EqualsIgnoreCase("Описание", "Описани"));
    // Latin A and Cyrillic А look alike but are different letters.
    EXPECT_FALSE(EqualsIgnoreCase("A", "А"));
    struct TCase {
        const char* Label;
        std::string A, B;
        bool Equal;
    } const cases[] = {
        {"one a prefix of the other", "Описание", "ОПИСАНИЕ заказа", false},
        {"empty", "", "", true},
        {"empty and not", "", "a", false},
        // Folding is per character: the Kelvin sign is a k in three bytes.
        {"kelvin sign", "\u212Aод", "kОД", true},
        {"sharp s is not ss", "Straße", "STRASSE", false},
        {"greek final sigma folds to sigma", "ΟΔΟΣ", "οδος", true},
        // An ill-formed byte reads as U+FFFD, as the replacement character itself does.
        {"ill-formed byte", "a\xFF", "a\uFFFD", true},
        {"differs at the end", "Наименование организацииX", "наименование организацииY", false},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(EqualsIgnoreCase(c.A, c.B), c.Equal) << c.Label;
        EXPECT_EQ(EqualsIgnoreCase(c.B, c.A), c.Equal) << c.Label;
        EXPECT_EQ(EqualsIgnoreCase(Utf8ToUtf16(c.A), Utf8ToUtf16(c.B)), c.Equal) << c.Label;
    }
}

TEST(Unicode, ComposesToNfc) {
    struct Case {
        const char* name;
        std::string text, nfc;
    } const cases[] = {
        {"CyrillicShortI", "Нови\u0306 дом", "Новй дом"},
        {"CyrillicYo", "е\u0308лка", "ёлка"},
        {"LatinAcute", "Cafe\u0301", "Café"},
        {"NoComposedForm", "е\u0301", "е\u0301"},  // Cyrillic е with an acute has none
        {"MarksReordered", "a\u0307\u0323", "\u1EA1\u0307"},  // dot below goes first and composes
        {"Singleton", "\u212B", "\u00C5"},                   // the angstrom sign is the letter Å
        {"HangulJamo", "\u1100\u1161", "\uAC00"},
        {"AlreadyComposed", "ООО «Ромашка» 😀", "ООО «Ромашка» 😀"},
        {"Empty", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToNfc(c.text), c.nfc) << c.name;
        EXPECT_EQ(ToNfc(std::string(c.text)), c.nfc) << c.name << " handed over";
    }
}

// A note of megabytes handed over is kept, not copied, when it is composed.
TEST(Unicode, ComposedTextHandedOverComesBackInItsOwnBuffer) {
    for (std::string text : {std::string(100000, 'a'), "ООО «Ромашка» 😀 " + std::string(100000, 'b')}) {
        const char* const buffer = text.data();
        const std::string kept = ToNfc(std::move(text));
        EXPECT_EQ(kept.data(), buffer);
    }
}

// Each character of the first blocks, alone and before a mark, composes as
// the normalizer composes it: the quick path for composed text passes no text
// that is not.
TEST(Unicode, ComposesEveryLowCharacterAsTheNormalizerDoes) {
    UErrorCode error = U_ZERO_ERROR;
    const UNormalizer2* nfc = unorm2_getNFCInstance(&error);
    ASSERT_TRUE(U_SUCCESS(error));
    const auto normalized = [&](const std::u16string& text) {
        std::u16string out(text.size() * 4 + 8, u'\0');
        UErrorCode status = U_ZERO_ERROR;
        const std::int32_t n = unorm2_normalize(nfc, reinterpret_cast<const UChar*>(text.data()),
                                                static_cast<std::int32_t>(text.size()),
                                                reinterpret_cast<UChar*>(out.data()),
                                                static_cast<std::int32_t>(out.size()), &status);
        out.resize(U_SUCCESS(status) ? static_cast<std::size_t>(n) : 0);
        return out;
    };
    for (char16_t c = 1; c < 0x0800; ++c) {
        for (const std::u16string after : {u"", u"\u0301", u"\u0306"}) {
            const std::u16string text = std::u16string(1, c) + u"a" + std::u16string(1, c) + after;
            ASSERT_EQ(ToNfc(Utf16ToUtf8(text)), Utf16ToUtf8(normalized(text))) << std::hex << static_cast<unsigned>(c);
        }
    }
}

TEST(Unicode, TellsCharactersWithoutAppearance) {
    for (const char32_t c : {0x00ADu, 0x200Bu, 0x200Cu, 0x200Du, 0x200Eu, 0x200Fu, 0x202Au, 0x202Eu, 0x2066u, 0x2060u,
                             0xFEFFu, 0xFE0Fu, 0x034Fu, 0x180Eu, 0xE0001u, 0xE0100u})
        EXPECT_TRUE(IsDefaultIgnorable(c)) << std::hex << static_cast<unsigned>(c);
    for (const char32_t c : {0x20u, 0x41u, 0x0439u, 0x0301u, 0x00A0u, 0x2028u, 0x09u, 0x05D0u, 0x1F600u})
        EXPECT_FALSE(IsDefaultIgnorable(c)) << std::hex << static_cast<unsigned>(c);
    // The quick answer for the low characters agrees with the property tables.
    for (char32_t c = 0; c < 0x0800; ++c)
        EXPECT_EQ(IsDefaultIgnorable(c),
                  u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT) != 0)
            << std::hex << static_cast<unsigned>(c);
}

}  // namespace
}  // namespace lk63::platform
