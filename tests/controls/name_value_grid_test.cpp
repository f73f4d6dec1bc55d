// The name/value grid as the main window sets it up: fonts, column fitting,
// the border drag, hit-testing beyond the cells and the pick list.
#include <gtest/gtest.h>

#include <QScrollBar>

#include "controls/name_value_grid.h"
#include "edit_fixture.h"

namespace lk63 {
namespace {

using test::Key;
using test::TCloseUp;

// Delivers the event synchronously through sendEvent, so the grid has reacted when the call
// returns; `button` is the button that changed and `buttons` the state after it, which tells a
// drag with the left button held from a hover with NoButton.
void SendMouse(QWidget* w, QEvent::Type type, const QPoint& pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Eight rows in a 968 x 148 grid, as the main window's first grid.
class NameValueGridTest : public testing::Test {
protected:
    void SetUp() override {
        window.resize(1000, 400);
        grid = new TInspectorGrid(&window);
        // With the 2-pixel sunken edge the viewport is 964 x 144, and 144 / 18 is exactly 8 rows,
        // so every row fits and no vertical scroll bar appears.
        grid->setGeometry(0, 0, 968, 148);
        grid->SetColor(clWindow);
        grid->SetGridMode(TInspectorGridMode::gmStandard);
        grid->Rows().SetHeight(18);
        grid->SetShowCellTips(true);
        // One value and one pick list per row, read with at() by cell.Row: a test that adds rows
        // must grow both vectors first, or the handlers throw.
        values.assign(8, QString());
        items.assign(8, QStringList{QStringLiteral("first option"), QStringLiteral("second option")});
        grid->OnGetCellText = [this](TCustomGridView&, const TGridCell& cell, QString& value) {
            value = cell.Col == 0 ? QStringLiteral("Parameter %1").arg(cell.Row) : values.at(std::size_t(cell.Row));
        };
        // The editor shares the cell-text handler, so it shows whatever `values` holds at the
        // moment it asks, not a copy taken earlier.
        grid->OnGetEditText = grid->OnGetCellText;
        // Only column 1 gets a pick list; column 0 keeps the grid's default edit style.
        grid->OnGetEditStyle = [](TCustomGridView&, const TGridCell& cell, TGridEditStyle& style) {
            if (cell.Col == 1) style = TGridEditStyle::gePickList;
        };
        grid->OnGetEditList = [this](TCustomGridView&, const TGridCell& cell, QStringList& list) {
            list = items.at(std::size_t(cell.Row));
        };
        // Every modification is refused, so typed keys leave the text as it is; the pick list
        // still changes the value through OnEditCloseUp.
        grid->OnEditCanModify = [](TCustomGridView&, const TGridCell&, bool& can) { can = false; };
        // Each close-up is recorded with its cell, index and accept flag; only an accepted one
        // with a real item (index >= 0) writes that item into `values`, so Esc leaves the value
        // unchanged.
        grid->OnEditCloseUp = [this](TCustomGridView&, const TGridCell& cell, int index, bool& accept) {
            closeUps.push_back({cell, index, accept});
            if (accept && index >= 0) values.at(std::size_t(cell.Row)) = items.at(std::size_t(cell.Row)).at(index);
        };
        grid->Rows().SetCount(8);
        // Column 1 is left to the grid: the first test expects it to take the rest, 965 - 480 =
        // 485.
        grid->Columns()[0].SetWidth(480);
        // The window is shown and activated before the focus is set and pending events run, so the
        // editor exists and holds the focus when a test starts.
        test::ShowActive(window);
        grid->SetFocus();
        QApplication::processEvents();
    }
    std::vector<QString> values;
    std::vector<QStringList> items;
    std::vector<TCloseUp> closeUps;
    // Declared after the vectors, the window is destroyed before them, so the grid it owns goes
    // while the data its handlers reach is still alive.
    QWidget window;
    // A child of `window`, which deletes it; the fixture never deletes it itself.
    TInspectorGrid* grid = nullptr;
};

TEST_F(NameValueGridTest, MainWindowLayoutFitsEightRowsAndSplitsTheWidth) {
    EXPECT_EQ(grid->viewport()->size(), QSize(964, 144)) << "the sunken edge takes 2 pixels a side";
    EXPECT_FALSE(grid->verticalScrollBar()->isVisible());
    EXPECT_EQ(grid->GridArea().width(), 965) << "one line wider in gmStandard";
    EXPECT_EQ(grid->Columns()[0].Width(), 480);
    EXPECT_EQ(grid->Columns()[1].Width(), 485);
    EXPECT_EQ(grid->FocusedCell(), (TGridCell{1, 0})) << "column 0 cannot take the focus";
    ASSERT_TRUE(grid->EditorActive());
    EXPECT_EQ(grid->EditorCell(), (TGridCell{1, 0}));
    EXPECT_TRUE(grid->Editor()->hasFocus());
    EXPECT_EQ(grid->Editor()->ButtonWidth(), grid->Editor()->height()) << "a square button";
}

TEST_F(NameValueGridTest, FontsAndTextOffsetsPerColumn) {
    std::map<int, QColor> fontColors;
    grid->OnGetCellColors = [&](TCustomGridView&, const TGridCell& cell, TCellCanvas& canvas) {
        fontColors[cell.Col] = canvas.FontColor;
    };
    (void)grid->viewport()->grab();
    EXPECT_EQ(fontColors[0], SystemColor(TSysColor::clBtnText, grid->palette()));
    EXPECT_EQ(fontColors[1], QColor(0, 0, 128)) << "values in navy";
    EXPECT_EQ(grid->CellTextIndent({0, 3}), QPoint(2, 1));
    EXPECT_EQ(grid->CellTextIndent({1, 3}), QPoint(1, 1));
    EXPECT_TRUE(grid->ShowGridLines()) << "gmStandard draws grid lines";
    // Without grid lines the area loses its extra line, 965 to 964, and column 1 shrinks with it,
    // 964 - 480 = 484.
    grid->SetGridMode(TInspectorGridMode::gmNoGridLines);
    EXPECT_FALSE(grid->ShowGridLines());
    EXPECT_EQ(grid->GridArea().width(), 964);
    EXPECT_EQ(grid->Columns()[1].Width(), 484) << "column 1 follows the grid area";
}

TEST(NameValueGridFitTest, ColumnOneTakesTheRestAndBothKeepThirtyFive) {
    struct Case {
        int width, name, expectedName, expectedValue;
    };
    // Traced: width 200, name 180 leaves 20 for the value, under 35, so the name drops to 200 - 35
    // = 165. Width 60, name 30 leaves 30, so the name becomes 25; then the name's own minimum
    // raises it to 35 and the value stays 25. Width 20 gives 35 and max(20 - 35, 0) = 0.
    const Case cases[] = {
        {300, 100, 100, 200},
        {200, 180, 165, 35},  // the value column would be too narrow
        {200, 10, 35, 165},   // the name column would be too narrow
        {60, 30, 35, 25},     // below 70: the name column wins, as its rule runs last
        {20, 10, 35, 0},      // below 35: never a negative width
    };
    for (const Case& c : cases) {
        QWidget window;
        auto* grid = new TInspectorGrid(&window);
        // No border and no grid lines make the grid area exactly the widget's width, which the
        // assert relies on.
        grid->SetBorderStyle(TBorderStyle::bsNone);
        grid->SetGridMode(TInspectorGridMode::gmNoGridLines);
        grid->Rows().SetCount(1);
        grid->setGeometry(0, 0, c.width, 60);
        test::ShowActive(window);
        ASSERT_EQ(grid->GridArea().width(), c.width);
        grid->Columns()[0].SetWidth(c.name);
        EXPECT_EQ(grid->Columns()[0].Width(), c.expectedName) << "width " << c.width << " name " << c.name;
        EXPECT_EQ(grid->Columns()[1].Width(), c.expectedValue) << "width " << c.width << " name " << c.name;
    }
}

TEST_F(NameValueGridTest, DraggingTheBorderResizesTheNameColumnWithinLimits) {
    QWidget* vp = grid->viewport();
    const int w = grid->GridArea().width();
    // Two pixels left of the border at 480, inside the zone where hovering shows the split cursor.
    const QPoint zone(480 - 2, 30);
    QMouseEvent hover(QEvent::MouseMove, QPointF(zone), QPointF(vp->mapToGlobal(zone)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(vp, &hover);
    EXPECT_EQ(vp->cursor().shape(), Qt::SplitHCursor);

    struct Case {
        int x;
        int expected;
    };
    // The press was 2 pixels left of the border and that offset is kept: a move to 600 gives 602.
    // Moves to 5000 and -300 are clamped to w - 35 and to 35, the same minimum as in the fit test.
    const Case moves[] = {{600, 600 + 2}, {5000, w - 35}, {-300, 35}, {300, 300 + 2}};
    SendMouse(vp, QEvent::MouseButtonPress, zone, Qt::LeftButton, Qt::LeftButton);
    ASSERT_TRUE(grid->Resizing());
    for (const Case& m : moves) {
        SendMouse(vp, QEvent::MouseMove, QPoint(m.x, 30), Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(grid->Columns()[0].Width(), m.expected) << "dragged to " << m.x;
        EXPECT_EQ(grid->Columns()[1].Width(), w - m.expected) << "column 1 follows";
    }
    // Releasing at 400 keeps the same offset, 402, and does not move the focus as a click would.
    SendMouse(vp, QEvent::MouseButtonRelease, QPoint(400, 30), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(grid->Resizing());
    EXPECT_EQ(grid->Columns()[0].Width(), 402);
    EXPECT_EQ(grid->FocusedCell(), (TGridCell{1, 0})) << "a resize is not a click";

    SendMouse(vp, QEvent::MouseButtonPress, QPoint(400, 30), Qt::LeftButton, Qt::LeftButton);
    // A right press while the left button is still held ends the drag.
    SendMouse(vp, QEvent::MouseButtonPress, QPoint(400, 30), Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    EXPECT_FALSE(grid->Resizing()) << "a right press ends the resize";
}

TEST_F(NameValueGridTest, ClicksBeyondTheCellsFocusTheNearestValueCell) {
    struct Case {
        QPoint point;
        TGridCell expected;
    };
    const Case cases[] = {
        {{100, 18 * 3 + 5}, {1, 3}},  // a name cell focuses the value of its row
        {{700, 18 * 5 + 5}, {1, 5}},
        {{100, 143}, {1, 7}},         // the strip below the last row: the last row
    };
    // A click in a name cell focuses the value cell of its row: y = 18 * 3 + 5 falls in row 3. The
    // editor moves to the same cell.
    for (const Case& c : cases) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, c.point);
        EXPECT_EQ(grid->FocusedCell(), c.expected) << c.point.x() << "," << c.point.y();
        EXPECT_EQ(grid->EditorCell(), c.expected) << "the editor follows";
    }
}

TEST_F(NameValueGridTest, DraggingPastTheRowsScrollsOneRowBeyondTheVisibleOnes) {
    // The vectors grow to 20 before the row count does, so the handlers never call at() past their
    // end.
    values.resize(20);
    items.resize(20);
    grid->Rows().SetCount(20);
    QApplication::processEvents();
    QWidget* vp = grid->viewport();
    SendMouse(vp, QEvent::MouseButtonPress, QPoint(100, 5), Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(grid->FocusedCell(), (TGridCell{1, 0}));
    // Ten pixels below the grid area: while the left button is held, each move there advances the
    // focus one row and scrolls.
    const int below = grid->GridArea().height() + 10;
    // The first step focuses row VisibleCount().Rows, the first row not fully shown, and each
    // further move focuses one more row.
    for (int expectedRow = grid->VisibleCount().Rows; expectedRow < grid->VisibleCount().Rows + 3; ++expectedRow) {
        SendMouse(vp, QEvent::MouseMove, QPoint(100, below), Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(grid->FocusedCell().Row, expectedRow) << "one row at a time";
        EXPECT_EQ(grid->EditorCell(), grid->FocusedCell());
    }
    EXPECT_GT(grid->VertScroll().Position(), 0);
    // A move above the rows focuses the first visible row after the scroll the earlier moves made.
    SendMouse(vp, QEvent::MouseMove, QPoint(100, -10), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(grid->FocusedCell().Row, grid->FirstVisible().Row) << "above the rows: the row above the first visible";
    SendMouse(vp, QEvent::MouseButtonRelease, QPoint(100, -10), Qt::LeftButton, Qt::NoButton);
}

TEST_F(NameValueGridTest, ALongValueShowsATipUnlessTheEditorIsThere) {
    // 120 characters too wide for the value column; row 0 gets the same text only to show that the
    // editor's cell shows no tip.
    values[3] = QString(120, QLatin1Char('w'));
    values[0] = values[3];
    grid->RefreshCell({1, 3});
    test::AskForHint(grid->viewport(), grid->CellBounds({1, 3}).topLeft() + QPoint(5, 5));
    EXPECT_TRUE(grid->TipShowing());
    EXPECT_EQ(grid->TipText(), values[3]);
    test::AskForHint(grid->viewport(), grid->CellBounds({1, 0}).topLeft() + QPoint(5, 5));
    EXPECT_FALSE(grid->TipShowing()) << "row 0 holds the editor";
    // "Parameter 2" fits its 480-pixel column, so no tip.
    test::AskForHint(grid->viewport(), grid->CellBounds({0, 2}).topLeft() + QPoint(5, 5));
    EXPECT_FALSE(grid->TipShowing()) << "a name that fits";
}

// A category row is one cell across the grid: asked for any of its cells,
// the grid answers with the category's name, in a tip as well.
TEST_F(NameValueGridTest, ACategoryRowShowsItsNameInEveryColumn) {
    const QString name = QStringLiteral("Category ") + QString(150, QLatin1Char('w'));
    // Only row 2 is a category; its name is wider than the whole grid.
    grid->OnGetCategoryRow = [](TCustomGridView&, int row, bool& category) { category = row == 2; };
    grid->OnGetCellText = [&](TCustomGridView&, const TGridCell& cell, QString& value) {
        value = cell.Col == 0 ? (cell.Row == 2 ? name : QStringLiteral("Parameter %1").arg(cell.Row))
                              : QStringLiteral("value %1").arg(cell.Row);
    };
    // Makes the grid ask the new handlers again instead of showing what it painted before.
    grid->Invalidate();
    EXPECT_EQ(grid->CellText({1, 2}), name);
    EXPECT_EQ(grid->CellText({0, 2}), name);
    EXPECT_EQ(grid->CellText({1, 3}), QStringLiteral("value 3")) << "other rows keep their values";
    test::AskForHint(grid->viewport(), grid->CellBounds({1, 2}).topLeft() + QPoint(5, 5));
    ASSERT_TRUE(grid->TipShowing()) << "the name does not fit the grid's width";
    EXPECT_EQ(grid->TipText(), name);
}

TEST_F(NameValueGridTest, ChoosingFromTheListWorksThoughTypingIsRefused) {
    // Counts beeps for the rest of the test: neither the refused typing nor the pick may beep.
    const test::TBeepCounter beeps;
    test::Type(QStringLiteral("typed"));
    EXPECT_EQ(grid->Editor()->text(), QString());
    // Alt+Down opens the list; the empty value matches no item, so nothing is highlighted.
    Key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(grid->Editor()->ListOpen());
    EXPECT_EQ(grid->Editor()->ListBox()->ItemIndex(), -1) << "an empty value highlights nothing";
    // From -1, two Downs reach item 1, and Return accepts it; the close-up handler stores "second
    // option" and the editor shows it.
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    ASSERT_EQ(closeUps.size(), 1u);
    EXPECT_EQ(closeUps[0], (TCloseUp{{1, 0}, 1, true}));
    EXPECT_EQ(grid->Editor()->text(), QStringLiteral("second option"));
    EXPECT_EQ(beeps.Beeps(), 0);

    // Opening again highlights the value; Esc reports it unaccepted.
    Key(Qt::Key_Down, Qt::AltModifier);
    // The stored value now matches item 1, so reopening highlights it.
    EXPECT_EQ(grid->Editor()->ListBox()->ItemIndex(), 1);
    // Esc reports the highlighted index with accept false, and the handler leaves the value alone.
    Key(Qt::Key_Escape);
    ASSERT_EQ(closeUps.size(), 2u);
    EXPECT_EQ(closeUps[1], (TCloseUp{{1, 0}, 1, false}));
}

TEST_F(NameValueGridTest, TogglingAlwaysEditRebuildsTheEditorWithFreshText) {
    grid->MoveFocus({1, 2}, true, true);
    // Changed behind the editor's back, so the open editor still shows the old, empty text.
    values[2] = QStringLiteral("set underneath");
    EXPECT_EQ(grid->Editor()->text(), QString());
    // The focus leaves the grid first; turning AlwaysEdit off hides the editor, and turning it on
    // again rebuilds it from the current values and brings the focus back into the grid.
    window.setFocus();
    grid->SetAlwaysEdit(false);
    EXPECT_FALSE(grid->Editor()->isVisible());
    grid->SetAlwaysEdit(true);
    EXPECT_TRUE(grid->Editor()->isVisible());
    EXPECT_EQ(grid->Editor()->text(), QStringLiteral("set underneath"));
    EXPECT_TRUE(grid->FocusInside()) << "the focus moves into the grid";
}

TEST(NameValueGridListTest, TheListMovesTwoPixelsLeftOnlyInTheNameValueMode) {
    int lefts[2] = {0, 0};
    int i = 0;
    for (TInspectorGridMode mode : {TInspectorGridMode::gmStandard, TInspectorGridMode::gmInspector}) {
        QWidget window;
        window.resize(600, 300);
        auto* grid = new TInspectorGrid(&window);
        // At x = 100 in a 600-wide window there is room on the left for a list wider than the
        // value column.
        grid->setGeometry(100, 0, 400, 100);
        grid->SetGridMode(mode);
        grid->OnGetEditStyle = [](TCustomGridView&, const TGridCell&, TGridEditStyle& style) {
            style = TGridEditStyle::gePickList;
        };
        grid->OnGetEditList = [](TCustomGridView&, const TGridCell&, QStringList& list) {
            list = {QStringLiteral("an entry wider than the value column of this grid, by far")};
        };
        grid->Rows().SetCount(3);
        test::ShowActive(window);
        grid->SetFocus();
        Key(Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(grid->Editor()->ListOpen());
        // The list's right edge minus the editor's last column mapped to global coordinates: 0
        // means the two right edges line up.
        lefts[i++] = grid->Editor()->ListBox()->geometry().right() -
                     grid->Editor()->mapToGlobal(QPoint(grid->Editor()->width() - 1, 0)).x();
    }
    // Flush in gmStandard, two pixels to the left in gmInspector.
    EXPECT_EQ(lefts[0], 0);
    EXPECT_EQ(lefts[1], -2);
}

}  // namespace
}  // namespace lk63
