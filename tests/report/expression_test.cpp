/*
 * Tests how fetching a memo's content expands bracketed expressions against report variables, the
 * event handlers, system and global variables and the fields of listed data sets. Also tests which
 * expression errors it raises and with which messages. The fixture builds a report holding one
 * page, band and memo named Memo16, three variables and one user data set. Fetch sets the memo
 * text, makes the memo the current object and runs FetchMemoContent. FetchError expects a TrpError
 * and checks that the report's error list holds its message too.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/unicode.h"
#include "report/band.h"
#include "report/data_set.h"
#include "report/error.h"
#include "report/memo_content.h"
#include "report/memo_view.h"
#include "report/page.h"
#include "report/report.h"

namespace lk63 {
namespace {

using Lines = std::vector<std::u16string>;

// The questionnaire's variables on a report with one memo, as the save
// command leaves them: single-line values quoted, a note of lines raw.
class Expansion : public ::testing::Test {
protected:
    // Each Add takes a unique_ptr and returns a raw pointer to the added object; the chain ends in
    // the memo pointer every test works through.
    Expansion() {
        auto* page = report.Add(std::make_unique<TrpReportPage>());
        auto* band = page->Add(std::make_unique<TrpChild>());
        memo = band->Add(std::make_unique<TrpMemoView>());
        // The name Memo16 becomes the prefix of every error message the tests compare, as in
        // "Memo16: Ошибка в выражении ...".
        memo->SetName("Memo16");
        // The first two variables start without a value; tests give them one with Set before
        // fetching.
        report.Variables().Add(" Опросный лист");
        report.Variables().Add("Описание");
        report.Variables().Add("Наименование организации", std::string("'ООО Ромашка'"));
        composition.SetName("rpUserDataSet3");
        composition.RangeEnd = TrpRangeEnd::reCount;
        composition.RangeEndCount = 2;
        // Data sets are registered by address; a field reference resolves only against sets in
        // this list, so rpUserDataSet9 later fails as an unknown name.
        report.Datasets().Add(&composition);
    }

    // The memo's lines after fetching its content from `text`.
    Lines Fetch(const std::u16string& text) {
        memo->Memo.SetText(text);
        // Setting the current object to the memo's name is what puts the "Memo16: " prefix on
        // errors; the test at 209 clears it to get messages without one.
        report.CurObject = memo->Name();
        FetchMemoContent(report, *memo);
        return memo->Memo.Lines();
    }

    // The message of the error a fetch raises; it is also the last one listed.
    std::string FetchError(const std::u16string& text) {
        try {
            Fetch(text);
        } catch (const TrpError& e) {
            // A thrown error must also be recorded in the report's error list, so the test checks
            // both.
            const auto& errors = report.Errors().Items();
            EXPECT_NE(std::find(errors.begin(), errors.end(), e.what()), errors.end()) << e.what();
            return e.what();
        }
        // A fetch that throws nothing is a failure; the empty result then also fails the caller's
        // message comparison.
        ADD_FAILURE() << platform::Utf16ToUtf8(text) << " raised nothing";
        return {};
    }

    TrpReport report;
    TrpMemoView* memo;
    TrpUserDataSet composition;
};

TEST_F(Expansion, VariablesPrintTheirQuotedOrRawValues) {
    struct Case {
        const char* what;
        TVariant value;
        Lines lines;
    } const cases[] = {
        {"quoted", std::string("'ООО Ромашка'"), {u"ООО Ромашка"}},
        {"doubled quotes", std::string("'It''s'"), {u"It's"}},
        {"only doubled quotes", std::string("''''"), {u"'"}},
        {"empty literal keeps one blank line", std::string("''"), {u""}},
        {"blanks around the literal", std::string("  'x'  "), {u"x"}},
        {"raw lines", std::string("first line\r\nsecond line"), {u"first line", u"second line"}},
        {"quoted lines keep their quotes", std::string("'first\r\nsecond'"), {u"'first", u"second'"}},
        {"raw lines with brackets stay literal", std::string("[a]\r\n[b"), {u"[a]", u"[b"}},
        {"a literal holding brackets", std::string("'[Описание] ['"), {u"[Описание] ["}},
        {"UTF-16 text", std::u16string(u"'Ω'"), {u"Ω"}},
        {"null", TVariant(), {u""}},
        {"integer", 7, {u"7"}},
        {"float", 0.5, {u"0.5"}},
        {"boolean", true, {u"True"}},
    };
    // One variable is overwritten per case, so a single memo text covers every kind of value. A
    // single quoted line loses its quotes and doubled quotes become one. Text with line breaks
    // prints raw, quotes included.
    for (const Case& c : cases) {
        report.Variables().Set("Наименование организации", c.value);
        EXPECT_EQ(Fetch(u"[Наименование организации]"), c.lines) << c.what;
    }
    // None of the cases may leave an entry in the error list.
    EXPECT_TRUE(report.Errors().Empty());
}

// A memo that is one bracket prints what expanding its text gives, whatever
// the value; a note held as UTF-16 is shown from the variable's own text.
TEST_F(Expansion, AMemoOfOneBracketPrintsAsItsExpandedText) {
    const struct {
        const char* What;
        TVariant Value;
    } cases[] = {
        {"note lines", std::u16string(u"Строка 1\r\nСтрока 2\rСтрока 3\u2028end")},
        {"a UTF-16 literal", std::u16string(u"'one'")},
        {"an empty literal", std::string("''")},
        {"UTF-16 ending in a break", std::u16string(u"a\r\n")},
        {"UTF-16 ending in a lone CR", std::u16string(u"a\r\nb\r")},
        {"UTF-16 blank lines", std::u16string(u"\r\n\r\nb")},
        {"raw UTF-8 lines", std::string("first\r\nsecond")},
        {"quoted", std::string("'x'")},
        {"integer", 7},
        {"null", TVariant()},
    };
    for (const auto& c : cases) {
        report.Variables().Set("Описание", c.Value);
        // Each value is fetched as the bare bracket, with a trailing break, and with a leading or
        // trailing blank. The fetched lines must equal the result of ExpandExpressions split into
        // lines.
        for (const std::u16string text : {u"[Описание]", u"[Описание]\r\n", u" [Описание]", u"[Описание] "}) {
            const Lines fetched = Fetch(text);
            // The memo's Value is saved before ExpandExpressions runs again on the same text, so
            // the later check shows the second expansion yields the same Value.
            const TVariant value = memo->Value;
            memo->Memo.SetText(text);
            const std::u16string expanded = ExpandExpressions(report, *memo, memo->Memo.Text());
            TWideStrings expected;
            expected.SetText(expanded);
            EXPECT_EQ(fetched, expected.Lines()) << c.What << " in " << platform::Utf16ToUtf8(text);
            EXPECT_EQ(value, memo->Value) << c.What;
        }
    }
    const std::u16string note = u"Строка 1\r\nСтрока 2";
    report.Variables().Set("Описание", note);
    Fetch(u"[Описание]");
    const auto shared = report.Variables().Get("Описание").SharedWideText();
    ASSERT_NE(shared, nullptr);
    // The second memo line shares storage with the variable's UTF-16 text. It starts 10 units in:
    // 8 for "Строка 1" plus CR and LF.
    EXPECT_EQ(memo->Memo[1].data(), shared->data() + 10);
    EXPECT_TRUE(report.Errors().Empty());
}

TEST_F(Expansion, TheMemoValueIsTheLastValueFetched) {
    report.Variables().Set("Описание", std::string("'one'"));
    report.Variables().Set("Код для заказа", 42);
    // The memo keeps the value of the expression expanded last: 42 here, and "one" once the order
    // is swapped.
    Fetch(u"[Описание] and [Код для заказа]");
    EXPECT_EQ(memo->Value, TVariant(42));
    Fetch(u"[Код для заказа] and [Описание]");
    EXPECT_EQ(memo->Value, TVariant("one"));
}

TEST_F(Expansion, TextAroundAndBetweenExpressionsStaysAndValuesAreNotScannedAgain) {
    // The value of Описание is itself a bracketed name; the cases show it printed as-is, not
    // expanded a second time.
    report.Variables().Set("Описание", std::string("'[Наименование организации]'"));
    report.Variables().Set("Код для заказа", std::string("'ЛК63-19-2500S'"));
    struct Case {
        std::u16string text;
        Lines lines;
    } const cases[] = {
        {u"Количество выключателей, шт.", {u"Количество выключателей, шт."}},
        {u"Код: [Код для заказа], описание: [Описание].",
         {u"Код: ЛК63-19-2500S, описание: [Наименование организации]."}},
        {u"[Код для заказа][Код для заказа]", {u"ЛК63-19-2500SЛК63-19-2500S"}},
        {u"a]b", {u"a]b"}},
        {u"line one\r\n[Код для заказа]\r\nline three", {u"line one", u"ЛК63-19-2500S", u"line three"}},
        {u"['quoted [bracket] inside']", {u"quoted [bracket] inside"}},
        {u"ends with ]", {u"ends with ]"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Fetch(c.text), c.lines) << platform::Utf16ToUtf8(c.text);
}

TEST_F(Expansion, NamesIgnoreLetterCaseButLiteralsKeepIt) {
    report.Variables().Add("Адрес и номер телефона организации", std::string("'Москва'"));
    report.Variables().Add("ФИО контактного лица", std::string("'МОСКВА'"));
    EXPECT_EQ(Fetch(u"[адрес и номер телефона организации]/[фио КОНТАКТНОГО лица]"), Lines{u"Москва/МОСКВА"});
    // The two bracket texts differ only in letter case from the variable names, yet each adds its
    // own cache entry.
    EXPECT_EQ(report.ExpressionCache().Count(), 2u);  // two texts, two compiled forms
}

TEST_F(Expansion, WhatCannotBeEvaluatedStopsWithTheExactMessage) {
    // An unquoted single line is taken as an expression and fails like an unknown name.
    report.Variables().Set("Наименование организации", std::string("ООО Ромашка"));
    report.Variables().Add("Незакрытая", std::string("'abc"));
    // A message for an unclosed bracket quotes everything after the opening bracket, followed by
    // the CR LF that ends the memo text.
    struct Case {
        std::u16string text;
        std::string message;
    } const cases[] = {
        {u"[Нет такой]", "Memo16: Ошибка в выражении 'Нет такой': ожидается строковая константа"},
        {u"[Наименование организации]",
         "Memo16: Ошибка в выражении 'ООО Ромашка': ожидается строковая константа"},
        {u"[]", "Memo16: Ошибка в выражении '': ожидается строковая константа"},
        {u"['open]", "Memo16: Ошибка в выражении ''open]\r\n': не закрыта скобка выражения"},
        {u"[Незакрытая]", "Memo16: Ошибка в выражении ''abc': не закрыта строковая константа"},
        {u"['a' 'b']", "Memo16: Ошибка в выражении ''a' 'b'': лишний текст после выражения"},
        {u"['a'+'b']", "Memo16: Ошибка в выражении ''a'+'b'': лишний текст после выражения"},
        {u"[[Описание]]", "Memo16: Ошибка в выражении '[Описание]': ожидается строковая константа"},
        {u"text [Описание", "Memo16: Ошибка в выражении 'Описание\r\n': не закрыта скобка выражения"},
        {u"[", "Memo16: Ошибка в выражении '\r\n': не закрыта скобка выражения"},
        {u"[It's]", "Memo16: Ошибка в выражении 'It's]\r\n': не закрыта скобка выражения"},
    };
    for (const Case& c : cases) {
        // The list is cleared per case, so each failing fetch must add exactly one entry.
        report.Errors().Clear();
        EXPECT_EQ(FetchError(c.text), c.message) << platform::Utf16ToUtf8(c.text);
        EXPECT_EQ(report.Errors().Count(), 1u);
    }
}

TEST_F(Expansion, AnUnclosedBracketEvaluatesNothing) {
    int asked = 0;
    // The counter shows the handler is asked once: the closed first expression is evaluated before
    // the unclosed second one raises the error.
    report.OnGetValue = [&](const std::string&, TVariant& value) {
        ++asked;
        value = std::string("x");
    };
    FetchError(u"[Описание] and [Описа");
    EXPECT_EQ(asked, 1);  // the first, closed expression only
}

TEST_F(Expansion, ErrorsAreListedOnceAndWithoutAPrefixOutsideAnObject) {
    FetchError(u"[Нет такой]");
    FetchError(u"[Другой]");
    FetchError(u"[Нет такой]");
    // Three failures with only two distinct messages leave two entries, so a repeated message is
    // not listed again.
    EXPECT_EQ(report.Errors().Count(), 2u);
    report.CurObject.clear();
    try {
        (void)report.Calc("Нет такой");
        ADD_FAILURE();
    } catch (const TrpError& e) {
        EXPECT_STREQ(e.what(), "Ошибка в выражении 'Нет такой': ожидается строковая константа");
    }
}

TEST_F(Expansion, VariablesThatNameEachOtherEndInAnErrorNotARecursion) {
    report.Variables().Add("A", std::string("B"));
    report.Variables().Add("B", std::string("a"));
    report.Variables().Add("Self", std::string("Self"));
    // A names B and B names a; since names ignore case, a is A again, so the chain is a cycle and
    // fails with the self-reference message.
    EXPECT_EQ(FetchError(u"[A]"), "Memo16: Ошибка в выражении 'a': переменная ссылается сама на себя");
    EXPECT_EQ(FetchError(u"[Self]"), "Memo16: Ошибка в выражении 'Self': переменная ссылается сама на себя");
    // A long chain of distinct variables stops at a fixed depth.
    for (int i = 0; i < 5000; ++i) {
        // A chain of 5001 distinct variables, each naming the next; the fetch fails at V64 instead
        // of following all of them.
        report.Variables().Add("V" + std::to_string(i), std::string("V" + std::to_string(i + 1)));
    }
    report.Variables().Add("V5000", std::string("'end'"));
    EXPECT_EQ(FetchError(u"[V0]"),
              "Memo16: Ошибка в выражении 'V64': слишком глубокая вложенность переменных");
    // A chain within the limit resolves.
    report.Variables().Add("C0", std::string("C1"));
    // A two-link chain stays within the depth limit and yields the literal at its end.
    report.Variables().Add("C1", std::string("'chained'"));
    EXPECT_EQ(Fetch(u"[C0]"), Lines{u"chained"});
}

TEST_F(Expansion, DataSetFieldsComeFromTheReportListAndNullsAreConverted) {
    composition.OnGetValue = [](const std::string& name, TVariant& value) {
        if (name == "line") value = std::string("1 ЛК63-19");
    };
    EXPECT_EQ(Fetch(u"[rpUserDataSet3.\"line\"]"), Lines{u"1 ЛК63-19"});
    // The data set name matches regardless of letter case.
    EXPECT_EQ(Fetch(u"[RPUSERDATASET3.\"line\"]"), Lines{u"1 ЛК63-19"});
    // The handler sets nothing for "other", leaving a null. With ConvertNulls it prints as 0;
    // after it is switched off, it prints as an empty line.
    EXPECT_EQ(Fetch(u"[rpUserDataSet3.\"other\"]"), Lines{u"0"});  // Null of a numeric field
    report.EngineOptions.ConvertNulls = false;
    EXPECT_EQ(Fetch(u"[rpUserDataSet3.\"other\"]"), Lines{u""});
    // A data set not in the report's list is no field: the name goes on and fails.
    EXPECT_EQ(FetchError(u"[rpUserDataSet9.\"line\"]"),
              "Memo16: Ошибка в выражении 'rpUserDataSet9.\"line\"': ожидается строковая константа");
}

TEST_F(Expansion, ABoundMemoShowsItsFieldAndNeverItsText) {
    std::vector<std::string> asked;
    composition.OnGetValue = [&](const std::string& name, TVariant& value) {
        asked.push_back(name);
        value = std::string("2 Привод\r\nмоторный");
    };
    // Bound to a data set and a field, the memo shows the field's value, and its text is never
    // parsed: the unclosed bracket raises nothing.
    memo->SetDataSet(&composition);
    memo->DataField = "line";
    EXPECT_EQ(Fetch(u"[rpUserDataSet1.\"Value\"] [unclosed"), (Lines{u"2 Привод", u"моторный"}));
    EXPECT_EQ(memo->Value, TVariant("2 Привод\r\nмоторный"));
    // The field is asked twice in one fetch, once for Value and once for the display text.
    EXPECT_EQ(asked, (std::vector<std::string>{"line", "line"}));  // once for the value, once for the text
    composition.OnGetValue = nullptr;
    // With no handler the field gives an empty display text, and the memo ends with no lines at
    // all, not one blank line.
    EXPECT_EQ(Fetch(u"[x]"), Lines{});  // an empty display text gives no lines
    memo->DataField.clear();            // a data set without a field is not bound
    EXPECT_EQ(FetchError(u"[x]"), "Memo16: Ошибка в выражении 'x': ожидается строковая константа");
    // Only the unbound fetch added an error; the bound fetches before it recorded none.
    EXPECT_EQ(report.Errors().Count(), 1u);
}

TEST_F(Expansion, DelimitersAndTheExpressionSwitchDecideWhatIsExpanded) {
    report.Variables().Set("Описание", std::string("'desc'"));
    // A delimiter pair is two strings separated by a comma; with "<%,%>" square brackets are
    // ordinary text.
    memo->ExpressionDelimiters = "<%,%>";
    EXPECT_EQ(Fetch(u"[Описание] <%Описание%>"), Lines{u"[Описание] desc"});
    // An empty delimiter string, or one without a comma, expands nothing.
    memo->ExpressionDelimiters = "";
    EXPECT_EQ(Fetch(u"[Описание]"), Lines{u"[Описание]"});
    memo->ExpressionDelimiters = "[";
    EXPECT_EQ(Fetch(u"[Описание]"), Lines{u"[Описание]"});
    memo->ExpressionDelimiters = "[,]";
    // With expressions switched off, the text stays even where it holds an unclosed bracket.
    memo->AllowExpressions = false;
    EXPECT_EQ(Fetch(u"[Описание] [unclosed"), Lines{u"[Описание] [unclosed"});
}

TEST_F(Expansion, TheCacheKeepsCompiledTextsByExactTextAndNeverAFailure) {
    TrpExpressionCache& cache = report.ExpressionCache();
    EXPECT_EQ(report.Calc("'a'"), TVariant("a"));
    EXPECT_EQ(report.Calc("'a'"), TVariant("a"));
    // The cache key is the exact text, so 'a' and 'A' are two entries while the repeated 'a' is
    // not added again.
    EXPECT_EQ(report.Calc("'A'"), TVariant("A"));
    // A text that fails to compile throws and is not stored, which leaves two entries.
    EXPECT_THROW((void)report.Calc("'b"), TrpError);
    ASSERT_EQ(cache.Count(), 2u);
    EXPECT_EQ(cache.Find("'a'")->Number, 0u);
    EXPECT_EQ(cache.Find("'A'")->Number, 1u);
    EXPECT_EQ(cache.Find("'b"), nullptr);
    cache.Clear();
    EXPECT_EQ(report.Calc("'A'"), TVariant("A"));
    // After Clear, entry numbers start at 0 again.
    EXPECT_EQ(cache.Find("'A'")->Number, 0u);
    // With this ScriptLanguage, Calc throws even for a literal that compiles otherwise.
    report.ScriptLanguage = "C++Script";
    EXPECT_THROW((void)report.Calc("'new'"), TrpError);
}

TEST_F(Expansion, SystemVariablesAndTheValueEventComeBeforeVariables) {
    report.StartDate = TDateTime{45000};
    report.OnSystemVariable = [](std::string_view name) {
        return name == "Page#" ? TVariant(3) : TVariant();
    };
    report.Variables().Add("Date", std::string("'shadowed'"));
    // The system variable handler answers Date and PAGE# before the report variable of the same
    // name. TotalPages prints empty because the handler gives a null for it.
    EXPECT_EQ(Fetch(u"[date] [PAGE#] [TotalPages]"), Lines{u"15.03.2023 3 "});
    report.OnGetValue = [](const std::string& name, TVariant& value) {
        if (name == "Описание") value = std::string("from the event");
    };
    report.Variables().Set("Описание", std::string("'from the variable'"));
    // OnGetValue answers Описание ahead of its variable; a name the event leaves unset falls
    // through to the variable.
    EXPECT_EQ(Fetch(u"[Описание] [Наименование организации]"), Lines{u"from the event ООО Ромашка"});
    GlobalVariables().Add("CopyName0", std::string("Копия"));
    GlobalVariables().Add("Глобальная", 5);
    // The global CopyName0 answers [CopyName#], and global names also ignore letter case.
    EXPECT_EQ(Fetch(u"[CopyName#] [глобальная]"), Lines{u"Копия 5"});
    // Global variables persist beyond this report; once cleared, [CopyName#] prints an empty line.
    GlobalVariables().Clear();
    EXPECT_EQ(Fetch(u"[CopyName#]"), Lines{u""});
}

}  // namespace
}  // namespace lk63
