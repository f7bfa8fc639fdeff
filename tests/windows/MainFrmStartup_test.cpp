/*
 * Tests of the main window's start-up, which runs on the first show, and of its close. Start-up
 * reads the postal list, the settings and the customer register, writes the font size back and
 * removes old save temporaries. The close saves the register and the window settings and reports
 * each file it could not write. Each test gets a fresh program folder with DATA and a reset
 * register and postal table. AtomicFile's test hooks can fail a write after a given number of
 * bytes, or refuse writes below a folder with a chosen errno. Tests that must not save when their
 * form closes set StartupIncomplete, which stops the close from writing anything.
 */
#include "windows/MainFrm.h"

#include "data/CustomerFile.h"
#include "data/Customercdef.h"
#include "data/MessageBoxes.h"
#include "data/Settings.h"
#include "data/ZipTable.h"
#include "platform/Cp932.h"
#include "platform/ExeDir.h"
#include "platform/TextFile.h"
#include "support/CustomerFileBytes.h"
#include "support/NotRegularFile.h"
#include "support/RecordingPresenter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QAction>
#include <QTemporaryDir>
#include <QToolButton>
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>

namespace {

// Converts text to the code page the register and settings files are stored in.
std::string Cp(const QString& text)
{
    return ToCodePage(text);
}

class MainStartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SetExeDirForTests(dir.path());
        // Not asserted; the folder is recreated in each fresh temporary directory.
        QDir(dir.path()).mkdir(QStringLiteral("DATA"));
        Customers.ResetFileState();
        ZipTable.clear();
    }
    void TearDown() override
    {
        // -1 turns off the byte limit and an empty folder turns off the refusing hook. Both are
        // process-wide, so they are cleared even when the test stopped early.
        AtomicFile::SetFailAfterBytesForTests(-1);
        AtomicFile::SetRefusingFolderForTests(QString(), 0);
        Customers.ResetFileState();
        ZipTable.clear();
        SetExeDirForTests(QString());
    }
    // Writes raw bytes below the program folder. The folder part of the name must already exist.
    void Write(const char* name, const std::string& bytes)
    {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    QTemporaryDir dir;
    RecordingPresenter presenter;
};

TEST_F(MainStartupTest, FirstShowingRunsStartUpOnce)
{
    Write("zip.csv", ToCodePage(QStringLiteral("1000001,東京都,\"千代田区\",\"千代田\"\r\n")));
    // The blank before -20 is accepted; the stored top and left become the window's y and x,
    // giving QRect(30, -20, 640, 480).
    Write("ledgora.ini", ToCodePage(QStringLiteral("[設定]\r\nWIN_TOP= -20\r\nWIN_LEFT=30\r\nWIN_WIDTH=640\r\n"
                                                   "WIN_HEIGHT=480\r\nFONTSIZE=12\r\n")));
    // The two customers are stored out of number order. Row 1 shows 甲, so the grid lists them
    // sorted by number.
    Write("DATA/customer.csv", ToCodePage(QStringLiteral("顧客番号,お名前\r\n00-0002,乙\r\n00-0001,甲\r\n")));
    TMainForm form;
    EXPECT_TRUE(form.StartupIncomplete);
    form.show();
    EXPECT_FALSE(form.StartupIncomplete);
    EXPECT_EQ(ZipTable.size(), 1u);
    EXPECT_EQ(form.geometry(), QRect(30, -20, 640, 480));
    EXPECT_EQ(MessageCaptionW(), QStringLiteral("Tallyhold フリー版"));
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Tallyhold フリー版"));
    // A header row plus the two customers.
    EXPECT_EQ(form.CustomerGrid->RowCount(), 3);
    EXPECT_EQ(form.CustomerGrid->GetCellText(1, 3), QStringLiteral("甲"));
    EXPECT_EQ(form.CustomerGrid->font().pointSize(), 12);

    // Shown again after being minimised: start-up does not run again (it would reload the register).
    Customers.EraseCustomer(QStringLiteral("00-0001"));
    form.showMinimized();
    form.showNormal();
    EXPECT_EQ(Customers.GetCount(), 1);
    EXPECT_TRUE(presenter.boxes.empty());
}

TEST_F(MainStartupTest, DefaultsWithoutSettings)
{
    TMainForm form;
    form.show();
    // With no settings file the window takes these bounds and the grid a 9-point font. Start-up
    // writes the 9 back as FONTSIZE.
    EXPECT_EQ(form.geometry(), QRect(50, 50, 1000, 500));
    EXPECT_FALSE(form.isMaximized());
    EXPECT_EQ(form.CustomerGrid->font().pointSize(), 9);
    EXPECT_EQ(form.SortKeys, (std::array<int, 3>{1, 0, 0}));
    EXPECT_EQ(ReadSetting(QStringLiteral("FONTSIZE"), QString()), QStringLiteral("9"));
    // An empty register hides the grid behind its warning.
    EXPECT_TRUE(form.CustomerGrid->isHidden());
}

