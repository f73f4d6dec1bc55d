#include "report/memo_content.h"

#include "platform/unicode.h"
#include "report/bracket_extraction.h"
#include "report/data_set.h"
#include "report/expression_evaluator.h"
#include "report/memo_view.h"
#include "report/messages.h"
#include "report/report.h"

#include <memory>
#include <utility>

namespace lk63 {

namespace {

bool EndsWithLineBreak(std::u16string_view text) {
    return !text.empty() && (text.back() == u'\r' || text.back() == u'\n' || text.back() == u'\u2028');
}

// A memo whose one line is one bracketed expression prints the value's text
// (ExpandExpressions of that line and its line break gives it and a line
// break). Done here, a UTF-16 value that is lines of its own is shared, not
// copied: a note of megabytes is held once by its variable and the memo.
// False, with nothing evaluated, for any other memo.
bool FetchSingleValue(TrpReport& report, TrpCustomMemoView& memo) {
    if (memo.Memo.Count() != 1) return false;
    const std::u16string_view line = memo.Memo[0];
    const std::u16string open = memo.OpeningDelimiter();
    const std::u16string close = memo.ClosingDelimiter();
    if (open.empty() || close.empty()) return false;
    const TrpBracket b = ExtractBracketed(line, 0, open, close);
    if (b.End == b.Start || !b.Closed || b.End + 1 != line.size()) return false;
    TVariant value = report.Calc(platform::Utf16ToUtf8(b.Expression));
    // The lines of the text and those of the text and a line break are the
    // same when it is not empty and does not end with a break itself.
    std::shared_ptr<const std::u16string> shared = value.SharedWideText();
    if (shared && !shared->empty() && !EndsWithLineBreak(*shared)) {
        memo.Memo.SetText(std::move(shared));
    } else {
        std::u16string text;
        value.AppendText(text, 2);
        text += u"\r\n";
        memo.Memo.SetText(std::move(text));
    }
    memo.Value = std::move(value);
    return true;
}

}  // namespace

void FetchMemoContent(TrpReport& report, TrpCustomMemoView& memo) {
    if (memo.IsDataField()) {
        TrpDataSet& dataSet = *memo.DataSet();
        memo.Value = dataSet.Value(memo.DataField);
        memo.Memo.SetText(dataSet.DisplayText(memo.DataField));
    } else if (memo.AllowExpressions && !FetchSingleValue(report, memo)) {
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
