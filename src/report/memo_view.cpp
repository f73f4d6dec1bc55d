/*
 * Carries the memo view's delimiter parsing and the property lists of memos and lines. Both
 * delimiters come from ExpressionDelimiters, split at its first comma; the memo content code uses
 * them to find bracketed expressions. Each DefineProperties adds the base class's properties first
 * and then its own. The memo's Text property gets its own equality test, which compares the stored
 * lines and joins them into one text only when it must. The FlowTo reference accepts only another
 * memo view, or nothing.
 */
#include "report/memo_view.h"

#include "platform/unicode.h"

namespace lk63 {
namespace {

// The length of Text(): each line and its CR LF.
std::size_t JoinedLength(const TWideStrings& lines) {
    // Each line counts its length plus 2 for CR LF: lines "ab" and "c" give 4 + 3 = 7.
    std::size_t length = 0;
    for (std::size_t i = 0; i < lines.Count(); ++i) length += lines[i].size() + 2;
    return length;
}

// Stops at the first line that property_text does not accept as well formed.
bool WellFormedLines(const TWideStrings& lines) {
    for (std::size_t i = 0; i < lines.Count(); ++i)
        if (!property_text::WellFormed(lines[i])) return false;
    return true;
}

}  // namespace

// With "[,]" this gives "["; with no comma, find gives npos and the whole string is the opening
// delimiter.
std::u16string TrpCustomMemoView::OpeningDelimiter() const {
    const std::string& d = ExpressionDelimiters;
    return platform::Utf8ToUtf16(d.substr(0, d.find(',')));
}

// With no comma the closing delimiter is empty, and expression expansion then leaves the text as
// it is; "<<,>>" gives ">>".
std::u16string TrpCustomMemoView::ClosingDelimiter() const {
    const std::string& d = ExpressionDelimiters;
    const std::size_t comma = d.find(',');
    return comma == std::string::npos ? std::u16string() : platform::Utf8ToUtf16(d.substr(comma + 1));
}

void TrpCustomMemoView::DefineProperties(TPropertyList& into) const {
    TrpStretcheable::DefineProperties(into);
    TPropertiesOf<TrpCustomMemoView> list(into);
    // Text must be the entry added last here, because the next statement attaches Same to
    // into.Last().
    list.WideText(
        "Text", [](const TrpCustomMemoView& m) { return m.Memo.Text(); },
        [](TrpCustomMemoView& m, std::u16string v) { m.Memo.SetText(std::move(v)); });
    // Every placed memo is compared with its source: equal lines give equal
    // texts, and texts of other lengths differ unless an unpaired surrogate
    // reads like another character; only else are the lines joined.
    into.Last().Same = [](const TrpComponent& a, const TrpComponent& b) {
        const TWideStrings& x = static_cast<const TrpCustomMemoView&>(a).Memo;
        const TWideStrings& y = static_cast<const TrpCustomMemoView&>(b).Memo;
        // Equal line lists settle it without building either joined text.
        if (x == y) return true;
        // Unequal lengths can only hide equal texts when an unpaired surrogate is converted;
        // checking both lists first rules that out.
        if (JoinedLength(x) != JoinedLength(y) && WellFormedLines(x) && WellFormedLines(y)) return false;
        const std::u16string tx = x.Text(), ty = y.Text();
        if (tx == ty) return true;
        // Two well-formed joined texts that differ as UTF-16 are taken as different; only
        // otherwise are they compared after FromWide.
        if (property_text::WellFormed(tx) && property_text::WellFormed(ty)) return false;
        return property_text::FromWide(tx) == property_text::FromWide(ty);
    };
    list.Boolean("AllowExpressions", &TrpCustomMemoView::AllowExpressions);
    list.Text("ExpressionDelimiters", &TrpCustomMemoView::ExpressionDelimiters);
    list.Enum("DisplayFormat.Kind", kFormatKindNames, [](auto& o) -> auto& { return o.DisplayFormat.Kind; });
    list.Text("DisplayFormat.FormatStr", [](auto& o) -> auto& { return o.DisplayFormat.FormatStr; });
    list.Text("DisplayFormat.DecimalSeparator", [](auto& o) -> auto& { return o.DisplayFormat.DecimalSeparator; });
    list.Text("DisplayFormat.ThousandSeparator", [](auto& o) -> auto& { return o.DisplayFormat.ThousandSeparator; });
    list.Enum("HAlign", kHAlignNames, &TrpCustomMemoView::HAlign);
    list.Enum("VAlign", kVAlignNames, &TrpCustomMemoView::VAlign);
    list.Float("GapX", &TrpCustomMemoView::GapX);
    list.Float("GapY", &TrpCustomMemoView::GapY);
    list.Float("LineSpacing", &TrpCustomMemoView::LineSpacing);
    list.Float("CharSpacing", &TrpCustomMemoView::CharSpacing);
    list.Float("ParagraphGap", &TrpCustomMemoView::ParagraphGap);
    list.Boolean("WordWrap", &TrpCustomMemoView::WordWrap);
    list.Boolean("WordBreak", &TrpCustomMemoView::WordBreak);
    list.Boolean("AllowHTMLTags", &TrpCustomMemoView::AllowHTMLTags);
    list.Boolean("Clipped", &TrpCustomMemoView::Clipped);
    list.Boolean("Wysiwyg", &TrpCustomMemoView::Wysiwyg);
    list.Boolean("AutoWidth", &TrpCustomMemoView::AutoWidth);
    list.Integer("Rotation", &TrpCustomMemoView::Rotation);
    list.Boolean("RTLReading", &TrpCustomMemoView::RTLReading);
    list.Boolean("Underlines", &TrpCustomMemoView::Underlines);
    list.Boolean("HideZeros", &TrpCustomMemoView::HideZeros);
    list.Boolean("SuppressRepeated", &TrpCustomMemoView::SuppressRepeated);
    list.Boolean("UseDefaultCharset", &TrpCustomMemoView::UseDefaultCharset);
    list.Boolean("FirstParaBreak", &TrpCustomMemoView::FirstParaBreak);
    list.Boolean("LastParaBreak", &TrpCustomMemoView::LastParaBreak);
    list.Text("Highlight", &TrpCustomMemoView::Highlight);
    list.Text("Style", &TrpCustomMemoView::Style);
    list.Reference(
        "FlowTo", [](const TrpCustomMemoView& m) -> TrpComponent* { return m.FlowTo(); },
        [](TrpCustomMemoView& m, TrpComponent* c) {
            // A non-null component that is not a memo is refused and the link stays as it was;
            // null clears the link.
            auto* next = dynamic_cast<TrpCustomMemoView*>(c);
            if (c && !next) return false;
            m.SetFlowTo(next);
            return true;
        });
}

void TrpCustomLineView::DefineProperties(TPropertyList& into) const {
    // The base properties come first, so the line's own follow them in the list.
    TrpStretcheable::DefineProperties(into);
    TPropertiesOf<TrpCustomLineView> list(into);
    list.Boolean("Diagonal", &TrpCustomLineView::Diagonal);
    list.Boolean("ArrowStart", &TrpCustomLineView::ArrowStart);
    list.Boolean("ArrowEnd", &TrpCustomLineView::ArrowEnd);
    list.Integer("ArrowWidth", &TrpCustomLineView::ArrowWidth);
    list.Integer("ArrowLength", &TrpCustomLineView::ArrowLength);
    list.Boolean("ArrowSolid", &TrpCustomLineView::ArrowSolid);
}

}  // namespace lk63
