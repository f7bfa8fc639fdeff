// The main window's own commands, driven through their buttons, menu items and keys: delete, copy,
// the grid's pop-up menu, font size, help and the maker's pages, sort and the hidden item.
#include "windows/MainFrm.h"

#include "data/Customercdef.h"
#include "data/Settings.h"
#include "platform/Cp932.h"
#include "platform/ExeDir.h"
#include "platform/TestKeys.h"
#include "platform/TextFile.h"
#include "support/RecordingOpener.h"
#include "support/RecordingPresenter.h"
#include "windows/ChangeRowSetFrm.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <string>

namespace {

// Three customers. By name ("丙" U+4E19, "乙" U+4E59, "甲" U+7532) they stand 00-0003, 00-0001,
// 00-0002: neither their number order nor its reverse.
const char* const kRegister = "顧客番号,お名前\r\n"
                              "00-0001,乙\r\n"
                              "00-0002,甲\r\n"
                              "00-0003,丙\r\n";

class MainCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SetExeDirForTests(dir.path());
        QDir(dir.path()).mkdir(QStringLiteral("DATA"));
        QDir(dir.path()).mkdir(QStringLiteral("PHOTO"));
        Customers.ClearCustomers();
        Customers.LoadFailed = false;
    }
    void TearDown() override
    {
        form.reset();
        Customers.ClearCustomers();
        Customers.LoadFailed = false;
        SetExeDirForTests(QString());
    }
    void Write(const QString& name, const std::string& bytes)
    {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    // Starts the main window on the register, as the program does, and waits until it has the
    // keyboard focus (the window's shortcuts need an active window).
    void Start(const char* customerCsv = kRegister)
    {
        Write(QStringLiteral("DATA/customer.csv"), ToCodePage(QString::fromUtf8(customerCsv)));
        form = std::make_unique<TMainForm>();
        form->show();
        form->activateWindow();
        QElapsedTimer waited;
        waited.start();
        while (QGuiApplication::focusWindow() != form->windowHandle() && waited.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_EQ(QGuiApplication::focusWindow(), form->windowHandle());
    }
    QStringList Numbers() const
    {
        QStringList numbers;
        if (form->CustomerGrid->isHidden())
            return numbers;
        for (int row = 1; row < form->CustomerGrid->RowCount(); ++row)
            numbers << form->CustomerGrid->GetCellText(row, 1);
        return numbers;
    }
    void SelectRow(int row) { form->CustomerGrid->SetRow(row); }
    // A key typed as the keyboard types it, into the focused window or else the main window.
    void Type(QKeyCombination key) { TypeKey(key, form.get()); }

    QTemporaryDir dir;
    RecordingPresenter presenter;
    RecordingOpener opener;
    std::unique_ptr<TMainForm> form;
};

// ---- Delete ------------------------------------------------------------------------------------

TEST_F(MainCommandsTest, DeleteAsksAndErasesOnlyOnYes)
{
    struct Case
    {
        const char* how;
        int answer;
        QStringList remaining;
    };
    const QStringList all = {QStringLiteral("00-0001"), QStringLiteral("00-0002"), QStringLiteral("00-0003")};
    const QStringList withoutSecond = {QStringLiteral("00-0001"), QStringLiteral("00-0003")};
    for (const Case& c :
         {Case{"button", IdNo, all}, Case{"button", IdYes, withoutSecond}, Case{"F5", IdYes, withoutSecond},
          Case{"menu", IdNo, all}, Case{"pop-up", IdYes, withoutSecond}}) {
        SCOPED_TRACE(c.how);
        Start();
        Write(QStringLiteral("PHOTO/00-0002.jpg"), "jpeg");
        SelectRow(2);
        presenter.boxes.clear();
        presenter.Answer({c.answer});
        const std::string how = c.how;
        if (how == "button")
            form->CustomerDeleteBtn->click();
        else if (how == "F5")
            Type(Qt::Key_F5);
        else if (how == "menu")
            form->DeleteCustomerMainMenu->trigger();
        else
            form->DeleteCustomerMenu->trigger();

        ASSERT_EQ(presenter.boxes.size(), 1u);
        EXPECT_EQ(presenter.boxes[0].kind, MessageKind::YesNo);
        EXPECT_EQ(presenter.boxes[0].owner, form.get());
        EXPECT_EQ(presenter.boxes[0].text,
                  QStringLiteral("顧客情報[顧客番号：00-0002][お名前：甲]を削除してもよろしいですか"));
        EXPECT_EQ(Numbers(), c.remaining);
        EXPECT_EQ(Customers.FindCustomer(QStringLiteral("00-0002")) != nullptr, c.remaining == all);
        // The photograph stays, and the customer file changes only at the next save.
        EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("PHOTO/00-0002.jpg"))));
        EXPECT_EQ(QFile(dir.filePath(QStringLiteral("DATA/customer.csv"))).size(),
                  static_cast<qint64>(ToCodePage(QString::fromUtf8(kRegister)).size()));
    }
}

