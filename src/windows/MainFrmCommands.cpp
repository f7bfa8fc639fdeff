// The main window's own commands: delete, save, copy, the grid's pop-up menu, font size, help, about, the
// maker's pages, the sort-key dialog and the hidden data-conversion item.
#include "windows/MainFrm.h"

#include "data/Customercdef.h"
#include "data/MessageBoxes.h"
#include "platform/ExeDir.h"
#include "platform/Opener.h"
#include "windows/ChangeRowSetFrm.h"
#include "windows/CommandGuard.h"
#include "windows/MakerPages.h"
#include "windows/VersionInf.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

void TMainForm::BindCommand(QToolButton* button, void (TMainForm::*handler)())
{
    button->setEnabled(true);
    connect(button, &QToolButton::clicked, this,
            [this, handler] { RunCommand(this, [this, handler] { (this->*handler)(); }); });
}

void TMainForm::BindCommand(QAction* item, void (TMainForm::*handler)())
{
    item->setEnabled(true);
    connect(item, &QAction::triggered, this,
            [this, handler] { RunCommand(this, [this, handler] { (this->*handler)(); }); });
}

void TMainForm::CustomerDeleteBtnClick()
{
    const QString number = SelectedNumber();
    if (number.isEmpty())
        return;
    // A row can outlive its customer only until the next refill; such a row offers nothing to delete.
    const typCustomerData* customer = Customers.FindCustomer(number);
    if (!customer)
        return;
    if (AskYesNoW(this, u"顧客情報[顧客番号：%s][お名前：%s]を削除してもよろしいですか", number, customer->Name) != 0)
        return;
    Customers.EraseCustomer(number);
    RefreshGrid();
}

void TMainForm::SaveBtnClick()
{
    SaveCustomerRegister(false);
}

void TMainForm::F1Click()
{
    FileMenuOpeningSaved = SaveCustomerRegister(true);
}

void TMainForm::F1Hide()
{
    QTimer::singleShot(0, this, [this] { FileMenuOpeningSaved = false; });
}

void TMainForm::SaveMenuClick()
{
    if (FileMenuOpeningSaved)
        return;
    SaveCustomerRegister(false);
}

void TMainForm::CustomerGridCopyMenuClick()
{
    if (CustomerGrid->isHidden())
        return;
    const int last = CustomerGrid->ColCount() - 1;
    const int numberColumn = CustomerColumns[0].GridCol;
    QString text = CustomerGrid->CellsText(1, last, 0, 0);
    for (int row = CustomerGrid->FixedRows(); row < CustomerGrid->RowCount(); ++row) {
        // Like every reader of the list, the copy skips a row whose customer has left the register.
        if (!Customers.FindCustomer(CustomerGrid->GetCellText(row, numberColumn)))
            continue;
        text += QLatin1Char('\n');
        text += CustomerGrid->CellsText(1, last, row, row);
    }
    QGuiApplication::clipboard()->setText(text);
}

void TMainForm::CustomerGridContextPopup(QPoint mousePos, bool& handled)
{
    QPoint at;
    if (mousePos != QPoint(-1, -1)) {
        int col = -1;
        int row = -1;
        CustomerGrid->MouseToCell(mousePos.x(), mousePos.y(), col, row);
        if (col < 0 || row < CustomerGrid->FixedRows()) {
            handled = true;
            return;
        }
        CustomerGrid->SetRow(row);
        at = mousePos;
    } else {
        // From the keyboard: beside the current row when it is in view, else at the grid's corner.
        const QRect cell = CustomerGrid->CellRect(CustomerGrid->FixedCols(), CustomerGrid->Row());
        at = cell.isEmpty() ? QPoint(0, 0) : cell.bottomLeft();
    }
    PopupMenu->popup(CustomerGrid->viewport()->mapToGlobal(at));
}

void TMainForm::DispUpBtnClick()
{
    const int size = CustomerGrid->font().pointSize();
    SetGridFontSize(size <= 17 ? size + 1 : 18);
}

void TMainForm::DispDownBtnClick()
{
    const int size = CustomerGrid->font().pointSize();
    SetGridFontSize(size >= 6 ? size - 1 : 5);
}

void TMainForm::HelpBtnClick()
{
    const QString path = GetExeDir() + QStringLiteral("/ledgora.chm");
    if (!OpenTarget(path))
        ShowErrorW(this, u"ヘルプファイル[%s]のオープンに失敗しました。", path);
}

void TMainForm::VerInfBtnClick()
{
    if (AboutBox)
        AboutBox->exec();
}

void TMainForm::VellcrestMenuClick()
{
    OpenTarget(VellcrestHomeUrl());
}

void TMainForm::TallyholdMenuClick()
{
    OpenTarget(TallyholdPageUrl());
}

void TMainForm::ProductInfoMenuClick()
{
    OpenTarget(UpdateNewsFeedUrl());
}

void TMainForm::AskMenuClick()
{
    OpenTarget(InquiryPageUrl());
}

void TMainForm::CustomerSortBtnClick()
{
    if (ChangeRowSetForm)
        ChangeRowSetForm->Execute(CustomerGrid, SortKeys);
    // Confirmed or not, the rows are sorted by the keys as they now stand: rows added since the last
    // refill take their places.
    CustomerGrid->SortRows(CustomerGrid->FixedRows(), CustomerGrid->RowCount() - 1);
}

void TMainForm::FormKeyDown()
{
    DataCovertMenu->setVisible(true);
}