TEST_F(MainStartupTest, ClosedByTheButtonTheMenuItemOrMinimised)
{
    struct Case {
        const char* how;
        bool minimise;
    };
    // Two ways to close from the normal state, and one close from the minimised state.
    for (const Case c : {Case{"button", false}, Case{"menu", false}, Case{"button", true}}) {
        QFile::remove(SettingsFilePath());
        TMainForm form;
        form.show();
        form.setGeometry(10, 20, 600, 300);
        if (c.minimise)
            form.showMinimized();
        if (std::string(c.how) == "button")
            form.EndSysBtn->click();
        else
            form.EndMenu->trigger();
        EXPECT_FALSE(form.isVisible()) << c.how;
        // A minimised window is closed with its normal bounds and the state 0.
        EXPECT_EQ(ReadSetting(QStringLiteral("WIN_STATE"), QString()), QStringLiteral("0")) << c.how;
        EXPECT_EQ(ReadSetting(QStringLiteral("WIN_WIDTH"), QString()), QStringLiteral("600")) << c.how;
        EXPECT_EQ(ReadSetting(QStringLiteral("WIN_TOP"), QString()), QStringLiteral("20")) << c.how;
        // The close writes the register to customer.dat even though nothing was changed.
        EXPECT_TRUE(QFile::exists(GetCustomerFilePath(true))) << c.how;
    }
    EXPECT_TRUE(presenter.boxes.empty());
}

TEST_F(MainStartupTest, MaximisedWindowsWriteTheirNormalBounds)
{
    // Maximised: the bounds of the restored window and "2". Minimised from maximised: it was
    // minimised, so "0", still with the restored window's bounds.
    for (const bool minimise : {false, true}) {
        QFile::remove(SettingsFilePath());
        TMainForm form;
        form.show();
        form.setGeometry(10, 20, 600, 300);
        form.showMaximized();
        if (minimise)
            form.setWindowState(form.windowState() | Qt::WindowMinimized);
        form.close();
        EXPECT_EQ(ReadSetting(QStringLiteral("WIN_STATE"), QString()), minimise ? QStringLiteral("0") : QStringLiteral("2"))
            << minimise;
        EXPECT_EQ(ReadSetting(QStringLiteral("WIN_LEFT"), QString()), QStringLiteral("10")) << minimise;
        EXPECT_EQ(ReadSetting(QStringLiteral("WIN_TOP"), QString()), QStringLiteral("20")) << minimise;
        EXPECT_EQ(ReadSetting(QStringLiteral("WIN_WIDTH"), QString()), QStringLiteral("600")) << minimise;
        EXPECT_EQ(ReadSetting(QStringLiteral("WIN_HEIGHT"), QString()), QStringLiteral("300")) << minimise;
    }
}

TEST_F(MainStartupTest, AFailedSaveAtCloseNamesTheFile)
{
    TMainForm form;
    form.show();
    typCustomerData c;
    c.Number = QStringLiteral("00-0001");
    Customers.PutCustomer(c);
    // The DATA folder is gone: the customer file cannot be written.
    QDir(dir.filePath(QStringLiteral("DATA"))).removeRecursively();
    form.close();
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].kind, MessageKind::Error);
    EXPECT_TRUE(presenter.boxes[0].text.contains(GetCustomerFilePath(false))) << presenter.boxes[0].text.toStdString();
    // The rest of the close still happened.
    EXPECT_EQ(ReadSetting(QStringLiteral("WIN_STATE"), QString()), QStringLiteral("0"));
    // The settings are still written after the register save fails.
    EXPECT_EQ(ReadSetting(QStringLiteral("SCW_16"), QString()), QStringLiteral("120"));
}

