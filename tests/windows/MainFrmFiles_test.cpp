#include "windows/MainFrm.h"

#include "data/CompanyInfo.h"
#include "data/Customercdef.h"
#include "platform/Cp932.h"
#include "platform/TextFile.h"
#include "windows/CompanyInfoFrm.h"

#include "support/FileBytes.h"
#include "support/RecordingFileDialogs.h"
#include "support/RecordingPresenter.h"
#include "support/TempExeDir.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

// The completion text shown when every listed photograph with a file was copied; tests compare it
// for equality, so a change to the wording must be made here as well.
const QString kDone =
    QStringLiteral("顧客情報のCSVファイルへの出力が完了しました。エクセル等で読込んで使用してください。");

// Builds a record with only number, name and photo file name set. An empty photo means there is
// nothing to copy: 00-0004 in the first export test leaves no file beside the CSV.
typCustomerData Customer(const char* number, const char* name, const char* photo = "")
{
    typCustomerData c;
    c.Number = QString::fromUtf8(number);
    c.Name = QString::fromUtf8(name);
    c.Photo = QString::fromUtf8(photo);
    return c;
}

class MainFilesTest : public ::testing::Test
{
protected:
    // The export looks for photographs in PHOTO under the program folder, so the folder is made
    // before any test writes into it. Customers is a global store, so it is cleared here and in
    // TearDown to keep one test's customers out of the next.
    void SetUp() override
    {
        ASSERT_TRUE(program.IsValid());
        ASSERT_TRUE(out.isValid());
        ASSERT_TRUE(program.MakeFolder(QStringLiteral("PHOTO")));
        Customers.ClearCustomers();
        Customers.LoadFailed = false;
    }
    void TearDown() override { Customers.ClearCustomers(); }
    // Sets up the columns before the first refresh, so the grid holds the store's rows in SortKeys
    // order before a command reads them.
    void Start(TMainForm& form)
    {
        form.SetupGridColumns();
        form.RefreshGrid();
    }
    // The first field of every line of the export after its header.
    static QStringList ExportedNumbers(const QString& path)
    {
        // Decodes the export from the code page and splits it at CR LF; removeFirst drops the
        // header line, and each number is the text before the first comma with its quotes taken
        // off.
        QStringList lines = FromCodePage(FileBytes(path)).split(QStringLiteral("\r\n"));
        lines.removeFirst();
        QStringList numbers;
        for (const QString& line : lines)
            numbers << line.section(u',', 0, 0).remove(u'"');
        return numbers;
    }

    // The temporary program folder; PHOTO, zip.csv, KEN_ALL.CSV and ledgora.ini are all looked up
    // under it.
    TempExeDir program;
    // The folder the save dialog points to; copied photographs land beside the chosen CSV file.
    QTemporaryDir out;
    RecordingPresenter presenter;
    RecordingFileDialogs dialogs;

    // Answers the next save dialog with this path ("" cancels).
    void Choose(const QString& path) { dialogs.answers = QStringList{path}; }
    // The export has shown its dialog this many times, the last time with the export's fields.
    void ExpectCsvDialog(size_t shown)
    {
        // Checked with ASSERT so back() is never called on an empty list.
        ASSERT_EQ(dialogs.requests.size(), shown);
        const FileDialogRequest& last = dialogs.requests.back();
        EXPECT_EQ(last.DefaultExt, QStringLiteral("csv"));
        EXPECT_EQ(last.Filter, QStringLiteral("CSVファイル(*.csv)|*.csv"));
    }
};

