#include "windows/MainFrm.h"

#include "data/CustomerFile.h"
#include "data/Customercdef.h"
#include "data/MessageBoxes.h"
#include "data/Settings.h"
#include "data/ZipTable.h"
#include "platform/Cp932.h"
#include "platform/ExeDir.h"
#include "support/RecordingPresenter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QAction>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

#include <string>

namespace {

class MainStartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SetExeDirForTests(dir.path());
        QDir(dir.path()).mkdir(QStringLiteral("DATA"));
        Customers.ClearCustomers();
        Customers.LoadFailed = false;
        ZipTable.clear();
    }
    void TearDown() override
    {
        Customers.ClearCustomers();
        Customers.LoadFailed = false;
        ZipTable.clear();
        SetExeDirForTests(QString());
    }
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
    Write("ledgora.ini", ToCodePage(QStringLiteral("[設定]\r\nWIN_TOP= -20\r\nWIN_LEFT=30\r\nWIN_WIDTH=640\r\n"
                                                   "WIN_HEIGHT=480\r\nFONTSIZE=12\r\n")));
    Write("DATA/customer.csv", ToCodePage(QStringLiteral("顧客番号,お名前\r\n00-0002,乙\r\n00-0001,甲\r\n")));
    TMainForm form;
    EXPECT_TRUE(form.StartupIncomplete);
    form.show();
    EXPECT_FALSE(form.StartupIncomplete);
    EXPECT_EQ(ZipTable.size(), 1u);
    EXPECT_EQ(form.geometry(), QRect(30, -20, 640, 480));
    EXPECT_EQ(MessageCaptionW(), QStringLiteral("Tallyhold フリー版"));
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
    EXPECT_EQ(ReadSetting(QStringLiteral("SCW_16"), QString()), QStringLiteral("120"));
}

TEST_F(MainStartupTest, AnUnreadableRegisterIsNotSavedAtClose)
{
    TMainForm form;
    form.show();
    Customers.LoadFailed = true; // as when customer.csv exists but cannot be read
    form.close();
    EXPECT_TRUE(presenter.boxes.empty());
    EXPECT_FALSE(QFile::exists(GetCustomerFilePath(true)));
    EXPECT_EQ(ReadSetting(QStringLiteral("WIN_STATE"), QString()), QStringLiteral("0"));
}

TEST_F(MainStartupTest, NothingIsSavedAfterAFailedStartUp)
{
    TMainForm form;
    form.show();
    form.StartupIncomplete = true;
    QFile::remove(SettingsFilePath());
    form.close();
    EXPECT_FALSE(QFile::exists(SettingsFilePath()));
    EXPECT_FALSE(QFile::exists(GetCustomerFilePath(true)));
}

} // namespace