TEST_F(MainStartupTest, TheRegisterSaveSaysWhyItDidNotWrite)
{
    // customer.dat as the previous run left it: one customer.
    const std::string saved = Complement(ToCodePage(QStringLiteral("顧客番号,お名前\r\n00-0001,甲\r\n")));
    struct Case {
        const char* name;
        std::string dat;           // customer.dat before start-up
        long long failAfter;       // AtomicFile seam at the save: -1 none, else bytes before the disk is full
        bool failedBefore;         // a save already failed in this run
        bool quiet;                // as the File menu's opening saves
        bool saved;                // SaveCustomerRegister's result
        const char16_t* boxFile;   // the file the box names; nullptr: no box
        const char16_t* boxReason; // a part of the reason
    };
    // A quiet save reports only the first failure in a run; a later quiet failure stays silent,
    // while a loud save always reports. A register that could not be read blocks the save: it is
    // reported when loud and silent when quiet. The 300-byte limit lets customer.csv fit, so the
    // failure comes at customer.dat.
    const Case cases[] = {
        {"saved", saved, -1, false, false, true, nullptr, nullptr},
        {"full disk while writing customer.csv", saved, 0, false, false, false, u"customer.csv", u"空き容量"},
        {"full disk, quiet, first failure", saved, 0, false, true, false, u"customer.csv", u"空き容量"},
        {"full disk, quiet, already known", saved, 0, true, true, false, nullptr, nullptr},
        {"full disk, not quiet, already known", saved, 0, true, false, false, u"customer.csv", u"空き容量"},
        {"full disk while writing customer.dat", saved, 300, false, false, false, u"customer.dat", u"空き容量"},
        {"register not read", std::string("\x01\x02not a register"), -1, false, false, false, u"customer.dat",
         u"読み込めなかった"},
        {"register not read, quiet", std::string("\x01\x02not a register"), -1, false, true, false, nullptr,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A customer.csv left by the previous case would take part in this case's start-up.
        QFile::remove(GetCustomerFilePath(false));
        Write("DATA/customer.dat", c.dat);
        TMainForm form;
        form.show();
        // Start-up queues its boxes, so they are recorded before before is taken.
        QCoreApplication::processEvents(); // the start-up boxes come from the event loop
        typCustomerData added;
        added.Number = QStringLiteral("00-0002");
        Customers.PutCustomer(added);
        const size_t before = presenter.boxes.size();
        // One quiet failing save first, so the save under test sees a failure already known in
        // this run. Its box is skipped below.
        if (c.failedBefore) {
            AtomicFile::SetFailAfterBytesForTests(0);
            EXPECT_FALSE(form.SaveCustomerRegister(true));
        }
        AtomicFile::SetFailAfterBytesForTests(c.failAfter);
        EXPECT_EQ(form.SaveCustomerRegister(c.quiet), c.saved);
        AtomicFile::SetFailAfterBytesForTests(-1);
        // Keeps only the boxes from the save under test: those before it, and the earlier
        // failure's box, are dropped.
        const std::vector<RecordingPresenter::Box> boxes(presenter.boxes.begin() + static_cast<std::ptrdiff_t>(before) +
                                                             (c.failedBefore ? 1 : 0),
                                                         presenter.boxes.end());
        if (c.boxFile) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].kind, MessageKind::Error);
            const QString file = dir.filePath(QStringLiteral("DATA/") + QString::fromUtf16(c.boxFile));
            EXPECT_TRUE(boxes[0].text.contains(file)) << boxes[0].text.toStdString();
            EXPECT_TRUE(boxes[0].text.contains(QString::fromUtf16(c.boxReason))) << boxes[0].text.toStdString();
            // The box must name the real file, not the temporary that the save writes first.
            EXPECT_FALSE(boxes[0].text.contains(QStringLiteral("XXXXXX")) || boxes[0].text.contains(u"/."))
                << "no temporary file is named";
        } else {
            EXPECT_TRUE(boxes.empty());
        }
        // customer.dat changes only when the save succeeded.
        std::string dat;
        ReadFileBytes(GetCustomerFilePath(true), dat);
        // A successful save holds the first customer and the one added after start-up, with every
        // empty field written out.
        if (c.saved)
            EXPECT_EQ(dat, Complement(Cp(QString::fromUtf8(kCustomerNameLine) +
                                         QStringLiteral("00-0001,甲,,,,,,,,,,,,,,,,,,,,,\r\n"
                                                        "00-0002,,,,,,,,,,,,,,,,,,,,,,\r\n"))));
        else
            EXPECT_EQ(dat, c.dat);
        // Makes the form's close at the end of this iteration skip saving, so customer.dat and the
        // box list stay as checked.
        form.StartupIncomplete = true; // the close would save again
    }
}

