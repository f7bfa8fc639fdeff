// The list commands of the main window: preview and PDF of the listed customers, through the menu items.
#include "windows/MainFrm.h"

#include "data/Customercdef.h"
#include "output/CustomerListPrintQR.h"
#include "platform/ExeDir.h"
#include "platform/FileErrors.h"
#include "platform/Fonts.h"
#include "platform/TextFile.h"
#include "platform/report/QuickRep.h"
#include "support/PopplerTools.h"
#include "support/PrivateTempDir.h"
#include "support/RecordingFileDialogs.h"
#include "support/RecordingPresenter.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>

namespace {

// Fixture for list preview and PDF output: a temporary program folder, a separate output folder,
// and a private temp directory that must be empty when each test ends.
class ListPrintTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallFontSubstitutions();
        ASSERT_TRUE(program_.isValid() && out_.isValid() && tmp_.IsValid());
        SetExeDirForTests(program_.path());
        Customers.ClearCustomers();
        Customers.LoadFailed = false;
    }
    void TearDown() override
    {
        // Anything left in the private temp directory fails the test, with the leftover names
        // joined in the message.
        EXPECT_TRUE(tmp_.Left().isEmpty()) << tmp_.Left().join(u' ').toStdString();
        // The preview hook and the write-failure hook are global, so both are reset before later
        // tests.
        TQuickRep::SetPreviewRunnerForTests(nullptr);
        AtomicFile::SetFailAfterBytesForTests(-1);
        Customers.ClearCustomers();
        SetExeDirForTests(QString());
    }
    // Customers 客001.. with numbers 00-0001.., and (reversed order for half of them) 山 in the name.
    void AddCustomers(int count)
    {
        // Odd numbers get 山 and even ones 川 before the three-digit number: i=7 gives 00-0007 named
        // 山007, i=8 gives 00-0008 named 川008.
        for (int i = 1; i <= count; ++i) {
            typCustomerData c;
            c.Number = QStringLiteral("00-%1").arg(i, 4, 10, QLatin1Char('0'));
            c.Name = QStringLiteral("%1%2")
                         .arg(i % 2 ? QStringLiteral("山") : QStringLiteral("川"))
                         .arg(i, 3, 10, QLatin1Char('0'));
            Customers.PutCustomer(c);
        }
    }
    void Start(TMainForm& form)
    {
        form.SetupGridColumns();
        form.LoadSortKeys();
        form.RefreshGrid();
    }
    QString Out(const char* name) const { return out_.filePath(QString::fromUtf8(name)); }

    QTemporaryDir program_, out_;
    PrivateTempDir tmp_;
};

TEST_F(ListPrintTest, PdfHoldsTheListedCustomersWithTheCountedTotal)
{
    AddCustomers(25);
    TMainForm form;
    Start(form);
    RecordingFileDialogs dialogs;
    // Answers are used in order, one per dialog: the first trigger writes all.pdf, the second
    // search.pdf.
    dialogs.answers << Out("all.pdf") << Out("search.pdf");
    form.CustomerListPDFMenu->trigger();

    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests[0].DefaultExt, QStringLiteral("pdf"));
    EXPECT_EQ(dialogs.requests[0].Filter, QStringLiteral("PDFファイル(*.pdf)|*.pdf"));
    // Pages of the extracted text are separated by form feeds.
    const QStringList pages = PdfText(Out("all.pdf")).split(u'\f', Qt::SkipEmptyParts);
    // The expectations fit ten rows a page: 25 rows give pages 1–10, 11–20 and 21–25, so page 3
    // holds 山021 and 山025 but not 川020.
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("(1/3)")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("(3/3)")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("山021")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("山025")));
    EXPECT_FALSE(pages[2].contains(QStringLiteral("川020")));

    // The quick search narrows the list, in the grid's order: 13 customers, two pages.
    form.NameEdit->setText(QStringLiteral("山"));
    form.CustomerListPDFMenu->trigger();
    const QString text = PdfText(Out("search.pdf"));
    const QStringList searched = text.split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(searched.size(), 2);
    EXPECT_TRUE(searched[1].contains(QStringLiteral("(2/2)")));
    EXPECT_TRUE(searched[1].contains(QStringLiteral("山025")));
    EXPECT_FALSE(text.contains(QStringLiteral("川")));
    // Searched rows keep the grid's number order.
    EXPECT_LT(text.indexOf(QStringLiteral("山001")), text.indexOf(QStringLiteral("山003")));
}