TEST_F(MainCommandsTest, DeletingTheOnlyListedCustomerShowsTheNotFoundWarning)
{
    Start();
    form->NameEdit->setText(QStringLiteral("甲"));
    ASSERT_EQ(Numbers(), QStringList{QStringLiteral("00-0002")});
    form->CustomerDeleteBtn->click();
    EXPECT_TRUE(form->CustomerGrid->isHidden());
    EXPECT_EQ(Customers.GetCount(), 2);

    // With nothing listed there is nothing to delete: no question.
    presenter.boxes.clear();
    form->CustomerDeleteBtn->click();
    EXPECT_TRUE(presenter.boxes.empty());
    EXPECT_EQ(Customers.GetCount(), 2);
}

TEST_F(MainCommandsTest, ARowWhoseCustomerLeftTheRegisterOffersNothingToDelete)
{
    Start();
    SelectRow(1);
    Customers.EraseCustomer(QStringLiteral("00-0001"));
    form->CustomerDeleteBtn->click();
    EXPECT_TRUE(presenter.boxes.empty());
    EXPECT_EQ(Customers.GetCount(), 2);
}

// ---- Save --------------------------------------------------------------------------------------

// A folder that refuses every write while this lives (a read-only folder; the tests run as root).
struct RefusingFolder
{
    explicit RefusingFolder(const QString& folder) { AtomicFile::SetRefusingFolderForTests(folder, EROFS); }
    ~RefusingFolder() { AtomicFile::SetRefusingFolderForTests(QString(), 0); }
};

TEST_F(MainCommandsTest, EverySaveCommandSavesOnceAndReportsAFailure)
{
    Start();
    const QString csv = dir.filePath(QStringLiteral("DATA/customer.csv"));
    const QString dat = dir.filePath(QStringLiteral("DATA/customer.dat"));
    const QString customerFiles = dir.filePath(QStringLiteral("DATA/customer."));
    ASSERT_TRUE(QFile::exists(csv)); // the plain file lives until the next save
    {
        // On a folder that refuses writes, each command tries once and says so, naming the file.
        RefusingFolder refusing(dir.filePath(QStringLiteral("DATA")));
        struct Case
        {
            const char* how;
            std::function<void()> save;
        };
        for (const Case& c :
             {Case{"button", [&] { form->SaveBtn->click(); }}, Case{"Ctrl+S", [&] { Type(Qt::CTRL | Qt::Key_S); }},
              Case{"item", [&] { form->SaveMenu->trigger(); }}}) {
            presenter.boxes.clear();
            c.save();
            ASSERT_EQ(presenter.boxes.size(), 1u) << c.how;
            EXPECT_EQ(presenter.boxes[0].kind, MessageKind::Error) << c.how;
            EXPECT_TRUE(presenter.boxes[0].text.contains(customerFiles)) << c.how;
        }
    }
    EXPECT_TRUE(QFile::exists(csv));

    presenter.boxes.clear();
    Type(Qt::CTRL | Qt::Key_S);
    EXPECT_TRUE(presenter.boxes.empty());
    EXPECT_FALSE(QFile::exists(csv));
    EXPECT_TRUE(QFile::exists(dat));
}