TEST_F(MainStartupTest, StartUpCasesNeitherLoseCustomersNorStaySilent)
{
    const std::string goodCsv =
        Cp(QString::fromUtf8(kCustomerNameLine) + QStringLiteral("00-0001,甲,,,,,,,,,,,,,,,,,,,,,\r\n"));
    const std::string goodDat = Complement(goodCsv);
    // One mebibyte of bytes that are not a register. The fixed seed makes them the same on every
    // run, and state >> 24 keeps the top byte of each step.
    std::string randomBytes(1 << 20, '\0');
    unsigned state = 12345;
    for (char& c : randomBytes) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 24);
    }
    // A CSV without a number column, 3000 rows long, that the start-up must not take as a
    // register.
    std::string plainCsv = Cp(QStringLiteral("お名前,住所\r\n"));
    for (int i = 0; i < 3000; ++i)
        plainCsv += Cp(QStringLiteral("山田%1,東京都\r\n").arg(i));

    struct Expected {
        MessageKind kind;
        const char16_t* names;  // the file or folder the box names, relative to the program folder
        const char16_t* reason; // a part of its text
    };
    struct Case {
        const char* name;
        std::string csv;        // customer.csv before start-up; "-" none
        std::string dat;        // customer.dat before start-up; "-" none
        const char* refusing;   // a folder that refuses writes (relative), or nullptr
        int refusingErrno;
        std::vector<Expected> atStart;
        bool started;
        int customers;          // in the register after start-up
        std::vector<Expected> atClose;
        std::string datAfter;   // customer.dat after close
        long long fullAfter = -1; // AtomicFile failure seam: the disk is full after this many bytes
    };
    const std::string oneAdded =
        Complement(Cp(QString::fromUtf8(kCustomerNameLine) + QStringLiteral("00-0009,追加,,,,,,,,,,,,,,,,,,,,,\r\n")));
    const std::string goodPlusAdded =
        Complement(goodCsv + Cp(QStringLiteral("00-0009,追加,,,,,,,,,,,,,,,,,,,,,\r\n")));
    // In the cases, an unreadable file is reported at the start and again at the close, and the
    // file it came from stays unchanged. An empty customer.csv falls back to customer.dat with a
    // warning. A customer.csv with only its header counts as an empty register. A full disk or a
    // refusing folder leaves customer.dat with every customer it held.
    const Case cases[] = {
        {"random bytes as customer.dat", "-", randomBytes, nullptr, 0,
         {{MessageKind::Error, u"DATA/customer.dat", u"顧客データの形式ではありません"}}, true, 0,
         {{MessageKind::Error, u"DATA/customer.dat", u"読み込めなかった"}}, randomBytes},
        {"a plain CSV saved as customer.dat", "-", plainCsv, nullptr, 0,
         {{MessageKind::Error, u"DATA/customer.dat", u"顧客データの形式ではありません"}}, true, 0,
         {{MessageKind::Error, u"DATA/customer.dat", u"読み込めなかった"}}, plainCsv},
        {"random bytes as customer.csv beside a good customer.dat", randomBytes, goodDat, nullptr, 0,
         {{MessageKind::Error, u"DATA/customer.csv", u"顧客データの形式ではありません"}}, true, 0,
         {{MessageKind::Error, u"DATA/customer.csv", u"読み込めなかった"}}, goodDat},
        {"an empty customer.csv beside a good customer.dat", std::string(), goodDat, nullptr, 0,
         {{MessageKind::Warning, u"DATA/customer.dat", u"が空のため"}}, true, 1, {}, goodPlusAdded},
        {"a header-only customer.csv wins: an empty register", Cp(QStringLiteral("顧客番号\r\n")), goodDat, nullptr, 0,
         {}, true, 0, {}, oneAdded},
        {"an empty customer.dat on a first run", "-", std::string(), nullptr, 0, {}, true, 0, {}, oneAdded},
        {"neither file on a first run", "-", "-", nullptr, 0, {}, true, 0, {}, oneAdded},
        {"a read-only DATA folder", "-", goodDat, "DATA", EROFS,
         {{MessageKind::Error, u"DATA/customer.csv", u"読み取り専用のため書き込めません。\nフォルダー "}}, true, 1,
         {{MessageKind::Error, u"DATA/customer.csv", u"読み取り専用"}}, goodDat},
        {"a DATA folder with I/O errors", goodCsv, goodDat, "DATA", EIO, {}, true, 1,
         {{MessageKind::Error, u"DATA/customer.csv", u"エラーが発生しました"}}, goodDat},
        // The settings file cannot take the font size: the register is shown and saved all the same,
        // and both the start and the close name the file.
        {"ledgora.ini cannot be written", "-", goodDat, ".", EACCES,
         {{MessageKind::Error, u"ledgora.ini", u"権限がありません"}}, true, 1,
         {{MessageKind::Error, u"ledgora.ini", u"権限がありません"}}, goodPlusAdded},
        // No byte fits on the disk: neither customer.csv nor the settings can be written. The register
        // is shown, each file is named once at the start and once at the close, and customer.dat keeps
        // every customer.
        {"a full disk", "-", goodDat, nullptr, 0,
         {{MessageKind::Error, u"DATA/customer.csv", u"空き容量"}, {MessageKind::Error, u"ledgora.ini", u"空き容量"}},
         true, 1,
         {{MessageKind::Error, u"DATA/customer.csv", u"空き容量"}, {MessageKind::Error, u"ledgora.ini", u"空き容量"}},
         goodDat, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(GetCustomerFilePath(false));
        QFile::remove(GetCustomerFilePath(true));
        QFile::remove(SettingsFilePath());
        if (c.csv != "-")
            Write("DATA/customer.csv", c.csv);
        if (c.dat != "-")
            Write("DATA/customer.dat", c.dat);
        if (c.refusing)
            AtomicFile::SetRefusingFolderForTests(dir.filePath(QString::fromUtf8(c.refusing)), c.refusingErrno);
        AtomicFile::SetFailAfterBytesForTests(c.fullAfter);
        // Requires exactly expected.size() boxes after index from. Each must have the given kind,
        // the cleaned full path followed by a line break, and the reason text.
        const auto check = [&](const std::vector<Expected>& expected, size_t from) {
            ASSERT_EQ(presenter.boxes.size() - from, expected.size());
            for (size_t i = 0; i < expected.size(); ++i) {
                const auto& box = presenter.boxes[from + i];
                EXPECT_EQ(box.kind, expected[i].kind) << i;
                const QString path = QDir::cleanPath(dir.filePath(QString::fromUtf16(expected[i].names)));
                // Requiring the line break after the path stops a longer name that starts with the
                // same path from matching.
                EXPECT_TRUE(box.text.contains(path + u'\n')) << box.text.toStdString();
                EXPECT_TRUE(box.text.contains(QString::fromUtf16(expected[i].reason))) << box.text.toStdString();
            }
        };
        presenter.boxes.clear();
        {
            TMainForm form;
            form.show();
            QCoreApplication::processEvents(); // the start-up boxes come from the event loop
            check(c.atStart, 0);
            EXPECT_EQ(form.StartupIncomplete, !c.started);
            if (c.started) {
                EXPECT_EQ(Customers.GetCount(), c.customers);
            }
            // A customer added after start-up, so a close that wrote customer.dat would change it.
            typCustomerData added;
            added.Number = QStringLiteral("00-0009");
            added.Name = QStringLiteral("追加");
            Customers.PutCustomer(added);
            const size_t before = presenter.boxes.size();
            form.close();
            check(c.atClose, before);
        }
        // The hooks are cleared before the file is read, so the read itself cannot be refused.
        AtomicFile::SetRefusingFolderForTests(QString(), 0);
        AtomicFile::SetFailAfterBytesForTests(-1);
        std::string dat;
        ReadFileBytes(GetCustomerFilePath(true), dat);
        // Compared as a boolean so that a mismatch prints only the size, not up to a megabyte of
        // bytes.
        EXPECT_TRUE(dat == c.datAfter) << "customer.dat has " << dat.size() << " bytes";
        // The register is global, so it is emptied before the next case's start-up.
        Customers.ClearCustomers();
    }
}

