/*
 * Registers the properties of views and stretchable views in a TPropertyList. Each property is
 * given a name, a reach from the component to the part holding it, and a field or a getter and
 * setter. The order of the calls is the definition order that the attribute text, the
 * stored-property indexes and the difference text follow. A derived class adds its properties
 * after those of its base.
 */
#include "report/view.h"

#include "report/data_set.h"
#include "report/report.h"

namespace lk63 {

namespace {

void DefineFrameProperties(TPropertyList& into) {
    // The reach casts the component to TrpView, so these properties may only be read from and
    // written to views.
    TPropertiesOf<TrpFrame> frame(into, [](TrpComponent& c) -> TrpFrame& { return static_cast<TrpView&>(c).Frame; });
    frame.Bits<std::uint8_t>("Frame.Typ", kAllFrameSides, &TrpFrame::Typ, &TrpFrame::SetTyp);
    // Width, Color and Style pass to the four lines; the lines follow, so
    // that a line changed on its own reads back as it was.
    frame.Float("Frame.Width", &TrpFrame::Width, &TrpFrame::SetWidth);
    frame.Integer<TrpColor>("Frame.Color", &TrpFrame::Color, &TrpFrame::SetColor);
    frame.Enum<TrpFrameStyle>("Frame.Style", kFrameStyleNames, &TrpFrame::Style, &TrpFrame::SetStyle);
    frame.Boolean("Frame.DropShadow", &TrpFrame::DropShadow);
    frame.Float("Frame.ShadowWidth", &TrpFrame::ShadowWidth);
    frame.Integer("Frame.ShadowColor", &TrpFrame::ShadowColor);
    // Whole names: a property's name is never built.
    struct TLine {
        std::string_view Color, Style, Width;
        // A captureless lambda converts to this function pointer, which lets the table be
        // constexpr.
        TrpFrameLine& (*Reach)(TrpComponent&);
    };
    static constexpr TLine kLines[] = {
        {"Frame.LeftLine.Color", "Frame.LeftLine.Style", "Frame.LeftLine.Width",
         [](TrpComponent& c) -> TrpFrameLine& { return static_cast<TrpView&>(c).Frame.LeftLine; }},
        {"Frame.TopLine.Color", "Frame.TopLine.Style", "Frame.TopLine.Width",
         [](TrpComponent& c) -> TrpFrameLine& { return static_cast<TrpView&>(c).Frame.TopLine; }},
        {"Frame.RightLine.Color", "Frame.RightLine.Style", "Frame.RightLine.Width",
         [](TrpComponent& c) -> TrpFrameLine& { return static_cast<TrpView&>(c).Frame.RightLine; }},
        {"Frame.BottomLine.Color", "Frame.BottomLine.Style", "Frame.BottomLine.Width",
         [](TrpComponent& c) -> TrpFrameLine& { return static_cast<TrpView&>(c).Frame.BottomLine; }},
    };
    for (const TLine& line : kLines) {
        // Each line gets its own TPropertiesOf, reaching from the view to that line, and adds
        // Color, Style and Width in that order.
        TPropertiesOf<TrpFrameLine> part(into, line.Reach);
        part.Integer(line.Color, &TrpFrameLine::Color);
        part.Enum(line.Style, kFrameStyleNames, &TrpFrameLine::Style);
        part.Float(line.Width, &TrpFrameLine::Width);
    }
}

}  // namespace

// The name is handed to dataSet_ together with the view's report.
void TrpView::SetDataSetName(std::string name) { dataSet_.SetDataSetName(Report(), std::move(name)); }

void TrpView::DefineProperties(TPropertyList& into) const {
    // Base properties come first, then the frame, then the view's own, so every index of the base
    // stays the same in derived lists.
    TrpReportComponent::DefineProperties(into);
    DefineFrameProperties(into);
    TPropertiesOf<TrpView> list(into);
    DefineFillProperties(list);
    list.Enum("ShiftMode", kShiftModeNames, &TrpView::ShiftMode);
    list.Enum("Align", kAlignNames, &TrpView::Align);
    list.Bits("Visibility", kAllVisibility, &TrpView::Visibility);
    list.Boolean("Printable", &TrpView::Printable);
    // TrpDataSetRef adds its properties into the same list, reaching the private dataSet_ through
    // a lambda written inside a member function.
    TrpDataSetRef::DefineProperties(
        {into, [](TrpComponent& c) -> TrpDataSetRef& { return static_cast<TrpView&>(c).dataSet_; }});
    list.Text("DataField", &TrpView::DataField);
    list.Text("Hint", &TrpView::Hint);
    list.Text("Hyperlink", &TrpView::Hyperlink);
    list.Integer("GroupIndex", &TrpView::GroupIndex);
    list.Integer("Restrictions", &TrpView::Restrictions);
    list.Text("TagStr", &TrpView::TagStr);
    list.Integer("Cursor", &TrpView::Cursor);
}

void TrpStretcheable::DefineProperties(TPropertyList& list) const {
    TrpView::DefineProperties(list);
    // StretchMode comes after every TrpView property, so it is the last in a stretchable object's
    // list.
    TPropertiesOf<TrpStretcheable>(list).Enum("StretchMode", kStretchModeNames, &TrpStretcheable::StretchMode);
}

}  // namespace lk63