TEST_F(MainCommandsTest, OpeningTheFileMenuSaves)
{
    Start();
    const QString csv = dir.filePath(QStringLiteral("DATA/customer.csv"));
    {
        RefusingFolder refusing(dir.filePath(QStringLiteral("DATA")));
        // The first failure is reported; once the register is known not to be writable, opening the
        // menu tries quietly.
        Type(Qt::ALT | Qt::Key_F);
        ASSERT_TRUE(form->F1->isVisible());
        EXPECT_EQ(presenter.boxes.size(), 1u);
        Type(Qt::Key_Escape);
        Type(Qt::ALT | Qt::Key_F);
        EXPECT_EQ(presenter.boxes.size(), 1u);
        // "保存(&S)" chosen from the menu: the opening did not save, so the item tries, and reports.
        Type(Qt::Key_S);
        EXPECT_FALSE(form->F1->isVisible());
        EXPECT_EQ(presenter.boxes.size(), 2u);
    }
    EXPECT_TRUE(QFile::exists(csv));

    // A writable folder: opening the menu saves.
    presenter.boxes.clear();
    Type(Qt::ALT | Qt::Key_F);
    ASSERT_TRUE(form->F1->isVisible());
    EXPECT_FALSE(QFile::exists(csv));
    // The item chosen from it does not save a second time (the refusing folder would say so).
    RefusingFolder refusing(dir.filePath(QStringLiteral("DATA")));
    Type(Qt::Key_S);
    EXPECT_FALSE(form->F1->isVisible());
    EXPECT_TRUE(presenter.boxes.empty());
    // Once the menu is closed, Ctrl+S saves on its own again.
    QApplication::processEvents();
    Type(Qt::CTRL | Qt::Key_S);
    EXPECT_EQ(presenter.boxes.size(), 1u);
}

// ---- Copy --------------------------------------------------------------------------------------

TEST_F(MainCommandsTest, CopyPutsTheWholeListWithItsHeaderOnTheClipboard)
{
    Start("顧客番号,お名前,敬称,所属部署,役職,郵便番号,住所,住所２,電話番号,登録日,写真,備考,摘要,性別,血液型,生年,"
          "誕生日,重要度,フリガナ,勤務先名,ＦＡＸ番号,ｅメール,URL\r\n"
          "00-0001,山田　太郎,様,営業部,部長,100-0001,東京都,ビル,03-1111-2222,2024/03/05,,,,1,3,1970,03/05,99,"
          "ﾔﾏﾀﾞ,見本,03-9,t@example.jp,https://example.jp/\r\n"
          "00-0002,乙,,,,,,,,,,,,,,,,,,,,,\r\n");
    const QString header =
        QStringLiteral("顧客番号\t登録日\tお名前\t敬称\tフリガナ\t性別\t血液型\t生年\t誕生日\t重要度\t"
                       "勤務先名\t役職\t郵便番号\t住所\t電話番号\tｅメール");
    const QString first = QStringLiteral("00-0001\t2024/03/05\t山田　太郎\t様\tﾔﾏﾀﾞ\t女性\tＡＢ型\t1970\t03/05\t未定\t"
                                         "見本\t部長\t100-0001\t東京都 ビル\t03-1111-2222\tt@example.jp");
    const QString second = QStringLiteral("00-0002\t\t乙\t\t\t男性\t不明\t\t\tＡ\t\t\t\t \t\t");

    QGuiApplication::clipboard()->setText(QStringLiteral("stale"));
    form->CustomerGridCopyMenu->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), header + u'\n' + first + u'\n' + second);

    // A row whose customer has left the register is not copied.
    Customers.EraseCustomer(QStringLiteral("00-0001"));
    form->CustomerGridCopyMenu->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), header + u'\n' + second);

    // A hidden grid copies nothing: the clipboard keeps what it held.
    form->NameEdit->setText(QStringLiteral("該当なし"));
    ASSERT_TRUE(form->CustomerGrid->isHidden());
    QGuiApplication::clipboard()->setText(QStringLiteral("stale"));
    form->CustomerGridCopyMenu->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("stale"));
}