// With the name sort the grid order is a (00-0003), b (00-0001), c (00-0002), xc (00-0004), and
// the CSV follows it. 00-0003 names gone.jpg, which is absent from PHOTO: no file appears for it
// and the completion box is still shown.
TEST_F(MainFilesTest, ExportsTheListedRowsInGridOrderWithTheirPhotographs)
{
    Customers.PutCustomer(Customer("00-0001", "b", "00-0001.jpg"));
    Customers.PutCustomer(Customer("00-0002", "c", "00-0002.png"));
    Customers.PutCustomer(Customer("00-0003", "a", "gone.jpg"));
    Customers.PutCustomer(Customer("00-0004", "xc"));
    PutFileBytes(program.FilePath(QStringLiteral("PHOTO/00-0001.jpg")), std::string("\xff\xd8\0jpeg", 6));
    PutFileBytes(program.FilePath(QStringLiteral("PHOTO/00-0002.png")), "\x89PNG\r\n\x1a\n");
    // An older file of the same name beside the export, which the copy must replace.
    PutFileBytes(out.filePath(QStringLiteral("00-0002.png")), "an older file");
    TMainForm form;
    form.SortKeys = {3, 0, 0}; // by name
    Start(form);

    const QString chosen = out.filePath(QStringLiteral("list.csv"));
    Choose(chosen);
    form.CSVMenu->trigger();
    ExpectCsvDialog(1);
    EXPECT_EQ(ExportedNumbers(chosen), QStringList({QStringLiteral("00-0003"), QStringLiteral("00-0001"),
                                                    QStringLiteral("00-0002"), QStringLiteral("00-0004")}));
    EXPECT_EQ(FileBytes(out.filePath(QStringLiteral("00-0001.jpg"))), std::string("\xff\xd8\0jpeg", 6));
    EXPECT_EQ(FileBytes(out.filePath(QStringLiteral("00-0002.png"))), "\x89PNG\r\n\x1a\n");
    // Listing hidden files as well shows that no partial or temporary file is left behind.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({QStringLiteral("00-0001.jpg"), QStringLiteral("00-0002.png"), QStringLiteral("list.csv")}));
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].kind, MessageKind::Info);
    EXPECT_EQ(presenter.boxes[0].text, kDone);
    EXPECT_EQ(presenter.boxes[0].owner, &form);

    // The quick search limits the export to the rows it lists.
    form.NameEdit->setText(QStringLiteral("c"));
    Choose(chosen);
    form.CSVMenu->trigger();
    EXPECT_EQ(ExportedNumbers(chosen), QStringList({QStringLiteral("00-0002"), QStringLiteral("00-0004")}));
}

TEST_F(MainFilesTest, AHiddenGridExportsTheHeaderAlone)
{
    Customers.PutCustomer(Customer("00-0001", "a", "00-0001.jpg"));
    PutFileBytes(program.FilePath(QStringLiteral("PHOTO/00-0001.jpg")), "jpeg");
    TMainForm form;
    Start(form);
    form.NameEdit->setText(QStringLiteral("nobody"));
    ASSERT_TRUE(form.CustomerGrid->isHidden());

    const QString chosen = out.filePath(QStringLiteral("list.csv"));
    Choose(chosen);
    form.CSVMenuClick();
    const std::string bytes = FileBytes(chosen);
    const std::string end = ",\x94\xf5\x8dl,\x8e\xca\x90^\r\n"; // ",備考,写真" CR LF
    ASSERT_GT(bytes.size(), end.size());
    EXPECT_EQ(bytes.substr(bytes.size() - end.size()), end);
    // Exactly one line feed means the header line and no rows.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 1);
    // With no rows listed no photograph is copied either.
    EXPECT_EQ(FileBytes(out.filePath(QStringLiteral("00-0001.jpg"))), MissingFile);
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].text, kDone);
}

TEST_F(MainFilesTest, CancelWritesNothingAndAFailedWriteIsNoSuccess)
{
    Customers.PutCustomer(Customer("00-0001", "a", "00-0001.jpg"));
    PutFileBytes(program.FilePath(QStringLiteral("PHOTO/00-0001.jpg")), "jpeg");
    TMainForm form;
    Start(form);

    // An empty answer cancels: no box and no file at all.
    Choose(QString());
    form.CSVMenuClick();
    ExpectCsvDialog(1);
    EXPECT_TRUE(presenter.boxes.empty());
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList());

    QString chosen = out.filePath(QStringLiteral("list.csv"));
    Choose(chosen);
    PutFileBytes(chosen, "old export");
    // The budget runs out after five bytes of the CSV; the old export stays whole, the photograph
    // is never copied and the error box names the chosen path.
    AtomicFile::SetFailAfterBytesForTests(5);
    form.CSVMenuClick();
    AtomicFile::SetFailAfterBytesForTests(-1);
    EXPECT_EQ(FileBytes(chosen), "old export");
    EXPECT_EQ(FileBytes(out.filePath(QStringLiteral("00-0001.jpg"))), MissingFile);
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].kind, MessageKind::Error);
    EXPECT_TRUE(presenter.boxes[0].text.contains(chosen)) << presenter.boxes[0].text.toStdString();

    // A file that cannot be created where the user pointed.
    chosen = out.filePath(QStringLiteral("no/such/list.csv"));
    Choose(chosen);
    form.CSVMenuClick();
    ASSERT_EQ(presenter.boxes.size(), 2u);
    EXPECT_EQ(presenter.boxes[1].kind, MessageKind::Error);
    EXPECT_EQ(presenter.boxes[1].text, QStringLiteral("CSVファイル[") + chosen +
                                           QStringLiteral("]のオープンに失敗しました。正しくないパスかアクセス権が"
                                                          "存在しない可能性があります。"));
}

