/*
 * Tests name lookup in the variable list, the sharing and printing of TVariant values, and the
 * error list's sorted, case-insensitive set of texts.
 */
#include "report/variables.h"

#include <gtest/gtest.h>

#include <string>

#include "report/error_list.h"

namespace lk63 {
namespace {

// Names match whole and ignore letter case, Cyrillic included, while spaces count. An absent or
// empty name gives -1.
TEST(Variables, NamesCompareIgnoringUnicodeLetterCase) {
    TrpVariables v;
    v.Add(" Опросный лист");
    v.Add("Описание");
    v.Add("Наименование организации", std::string(""));
    struct Case {
        const char* name;
        int index;
    } const cases[] = {
        {"Описание", 1},
        {"ОПИСАНИЕ", 1},
        {"описание", 1},
        {" опросный лист", 0},
        {"Наименование Организации", 2},
        {"Опросный лист", -1},
        {"Описание ", -1},
        {"", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(v.IndexOf(c.name), c.index) << c.name;
}

TEST(Variables, WritingReplacesTheEntryWhateverTheCaseAndReadingAnAbsentOneGivesNull) {
    TrpVariables v;
    v.Add("Описание");
    v.Set("ОПИСАНИЕ", std::string("'one'"));
    ASSERT_EQ(v.Count(), 1u);
    // Setting an existing name in other letter case keeps the stored spelling.
    EXPECT_EQ(v.Items(0).Name, "Описание");
    EXPECT_EQ(v.Get("описание"), TVariant("'one'"));
    v.Set("Код для заказа", std::string("'ЛК63'"));
    ASSERT_EQ(v.Count(), 2u);
    EXPECT_EQ(v.Items(1).Name, "Код для заказа");
    EXPECT_TRUE(v.Get("Нет такой").IsNull());
    EXPECT_TRUE(TrpVariables().Get("x").IsNull());
}

// A note of megabytes goes from a variable to the memo that prints it and
// into its Value: copies share the text, and replacing one leaves the others.
TEST(Variant, CopiesShareOneTextAndAssigningOneLeavesTheOthers) {
    // The megabyte string is held once: the copy's get_if gives the same address.
    TVariant note(std::string(1 << 20, 'x'));
    TVariant copy = note;
    const auto* original = std::get_if<std::string>(&note.Data());
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(std::get_if<std::string>(&copy.Data()), original);
    note = TVariant(7);
    EXPECT_EQ(copy, TVariant(std::string(1 << 20, 'x')));
    EXPECT_EQ(note, TVariant(7));
    EXPECT_NE(copy, note);
    EXPECT_TRUE(TVariant().IsNull());
    EXPECT_EQ(TVariant(), TVariant());
    // Null is neither equal to nor printed differently from... null differs from an empty string.
    EXPECT_NE(TVariant(), TVariant(std::string()));
}

TEST(Variant, AppendsWhatItPrintsAfterTheTextThere) {
    const struct {
        const char* Label;
        TVariant Value;
        std::u16string Printed;
    } cases[] = {
        {"null", TVariant(), u""},
        {"UTF-8", std::string("Строка\r\nвторая 😀"), u"Строка\r\nвторая 😀"},
        {"ill-formed UTF-8", std::string("a\xFF"), u"a\uFFFD"},
        {"UTF-16", std::u16string(u"Ω line"), u"Ω line"},
        {"integer", 42, u"42"},
        {"float", 0.25, u"0.25"},
        {"boolean", false, u"False"},
        {"date", TDateTime{45000.5}, u"15.03.2023 12:00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.Value.ToText(), c.Printed) << c.Label;
        std::u16string out = u"[";
        // After appending with 1, at least one unit of capacity must stay free, and the test
        // expects the closing bracket to use it.
        c.Value.AppendText(out, 1);
        const std::size_t room = out.capacity() - out.size();
        out += u']';
        EXPECT_EQ(out, u"[" + c.Printed + u"]") << c.Label;
        EXPECT_GE(room, 1u) << c.Label;
    }
}

TEST(ErrorList, IsSortedIgnoringCaseAndKeepsEachTextOnce) {
    TrpErrorList errors;
    for (const char* e :
         {"Memo2: b", "memo1: a", "Memo1: A", "Memo10: c", "МЕМО: я", "мемо: Я", "Memo2: b"}) {
        errors.Add(e);
    }
    // Ordering ignores case, so "memo10" sorts before "memo1:" because '0' sorts below ':'. Of
    // texts equal but for case, the first one added stays, as "memo1: a" and "МЕМО: я" do, and an
    // exact repeat is kept once.
    EXPECT_EQ(errors.Items(), (std::vector<std::string>{"Memo10: c", "memo1: a", "Memo2: b", "МЕМО: я"}));
    errors.Clear();
    EXPECT_TRUE(errors.Empty());
}

}  // namespace
}  // namespace lk63