// ---- Pop-up menu -------------------------------------------------------------------------------

TEST_F(MainCommandsTest, PopUpMenuOpensOnDataRowsOnly)
{
    Start();
    XnsGrid* grid = form->CustomerGrid;
    const QPoint header = grid->CellRect(2, 0).center();
    const QPoint thirdRow = grid->CellRect(2, 3).center();
    const QPoint fixedColumnOfSecondRow = grid->CellRect(0, 2).center();
    const QPoint belowTheRows(header.x(), grid->CellRect(2, 3).bottom() + 40);
    ASSERT_LT(belowTheRows.y(), grid->viewport()->height());

    struct Case
    {
        const char* where;
        QPoint pos;
        bool keyboard;
        bool opens;
        int currentRow;
    };
    for (const Case& c :
         {Case{"header", header, false, false, 1}, Case{"below the rows", belowTheRows, false, false, 1},
          Case{"third row", thirdRow, false, true, 3}, Case{"fixed column", fixedColumnOfSecondRow, false, true, 2},
          Case{"keyboard", QPoint(), true, true, 1}}) {
        SCOPED_TRACE(c.where);
        SelectRow(1);
        QContextMenuEvent event(c.keyboard ? QContextMenuEvent::Keyboard : QContextMenuEvent::Mouse, c.pos,
                                grid->viewport()->mapToGlobal(c.pos));
        QApplication::sendEvent(grid->viewport(), &event);
        EXPECT_EQ(form->PopupMenu->isVisible(), c.opens);
        EXPECT_EQ(grid->Row(), c.currentRow);
        form->PopupMenu->hide();
    }

    // The row the menu opened for is the one its items act on.
    QContextMenuEvent event(QContextMenuEvent::Mouse, thirdRow, grid->viewport()->mapToGlobal(thirdRow));
    QApplication::sendEvent(grid->viewport(), &event);
    form->PopupMenu->hide();
    presenter.Answer({IdYes});
    form->DeleteCustomerMenu->trigger();
    EXPECT_EQ(Numbers(), (QStringList{QStringLiteral("00-0001"), QStringLiteral("00-0002")}));
}

// ---- Font size ---------------------------------------------------------------------------------

TEST_F(MainCommandsTest, FontSizeButtonsStayWithinFiveAndEighteen)
{
    struct Case
    {
        int from;
        bool up;
        int to;
    };
    Start();
    for (const Case c : {Case{9, true, 10}, Case{17, true, 18}, Case{18, true, 18}, Case{30, true, 18},
                         Case{6, false, 5}, Case{5, false, 5}, Case{3, false, 5}, Case{30, false, 29}}) {
        SCOPED_TRACE(testing::Message() << c.from << (c.up ? " up" : " down"));
        form->SetGridFontSize(c.from);
        (c.up ? form->DispUpBtn : form->DispDownBtn)->click();
        EXPECT_EQ(form->CustomerGrid->font().pointSize(), c.to);
        EXPECT_EQ(ReadSetting(QStringLiteral("FONTSIZE"), QString()), QString::number(c.to));
    }

    // A settings file that cannot be written is reported by name; the list still shows the new size
    // (29 up is 18).
    RefusingFolder refusing(dir.path());
    form->DispUpBtn->click();
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].kind, MessageKind::Error);
    EXPECT_TRUE(presenter.boxes[0].text.contains(SettingsFilePath())) << presenter.boxes[0].text.toStdString();
    EXPECT_EQ(form->CustomerGrid->font().pointSize(), 18);
}

// ---- Help and the maker's pages ----------------------------------------------------------------

