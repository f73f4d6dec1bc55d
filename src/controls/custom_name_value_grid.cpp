/*
 * Shows parameters as a two-column grid of names and values, with column 1 fitted to whatever
 * width column 0 leaves. The constructor builds both columns and the fonts. Category rows are
 * reported by OnGetCategoryRow: they show column 0's text, are painted as one cell across the grid
 * area and get no editor. The mouse handlers drag the border between the columns. A left press in
 * the zone at column 0's right edge sets resizing_, each move applies the width or moves an XOR
 * line drawn by paintEvent, the left release applies the final width, and a right press cancels.
 * fitLock_ makes FitValueColumn return at once while widths are being set.
 */
#include "controls/custom_name_value_grid.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>

#include "controls/event_guard.h"
#include "controls/name_value_edit.h"

namespace lk63 {
namespace {

// Counts nesting in the referenced int for the lifetime of the object, so the count drops again on
// every way out of the scope, early returns included.
struct TLock {
    int& count;
    explicit TLock(int& c) : count(c) { ++count; }
    ~TLock() { --count; }
};

}  // namespace

// Both columns are added inside one BeginUpdate/EndUpdate pair. The name column is read-only and
// no tab stop, so only column 1 is edited.
TCustomInspector::TCustomInspector(QWidget* parent) : TCustomGridView(parent) {
    SetColor(clBtnFace);
    SetAllowEdit(true);
    SetAlwaysEdit(true);
    Columns().BeginUpdate();
    TGridColumn& name = Columns().Add();
    name.SetCaption(QStringLiteral("Property"));
    name.SetFixedSize(true);
    name.SetWordWrap(false);
    name.SetWantReturns(false);
    name.SetReadOnly(true);
    name.SetTabStop(false);
    TGridColumn& value = Columns().Add();
    value.SetCaption(QStringLiteral("Value"));
    value.SetWordWrap(false);
    value.SetWantReturns(false);
    value.SetFixedSize(true);
    Columns().EndUpdate();
    Rows().SetHeight(16);
    HorzScroll().SetVisible(false);
    SetColumnsFullDrag(true);
    SetDoubleBuffered(true);
    SetEndEllipsis(false);
    SetShowGridLines(false);
    SetTextIndentTop(1);
    SetTextIndentRight(1);
    SetMoveKeys(MoveKeys() + TMoveKey::mkMouseDrag);
    // The name and value fonts start from the grid's font and differ only in colour. The category
    // font is that font in bold.
    nameFont_ = {Font().Font, clBtnText};
    valueFont_ = {Font().Font, clNavy};
    QFont bold = valueFont_.Font;
    bold.setBold(true);
    categoryFont_ = {bold, clPurple};
}

void TCustomInspector::SetNameFont(const TFont& value) {
    nameFont_ = value;
    FontsChanged();
}

void TCustomInspector::SetValueFont(const TFont& value) {
    valueFont_ = value;
    FontsChanged();
}

void TCustomInspector::SetCategoryFont(const TFont& value) {
    categoryFont_ = value;
    FontsChanged();
}

// An open editor also gets its colours and bounds redone, because TInspectorEdit sizes its button
// from its own height.
void TCustomInspector::FontsChanged() {
    Invalidate();
    if (Editor() && EditorActive()) {
        Editor()->ApplyColors();
        Editor()->UpdateBounds();
    }
}

void TCustomInspector::SetGridMode(TInspectorGridMode value) {
    if (gridMode_ == value) return;
    gridMode_ = value;
    SetShowGridLines(value == TInspectorGridMode::gmStandard);
    // The grid area itself depends on the mode.
    ResizeChange();
    Invalidate();
}

QRect TCustomInspector::GridArea() const {
    QRect r = ClientRect();
    // In gmStandard the area is one line width wider than the client. With a client 200 wide and
    // LineWidth 1 it is 201, and FitValueColumn fills 201.
    if (gridMode_ == TInspectorGridMode::gmStandard) r.setWidth(r.width() + LineWidth());
    return r;
}

// Column 0 text is indented 2 pixels from the left, column 1 only 1.
QPoint TCustomInspector::CellTextIndent(const TGridCell& cell) const { return {2 - cell.Col, TextIndentTop()}; }

// Without an OnGetCategoryRow handler no row is a category.
bool TCustomInspector::IsCategoryRow(int row) const {
    bool category = false;
    // The owner is asked with the grid as Sender, as every event is.
    if (OnGetCategoryRow) OnGetCategoryRow(const_cast<TCustomInspector&>(*this), row, category);
    return category;
}

QString TCustomInspector::CellText(const TGridCell& cell) {
    if (cell.Col > 0 && IsCategoryRow(cell.Row)) return TCustomGridView::CellText({0, cell.Row});
    return TCustomGridView::CellText(cell);
}

// The brush is always the grid colour. A category row takes the category font in every column.
// Otherwise the column picks the font, and columns past 1 keep the grid font. ApplyStateColors
// runs last, so whatever it sets overrides these values.
void TCustomInspector::ApplyCellColors(const TGridCell& cell, TCellCanvas& canvas) {
    canvas.BrushColor = Color().Resolve(palette());
    const TFont* font = &Font();
    if (IsCategoryRow(cell.Row)) font = &categoryFont_;
    else if (cell.Col == 0) font = &nameFont_;
    else if (cell.Col == 1) font = &valueFont_;
    canvas.Font = font->Font;
    canvas.FontColor = font->Color.Resolve(palette());
    ApplyStateColors(cell, canvas);
}

bool TCustomInspector::EditorCanShow(const TGridCell& cell) {
    return TCustomGridView::EditorCanShow(cell) && !IsCategoryRow(cell.Row);
}

void TCustomInspector::AdjustListRect(QRect& screenRect) {
    // In inspector mode, drop-down lists open 2 pixels further left on screen.
    if (gridMode_ == TInspectorGridMode::gmInspector) screenRect.translate(-2, 0);
}

// The scroll bar layout can change the grid area, so column 1 is refitted after it.
void TCustomInspector::LayoutScrollBars() {
    TCustomGridView::LayoutScrollBars();
    FitValueColumn();
}

void TCustomInspector::ColumnsChanged() { FitValueColumn(); }

TCustomGridEdit* TCustomInspector::CreateEditor() { return new TInspectorEdit(this); }

// Trace with w=200: if name is 180, value becomes 20, below 35, so value is set to 35 and name to
// 165. The name check comes second and wins. With w=60 and name 10, value becomes 50, then name is
// raised to 35 and value drops to 25, so below w=70 only column 0 keeps the minimum.
void TCustomInspector::FitValueColumn() {
    if (fitLock_ > 0 || Columns().Count() != 2) return;
    const TLock lock(fitLock_);
    const int w = GridArea().width();
    TGridColumn& name = Columns()[0];
    TGridColumn& value = Columns()[1];
    Columns().BeginUpdate();
    value.SetWidth(w - name.Width());
    if (value.Width() < MinColumnWidth) {
        value.SetWidth(MinColumnWidth);
        name.SetWidth(w - MinColumnWidth);
    }
    if (name.Width() < MinColumnWidth) {
        name.SetWidth(MinColumnWidth);
        value.SetWidth(w - MinColumnWidth);
    }
    Columns().EndUpdate();
}

// The even split runs under the lock, so the width changes it makes do not refit halfway. With
// w=201, column 0 gets 100 and column 1 gets 101.
void TCustomInspector::Loaded() {
    TCustomGridView::Loaded();
    if (Columns().Count() != 2) return;
    const TLock lock(fitLock_);
    const int w = GridArea().width();
    Columns().BeginUpdate();
    Columns()[0].SetWidth(w / 2);
    Columns()[1].SetWidth(w - w / 2);
    Columns().EndUpdate();
}

// Points outside the cells snap to the nearest cell. Left of column 0 gives column 0, right of the
// last column gives the last one, and col stays -1 only for an x in no span. Above the first
// visible row gives the row before it, below the last visible row gives the row after it.
// Otherwise the row is found by division: with first=5, its top at 0 and row height 16, y=40 gives
// 5+40/16=7. The result is clamped to existing rows.
TGridCell TCustomInspector::HitTestCell(const QPoint& pos) const {
    if (Columns().Count() == 0 || Rows().Count() == 0) return NoCell;
    int col = -1;
    if (pos.x() < ColumnSpan(0).first) {
        col = 0;
    } else if (pos.x() >= ColumnSpan(Columns().Count() - 1).second) {
        col = Columns().Count() - 1;
    } else {
        for (int c = 0; c < Columns().Count() && col < 0; ++c) {
            const auto [l, r] = ColumnSpan(c);
            if (l <= pos.x() && pos.x() < r) col = c;
        }
    }
    if (col < 0) return NoCell;

    const int first = FirstVisible().Row;
    // At least one row is treated as visible, so lastVisible is never below first.
    const int lastVisible = first + std::max(VisibleCount().Rows, 1) - 1;
    const int lastRow = Rows().Count() - 1;
    int row = 0;
    if (pos.y() < RowSpan(first).first) row = std::max(first - 1, 0);
    else if (pos.y() >= RowSpan(lastVisible).second) row = std::min(lastVisible + 1, lastRow);
    else row = first + (pos.y() - RowSpan(first).first) / std::max(Rows().Height(), 1);
    return {col, std::clamp(row, 0, lastRow)};
}

QRect TCustomInspector::CellPaintRect(const TGridCell& cell) const {
    // Other columns of a category row get an empty rect, so only the full-width cell of column 0
    // is painted.
    if (!IsCategoryRow(cell.Row)) return CellBounds(cell);
    // A category row is one cell across the grid area, painted as column 0.
    if (cell.Col != 0) return {};
    const QRect g = GridArea();
    const auto [top, bottom] = RowSpan(cell.Row);
    return QRect(g.left(), top, g.width(), bottom - top);
}

void TCustomInspector::PaintCell(QPainter& painter, const TGridCell& cell, const QRect& rect) {
    TCustomGridView::PaintCell(painter, cell, rect);
}

QRect TCustomInspector::TipBounds(const TGridCell& cell) const {
    QRect r = CellInnerBounds(cell);
    // A category row's tip starts at column 0's left edge, matching its full-width paint.
    if (IsCategoryRow(cell.Row)) r.setLeft(ColumnSpan(0).first);
    return r;
}

// ---- the column border drag

bool TCustomInspector::InResizeZone(const QPoint& pos) const {
    // The zone is measured from x=0, not from column 0's span. A column 100 wide gives the band
    // x=96..100.
    if (Columns().Count() < 1 || !ClientRect().contains(pos)) return false;
    const int w = Columns()[0].Width();
    return pos.x() >= w - ResizeZone && pos.x() <= w;
}

// pressOffset_ keeps the pointer's distance to the border from the press. Pressing at 98 on a
// border at 100 gives offset 2, so moving to x=150 yields 152 minus column 0's left. The width is
// then clamped to the column's limits, then to [35, w-35], and then to the limits again so they
// win. With w=200, a width of 190 becomes 165.
int TCustomInspector::DragWidth(int x) const {
    const TGridColumn& name = Columns()[0];
    const int w = GridArea().width();
    int width = x + pressOffset_ - ColumnSpan(0).first;
    width = std::clamp(width, name.MinWidth(), name.MaxWidth());
    width = std::max(std::min(width, w - MinColumnWidth), MinColumnWidth);
    return std::clamp(width, name.MinWidth(), name.MaxWidth());
}

void TCustomInspector::ApplyDragWidth(int width) {
    const int left = ColumnSpan(0).first;
    BeginUpdate();
    Columns()[0].SetWidth(width);
    EndUpdate();
    const QRect client = ClientRect();
    // repaint rather than update, so the grid redraws from column 0's left edge to the client's
    // right edge before the next mouse move.
    viewport()->repaint(QRect(left, client.top(), client.right() + 1 - left, client.height()));
}

// The line is redrawn after every base paint, 1 pixel wide at dragLine_-1 over the full height.
// XOR with white inverts the pixels under it.
void TCustomInspector::paintEvent(QPaintEvent* e) {
    TCustomGridView::paintEvent(e);
    if (dragLine_ < 0) return;
    Guarded([&] {
        QPainter painter(viewport());
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.fillRect(QRect(dragLine_ - 1, 0, 1, viewport()->height()), Qt::white);
    });
}

void TCustomInspector::resizeEvent(QResizeEvent* e) {
    Guarded([&] { FitValueColumn(); });
    TCustomGridView::resizeEvent(e);
}

void TCustomInspector::mousePressEvent(QMouseEvent* e) {
    Guarded([&] {
        const QPoint pos = e->position().toPoint();
        lastPointer_ = pos;
        if (resizing_ && e->button() == Qt::RightButton) {
            // Ends the resize; the width it reached is not applied.
            resizing_ = false;
            dragLine_ = -1;
            viewport()->update();
            return;
        }
        if (e->button() == Qt::LeftButton && InResizeZone(pos)) {
            // If focus cannot be taken, the press is dropped and no drag starts.
            if (!TakeFocus()) return;
            resizing_ = true;
            // A press in the zone never reaches HandleMousePress, so it selects no cell.
            pressOffset_ = ColumnSpan(0).second - pos.x();
            return;
        }
        HandleMousePress(e);
    });
}

void TCustomInspector::mouseMoveEvent(QMouseEvent* e) {
    Guarded([&] {
        const QPoint pos = e->position().toPoint();
        lastPointer_ = pos;
        // While resizing, every move is consumed and no cell handling runs.
        if (resizing_) {
            const int width = DragWidth(pos.x());
            if (ColumnsFullDrag()) {
                ApplyDragWidth(width);
            } else {
                // dragLine_ is the border's x, and paintEvent marks the last pixel before it.
                dragLine_ = ColumnSpan(0).first + width;
                viewport()->update();
            }
            return;
        }
        // The split cursor is only shown with no button held, so a drag over cells keeps the
        // cursor it has.
        if (e->buttons() == Qt::NoButton) {
            if (InResizeZone(pos)) viewport()->setCursor(Qt::SplitHCursor);
            else viewport()->unsetCursor();
        }
        HandleMouseMove(e);
    });
}

void TCustomInspector::mouseReleaseEvent(QMouseEvent* e) {
    Guarded([&] {
        if (resizing_ && e->button() == Qt::LeftButton) {
            // dragLine_ is cleared before ApplyDragWidth, so the repaint it makes no longer draws
            // the line. The final width comes from the release point.
            resizing_ = false;
            dragLine_ = -1;
            ApplyDragWidth(DragWidth(e->position().toPoint().x()));
            return;
        }
        TCustomGridView::mouseReleaseEvent(e);
    });
}

}  // namespace lk63
