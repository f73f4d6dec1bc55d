// A window to try the editing controls by hand: a name/value grid of ten
// rows whose values are chosen from pick lists with long option texts, and
// a spin edit for a quantity.

#include <vector>

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include "controls/event_guard.h"
#include "controls/name_value_grid.h"
#include "controls/spin_edit.h"

namespace {

// One row of the grid: its name, the texts its pick list offers, and the index of the chosen text,
// where -1 means nothing has been chosen yet.
struct TDemoRow {
    QString name;
    QStringList options;
    int chosen = -1;
};

// Ten rows. Their number also sets the grid's row count further down, so a row added here gets a
// grid line of its own.
std::vector<TDemoRow> DemoRows() {
    return {
        {QStringLiteral("2.1 Моторный привод"),
         {QStringLiteral("Нет"), QStringLiteral("Моторный привод ~230 В, 50 Гц с блоком управления и кабелем подключения"),
          QStringLiteral("Моторный привод =110 В с блоком управления")}},
        {QStringLiteral("2.2 Электромагнит включения"),
         {QStringLiteral("Нет"), QStringLiteral("Электромагнит включения ~230 В"),
          QStringLiteral("Электромагнит включения =220 В")}},
        {QStringLiteral("2.3 Независимый расцепитель"),
         {QStringLiteral("Нет"), QStringLiteral("Независимый расцепитель ~230 В, 50 Гц, с контактом сигнализации срабатывания"),
          QStringLiteral("Независимый расцепитель =24 В")}},
        {QStringLiteral("2.4 Минимальный расцепитель напряжения"),
         {QStringLiteral("Нет"), QStringLiteral("Минимальный расцепитель ~400 В"),
          QStringLiteral("Минимальный расцепитель ~230 В")}},
        {QStringLiteral("2.5 Блок задержки минимального расцепителя"),
         {QStringLiteral("Нет"), QStringLiteral("Блок задержки 0,5…3 с, регулируемый, для минимального расцепителя ~230 В")}},
        {QStringLiteral("2.6 Вспомогательные контакты"),
         {QStringLiteral("4 переключающих (стандартно)"), QStringLiteral("6 переключающих"),
          QStringLiteral("8 переключающих, с выводом на клеммник втычного исполнения")}},
        {QStringLiteral("2.7 Блокировка ключом"),
         {QStringLiteral("Нет"), QStringLiteral("Блокировка в отключённом положении одним ключом"),
          QStringLiteral("Блокировка двумя разными ключами")}},
        {QStringLiteral("2.8 Механическая блокировка"),
         {QStringLiteral("Нет"), QStringLiteral("Тросовая блокировка двух выключателей"),
          QStringLiteral("Рычажная блокировка трёх выключателей, установленных вертикально")}},
        {QStringLiteral("2.9 Дополнительные контакты"),
         {QStringLiteral("Нет"), QStringLiteral("Контакты положения «вкачен», «испытание», «выкачен»")}},
        {QStringLiteral("2.10 Межфазные перегородки"), {QStringLiteral("Нет"), QStringLiteral("Есть")}},
    };
}

// The same 11-pixel font for each grid part, paired with the colour that part is painted in, such
// as navy for values and bold purple for categories.
lk63::TFont DemoFont(lk63::TControlColor color, bool bold = false) {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    font.setBold(bold);
    return {font, color};
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Declared before the window, so it is destroyed after the grid whose event lambdas hold
    // references to it.
    std::vector<TDemoRow> rows = DemoRows();

    QWidget window;
    window.setWindowTitle(QStringLiteral("Элементы управления"));
    window.resize(984, 300);

    // Each child widget is given the window as its parent, which owns it and deletes it.
    auto* caption = new QLabel(QStringLiteral("Дополнительные устройства"), &window);
    caption->setGeometry(8, 8, 400, 18);

    auto* grid = new lk63::TInspectorGrid(&window);
    grid->setGeometry(8, 30, 968, 185);
    grid->SetColor(lk63::clWindow);
    grid->SetGridMode(lk63::TInspectorGridMode::gmStandard);
    grid->Rows().SetHeight(18);
    grid->SetShowCellTips(true);
    grid->SetNameFont(DemoFont(lk63::clBtnText));
    grid->SetValueFont(DemoFont(lk63::clNavy));
    grid->SetCategoryFont(DemoFont(lk63::clPurple, true));

    auto* status = new QLabel(&window);
    status->setGeometry(8, 260, 960, 18);

    // Column 0 shows the row's name. Column 1 shows the chosen option, or leaves Value at its
    // default while chosen is -1. rows.at() throws for a row past the tenth.
    grid->OnGetCellText = [&rows](lk63::TCustomGridView&, const lk63::TGridCell& cell, QString& value) {
        const TDemoRow& row = rows.at(static_cast<std::size_t>(cell.Row));
        if (cell.Col == 0) value = row.name;
        else if (row.chosen >= 0) value = row.options.at(row.chosen);
    };
    // The editor starts from the same text the cell shows.
    grid->OnGetEditText = grid->OnGetCellText;
    // Only the value column opens a pick list; the name column keeps the default edit style.
    grid->OnGetEditStyle = [](lk63::TCustomGridView&, const lk63::TGridCell& cell, lk63::TGridEditStyle& style) {
        if (cell.Col == 1) style = lk63::TGridEditStyle::gePickList;
    };
    grid->OnGetEditList = [&rows](lk63::TCustomGridView&, const lk63::TGridCell& cell, QStringList& items) {
        items = rows.at(static_cast<std::size_t>(cell.Row)).options;
    };
    // The value cannot be typed, only picked from the list.
    grid->OnEditCanModify = [](lk63::TCustomGridView&, const lk63::TGridCell&, bool& canModify) {
        canModify = false;
    };
    // Called when a pick list closes. Accept arrives with the grid's default and may be false, for
    // example on a cancel.
    grid->OnEditCloseUp = [&rows, status](lk63::TCustomGridView& sender, const lk63::TGridCell& cell, int itemIndex,
                                          bool& accept) {
        // Reports each close, even a cancelled one. The row is shown counted from 1, so Row 0
        // appears as 1.
        status->setText(QStringLiteral("Закрыт список строки %1: ItemIndex %2, Accept %3")
                            .arg(cell.Row + 1)
                            .arg(itemIndex)
                            .arg(accept ? QStringLiteral("true") : QStringLiteral("false")));
        // A rejected close or no item (index -1) leaves the earlier choice in place.
        if (!accept || itemIndex < 0) return;
        rows.at(static_cast<std::size_t>(cell.Row)).chosen = itemIndex;
        // Repaints that cell, so its text is fetched again through OnGetCellText and shows the new
        // option.
        sender.RefreshCell({1, cell.Row});
    };
    // Set after the events are in place. The count is 10, taken from the rows above.
    grid->Rows().SetCount(static_cast<int>(rows.size()));
    // Leaves roughly half of the 968-pixel grid for the long option texts.
    grid->Columns()[0].SetWidth(480);

    auto* quantityLabel = new QLabel(QStringLiteral("Количество выключателей, шт.:"), &window);
    quantityLabel->setGeometry(8, 228, 200, 22);
    auto* quantity = new lk63::TSpinEdit(&window);
    QFont spinFont(QStringLiteral("MS Sans Serif"));
    spinFont.setPixelSize(11);
    quantity->setFont(spinFont);
    quantity->setGeometry(212, 228, 121, 22);
    // The quantity runs from 1 to 999999 and starts at 1.
    quantity->SetMinValue(1);
    quantity->SetMaxValue(999999);
    quantity->SetValue(1);

    window.show();
    grid->SetFocus();
    return QApplication::exec();
}
