// The main window's commands on one customer through the entry window: view, add and change.
#include "windows/MainFrm.h"

#include "windows/WarehousingFrm.h"


// Views the customer in the selected row; SelectedNumber is empty while the grid is hidden, so a
// search that matched nobody leaves nothing to view.
void TMainForm::LookStocBtnClick()
{
    const QString number = SelectedNumber();
    if (number.isEmpty() || !WarehousingForm)
        return;
    WarehousingForm->ViewMode(number);
}

void TMainForm::CustomerGridDblClick()
{
    LookStocBtnClick();
}

void TMainForm::WarehousingBtnClick()
{
    if (!WarehousingForm)
        return;
    std::vector<typCustomerData> records;
    WarehousingForm->AddMode(records);
    if (records.empty())
        return;
    // New rows follow the shown ones without a refill, unsorted and unfiltered until the next
    // refill; a hidden grid's stale rows are written over from the first data row instead.
    const int first = CustomerGrid->isHidden() ? CustomerGrid->FixedRows() : CustomerGrid->RowCount();
    CustomerGrid->SetRowCount(first + static_cast<int>(records.size()));
    for (size_t i = 0; i < records.size(); ++i)
        FillGridRow(first + static_cast<int>(i), records[i]);
    CustomerGrid->show();
    CustomerGrid->SetRow(first);
}

void TMainForm::CustomerChangeBtnClick()
{
    const QString number = SelectedNumber();
    if (number.isEmpty() || !WarehousingForm)
        return;
    WarehousingForm->ChangeMode(number);
    RefreshGrid();
}