TEST_F(MainStartupTest, AnUnreadablePostalListIsNamedAndAMissingOneIsNot)
{
    {
        TMainForm form;
        form.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(presenter.boxes.empty()) << "no zip.csv: nothing to say";
        // The close then writes nothing, so it adds no box and no file.
        form.StartupIncomplete = true;
    }
    // As root every file can be read: a folder in the file's place stands for an unreadable file. A
    // pipe or a device is refused before any of it is read: start-up never waits on it.
    const HangGuard guard;
    // Each kind is placed at this path, in turn, where the postal list is read.
    const QString zipPath = dir.filePath(QStringLiteral("zip.csv"));
    for (const NotRegularKind kind : kNotRegularKinds) {
        SCOPED_TRACE(NotRegularKindName(kind));
        ASSERT_TRUE(PlaceNotRegularFile(kind, zipPath));
        presenter.boxes.clear();
        {
            TMainForm form;
            form.show();
            QCoreApplication::processEvents(); // the start-up boxes come from the event loop
            // A postal list that cannot be read does not stop start-up.
            EXPECT_FALSE(form.StartupIncomplete);
            ASSERT_EQ(presenter.boxes.size(), 1u);
            EXPECT_EQ(presenter.boxes[0].kind, MessageKind::Error);
            EXPECT_EQ(presenter.boxes[0].text, QStringLiteral("次のファイルを読み込めませんでした。\n") + zipPath +
                                                   QStringLiteral("\n\n") + NotRegularReason(kind));
            form.StartupIncomplete = true;
        }
        // remove works for a file or a link. rmdir is needed when the kind placed there was a
        // folder.
        ASSERT_TRUE(QFile::remove(zipPath) || QDir(dir.path()).rmdir(QStringLiteral("zip.csv")));
    }
}

