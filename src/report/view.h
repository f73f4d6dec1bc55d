/*
 * Declares the visible report objects: enumerations for shift, alignment, stretch, frame and brush
 * styles, with tables giving the text name of each value in declaration order. TrpView holds
 * frame, fill, layout and data-binding fields, and TrpStretcheable adds a stretch mode. The
 * properties themselves are registered in DefineProperties. DefineFillProperties is a template
 * shared by every owner that has FillType and Fill fields.
 */
#pragma once
// Visible objects: frame, fill, shift mode and data binding; stretchable
// views can grow to fit their content.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "report/data_set_lookup.h"
#include "report/fill.h"
#include "report/frame.h"
#include "report/report_component.h"

namespace lk63 {

enum class TrpShiftMode { smDontShift, smAlways, smWhenOverlapped };
enum class TrpAlign { baNone, baLeft, baRight, baCenter, baWidth, baBottom, baClient };
enum class TrpStretchMode { smDontStretch, smActualHeight, smMaxHeight };
// Bits of Visibility.
enum class TrpVisibilityType : std::uint8_t { vsPreview = 1, vsExport = 2, vsPrint = 4 };
// 7 is vsPreview | vsExport | vsPrint, all three bits set, which is also the default Visibility.
inline constexpr std::uint8_t kAllVisibility = 7;

// Each name table lists its names in the order of the enumerators, so position i names the
// enumerator of value i; for example, kAlignNames[3] is "baCenter".
inline constexpr std::array<std::string_view, 3> kShiftModeNames{"smDontShift", "smAlways",
                                                                 "smWhenOverlapped"};
inline constexpr std::array<std::string_view, 7> kAlignNames{"baNone",  "baLeft",   "baRight", "baCenter",
                                                             "baWidth", "baBottom", "baClient"};
inline constexpr std::array<std::string_view, 3> kStretchModeNames{"smDontStretch", "smActualHeight",
                                                                   "smMaxHeight"};
inline constexpr std::array<std::string_view, 8> kFrameStyleNames{
    "fsSolid", "fsDash", "fsDot", "fsDashDot", "fsDashDotDot", "fsDouble", "fsAltDot", "fsSquare"};
// A single name, so FillType can only take the value ftBrush.
inline constexpr std::array<std::string_view, 1> kFillTypeNames{"ftBrush"};
inline constexpr std::array<std::string_view, 8> kBrushStyleNames{"bsSolid",    "bsClear",     "bsHorizontal",
                                                                  "bsVertical", "bsFDiagonal", "bsBDiagonal",
                                                                  "bsCross",    "bsDiagCross"};

class TrpView : public TrpReportComponent {
public:
    static constexpr TrpKind kKind = TrpKind::View;
    // The base constructor runs first, so a stretchable object has both View's kind and its own
    // kind added.
    TrpView() { AddKind(kKind); }

    TrpFrame Frame;
    TrpFillType FillType = TrpFillType::ftBrush;
    TrpBrushFill Fill;
    TrpShiftMode ShiftMode = TrpShiftMode::smAlways;
    TrpAlign Align = TrpAlign::baNone;
    std::uint8_t Visibility = kAllVisibility;
    bool Printable = true;
    std::string DataField;
    // Carried, not used by this system.
    std::string Hint, Hyperlink, TagStr;
    int GroupIndex = 0;
    int Restrictions = 0;
    int Cursor = 0;

    // Colour and brush style of the background follow Fill.
    [[nodiscard]] TrpColor Color() const { return Fill.BackColor; }
    void SetColor(TrpColor color) { Fill.BackColor = color; }
    [[nodiscard]] TrpBrushStyle BrushStyle() const { return Fill.Style; }
    void SetBrushStyle(TrpBrushStyle style) { Fill.Style = style; }

    [[nodiscard]] TrpDataSet* DataSet() const { return dataSet_.DataSet(); }
    void SetDataSet(TrpDataSet* dataSet) { dataSet_.SetDataSet(dataSet); }
    [[nodiscard]] std::string DataSetName() const { return dataSet_.DataSetName(); }
    void SetDataSetName(std::string name);
    // A view with a data set and a field shows the field, not its own text.
    [[nodiscard]] bool IsDataField() const { return DataSet() && !DataField.empty(); }

    void DefineProperties(TPropertyList& list) const override;

private:
    // The data-set binding is reached only through the accessors above and through the properties
    // that view.cpp registers on it.
    TrpDataSetRef dataSet_;
};

class TrpStretcheable : public TrpView {
public:
    static constexpr TrpKind kKind = TrpKind::Stretcheable;
    TrpStretcheable() { AddKind(kKind); }

    TrpStretchMode StretchMode = TrpStretchMode::smDontStretch;
    void DefineProperties(TPropertyList& list) const override;
};

// Properties of a fill, shared by views and bands (`Owner` has FillType and Fill).
template <typename Owner>
void DefineFillProperties(TPropertiesOf<Owner> list) {
    // Owner must have FillType and Fill members. The generic lambdas reach into Fill for any such
    // owner.
    list.Enum("FillType", kFillTypeNames, &Owner::FillType);
    list.Integer("Fill.BackColor", [](auto& o) -> auto& { return o.Fill.BackColor; });
    list.Integer("Fill.ForeColor", [](auto& o) -> auto& { return o.Fill.ForeColor; });
    list.Enum("Fill.Style", kBrushStyleNames, [](auto& o) -> auto& { return o.Fill.Style; });
}

}  // namespace lk63
