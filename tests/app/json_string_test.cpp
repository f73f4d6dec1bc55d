/*
 * Checks the quick JSON quoting, the UTF-8 test that goes with it and the extraction of one text
 * value, using nlohmann json as the measure. AppendJsonString, JsonStringSize and the UTF-8 and
 * UTF-16 forms of WriteJsonString must give exactly the general writer's bytes. TakeJsonText must
 * give the note and the rest of the document exactly as the parser reads them, or else refuse.
 * Inputs come from fixed lists, a sweep over code points and seeded random texts and damage.
 */
#include "questionnaire/json_string.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/unicode.h"

namespace lk63 {
namespace {

// What the general JSON writer gives for a text, or nothing when it finds
// the text ill-formed.
std::optional<std::string> WriterQuoted(const std::string& text) {
    try {
        return nlohmann::ordered_json(text).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::strict);
    } catch (const nlohmann::ordered_json::exception&) {
        return std::nullopt;
    }
}

std::string Utf8(char32_t c) {
    std::string s;
    platform::AppendUtf8(s, c);
    return s;
}

void ExpectAsTheWriter(const std::string& text) {
    const std::optional<std::string> expected = WriterQuoted(text);
    // The quick well-formedness check must agree with whether the writer accepts the text.
    ASSERT_EQ(IsWellFormedUtf8(text), expected.has_value()) << testing::PrintToString(text);
    if (!expected) return;
    // The leading "x" checks that AppendJsonString appends and keeps what the string already held.
    std::string quoted = "x";
    AppendJsonString(quoted, text);
    ASSERT_EQ(quoted, "x" + *expected) << testing::PrintToString(text);
    // The size must equal the quoted length without anything being written.
    ASSERT_EQ(JsonStringSize(text), expected->size()) << testing::PrintToString(text);
}

// Every character, and texts of random bytes, well-formed or not: the
// quick quoting and its test of the UTF-8 agree with the general writer.
TEST(JsonString, QuotesAsTheGeneralWriterDoes) {
    for (const std::string text : {"", "plain", "\"quoted\" \\ back\\slash", "line\r\nbreak\ttab\b\f", "\x7F del",
                                   "Опросный лист «ЛК63-19» № 1", "😀 U+1F600"})
        ExpectAsTheWriter(text);
    // Every code point below U+3000, then every 97th up to U+10FFFF. Surrogates are skipped
    // because they have no UTF-8 form, and the a and b around each one test its neighbours.
    for (char32_t c = 0; c <= 0x10FFFF; c += (c < 0x3000 ? 1 : 97)) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        ExpectAsTheWriter("a" + Utf8(c) + "b");
    }
    // Overlong forms, surrogates, beyond U+10FFFF, cut sequences, stray continuations.
    for (const std::string bad : {"\xC0\x80", "\xC1\xBF", "\xE0\x80\x80", "\xED\xA0\x80", "\xF0\x80\x80\x80",
                                  "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xFF", "\xD0", "\xE2\x82", "\x80", "a\xBF"})
        ExpectAsTheWriter(bad);

    std::mt19937 random(3);
    // When the first draw is below 128, a whole piece is added; otherwise a second draw adds a
    // single byte of any value, which often breaks the UTF-8.
    std::uniform_int_distribution<int> byte(0, 255), length(0, 12);
    const std::string pieces[] = {"\xD0\x9B", "\xE2\x82\xBD", "\xF0\x9F\x98\x80", "\"", "\\", "\n", "a"};
    std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
    for (int n = 0; n < 20000; ++n) {
        std::string text;
        for (int k = length(random); k > 0; --k) {
            if (byte(random) < 128) {
                text += pieces[piece(random)];
            } else {
                text += static_cast<char>(byte(random));
            }
        }
        ExpectAsTheWriter(text);
        // Stops at the first fatal failure instead of repeating it for thousands of texts.
        if (HasFatalFailure()) return;
    }
}

// In pieces, across the piece size, as the order's attachment is packed.
TEST(JsonString, WritesInPiecesWhatTheWholeQuotingGives) {
    std::string escapes;
    // Many short lines full of escapes, well over one 16 KiB piece.
    for (int i = 0; i < 20000; ++i) escapes += "Строка \"примечания\"\\\t" + std::to_string(i) + "\r\n\x01";
    for (const std::string& text : {std::string(), std::string("plain"), escapes, std::string(40000, 'x'),
                                   "ill-formed \xFF\xD0 " + escapes}) {
        std::string written;
        std::size_t pieces = 0;
        WriteJsonString(text, [&](std::string_view piece) {
            written += piece;
            ++pieces;
        });
        const std::string expected =
            nlohmann::ordered_json(text).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        EXPECT_EQ(written, expected) << text.size() << " bytes";
        if (IsWellFormedUtf8(text)) {
            // For well-formed text there is one piece for each full 16 KiB of input plus one.
            // 40,000 bytes of x give 40000 / 16384 + 1 = 3 pieces, and the empty text gives 1.
            EXPECT_EQ(pieces, text.size() / (16 * 1024) + 1) << text.size() << " bytes";
        }
    }
}