TEST_F(MainStartupTest, ACloseThatCannotWriteTheSettingsNamesTheFileAndChangesNothingInIt)
{
    TMainForm form;
    form.show();
    form.setGeometry(10, 20, 600, 300);
    std::string before;
    // The FONTSIZE written by start-up is the baseline the failed close must leave untouched.
    ASSERT_TRUE(ReadFileBytes(SettingsFilePath(), before)); // FONTSIZE, written by start-up
    // The program folder refuses writes from now on; DATA still takes the register.
    AtomicFile::SetRefusingFolderForTests(dir.path(), ENOSPC);
    form.close();
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].text, QStringLiteral("次のファイルに書き込めませんでした。\n") + SettingsFilePath() +
                                           QStringLiteral("\n\nディスクの空き容量が不足しています。"));
    std::string after;
    ASSERT_TRUE(ReadFileBytes(SettingsFilePath(), after));
    // The settings file holds either all of the close's values or none of them.
    EXPECT_EQ(after, before) << "all of the close's settings or none";
    EXPECT_TRUE(QFile::exists(GetCustomerFilePath(true)));
}

TEST_F(MainStartupTest, ASettingsFileThatCannotBeWrittenIsNamedAndTheRegisterStillShows)
{
    const std::string dat = Complement(Cp(QString::fromUtf8(kCustomerNameLine) +
                                          QStringLiteral("00-0001,甲,,,,,,,,,,,,,,,,,,,,,\r\n"
                                                         "00-0002,乙,,,,,,,,,,,,,,,,,,,,,\r\n")));
    struct Case {
        const char* name;
        std::string ini;
        int errnoValue;  // the program folder refuses writes with it (DATA does not)
        int fontSize;    // the grid's
        const char16_t* reasonAtStart; // nullptr: start-up writes nothing, so nothing to say
    };
    const std::string head = "[" + Cp(QStringLiteral("設定")) + "]\r\nWIN_WIDTH=700\r\n";
    // Start-up rewrites FONTSIZE unless the stored line is exactly "FONTSIZE=12", so that case is
    // the only one with no box. A size of 0 falls back to 9, and "FONTSIZE = 12" is read as 12;
    // both still cause a write, which the folder refuses.
    const Case cases[] = {
        {"no font size stored, read-only", head, EROFS, 9, u"読み取り専用"},
        {"no font size stored, disk full", head, ENOSPC, 9, u"空き容量"},
        {"a size the grid cannot show", head + "FONTSIZE=0\r\n", ENOSPC, 9, u"空き容量"},
        {"the size stored with blanks", head + "FONTSIZE = 12\r\n", ENOSPC, 12, u"空き容量"},
        {"the size stored as written", head + "FONTSIZE=12\r\n", ENOSPC, 12, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(GetCustomerFilePath(false));
        Write("DATA/customer.dat", dat);
        Write("ledgora.ini", c.ini);
        presenter.boxes.clear();
        AtomicFile::SetRefusingFolderForTests(dir.path(), c.errnoValue);
        {
            TMainForm form;
            form.show();
            QCoreApplication::processEvents(); // the start-up boxes come from the event loop
            EXPECT_FALSE(form.StartupIncomplete);
            ASSERT_FALSE(form.CustomerGrid->isHidden());
            EXPECT_EQ(form.CustomerGrid->RowCount(), 3);
            EXPECT_EQ(form.CustomerGrid->GetCellText(1, 3), QStringLiteral("甲"));
            EXPECT_EQ(form.CustomerGrid->GetCellText(2, 3), QStringLiteral("乙"));
            EXPECT_EQ(form.CustomerGrid->font().pointSize(), c.fontSize);
            // WIN_WIDTH is read from the settings file, which shows the file was read even though
            // it cannot be written.
            EXPECT_EQ(form.width(), 700);
            if (c.reasonAtStart) {
                ASSERT_EQ(presenter.boxes.size(), 1u);
                EXPECT_EQ(presenter.boxes[0].kind, MessageKind::Error);
                EXPECT_TRUE(presenter.boxes[0].text.startsWith(QStringLiteral("次のファイルに書き込めませんでした。\n") +
                                                               SettingsFilePath() + QStringLiteral("\n\n")))
                    << presenter.boxes[0].text.toStdString();
                EXPECT_TRUE(presenter.boxes[0].text.contains(QString::fromUtf16(c.reasonAtStart)))
                    << presenter.boxes[0].text.toStdString();
            } else {
                EXPECT_TRUE(presenter.boxes.empty());
            }
            std::string ini;
            ASSERT_TRUE(ReadFileBytes(SettingsFilePath(), ini));
            // A refused write leaves the settings file's bytes exactly as they were.
            EXPECT_EQ(ini, c.ini);

            // The close saves the register into DATA, and names the settings file it could not write.
            const size_t before = presenter.boxes.size();
            form.close();
            ASSERT_EQ(presenter.boxes.size(), before + 1);
            EXPECT_TRUE(presenter.boxes[before].text.contains(SettingsFilePath() + u'\n'))
                << presenter.boxes[before].text.toStdString();
        }
        AtomicFile::SetRefusingFolderForTests(QString(), 0);
        std::string ini;
        ASSERT_TRUE(ReadFileBytes(SettingsFilePath(), ini));
        EXPECT_EQ(ini, c.ini) << "nothing is written over the settings file";
        std::string saved;
        ASSERT_TRUE(ReadFileBytes(GetCustomerFilePath(true), saved));
        EXPECT_EQ(saved, dat);
        // After the close, customer.dat is the only one of the two register files left in DATA.
        EXPECT_FALSE(QFile::exists(GetCustomerFilePath(false)));
        Customers.ClearCustomers();
    }
    // A failed write must remove its temporary, so the settings file is the only match, hidden
    // entries included.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("ledgora.ini")),
              QStringList{QStringLiteral("ledgora.ini")})
        << "no temporary file is left";
}

