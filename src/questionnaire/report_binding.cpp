/*
 * Connects the window's three data sets and rpReport1's variables to a questionnaire.
 * ConnectReportDataSets gives the sets their names, fields and counts and installs value events
 * that read the questionnaire at each set's current record. FillReportVariables sets the
 * composition count and the variables from the current choices. The overload that takes the fields
 * alone trims the note itself and passes it to the other overload.
 */
#include "questionnaire/report_binding.h"

#include "platform/unicode.h"
#include "questionnaire/report_texts.h"

#include <string>
#include <utility>

namespace lk63 {
namespace {

// The event captures the questionnaire and the set by reference and the group by value. A record
// outside the group's rows leaves the value untouched.
void AnswerRows(const TQuestionnaire& q, TGroup group, TrpUserDataSet& data) {
    data.OnGetValue = [&q, group, &data](const std::string& name, TVariant& value) {
        const int row = data.RecNo();
        if (row < 0 || row >= TQuestionnaire::RowCount(group)) return;
        if (name == "Param") {
            value = std::string(TQuestionnaire::Caption(group, row));
        } else if (name == "Value") {
            value = q.Selection(group, row) < 0 ? std::string() : q.CellText(group, 1, row);
        }
    };
}

}  // namespace

void ConnectReportDataSets(const TQuestionnaire& questionnaire, TrpUserDataSet& rpUserDataSet1,
                           TrpUserDataSet& rpUserDataSet2, TrpUserDataSet& rpUserDataSet3) {
    const struct {
        TrpUserDataSet& Data;
        const char* Name;
        const char* UserName;
        std::vector<std::string> Fields;
        int Count;
    } settings[] = {
        {rpUserDataSet1, "rpUserDataSet1", "rpUserDataSet1", {"Param", "Value"}, kBreakerRows},
        {rpUserDataSet2, "rpUserDataSet2", "rpUserDataSet1", {"Param", "Value"}, kAccessoryRows},
        {rpUserDataSet3, "rpUserDataSet3", "rpUserDataSet3", {"line"}, 0},
    };
    // The third set's count stays 0 here, and FillReportVariables sets it to the number of
    // composition lines.
    for (const auto& s : settings) {
        s.Data.SetName(s.Name);
        s.Data.SetUserName(s.UserName);
        s.Data.Fields = s.Fields;
        s.Data.RangeEnd = TrpRangeEnd::reCount;
        s.Data.RangeEndCount = s.Count;
    }
    AnswerRows(questionnaire, TGroup::Breaker, rpUserDataSet1);
    AnswerRows(questionnaire, TGroup::Accessory, rpUserDataSet2);
    // The lines are read at every call, so they follow choices made after connecting. A record
    // beyond them leaves the value unchanged.
    rpUserDataSet3.OnGetValue = [&questionnaire, &rpUserDataSet3](const std::string&, TVariant& value) {
        const auto& lines = questionnaire.Texts().Composition;
        const int row = rpUserDataSet3.RecNo();
        if (row >= 0 && row < static_cast<int>(lines.size())) value = lines[static_cast<std::size_t>(row)];
    };
}

void FillReportVariables(TrpReport& report, const TQuestionnaire& questionnaire, const TReportFields& fields,
                         TrpUserDataSet& rpUserDataSet3) {
    FillReportVariables(report, questionnaire, fields, TVariant(TrimNote(fields.Note)), rpUserDataSet3);
}

TVariant FillReportVariables(TrpReport& report, const TQuestionnaire& questionnaire, const TReportFields& fields,
                             const TVariant& trimmedNote, TrpUserDataSet& rpUserDataSet3) {
    // A value that holds no std::string counts as an empty note.
    const auto* text = std::get_if<std::string>(&trimmedNote.Data());
    const std::string_view note = text ? std::string_view(*text) : std::string_view();
    const TDerivedTexts& texts = questionnaire.Texts();
    rpUserDataSet3.RangeEnd = TrpRangeEnd::reCount;
    rpUserDataSet3.RangeEndCount = static_cast<int>(texts.Composition.size());
    TrpVariables& v = report.Variables();
    v.Set("Наименование организации", QuoteLiteral(fields.Organisation));
    v.Set("Адрес и номер телефона организации", QuoteLiteral(fields.Address));
    v.Set("ФИО контактного лица", QuoteLiteral(fields.Contact));
    v.Set("Количество данного типоисполнения", QuoteLiteral(fields.Quantity));
    v.Set("Описание", QuoteLiteral(texts.Description));
    // A note of several lines is printed as it is: memo text, held once by
    // the variable and the memo that prints it.
    TVariant noteValue = note.find("\r\n") == std::string_view::npos ? TVariant(QuoteLiteral(note))
                                                                      : TVariant(platform::Utf8ToUtf16(note));
    // TrimNote makes every break CR LF, so one search finds any note of several lines. For
    // example, it's becomes the literal 'it''s', while a CR LF b goes in unquoted as UTF-16.
    v.Set("Дополнительные сведения", noteValue);
    v.Set("Код для заказа", QuoteLiteral(texts.OrderCode));
    return noteValue;
}

}  // namespace lk63