TEST_F(MainCommandsTest, HelpAndTheMakersPagesOpenTheirTargets)
{
    Start();
    const QString help = dir.filePath(QStringLiteral("ledgora.chm"));

    // No help file: the error names its full path.
    opener.result = false;
    Type(Qt::Key_F1);
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].kind, MessageKind::Error);
    EXPECT_EQ(presenter.boxes[0].text, QStringLiteral("ヘルプファイル[%1]のオープンに失敗しました。").arg(help));

    opener.result = true;
    opener.opened.clear();
    presenter.boxes.clear();
    Type(Qt::Key_F1);
    form->VellcrestMenu->trigger();
    form->TallyholdMenu->trigger();
    form->ProductInfoMenu->trigger();
    form->AskMenu->trigger();
    ASSERT_EQ(opener.opened.size(), 5);
    EXPECT_EQ(opener.opened[0], help);
    EXPECT_TRUE(opener.opened[1].endsWith(u"/"));
    EXPECT_TRUE(opener.opened[2].endsWith(u"/Tallyhold_free/"));
    EXPECT_TRUE(opener.opened[3].startsWith(u"https://"));
    EXPECT_TRUE(opener.opened[4].endsWith(u"/mail.htm"));
    // The home, support and inquiry pages are on one host.
    const QString host = opener.opened[1];
    EXPECT_TRUE(opener.opened[2].startsWith(host));
    EXPECT_TRUE(opener.opened[4].startsWith(host));

    // A page that cannot be opened says nothing.
    opener.result = false;
    form->AskMenu->trigger();
    EXPECT_TRUE(presenter.boxes.empty());
}

// ---- Hidden data-conversion item ----------------------------------------------------------------

TEST_F(MainCommandsTest, CtrlShiftF12RevealsTheDataConversionItemForGood)
{
    Start();
    EXPECT_FALSE(form->DataCovertMenu->isVisible());
    // The window sees the key wherever the focus is.
    form->NameEdit->setFocus();
    for (const QKeyCombination key :
         {Qt::CTRL | Qt::Key_F12, Qt::SHIFT | Qt::Key_F12, Qt::ALT | Qt::Key_F12, QKeyCombination(Qt::Key_F12)}) {
        Type(key);
        EXPECT_FALSE(form->DataCovertMenu->isVisible()) << key.toCombined();
    }
    Type(Qt::CTRL | Qt::SHIFT | Qt::Key_F12);
    EXPECT_TRUE(form->DataCovertMenu->isVisible());
    Type(Qt::CTRL | Qt::SHIFT | Qt::Key_F12);
    EXPECT_TRUE(form->DataCovertMenu->isVisible());

    // With Alt held as well.
    Start();
    Type(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_F12);
    EXPECT_TRUE(form->DataCovertMenu->isVisible());
}

// ---- Sort --------------------------------------------------------------------------------------

TEST_F(MainCommandsTest, SortCommandResortsTheRowsAlsoAfterACancel)
{
    Start();
    TChangeRowSetForm dialog(form.get());
    ChangeRowSetForm = &dialog;
    struct Reset
    {
        ~Reset() { ChangeRowSetForm = nullptr; }
    } reset;

    // Keys changed since the last refill (as the rows of a later add stand unsorted): a cancelled
    // dialog still sorts the rows by the keys as they stand.
    form->SortKeys = {-1, 0, 0};
    QTimer::singleShot(0, &dialog, [&] { dialog.Button2->click(); });
    form->CustomerSortBtn->click();
    EXPECT_EQ(form->SortKeys, (std::array<int, 3>{-1, 0, 0}));
    EXPECT_EQ(Numbers(),
              (QStringList{QStringLiteral("00-0003"), QStringLiteral("00-0002"), QStringLiteral("00-0001")}));

    // Confirmed: by name ascending.
    QTimer::singleShot(0, &dialog, [&] {
        dialog.CBox[0]->setCurrentIndex(dialog.CBox[0]->findText(QStringLiteral("お名前")));
        dialog.AscendingBtn[0]->setChecked(true);
        dialog.SettingBtn->click();
    });
    form->CustomerSortBtn->click();
    EXPECT_EQ(form->SortKeys, (std::array<int, 3>{3, 0, 0}));
    EXPECT_EQ(Numbers(),
              (QStringList{QStringLiteral("00-0003"), QStringLiteral("00-0001"), QStringLiteral("00-0002")}));
}

} // namespace
