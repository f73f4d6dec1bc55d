#include "report/memo_content.h"

#include "platform/unicode.h"
#include "report/bracket_extraction.h"
#include "report/data_set.h"
#include "report/expression_evaluator.h"
#include "report/memo_view.h"
#include "report/messages.h"
#include "report/report.h"

#include <utility>

namespace lk63 {

void FetchMemoContent(TrpReport& report, TrpCustomMemoView& memo) {
    if (memo.IsDataField()) {
        TrpDataSet& dataSet = *memo.DataSet();
        memo.Value = dataSet.Value(memo.DataField);
        memo.Memo.SetText(dataSet.DisplayText(memo.DataField));
    } else if (memo.AllowExpressions) {
        memo.Memo.SetText(ExpandExpressions(report, memo, memo.Memo.Text()));
    }
}

std::u16string ExpandExpressions(TrpReport& report, TrpCustomMemoView& memo, std::u16string_view text) {
    const std::u16string open = memo.OpeningDelimiter();
    const std::u16string close = memo.ClosingDelimiter();
    // Without both delimiters there is nothing to find.
    if (open.empty() || close.empty() || text.find(open) == std::u16string_view::npos) return std::u16string(text);
    // The text is written anew, the values in place of their brackets: a
    // value of megabytes is converted once, straight into its place.
    std::u16string out;
    std::size_t from = 0;  // the first character of `text` not yet written
    std::size_t i = 0;
    while (true) {
        while (i + 1 < text.size() && text.compare(i, open.size(), open) != 0) ++i;
        const TrpBracket b = ExtractBracketed(text, i, open, close);
        if (!b.Closed) {
            // Evaluating the truncated rest would run part of the text.
            const std::u16string_view rest = text.substr(b.Start + std::min(open.size(), text.size() - b.Start));
            report.RaiseError(ExpressionErrorText(platform::Utf16ToUtf8(rest), RpMessage("UnclosedBracket")));
        }
        if (b.End == b.Start) break;
        TVariant value = report.Calc(platform::Utf16ToUtf8(b.Expression));
        out.append(text, from, b.Start - from);
        value.AppendText(out, text.size() - (b.End + 1));
        memo.Value = std::move(value);
        // Inserted text is not scanned again.
        from = i = b.End + 1;
    }
    out.append(text, from);
    return out;
}

}  // namespace lk63
