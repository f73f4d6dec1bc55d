// Reading ORDER.json: a note read apart from the rest of the document gives
// the very order, and the very message, of parsing the document whole.
#include "questionnaire/order_input.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "platform/io/echoed_text.h"

namespace lk63 {
namespace {

// The message of the general parser for the whole text, as ParseOrder words
// it (its bytes echoed as every message echoes them).
std::string WholeTextMessage(const std::string& text) {
    try {
        [[maybe_unused]] const nlohmann::json parsed = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        const std::string what = e.what();
        return platform::EchoedText("invalid JSON: " + what.substr(0, what.find('\n')));
    }
    return "parses";
}

std::string MessageOf(const std::string& text) {
    try {
        (void)ParseOrder(text);
    } catch (const TOrderError& e) {
        return e.what();
    }
    return "parses";
}

TEST(OrderInput, ANoteReadApartIsTheNoteOfTheWholeDocument) {
    const std::string documents[] = {
        R"({"organisation": "ООО \"Ромашка\"", "note": "Строка 1\r\nСтрока \"2\" \\ \u0416\ud83d\ude00", "quantity": "007"})",
        R"({"note": "", "contact": "Иванов"})",
        R"({"address": "note", "note": "x", "breaker": [0, "ЛК63-19-2500S"]})",
    };
    for (const std::string& document : documents) {
        const TOrder order = ParseOrder(document);
        const nlohmann::json whole = nlohmann::json::parse(document);
        EXPECT_EQ(order.Note, whole["note"].get<std::string>()) << document;
        EXPECT_EQ(order.Organisation, whole.value("organisation", "")) << document;
        EXPECT_EQ(order.Address, whole.value("address", "")) << document;
        EXPECT_EQ(order.Contact, whole.value("contact", "")) << document;
    }
}

// Errors after the note, in it and around it name the byte of the whole text.
TEST(OrderInput, ADamagedDocumentGivesTheMessageOfTheWholeText) {
    const std::string documents[] = {
        R"({"note": "fine", "quantity": 2,})",
        R"({"note": "fine" "quantity": 2})",
        R"({"note": "fine"} trailing)",
        R"({"note": "bad \x escape", "quantity": 2})",
        R"({"note": "lone \ud800 surrogate"})",
        "{\"note\": \"a control \x01 character\"}",
        "{\"note\": \"ill-formed \xC0\x80 bytes\"}",
        R"({"note": "never closed)",
        R"({"quantity": 2, "note": "fine", "breaker": [1, 2)",
    };
    for (const std::string& document : documents) {
        EXPECT_EQ(MessageOf(document), WholeTextMessage(document)) << document;
    }
}

TEST(OrderInput, ANoteGivenTwiceOrNotAsATextIsRefusedAsBefore) {
    EXPECT_EQ(MessageOf(R"({"note": "one", "note": "two"})"), R"(duplicate key "note")");
    EXPECT_EQ(MessageOf(R"({"note": "one", "\u006eote": "two"})"), R"(duplicate key "note")");
    EXPECT_EQ(MessageOf(R"({"note": 5})"), R"("note": expected a text)");
    EXPECT_EQ(MessageOf(R"({"note": "x", "unknown": 1})"), R"(unknown key "unknown")");
}

}  // namespace
}  // namespace lk63
