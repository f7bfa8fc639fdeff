// The customer-list commands of the main window: preview and print the list, or write it as a PDF file.
#include "windows/MainFrm.h"

#include "data/FileErrorBox.h"
#include "output/CustomerListPrintQR.h"

#include <QAction>

namespace {

// Points the report form's global pointer at an instance while a command uses it, and back at the
// instance it pointed to before (the one made at start-up) when the instance goes.
class ReportFormInUse
{
public:
    explicit ReportFormInUse(TMainForm* owner) : form(owner), previous_(CustomerListQRListForm)
    {
        CustomerListQRListForm = &form;
    }
    ~ReportFormInUse() { CustomerListQRListForm = previous_; }
    ReportFormInUse(const ReportFormInUse&) = delete;
    ReportFormInUse& operator=(const ReportFormInUse&) = delete;

    TCustomerListQRListForm form;

private:
    TCustomerListQRListForm* previous_;
};

} // namespace

void TMainForm::CustomerListPrintMenuClick(QObject* Sender)
{
    const bool toPdf = Sender == CustomerListPDFMenu;
    if (!toPdf && Sender != CustomerListPrintMenu)
        return;
    // The first preparation only counts the pages, for the footers of the second.
    int pages = 0;
    {
        ReportFormInUse counting(this);
        counting.form.RowNumbers = ListedNumbers();
        counting.form.CustomerQuickRep.KeepPageItems = false;
        counting.form.CustomerQuickRep.Prepare();
        pages = counting.form.CustomerQuickRep.PageCount();
    }
    if (toPdf && !PDFSaveDialog.Execute(this))
        return;
    ReportFormInUse report(this);
    report.form.RowNumbers = ListedNumbers();
    report.form.TotalPages = pages;
    if (!toPdf) {
        report.form.CustomerQuickRep.PreviewModal(this);
        return;
    }
    report.form.PdfRecording = true;
    report.form.CustomerQuickRep.KeepPageItems = false;
    report.form.CustomerQuickRep.Prepare();
    QString reason;
    if (!report.form.PdfConverter.WritePdf(PDFSaveDialog.FileName, &reason))
        ShowFileError(this, FileAccess::Write, PDFSaveDialog.FileName, reason);
}