TEST_F(MainStartupTest, StoredBoundsBeyondTheWindowSystemAreClamped)
{
    // Such values once overflowed the geometry's arithmetic (undefined behaviour).
    Write("ledgora.ini", ToCodePage(QStringLiteral("[設定]\r\nWIN_TOP=-2147483648\r\nWIN_LEFT=2147483647\r\n"
                                                   "WIN_WIDTH=2147483647\r\nWIN_HEIGHT=-5\r\n")));
    TMainForm form;
    form.show();
    EXPECT_FALSE(form.StartupIncomplete);
    // Stored values are clamped to the signed 16-bit range: 2147483647 becomes 32767 and
    // -2147483648 becomes -32768. Width is only bounded, and the negative height ends at 0 or
    // more.
    EXPECT_EQ(form.geometry().left(), 32767);
    EXPECT_EQ(form.geometry().top(), -32768);
    EXPECT_LE(form.geometry().width(), 32767);
    EXPECT_GE(form.geometry().height(), 0);
}

TEST_F(MainStartupTest, StartUpRemovesTheSaveLeftoversOfAKilledRun)
{
    const auto twoHoursAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(2);
    const auto makeOld = [&](const char* name) {
        std::filesystem::last_write_time(dir.filePath(QString::fromUtf8(name)).toStdString(), twoHoursAgo);
    };
    // The shape that is removed: a hidden name, a dot, six letters or digits, then .tmp, for the
    // customer, settings or postal list files, at least two hours old.
    const char* const stale[] = {"DATA/.customer.csv.Ab12Cd.tmp", ".ledgora.ini.xY34zW.tmp", ".zip.csv.000000.tmp"};
    // A fresh temporary may belong to a save in progress, so only old ones go. Files of any other
    // shape stay whatever their age.
    const char* const kept[] = {"DATA/.customer.dat.Fresh1.tmp", "DATA/notes.txt", "DATA/.notes.txt.backup"};
    // The user's own hidden copies, however old, even where their names end in six letters or digits.
    const char* const keptOld[] = {"DATA/.customer.dat.backup", ".ledgora.ini.before", "DATA/.customer.csv.Ab12Cd"};
    for (const char* name : stale) {
        Write(name, "顧客");
        makeOld(name);
    }
    for (const char* name : kept)
        Write(name, "x");
    for (const char* name : keptOld) {
        Write(name, "x");
        makeOld(name);
    }
    // Made old after writing, so their age alone cannot be why they are kept.
    makeOld("DATA/notes.txt");
    makeOld("DATA/.notes.txt.backup");
    TMainForm form;
    form.show();
    for (const char* name : stale)
        EXPECT_FALSE(QFile::exists(dir.filePath(QString::fromUtf8(name)))) << name;
    for (const char* name : kept)
        EXPECT_TRUE(QFile::exists(dir.filePath(QString::fromUtf8(name)))) << name;
    for (const char* name : keptOld)
        EXPECT_TRUE(QFile::exists(dir.filePath(QString::fromUtf8(name)))) << name;
}