TEST_F(ListPrintTest, CancelledDialogWritesNothing)
{
    AddCustomers(3);
    TMainForm form;
    Start(form);
    RecordingFileDialogs dialogs; // no answer: the user cancels
    RecordingPresenter boxes;
    form.CustomerListPDFMenu->trigger();
    EXPECT_EQ(dialogs.requests.size(), 1u);
    EXPECT_TRUE(QDir(out_.path()).isEmpty());
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(ListPrintTest, HiddenGridGivesAnEmptyList)
{
    AddCustomers(12);
    TMainForm form;
    Start(form);
    // No name matches, so the grid hides and the form lists no numbers.
    form.NameEdit->setText(QStringLiteral("該当なし"));
    ASSERT_TRUE(form.CustomerGrid->isHidden());
    RecordingFileDialogs dialogs;
    dialogs.answers << Out("empty.pdf");
    form.CustomerListPDFMenu->trigger();
    const QString text = PdfText(Out("empty.pdf"));
    // An empty list still gives one page with the header row and its (1/1) footer, but no customer
    // number.
    EXPECT_EQ(text.split(u'\f', Qt::SkipEmptyParts).size(), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("(1/1)")));
    EXPECT_TRUE(text.contains(QStringLiteral("顧客番号")));
    EXPECT_FALSE(text.contains(QStringLiteral("00-00")));
}

TEST_F(ListPrintTest, PreviewShowsThePagesWithTheirTotal)
{
    AddCustomers(11);
    TMainForm form;
    Start(form);
    // A customer that leaves the register after the grid was filled prints no row, and nothing fails.
    Customers.EraseCustomer(QStringLiteral("00-0005"));
    QStringList footers;
    int pages = 0;
    QString title;
    // Replaces the preview window: the hook receives the prepared report, and footers are
    // collected from labels whose caption starts with (.
    TQuickRep::SetPreviewRunnerForTests([&](TQuickRep& report) {
        pages = report.PageCount();
        title = report.ReportTitle;
        EXPECT_EQ(CustomerListQRListForm->TotalPages, 1);
        for (const TQRPreparedPage& page : report.Pages())
            for (const TQRPlacedItem& item : page.Items)
                if (const auto* label = dynamic_cast<const TQRLabel*>(item.Control.get());
                    label && label->Caption.startsWith(u'('))
                    footers << label->Caption;
    });
    RecordingFileDialogs dialogs;
    form.CustomerListPrintMenu->trigger();
    EXPECT_TRUE(dialogs.requests.empty());
    // Ten rows remain after the erase and fit on one page.
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(footers, QStringList{QStringLiteral("(1/1)")});
    EXPECT_EQ(title, QStringLiteral("Tallyhold フリー版(顧客一覧表)"));
}

TEST_F(ListPrintTest, PdfThatCannotBeWrittenIsReportedAndLeavesTheOldFile)
{
    AddCustomers(3);
    TMainForm form;
    Start(form);
    const QString existing = Out("old.pdf");
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    const QString noFolder = Out("missing/list.pdf");
    RecordingFileDialogs dialogs;
    // The first trigger gets a path inside a missing folder, the second the existing file.
    dialogs.answers << noFolder << existing;
    RecordingPresenter boxes;
    form.CustomerListPDFMenu->trigger();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].icon, MessageIcon::Error);
    // The error names the path and ENOENT.
    EXPECT_EQ(boxes.boxes[0].text, FileErrorText(FileAccess::Write, noFolder, FileErrorReason(ENOENT)));

    // The disk fills up while the file is written: the old file stays as it was.
    AtomicFile::SetFailAfterBytesForTests(100);
    // Writing stops after 100 bytes, which is reported as ENOSPC.
    form.CustomerListPDFMenu->trigger();
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[1].text, FileErrorText(FileAccess::Write, existing, FileErrorReason(ENOSPC)));
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
    // No partial or temporary file is left beside the old one.
    EXPECT_EQ(QDir(out_.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.pdf")});
}

} // namespace