// The UTF-16 form of a well-formed text gives what its UTF-8 form gives,
// also where a piece would end inside a surrogate pair.
TEST(JsonString, WritesTheUtf16FormAsItsUtf8Form) {
    std::string escapes;
    for (int i = 0; i < 3000; ++i) escapes += "Строка \"примечания\"\\\t😀" + std::to_string(i) + "\r\n\x01";
    std::vector<std::string> texts{std::string(), "plain", "😀", escapes};
    // A pair at every place around the first cut (16,384 units).
    for (std::size_t before = 16380; before <= 16386; ++before) texts.push_back(std::string(before, 'x') + "😀𝄞y");
    for (const std::string& text : texts) {
        SCOPED_TRACE(std::to_string(text.size()) + " bytes");
        std::string expected;
        WriteJsonString(text, [&](std::string_view piece) { expected += piece; });
        std::string written;
        WriteJsonString(std::u16string_view(platform::Utf8ToUtf16(text)),
                        [&](std::string_view piece) { written += piece; });
        EXPECT_EQ(written, expected);
    }
}

// The order with its note emptied, as the general parser reads it.
nlohmann::json WithoutNote(nlohmann::json doc) {
    // The rest of a taken document holds the note as an empty text, so the whole document is
    // compared in that form.
    doc["note"] = "";
    return doc;
}

TEST(JsonString, TakesATextValueOutAsTheParserReadsIt) {
    const char* const documents[] = {
        R"({"note": "plain"})",
        R"({"note":"Строка\r\nвторая \"в кавычках\" \\ \/ \b\f\n\t"})",
        R"({"note": "\u0041\u00e9\u20BD\ud83d\ude00\u0000 end"})",
        R"( { "quantity" : 2 , "note" : "" , "breaker" : [ 1 , "a \" ] b" ] } )",
        R"({"organisation": {"note": "inner", "x": ["}", "{"]}, "note": "outer", "notes": "other"})",
        R"({"contact": "x\"}", "note": "after a quote and a brace", "format": 1, "flag": true, "none": null})",
        "{\n\t\"note\":\r\n\"across lines\"\n}",
        R"({"a": [[], {}, [{"b": -1.5e3}]], "note": "nested before"})",
    };
    for (const char* document : documents) {
        // Text is the decoded note; Rest is the document with the note's value emptied.
        const std::optional<TTakenJsonText> taken = TakeJsonText(document, "note");
        ASSERT_TRUE(taken) << document;
        const nlohmann::json whole = nlohmann::json::parse(document);
        EXPECT_EQ(taken->Text, whole["note"].get<std::string>()) << document;
        EXPECT_EQ(nlohmann::json::parse(taken->Rest), WithoutNote(whole)) << document;
    }
}

TEST(JsonString, LeavesToTheParserWhatItCannotTakePlainly) {
    const char* const documents[] = {
        R"({"quantity": 2})",                                // no note
        R"({"note": 5})",                                    // not a text
        R"({"note": null})",
        R"({"note": {"a": "b"}})",
        R"({"\u006eote": "escaped key"})",                   // the key is the note's, written otherwise
        R"({"note": "one", "note": "two"})",                 // twice
        "{\"note\": \"control \x01 character\"}",
        R"({"note": "bad escape \x41"})",
        R"({"note": "lone surrogate \ud800"})",
        R"({"note": "low surrogate \udc00 first"})",
        R"({"note": "high then not low \ud800\u0041"})",
        R"({"note": "short escape \u12"})",
        "{\"note\": \"ill-formed \xC0\x80\"}",
        R"({"note": "never closed})",
        R"(["note", "an array"])",
        "\xEF\xBB\xBF{\"note\": \"after a byte order mark\"}",
    };
    // Each of these must come back as nothing, leaving the document to the general parser.
    for (const char* document : documents) EXPECT_FALSE(TakeJsonText(document, "note")) << document;
}

// Whatever the damage, what was taken parses exactly when the whole
// document does, and then to the same values.
TEST(JsonString, WhatWasTakenParsesExactlyWhenTheWholeDocumentDoes) {
    const std::string valid =
        R"({"organisation": "ООО \"Ромашка\"", "quantity": 2, "note": "Строка 1\r\nСтрока \"2\" \\ \u0416",)"
        R"( "breaker": [4, 5, "ЛК63-19-2500S", 0], "accessories": [{"a": ["]", "}"]}, null, true]})";
    const std::string damage[] = {"\"", "\\", "{", "}", "[", "]", ",", ":", " ", "\x01", "\xD0", "u", "\\u", "x"};
    std::mt19937 random(11);
    std::uniform_int_distribution<std::size_t> where(0, valid.size() - 1), what(0, std::size(damage) - 1);
    std::uniform_int_distribution<int> how(0, 2);
    for (int n = 0; n < 20000; ++n) {
        std::string document = valid;
        // One random edit per round: an insertion of a damage piece, a deletion of one byte, or a
        // replacement of one byte.
        const std::size_t at = where(random);
        switch (how(random)) {
            case 0: document.insert(at, damage[what(random)]); break;
            case 1: document.erase(at, 1); break;
            default: document.replace(at, 1, damage[what(random)]); break;
        }
        const std::optional<TTakenJsonText> taken = TakeJsonText(document, "note");
        // A refusal is always allowed; only what was taken is checked.
        if (!taken) continue;
        const bool wholeParses = nlohmann::json::accept(document);
        // The rest must parse exactly when the whole document does.
        ASSERT_EQ(nlohmann::json::accept(taken->Rest), wholeParses) << testing::PrintToString(document);
        if (!wholeParses) continue;
        const nlohmann::json whole = nlohmann::json::parse(document);
        ASSERT_EQ(taken->Text, whole["note"].get<std::string>()) << testing::PrintToString(document);
        ASSERT_EQ(nlohmann::json::parse(taken->Rest), WithoutNote(whole)) << testing::PrintToString(document);
    }
}

}  // namespace
}  // namespace lk63
