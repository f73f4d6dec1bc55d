/*
 * Tests TrimNote and QuoteLiteral. TrimNote cuts blank and control characters from both ends of a
 * note and writes every line break as CR LF. QuoteLiteral wraps text in single quotes and doubles
 * each quote inside.
 */
#include "questionnaire/report_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace lk63 {
namespace {

// Each case runs on a copy and on a temporary, so both overloads must agree. A lone CR, a lone LF
// and CR LF are each one break, while LF CR counts as two, as in "four\n\rfive".
TEST(ReportTexts, NoteLineBreaksBecomeCrLfAndBlankEndsAreCut) {
    const struct {
        std::string Note, Expected;
    } cases[] = {
        {"", ""},
        {" \t\r\n ", ""},
        {"one", "one"},
        {"one\ntwo\rthree\r\nfour\n\rfive", "one\r\ntwo\r\nthree\r\nfour\r\n\r\nfive"},
        {"\r\n\n  inner  \r\n\r\n", "inner"},
        {"a\n\n\nb", "a\r\n\r\n\r\nb"},
        {"a\r\r\nb", "a\r\n\r\nb"},
        {"x \n y", "x \r\n y"},
        {"\x01not blank\x1F", "not blank"},
        {"Опросный\nлист", "Опросный\r\nлист"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrimNote(c.Note), c.Expected) << c.Note;
        EXPECT_EQ(TrimNote(std::string(c.Note)), c.Expected) << c.Note << " handed over";
    }
}

// A note of megabytes whose breaks are CR LF already is trimmed where it is.
TEST(ReportTexts, ANoteHandedOverIsTrimmedInItsOwnBuffer) {
    std::string note = "\r\n  ";
    for (int i = 0; i < 10000; ++i) note += "Строка примечания " + std::to_string(i + 1) + "\r\n";
    // The 4-character prefix of CR LF and two spaces and the final CR LF are what trimming drops,
    // so the expected text is the size minus 6 from offset 4.
    const std::string expected = note.substr(4, note.size() - 6);
    const char* const buffer = note.data();
    const std::string trimmed = TrimNote(std::move(note));
    EXPECT_EQ(trimmed, expected);
    // The pointer staying the same shows the moved-in string was trimmed in its own storage
    // instead of being copied.
    EXPECT_EQ(trimmed.data(), buffer);
}

TEST(ReportTexts, QuotesAreDoubledInsideALiteral) {
    EXPECT_EQ(QuoteLiteral(""), "''");
    EXPECT_EQ(QuoteLiteral("ООО 'Ромашка'"), "'ООО ''Ромашка'''");
}

}  // namespace
}  // namespace lk63