TEST_F(MainStartupTest, StartUpRemovesOnlyOldTemporariesOfPhotographNamesFromPhoto)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("PHOTO")));
    const auto photo = [&](const char* name) { return dir.filePath(QStringLiteral("PHOTO/") + QString::fromUtf8(name)); };
    const auto twoHoursAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(2);
    struct Case {
        const char* name;
        bool old;
        bool removed;
    };
    // Only hidden, old temporaries of upper-case PNG, JPEG or BMP photograph names are removed.
    const Case cases[] = {
        {".00-0001.PNG.Ab12Cd.tmp", true, true}, // a photograph copy killed half-way
        {".AB-0007.JPEG.xY34zW.tmp", true, true},
        {".a_B-9.BMP.000000.tmp", true, true},
        {".00-0002.PNG.Fresh1.tmp", false, false},    // being written now by a second running copy
        {"00-0001.PNG", true, false},                 // a photograph
        {"00-0001.jpg", true, false},                 // a photograph named by an older program
        {".00-0001.PNG", true, false},                // the user's own hidden files
        {".00-0001.PNG.backup", true, false},
        {".00-0001.PNG.Ab12Cd", true, false},
        {".00-0001.png.Ab12Cd.tmp", true, false},     // a type the program does not write
        {".00-0001.GIF.Ab12Cd.tmp", true, false},
        {".00-0001.PNG.Ab12C.tmp", true, false},      // not six characters
        {".00-0001.PNG.Ab12Cd7.tmp", true, false},
        {".00-0001.PNG.Ab-2Cd.tmp", true, false},     // not letters and digits
        {".00 0001.PNG.Ab12Cd.tmp", true, false},     // a number a photograph's name never holds
        {"..PNG.Ab12Cd.tmp", true, false},            // no number
        {".00-0001.PNG.PNG.Ab12Cd.tmp", true, false},
        {".notes.txt.Ab12Cd.tmp", true, false},       // the shape, for a name that is no photograph's
        {".customer.csv.Ab12Cd.tmp", true, false},
        {"00-0001.PNG.Ab12Cd.tmp", true, false},      // not hidden
    };
    for (const Case& c : cases) {
        Write((std::string("PHOTO/") + c.name).c_str(), "x");
        if (c.old)
            std::filesystem::last_write_time(photo(c.name).toStdString(), twoHoursAgo);
    }
    // A link of a temporary's name is not followed, and a folder of one is not emptied.
    Write("elsewhere.PNG", "picture");
    std::filesystem::last_write_time(dir.filePath(QStringLiteral("elsewhere.PNG")).toStdString(), twoHoursAgo);
    // A link with a temporary's name. The link must stay and its target must not be removed
    // through it.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("elsewhere.PNG")), photo(".00-0003.PNG.Link12.tmp")));
    // A folder with a temporary's name, holding a matching temporary. Neither the folder nor the
    // file inside it may be removed.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("PHOTO/.00-0004.PNG.Fold12.tmp")));
    Write("PHOTO/.00-0004.PNG.Fold12.tmp/.00-0005.PNG.Ab12Cd.tmp", "x");
    for (const char* name : {".00-0004.PNG.Fold12.tmp/.00-0005.PNG.Ab12Cd.tmp", ".00-0004.PNG.Fold12.tmp"})
        std::filesystem::last_write_time(photo(name).toStdString(), twoHoursAgo);

    TMainForm form;
    form.show();
    EXPECT_FALSE(form.StartupIncomplete);
    for (const Case& c : cases)
        EXPECT_EQ(QFile::exists(photo(c.name)), !c.removed) << c.name;
    // The link itself is left in place, not only its target.
    EXPECT_TRUE(QFileInfo(photo(".00-0003.PNG.Link12.tmp")).isSymLink());
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("elsewhere.PNG"))));
    EXPECT_TRUE(QFileInfo(photo(".00-0004.PNG.Fold12.tmp")).isDir());
    EXPECT_TRUE(QFile::exists(photo(".00-0004.PNG.Fold12.tmp/.00-0005.PNG.Ab12Cd.tmp")));
}

TEST_F(MainStartupTest, NothingIsSavedAfterAFailedStartUp)
{
    TMainForm form;
    form.show();
    // Set after show, so start-up has already run. The close must write neither the settings nor
    // the register.
    form.StartupIncomplete = true;
    QFile::remove(SettingsFilePath());
    form.close();
    EXPECT_FALSE(QFile::exists(SettingsFilePath()));
    EXPECT_FALSE(QFile::exists(GetCustomerFilePath(true)));
}

} // namespace
