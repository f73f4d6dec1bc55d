/*
 * Defines how bands store their settings and keeps two links consistent. SetChild refuses a child
 * chain that leads back to the band, and SetRowCount keeps the hidden data set's count equal to
 * RowCount. Each DefineProperties lists its base class first, so a subclass's entries are written
 * and applied after the base's.
 */
#include "report/band.h"

#include "report/error.h"
#include "report/messages.h"
#include "report/view.h"

namespace lk63 {

void TrpBand::SetChild(TrpChild* child) {
    // Bounded by the number of links walked, so a chain that is already
    // circular elsewhere cannot hang the check.
    std::size_t steps = 0;
    // Example: if A's child is B, B.SetChild(A) walks A, then B, finds this band and throws before
    // child_ changes. A null child walks nothing and clears the link.
    for (const TrpBand* b = child; b; b = b->Child()) {
        if (b == this || ++steps > 100000) throw TrpError(std::string(RpMessage("CircularChild")));
    }
    child_.Set(child);
}

void TrpBand::DefineProperties(TPropertyList& into) const {
    TrpReportComponent::DefineProperties(into);
    TPropertiesOf<TrpBand> list(into);
    list.Reference(
        "Child", [](const TrpBand& b) -> TrpComponent* { return b.Child(); },
        [](TrpBand& b, TrpComponent* c) {
            // A component that is not a TrpChild is refused by returning false, null clears the
            // child, and a loop throws from SetChild.
            auto* child = dynamic_cast<TrpChild*>(c);
            if (c && !child) return false;
            b.SetChild(child);
            return true;
        });
    list.Boolean("KeepChild", &TrpBand::KeepChild);
    list.Boolean("Stretched", &TrpBand::Stretched);
    list.Boolean("AllowSplit", &TrpBand::AllowSplit);
    list.Boolean("StartNewPage", &TrpBand::StartNewPage);
    list.Boolean("PrintChildIfInvisible", &TrpBand::PrintChildIfInvisible);
    list.Boolean("Vertical", &TrpBand::Vertical);
    list.Text("OutlineText", &TrpBand::OutlineText);
    DefineFillProperties(list);
    list.Float("FillGap.Top", [](auto& o) -> auto& { return o.FillGap.Top; });
    list.Float("FillGap.Left", [](auto& o) -> auto& { return o.FillGap.Left; });
    list.Float("FillGap.Bottom", [](auto& o) -> auto& { return o.FillGap.Bottom; });
    list.Float("FillGap.Right", [](auto& o) -> auto& { return o.FillGap.Right; });
}

void TrpHeader::DefineProperties(TPropertyList& into) const {
    TrpBand::DefineProperties(into);
    TPropertiesOf<TrpHeader> list(into);
    list.Boolean("ReprintOnNewPage", &TrpHeader::ReprintOnNewPage);
}

TrpDataBand::TrpDataBand() : hiddenDataSet_(std::make_unique<TrpUserDataSet>()) {
    AddKind(kKind);
    // The hidden data set ends after a fixed count of rows, kept equal to RowCount.
    hiddenDataSet_->RangeEnd = TrpRangeEnd::reCount;
}

void TrpDataBand::SetRowCount(int count) {
    rowCount_ = count;
    hiddenDataSet_->RangeEndCount = count;
}

void TrpDataBand::DefineProperties(TPropertyList& into) const {
    TrpBand::DefineProperties(into);
    TPropertiesOf<TrpDataBand> list(into);
    // The data set reference is a member, so its entries get an accessor that casts the component
    // back to the data band.
    TrpDataSetRef::DefineProperties(
        {into, [](TrpComponent& c) -> TrpDataSetRef& { return static_cast<TrpDataBand&>(c).dataSet_; }});
    // Loading goes through SetRowCount, so a stored row count also reaches the hidden data set.
    list.Integer<int>("RowCount", &TrpDataBand::rowCount_, &TrpDataBand::SetRowCount);
    list.Integer("Columns", &TrpDataBand::Columns);
    list.Float("ColumnWidth", &TrpDataBand::ColumnWidth);
    list.Float("ColumnGap", &TrpDataBand::ColumnGap);
    list.Text("Filter", &TrpDataBand::Filter);
    list.Boolean("FooterAfterEach", &TrpDataBand::FooterAfterEach);
    list.Boolean("KeepFooter", &TrpDataBand::KeepFooter);
    list.Boolean("KeepHeader", &TrpDataBand::KeepHeader);
    list.Boolean("KeepTogether", &TrpDataBand::KeepTogether);
    list.Boolean("PrintIfDetailEmpty", &TrpDataBand::PrintIfDetailEmpty);
}

}  // namespace lk63
