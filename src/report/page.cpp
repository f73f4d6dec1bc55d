/*
 * Keeps a report page's paper as millimetres, a paper-size code and an orientation, and mirrors
 * the paper in the component's own Width and Height: each setter changes the stored values and
 * then calls UpdateSize. The width and height setters make the paper custom, a table code loads
 * its size, and turning the page swaps the two sides. DefineProperties exposes these and the
 * page's plain fields for storing and reading back.
 */
#include "report/page.h"

#include <cmath>
#include <utility>

#include "report/data_set.h"
#include "report/paper_sizes.h"
#include "report/units.h"

namespace lk63 {
namespace {

// Example: 210.000000004 becomes 210, since 21000000000.4 is rounded to a whole number before it
// is divided back.
double RoundTo8Decimals(double mm) {
    // Beyond 1e7 a double has no eighth decimal left to round.
    return std::fabs(mm) < 1e7 ? RoundHalfEven(mm * 1e8) / 1e8 : mm;
}

}  // namespace

TrpReportPage::TrpReportPage() { UpdateSize(); }

// Sizes are scaled by rp01cm and rounded to whole numbers, so the component's Width and Height
// carry no fractions.
void TrpReportPage::UpdateSize() {
    SetWidth(static_cast<double>(RoundToInt(paperWidth_ * rp01cm)));
    SetHeight(static_cast<double>(RoundToInt(paperHeight_ * rp01cm)));
}

// Any width, even one that matches a table size, marks the paper custom.
void TrpReportPage::SetPaperWidth(double mm) {
    paperWidth_ = RoundTo8Decimals(mm);
    paperSize_ = kCustomPaperSize;
    UpdateSize();
}

void TrpReportPage::SetPaperHeight(double mm) {
    paperHeight_ = RoundTo8Decimals(mm);
    paperSize_ = kCustomPaperSize;
    UpdateSize();
}

// Codes from kCustomPaperSize up, and codes the table lacks, are stored but keep the current
// millimetres. Table figures are divided by 10: 2100 by 2970 gives 210 by 297, or 297 by 210 when
// the page is landscape.
void TrpReportPage::SetPaperSize(int code) {
    paperSize_ = code;
    if (code < kCustomPaperSize) {
        if (const auto paper = FindPaperSize(code)) {
            paperWidth_ = paper->Width / 10.0;
            paperHeight_ = paper->Height / 10.0;
            if (orientation_ == TrpPrinterOrientation::poLandscape) std::swap(paperWidth_, paperHeight_);
        }
    }
    UpdateSize();
}

// The early return on an unchanged orientation keeps a repeated call from swapping the sides back.
// The paper code stays as it is.
void TrpReportPage::SetOrientation(TrpPrinterOrientation orientation) {
    if (orientation == orientation_) return;
    orientation_ = orientation;
    std::swap(paperWidth_, paperHeight_);
    UpdateSize();
}

void TrpReportPage::DefineProperties(TPropertyList& into) const {
    TrpPage::DefineProperties(into);
    TPropertiesOf<TrpReportPage> list(into);
    // Orientation and sizes before the code, so that a table size read back
    // is turned the right way and a custom size keeps its millimetres.
    list.Enum<TrpPrinterOrientation>("Orientation", kOrientationNames, &TrpReportPage::orientation_,
                                     &TrpReportPage::SetOrientation);
    list.Float("PaperWidth", &TrpReportPage::paperWidth_, &TrpReportPage::SetPaperWidth);
    list.Float("PaperHeight", &TrpReportPage::paperHeight_, &TrpReportPage::SetPaperHeight);
    list.Integer<int>("PaperSize", &TrpReportPage::paperSize_, &TrpReportPage::SetPaperSize);
    list.Float("LeftMargin", &TrpReportPage::LeftMargin);
    list.Float("RightMargin", &TrpReportPage::RightMargin);
    list.Float("TopMargin", &TrpReportPage::TopMargin);
    list.Float("BottomMargin", &TrpReportPage::BottomMargin);
    list.Integer("Columns", &TrpReportPage::Columns);
    list.Integer("PageCount", &TrpReportPage::PageCount);
    // The data-set properties reach dataSet_ through an accessor that casts the component, so the
    // component must be a TrpReportPage.
    TrpDataSetRef::DefineProperties(
        {into, [](TrpComponent& c) -> TrpDataSetRef& { return static_cast<TrpReportPage&>(c).dataSet_; }});
    list.Boolean("PrintIfEmpty", &TrpReportPage::PrintIfEmpty);
    list.Boolean("TitleBeforeHeader", &TrpReportPage::TitleBeforeHeader);
    list.Boolean("PrintOnPreviousPage", &TrpReportPage::PrintOnPreviousPage);
    list.Boolean("ResetPageNumbers", &TrpReportPage::ResetPageNumbers);
    list.Boolean("EndlessHeight", &TrpReportPage::EndlessHeight);
    list.Boolean("EndlessWidth", &TrpReportPage::EndlessWidth);
    list.Boolean("MirrorMargins", &TrpReportPage::MirrorMargins);
    list.Integer("Bin", &TrpReportPage::Bin);
    list.Integer("BinOtherPages", &TrpReportPage::BinOtherPages);
    list.Integer("Color", &TrpReportPage::Color);
}

}  // namespace lk63