TEST_F(MainFilesTest, PhotographsThatWereNotCopiedAreNamedInsteadOfTheCompletion)
{
    Customers.PutCustomer(Customer("00-0001", "a", "00-0001.jpg"));
    Customers.PutCustomer(Customer("00-0002", "b", "00-0002.png"));
    Customers.PutCustomer(Customer("00-0003", "c", "gone.jpg"));
    Customers.PutCustomer(Customer("00-0004", "d", "00-0004.jpg"));
    PutFileBytes(program.FilePath(QStringLiteral("PHOTO/00-0001.jpg")), "jpeg 1");
    PutFileBytes(program.FilePath(QStringLiteral("PHOTO/00-0002.png")), "png 2");
    PutFileBytes(program.FilePath(QStringLiteral("PHOTO/00-0004.jpg")), "jpeg 4");
    TMainForm form;
    form.SortKeys = {3, 0, 0}; // by name
    Start(form);

    // A run where every photograph is copied gives the CSV bytes to compare with.
    ASSERT_TRUE(QDir(out.path()).mkdir(QStringLiteral("clean")));
    Choose(out.filePath(QStringLiteral("clean/list.csv")));
    form.CSVMenuClick();
    const std::string csv = FileBytes(out.filePath(QStringLiteral("clean/list.csv")));
    ASSERT_NE(csv, MissingFile);
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].text, kDone);

    // Beside the next export a folder stands in the way of 00-0002.png, and the disk is full once the
    // CSV file, 00-0001.jpg and the refused copy of 00-0002.png are written. 00-0004.jpg of an earlier
    // export stays.
    const QString folder = out.filePath(QStringLiteral("failing"));
    // mkpath makes a folder that carries the photograph's file name.
    ASSERT_TRUE(QDir(folder).mkpath(QStringLiteral("00-0002.png")));
    PutFileBytes(folder + QStringLiteral("/00-0004.jpg"), "an earlier picture");
    Choose(folder + QStringLiteral("/list.csv"));
    // Budget traced in name order: CSV, then "jpeg 1" (6 bytes) for 00-0001.jpg, then "png 2" (5
    // bytes) counted for the refused 00-0002.png, so 00-0004.jpg is the first write past the
    // budget. gone.jpg is not named in the warning.
    AtomicFile::SetFailAfterBytesForTests(static_cast<long long>(csv.size() + std::string("jpeg 1png 2").size()));
    form.CSVMenuClick();
    AtomicFile::SetFailAfterBytesForTests(-1);

    EXPECT_EQ(FileBytes(folder + QStringLiteral("/list.csv")), csv);
    EXPECT_EQ(FileBytes(folder + QStringLiteral("/00-0001.jpg")), "jpeg 1");
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/00-0002.png")).isDir());
    // The failed copy leaves the earlier picture untouched, as an atomic replace would.
    EXPECT_EQ(FileBytes(folder + QStringLiteral("/00-0004.jpg")), "an earlier picture");
    ASSERT_EQ(presenter.boxes.size(), 2u);
    EXPECT_EQ(presenter.boxes[1].kind, MessageKind::Warning);
    EXPECT_EQ(presenter.boxes[1].owner, &form);
    EXPECT_EQ(presenter.boxes[1].text,
              QStringLiteral("CSVファイルは出力しましたが、次の写真はコピーできませんでした。\n"
                             "00-0002.png：同じ名前のフォルダーがあります。\n"
                             "00-0004.jpg：ディスクの空き容量が不足しています。"));
}

