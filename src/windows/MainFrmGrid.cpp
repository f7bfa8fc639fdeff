// The main window's customer grid and quick search: columns and their saved widths, the sort keys,
// the refill through the quick search, the display texts, the placement of the cells, the selected
// customer and the grid's font size.
#include "windows/MainFrm.h"

#include "controls/Xnssrchitemedit.h"
#include "data/Settings.h"
#include "platform/IniFile.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "windows/CustomerGridRules.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>
#include <numeric>
#include <cstdlib>

namespace {

// "%02d" of a small non-negative number.
QString TwoDigits(int number)
{
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

QString SortKeyName(int key)
{
    return QStringLiteral("SORT顧客_") + TwoDigits(key);
}

// The grid column of the number (CustomerColumns entry 0).
int NumberColumn()
{
    return CustomerColumns[0].GridCol;
}

} // namespace

void TMainForm::SetupGridColumns()
{
    const int colCount = CustomerGrid->ColCount();
    for (int i = 0; i < colCount; ++i) {
        // wcstol rules: blanks, a sign, digits; no digits gives 0 (a width the grid then shows as 0).
        const int width = ParseLong(ReadSetting(ColumnWidthKey(i), QStringLiteral("-1")));
        if (width == -1)
            continue;
        for (typColumnDef& column : CustomerColumns)
            if (column.GridCol == i)
                column.Width = width;
    }

    GridColumnDefs.assign(static_cast<size_t>(colCount), typColumnDef{});
    for (const typColumnDef& column : CustomerColumns) {
        const int c = column.GridCol;
        if (c < 1)
            continue;
        CustomerGrid->SetCellText(0, c, column.Title.toString());
        CustomerGrid->SetColAttr(c, column.Kind == ColumnKindNumeric ? 2 : 1, false);
        CustomerGrid->SetColWidths(c, column.Width);
        if (static_cast<size_t>(c) >= GridColumnDefs.size())
            GridColumnDefs.resize(static_cast<size_t>(c) + 1, typColumnDef{});
        GridColumnDefs[static_cast<size_t>(c)] = column;
    }
}

void TMainForm::LoadSortKeys()
{
    SortKeys = {1, 0, 0};
    for (int n = 0; n < 3; ++n) {
        const QString value = ReadSetting(SortKeyName(n), QString());
        // An empty key ends the reading: keys after a gap are never read.
        if (value.isEmpty())
            break;
        SortKeyFromSetting(value, &SortKeys[static_cast<size_t>(n)]);
    }
}

void TMainForm::AppendSortKeySettings(std::vector<std::pair<QString, QString>>& values) const
{
    for (int n = 0; n < 3; ++n) {
        bool known = false;
        const QString value = SortKeySetting(SortKeys[static_cast<size_t>(n)], &known);
        if (known)
            values.emplace_back(SortKeyName(n), value);
    }
}

void TMainForm::ReadQuickSearch(QString& signPart, QString& serial, QString& branch, QString& name) const
{
    signPart = Trim(CustomerNumberUEdit->text());
    serial = Trim(CustomerNumberLEdit->text());
    branch = Trim(BranchTurnEdit->text());
    name = Trim(NameEdit->text());
}

namespace {

// One customer taken by a refill, with the texts of its sort columns copied side by side into one
// buffer of the refill (offset and length each), so that sorting reads them from one place instead
// of from every record's own text.
struct TakenRow {
    const typCustomerData* customer;
    std::array<quint32, 3> keyOffset;
    std::array<quint32, 3> keyLength;
    quint64 prefix; // the first key's first four code units, for a quick first comparison
};

// The first four UTF-16 code units, packed so that comparing the numbers orders the texts as far as
// those units go (a missing unit counts as 0; equal prefixes fall back to the whole texts).
quint64 TextPrefix(QStringView text)
{
    quint64 prefix = 0;
    for (qsizetype i = 0; i < 4; ++i)
        prefix = (prefix << 16) | (i < text.size() ? text[i].unicode() : 0u);
    return prefix;
}

} // namespace

void TMainForm::RefreshGrid()
{
    QString sign, serial, branch, name;
    ReadQuickSearch(sign, serial, branch, name);
    const QuickSearchFilter filter = MakeQuickSearchFilter(sign, serial, branch, name);

    // The sort keys as field indexes. A key whose column no definition holds sorts nothing.
    std::array<int, 3> keyField{-1, -1, -1};
    std::array<bool, 3> keyIsText{true, true, true};
    std::array<bool, 3> keyDescending{false, false, false};
    for (size_t n = 0; n < 3; ++n) {
        const int c = std::abs(SortKeys[n]);
        if (c == 0 || static_cast<size_t>(c) >= GridColumnDefs.size() ||
            GridColumnDefs[static_cast<size_t>(c)].GridCol < 1)
            continue;
        const typColumnDef& column = GridColumnDefs[static_cast<size_t>(c)];
        keyField[n] = column.FieldIndex;
        keyIsText[n] = column.Kind == ColumnKindText || column.Kind == ColumnKindDate;
        keyDescending[n] = SortKeys[n] < 0;
    }

    // The taken customers in number order, which is the order of the register.
    std::vector<TakenRow> taken;
    taken.reserve(static_cast<size_t>(Customers.GetCount()));
    std::vector<char16_t> keyTexts;
    QString scratch;
    if (Customers.FirstCustomer()) {
        while (const typCustomerData* customer = Customers.NextCustomer()) {
            if (!filter.Matches(*customer))
                continue;
            TakenRow row{customer, {}, {}, 0};
            for (size_t n = 0; n < 3; ++n) {
                if (keyField[n] < 0)
                    continue;
                const QString& text = GridCellTextRef(*customer, keyField[n], &scratch);
                row.keyOffset[n] = static_cast<quint32>(keyTexts.size());
                row.keyLength[n] = static_cast<quint32>(text.size());
                keyTexts.insert(keyTexts.end(), text.utf16(), text.utf16() + text.size());
            }
            taken.push_back(row);
        }
    }

    if (taken.empty()) {
        // The former rows stay in the grid; the warning behind it shows.
        CustomerGrid->hide();
        return;
    }

    const char16_t* texts = keyTexts.data();
    auto key = [texts](const TakenRow& row, size_t n) {
        return QStringView(texts + row.keyOffset[n], static_cast<qsizetype>(row.keyLength[n]));
    };
    if (keyField[0] >= 0 && keyIsText[0])
        for (TakenRow& row : taken)
            row.prefix = TextPrefix(key(row, 0));

    // Sorted here, stably, by the comparison CustomerGridSort makes on the grid's texts, and then
    // written in that order: the same rows as filling the grid and sorting it, without moving every
    // row's texts around the grid's store. Rows equal in every key keep their number order.
    auto less = [&](const TakenRow& a, const TakenRow& b) {
        for (size_t n = 0; n < 3; ++n) {
            if (keyField[n] < 0)
                continue;
            long long result;
            if (n == 0 && keyIsText[0] && a.prefix != b.prefix)
                result = a.prefix < b.prefix ? -1 : 1;
            else if (keyIsText[n])
                result = key(a, n).compare(key(b, n), Qt::CaseSensitive);
            else
                result = GridNumberValue(key(a, n).toString()) - GridNumberValue(key(b, n).toString());
            if (keyDescending[n])
                result = -result;
            if (result != 0)
                return result < 0;
        }
        return false;
    };
    // The display position of every taken customer. The usual order (by number, as the register is
    // kept) needs no sort at all.
    std::vector<quint32> order(taken.size());
    std::iota(order.begin(), order.end(), 0u);
    auto lessAt = [&](quint32 a, quint32 b) { return less(taken[a], taken[b]); };
    if (!std::is_sorted(order.begin(), order.end(), lessAt))
        std::stable_sort(order.begin(), order.end(), lessAt);
    std::vector<quint32> position(taken.size());
    for (size_t i = 0; i < order.size(); ++i)
        position[order[i]] = static_cast<quint32>(i);

    CustomerGrid->show();
    const int fixedRows = CustomerGrid->FixedRows();
    CustomerGrid->SetRowCount(fixedRows + static_cast<int>(taken.size()));
    // The rows are written customer by customer in number order, each into its display row: the
    // records and their texts are then read in the order they lie in memory, and a refill in the
    // same order as the last one finds each row holding the same texts already.
    for (size_t k = 0; k < taken.size(); ++k)
        FillRowTexts(fixedRows + static_cast<int>(position[k]), *taken[k].customer);
    CustomerGrid->Invalidate();
}

void TMainForm::FillGridRow(int row, const typCustomerData& customer)
{
    FillRowTexts(row, customer);
    CustomerGrid->Invalidate();
}

void TMainForm::FillRowTexts(int row, const typCustomerData& customer)
{
    QString scratch;
    for (const typColumnDef& column : CustomerColumns)
        if (column.GridCol >= 1)
            CustomerGrid->SetCellText(row, column.GridCol, GridCellTextRef(customer, column.FieldIndex, &scratch));
}

void TMainForm::CustomerGridSort(XnsGrid* sender, int Row1, int Row2, int& iSort)
{
    for (const int key : SortKeys) {
        if (key == 0)
            continue;
        const int c = std::abs(key);
        const QString text1 = sender->GetCellText(Row1, c);
        const QString text2 = sender->GetCellText(Row2, c);
        int kind = 0;
        if (static_cast<size_t>(c) < GridColumnDefs.size())
            kind = GridColumnDefs[static_cast<size_t>(c)].Kind;
        long long result;
        if (kind == ColumnKindText || kind == ColumnKindDate)
            result = CompareGridTexts(text1, text2);
        else
            result = GridNumberValue(text1) - GridNumberValue(text2);
        if (key < 0)
            result = -result;
        if (result != 0) {
            iSort = result < 0 ? -1 : 1;
            return;
        }
    }
}

void TMainForm::CustomerGridCellAttr(XnsGrid* sender, int ARow, int ACol, TColor&, int&, StrPosX& PosX,
                                     StrPosY& PosY, VARIANT_BOOL&, int&, int&, int&, int&, VARIANT_BOOL&, int&)
{
    if (ARow == 0) {
        if (ACol >= sender->FixedCols()) {
            PosX = spCenter;
            PosY = spMiddle;
        }
        return;
    }
    if (ACol == 0 || static_cast<size_t>(ACol) >= GridColumnDefs.size())
        return;
    const typColumnDef& column = GridColumnDefs[static_cast<size_t>(ACol)];
    switch (column.FieldIndex) {
    case 3:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
        PosX = spCenter;
        break;
    default:
        PosX = column.Kind == ColumnKindNumeric ? spRight : spLeft;
    }
}

QString TMainForm::SelectedNumber()
{
    if (CustomerGrid->isHidden())
        return QString();
    return CustomerGrid->GetCellText(CustomerGrid->Selection().Top, NumberColumn());
}

void TMainForm::RefreshSelectedRow()
{
    const typCustomerData* customer = Customers.FindCustomer(SelectedNumber());
    if (customer)
        FillGridRow(CustomerGrid->Row(), *customer);
}

QString TMainForm::MoveSelection(int offset)
{
    const int row = CustomerGrid->Row() + offset;
    if (row >= CustomerGrid->FixedRows() && row < CustomerGrid->RowCount())
        CustomerGrid->SetRow(row);
    else
        CustomerGrid->SetRow(CustomerGrid->Row());
    return SelectedNumber();
}

void TMainForm::SetGridFontSize(int size)
{
    QString error;
    if (!SetGridFontSize(size, &error))
        throw IniFileError(SettingsFilePath(), error);
}

bool TMainForm::SetGridFontSize(int size, QString* error)
{
    // A size below 1 cannot be shown (and would make rows 5 pixels high): the default 9 instead.
    if (size < 1)
        size = 9;
    QFont font = CustomerGrid->font();
    font.setPointSize(size);
    CustomerGrid->setFont(font);
    TGridFont custom = CustomerGrid->CustomFont1();
    custom.Font.setPointSize(size);
    CustomerGrid->SetCustomFont1(custom);
    CustomerGrid->Invalidate();
    // The font's height in pixels as the class library computes it: size * dpi / 72, rounded.
    const int dpi = CustomerGrid->logicalDpiY();
    const int pixels = (size * dpi + 36) / 72;
    CustomerGrid->SetDefaultRowHeight(pixels + 5);
    return TryWriteSetting(QStringLiteral("FONTSIZE"), FormatIntW(size), error);
}

void TMainForm::AutoFitAllColumns()
{
    for (int c = 1; c < CustomerGrid->ColCount(); ++c)
        CustomerGrid->AutoFitColWidth(c);
}

std::vector<QString> TMainForm::ListedNumbers()
{
    std::vector<QString> numbers;
    if (CustomerGrid->isHidden())
        return numbers;
    const int column = NumberColumn();
    for (int row = CustomerGrid->FixedRows(); row < CustomerGrid->RowCount(); ++row) {
        QString number = CustomerGrid->GetCellText(row, column);
        if (Customers.FindCustomer(number))
            numbers.push_back(std::move(number));
    }
    return numbers;
}

void TMainForm::CustomerNumberUEditChange()
{
    RefreshGrid();
}

bool TMainForm::SalesAgeCBoxKeyDown(QObject* field, QKeyEvent* key)
{
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    // Enter moves on to the next control in tab order, and the key goes no further.
    auto* widget = static_cast<QWidget*>(field);
    QWidget* next = widget->nextInFocusChain();
    while (next && next != widget &&
           (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisible() || !next->isEnabled()))
        next = next->nextInFocusChain();
    if (next && next != widget)
        next->setFocus(Qt::TabFocusReason);
    return true;
}

bool TMainForm::CustomerNumberUEditKeyPress(QObject* field, QKeyEvent* key)
{
    const QString text = key->text();
    if (text.isEmpty())
        return false;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == u'\r')
            return true;
        if (c < 0x20 || (c >= u'0' && c <= u'9'))
            continue;
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
        if (letter && field == CustomerNumberUEdit)
            continue;
        return true;
    }
    return false;
}

bool TMainForm::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress &&
        (watched == CustomerNumberUEdit || watched == CustomerNumberLEdit || watched == BranchTurnEdit)) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (SalesAgeCBoxKeyDown(watched, key))
            return true;
        if (CustomerNumberUEditKeyPress(watched, key))
            return true;
    }
    return QMainWindow::eventFilter(watched, e);
}