TEST_F(MainFilesTest, ALongListOfPhotographsNotCopiedEndsWithHowManyMore)
{
    // 22 customers each with a photograph; the warning names the first 20 in grid order and counts
    // the other 2 in its last line.
    QString expected = QStringLiteral("CSVファイルは出力しましたが、次の写真はコピーできませんでした。");
    for (int i = 1; i <= 22; ++i) {
        const std::string number = QStringLiteral("00-%1").arg(i, 4, 10, QLatin1Char('0')).toStdString();
        const std::string photo = number + ".jpg";
        Customers.PutCustomer(Customer(number.c_str(), "x", photo.c_str()));
        PutFileBytes(program.FilePath(QStringLiteral("PHOTO/") + QString::fromStdString(photo)), "jpeg");
        if (i <= 20)
            expected +=
                u'\n' + QString::fromStdString(photo) + QStringLiteral("：ディスクの空き容量が不足しています。");
    }
    expected += QStringLiteral("\nほか2枚の写真もコピーできませんでした。");
    TMainForm form;
    Start(form);

    // The disk is full once the CSV file is written.
    const QString chosen = out.filePath(QStringLiteral("list.csv"));
    Choose(chosen);
    form.CSVMenuClick();
    // The first run measures the CSV. The folder is then emptied, dropping the copied photographs,
    // and made again, so in the second run every photograph must be written after a budget that
    // covers only the CSV.
    const long long csvSize = static_cast<long long>(FileBytes(chosen).size());
    QDir(out.path()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(out.path()));
    Choose(chosen);
    AtomicFile::SetFailAfterBytesForTests(csvSize);
    form.CSVMenuClick();
    AtomicFile::SetFailAfterBytesForTests(-1);
    // Each failed copy leaves nothing behind; only the CSV file exists.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("list.csv")});
    ASSERT_EQ(presenter.boxes.size(), 2u);
    EXPECT_EQ(presenter.boxes[1].kind, MessageKind::Warning);
    EXPECT_EQ(presenter.boxes[1].text, expected);
}

// LoadZipTable fills the global table from the old zip.csv; the conversion item starts hidden and
// is triggered directly.
TEST_F(MainFilesTest, DataConversionWritesZipCsvSilentlyAndKeepsTheLoadedTable)
{
    const QString zip = program.FilePath(QStringLiteral("zip.csv"));
    const std::string old = "1234567,P,\"T\",\"U\"\r\n";
    PutFileBytes(zip, old);
    ASSERT_TRUE(LoadZipTable());
    TMainForm form;
    EXPECT_FALSE(form.DataCovertMenu->isVisible());

    // No national list: nothing written, nothing said.
    form.DataCovertMenu->trigger();
    EXPECT_EQ(FileBytes(zip), old);
    EXPECT_TRUE(presenter.boxes.empty());

    PutFileBytes(program.FilePath(QStringLiteral("KEN_ALL.CSV")),
                 "1,\"2\",\"7654321\",\"a\",\"b\",\"c\",\"P\",\"T\",\"U\",0,0,0,0,0,0\r\n");
    form.DataCovertMenu->trigger();
    // Fields 3, 7, 8 and 9 of the national line become the four fields of the zip.csv line.
    EXPECT_EQ(FileBytes(zip), "7654321,P,\"T\",\"U\"\r\n");
    EXPECT_TRUE(presenter.boxes.empty());
    QString p, c, t;
    // The loaded table still answers from the old file and does not know the new code, so the
    // conversion writes the file without reloading it.
    EXPECT_TRUE(LookupZip(QStringLiteral("1234567"), p, c, t));
    EXPECT_FALSE(LookupZip(QStringLiteral("7654321"), p, c, t));

    // zip.csv cannot be written: the box names it and the old file stays.
    AtomicFile::SetFailAfterBytesForTests(3);
    form.DataCovertMenuClick();
    EXPECT_EQ(FileBytes(zip), "7654321,P,\"T\",\"U\"\r\n");
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].kind, MessageKind::Error);
    EXPECT_TRUE(presenter.boxes[0].text.contains(zip));
    // The table is global, so it is emptied here for later tests.
    ZipTable.clear();
}

// Creates the main window on the heap and the dialog with that window passed to its constructor,
// and sets the global CompanyInfoForm that the Company menu command uses. TearDown deletes only
// the window, then sets the global to null.
class CompanyMenuTest : public MainFilesTest
{
protected:
    void SetUp() override
    {
        MainFilesTest::SetUp();
        form = new TMainForm;
        CompanyInfoForm = new TCompanyInfoForm(form);
    }
    void TearDown() override
    {
        delete form;
        CompanyInfoForm = nullptr;
        MainFilesTest::TearDown();
    }
    // Opens the dialog through the menu and does `inside` while it is shown.
    void Open(const std::function<void(TCompanyInfoForm&)>& inside)
    {
        // The zero-delay timer fires only once an event loop runs, which is the modal dialog
        // opened by the command; ran fails the test if the dialog never ran. The dialog is
        // rejected if inside left it open, so the command returns.
        bool ran = false;
        QTimer::singleShot(0, form, [&] {
            ran = true;
            inside(*CompanyInfoForm);
            if (CompanyInfoForm->isVisible())
                CompanyInfoForm->reject();
        });
        form->CompanyMenu->trigger();
        EXPECT_TRUE(ran);
    }
    QString Ini() const { return program.FilePath(QStringLiteral("ledgora.ini")); }

    TMainForm* form = nullptr;
};

TEST_F(CompanyMenuTest, FirstOpeningShowsTheDefaultsAndOkWritesAllTenKeys)
{
    // On first opening every field is empty except the tax rate, which shows 5.
    Open([](TCompanyInfoForm& dialog) {
        for (QLineEdit* edit : dialog.Edits())
            EXPECT_EQ(edit->text(), edit == dialog.TaxEdit ? QStringLiteral("5") : QString());
        dialog.ResistBtn->click();
    });
    // OK writes all ten keys in a fixed order under one section; ReadCompanyInfo indexes follow
    // that order, so [1] is REPRESENT and [9] is TAX_RATE.
    EXPECT_EQ(FileBytes(Ini()), "[\x90\xdd\x92\xe8]\r\nCOMPANY_NAME=\r\nREPRESENT=\r\nZIPNUMBER=\r\nADDRESS1=\r\n"
                                "ADDRESS2=\r\nTELEPHONE_NUMBER=\r\nFAX_NUMBER=\r\nTRANSFER1=\r\nTRANSFER2=\r\n"
                                "TAX_RATE=5\r\n");

    // The next opening shows what was stored; edits confirmed with OK are written.
    Open([](TCompanyInfoForm& dialog) {
        EXPECT_EQ(dialog.TaxEdit->text(), QStringLiteral("5"));
        dialog.RepresentEdit->setText(QStringLiteral("Yamada"));
        dialog.TaxEdit->setText(QStringLiteral("10"));
        dialog.ResistBtn->click();
    });
    const CompanyInfoValues stored = ReadCompanyInfo();
    EXPECT_EQ(stored[1], QStringLiteral("Yamada"));
    EXPECT_EQ(stored[9], QStringLiteral("10"));
    EXPECT_TRUE(presenter.boxes.empty());
}

TEST_F(CompanyMenuTest, CancelWritesNothingAndTheNextOpeningForgetsTheEdits)
{
    // A file that holds only one of the ten keys.
    PutFileBytes(Ini(), "[\x90\xdd\x92\xe8]\r\nREPRESENT=Yamada\r\n");
    Open([](TCompanyInfoForm& dialog) {
        dialog.RepresentEdit->setText(QStringLiteral("Sato"));
        dialog.CancelBtn->click();
    });
    // Cancel leaves the file byte for byte, without even the missing keys added.
    EXPECT_EQ(FileBytes(Ini()), "[\x90\xdd\x92\xe8]\r\nREPRESENT=Yamada\r\n");
    // Each opening reads the file again, so the cancelled Sato is gone.
    Open([](TCompanyInfoForm& dialog) { EXPECT_EQ(dialog.RepresentEdit->text(), QStringLiteral("Yamada")); });
}

TEST_F(CompanyMenuTest, AFailedWriteShowsTheSettingsFileAndChangesNothing)
{
    PutFileBytes(Ini(), "[\x90\xdd\x92\xe8]\r\nREPRESENT=Yamada\r\n");
    // The write fails after ten bytes; the old file stays whole and the error box names the
    // settings file.
    AtomicFile::SetFailAfterBytesForTests(10);
    Open([](TCompanyInfoForm& dialog) {
        dialog.RepresentEdit->setText(QStringLiteral("Sato"));
        dialog.ResistBtn->click();
    });
    AtomicFile::SetFailAfterBytesForTests(-1);
    EXPECT_EQ(FileBytes(Ini()), "[\x90\xdd\x92\xe8]\r\nREPRESENT=Yamada\r\n");
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].kind, MessageKind::Error);
    EXPECT_TRUE(presenter.boxes[0].text.contains(Ini())) << presenter.boxes[0].text.toStdString();
}

} // namespace
