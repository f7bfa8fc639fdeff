/*
 * Tests of the main window's mail commands, called directly rather than typed. Each test gets a
 * temporary program folder with a DATA subfolder, points the program at it, and fills one customer
 * record in the fixture. Show puts that customer into the global register and rebuilds the grid so
 * its row is selected. A test then writes the template's exact bytes and starts a command.
 * Afterwards it checks the mailto URLs kept by the opener and the message boxes kept by the
 * presenter. TearDown empties the register and resets the program folder, so no test sees
 * another's customer or path.
 */
#include "windows/MainFrm.h"

#include "data/Customercdef.h"
#include "platform/ExeDir.h"
#include "windows/MailTemplateMasterFrm.h"

#include "support/RecordingOpener.h"
#include "support/RecordingPresenter.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <string>

namespace {

// The error text for a template that cannot be opened, with %1 filled by the full template path
// through arg. Tests compare it with EXPECT_EQ, so it must match the program's text character for
// character.
const QString kOpenFailed = QStringLiteral("メールテンプレートファイル[%1]のオープンに失敗しました。"
                                           "インストール時の問題かアクセス権が存在しない可能性があります。");

// A program folder with DATA, one customer shown and selected in the main window.
class MailCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The ASSERT ends the test here if the temporary folder could not be made, before any
        // global is pointed at it.
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("DATA")));
        // From here on the program resolves DATA against the temporary folder, so TemplatePath and
        // the command name the same file.
        SetExeDirForTests(dir.path());
        Customers.ClearCustomers();
        // The register is global, so a flag left set by an earlier test is cleared here.
        Customers.LoadFailed = false;
        // The customer is only filled here and enters the register in Show, so a test can still
        // change a field, such as EMail or Name, before calling Show.
        customer.Number = QStringLiteral("00-0001");
        customer.Name = QStringLiteral("山田");
        customer.Honorific = QStringLiteral("様");
        customer.Company = QStringLiteral("山田商店");
        customer.Department = QStringLiteral("営業部");
        customer.Post = QStringLiteral("部長");
        customer.EMail = QStringLiteral("taro@example.jp");
    }
    void TearDown() override
    {
        // Without this a later test would start with this test's customer in the global register
        // and the program folder pointing at a deleted directory.
        Customers.ClearCustomers();
        SetExeDirForTests(QString());
    }
    // Puts the customer in the register and rebuilds the grid in a fixed order: columns, sort
    // keys, then rows. The new row then exists and is selected when a command reads the selection.
    void Show(TMainForm& form)
    {
        Customers.PutCustomer(customer);
        form.SetupGridColumns();
        form.LoadSortKeys();
        form.RefreshGrid();
    }
    QString TemplatePath() const { return dir.path() + QStringLiteral("/DATA/mail_template.txt"); }
    // Writes raw bytes with Truncate, so a short template fully replaces a longer one from an
    // earlier case. An empty string leaves an empty file, not a missing one.
    void WriteTemplate(const std::string& bytes)
    {
        QFile file(TemplatePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
    }

    QTemporaryDir dir;
    typCustomerData customer;
    // The tests read opener.opened and presenter.boxes after each command; the opener list is
    // cleared by hand where a test checks one command at a time.
    RecordingOpener opener;
    RecordingPresenter presenter;
};

TEST_F(MailCommandTest, TheTemplateFilledWithTheCustomerReachesTheMailProgram)
{
    // file holds the template's exact bytes, email the customer's address, and url the single
    // mailto URL the command must produce for them.
    const struct
    {
        const char* what;
        std::string file; // written by hand
        QString email;
        QString url;
    } cases[] = {
        {"basic template: [%お名前%]様 / [%勤務先%]",
         "[%\x82\xA8\x96\xBC\x91\x4F%]\x97\x6C\r\n[%\x8B\xCE\x96\xB1\x90\xE6%]\r\n", QStringLiteral("taro@example.jp"),
         // 山田様 CR LF 山田商店 CR LF
         QStringLiteral("mailto:taro@example.jp?subject=&body=%E5%B1%B1%E7%94%B0%E6%A7%98%0D%0A"
                        "%E5%B1%B1%E7%94%B0%E5%95%86%E5%BA%97%0D%0A")},
        {"repeated and unknown placeholders: [%役職%][%役職%][%住所%]",
         "[%\x96\xF0\x90\x45%][%\x96\xF0\x90\x45%][%\x8F\x5A\x8F\x8A%]", QStringLiteral("taro@example.jp"),
         // 部長部長[%住所%] CR LF: the missing final line end is added like any other
         QStringLiteral("mailto:taro@example.jp?subject=&body=%E9%83%A8%E9%95%B7%E9%83%A8%E9%95%B7"
                        "%5B%25%E4%BD%8F%E6%89%80%25%5D%0D%0A")},
        {"empty template", "", QStringLiteral("taro@example.jp"),
         QStringLiteral("mailto:taro@example.jp?subject=&body=")},
        {"no address", "Hi\r\n", QString(), QStringLiteral("mailto:?subject=&body=Hi%0D%0A")},
        // A template with a byte-order mark is read in its encoding: [%お名前%]様 CR LF gives 山田様 CR LF.
        {"UTF-8 with its mark", "\xEF\xBB\xBF[%\xE3\x81\x8A\xE5\x90\x8D\xE5\x89\x8D%]\xE6\xA7\x98\r\n",
         QStringLiteral("taro@example.jp"),
         QStringLiteral("mailto:taro@example.jp?subject=&body=%E5%B1%B1%E7%94%B0%E6%A7%98%0D%0A")},
        {"UTF-16LE with its mark", std::string("\xFF\xFE[\0%\0\x4A\x30\x0D\x54\x4D\x52%\0]\0\xD8\x69\r\0\n\0", 22),
         QStringLiteral("taro@example.jp"),
         QStringLiteral("mailto:taro@example.jp?subject=&body=%E5%B1%B1%E7%94%B0%E6%A7%98%0D%0A")},
        {"UTF-16BE with its mark", std::string("\xFE\xFF\0[\0%\x30\x4A\x54\x0D\x52\x4D\0%\0]\x69\xD8\0\r\0\n", 22),
         QStringLiteral("taro@example.jp"),
         QStringLiteral("mailto:taro@example.jp?subject=&body=%E5%B1%B1%E7%94%B0%E6%A7%98%0D%0A")},
    };
    // Each case builds a fresh form and refills the register, so the grid cannot keep the previous
    // case's row or address.
    for (const auto& c : cases) {
        customer.EMail = c.email;
        TMainForm form;
        Show(form);
        WriteTemplate(c.file);
        // Cleared so each case must yield exactly one URL, which shows the command opened the mail
        // program once.
        opener.opened.clear();
        form.MailMenuClick();
        EXPECT_EQ(opener.opened, QStringList{c.url}) << c.what;
        // The next case's Show then starts from an empty register with the changed customer.
        Customers.ClearCustomers();
    }
    // No case, not even the empty template or the empty address, may raise a box.
    EXPECT_TRUE(presenter.boxes.empty());
}

TEST_F(MailCommandTest, ACustomerOutsideTheBmpIsOneUtf8Sequence)
{
    // In a QString this name is a surrogate pair followed by one more character. The body must
    // carry the pair as one four-byte UTF-8 sequence, then the added CR LF.
    customer.Name = QStringLiteral("\U00020BB7野"); // 𠮷野: CP932 has no 𠮷, but the register holds it
    TMainForm form;
    Show(form);
    WriteTemplate("[%\x82\xA8\x96\xBC\x91\x4F%]");
    form.MailMenuClick();
    EXPECT_EQ(opener.opened,
              QStringList{QStringLiteral("mailto:taro@example.jp?subject=&body=%F0%A0%AE%B7%E9%87%8E%0D%0A")});
}

// Five bindings are checked: the button, three menu actions and F6 on the grid. Five equal URLs
// mean each binding runs the command exactly once.
TEST_F(MailCommandTest, EveryBindingStartsTheCommand)
{
    TMainForm form;
    // Show is called after this, so the customer added there is not replaced by the register that
    // start-up reads.
    form.show(); // start-up reads the (empty) register first
    QApplication::processEvents();
    Show(form);
    WriteTemplate("x");

    form.MailBtn->click();
    form.MailMenu->trigger();
    form.MakeMailMainMenu->trigger();
    form.MakeMailMenu->trigger();
    QKeyEvent f6(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier);
    QKeyEvent f6Up(QEvent::KeyRelease, Qt::Key_F6, Qt::NoModifier);
    // A press and its release go straight to the grid, as a key typed while the grid has focus
    // would.
    QApplication::sendEvent(form.CustomerGrid, &f6);
    QApplication::sendEvent(form.CustomerGrid, &f6Up);
    const QString url = QStringLiteral("mailto:taro@example.jp?subject=&body=x%0D%0A");
    EXPECT_EQ(opener.opened, (QStringList{url, url, url, url, url}));
}

TEST_F(MailCommandTest, AMissingTemplateIsReportedWithItsPathAndNothingIsHandedOver)
{
    TMainForm form;
    Show(form);
    // No template file exists yet, so the command must stop before building any URL.
    form.MailMenuClick();
    EXPECT_TRUE(opener.opened.isEmpty());
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].kind, MessageKind::Error);
    // The box must be owned by the main form, so it appears over that window.
    EXPECT_EQ(presenter.boxes[0].owner, &form);
    EXPECT_EQ(presenter.boxes[0].text, kOpenFailed.arg(TemplatePath()));

    // A folder in the template's place cannot be read either.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("DATA/mail_template.txt")));
    // Each attempt reports again, so the count grows to two. A folder at the path is refused like
    // a missing file.
    form.MailMenuClick();
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_EQ(presenter.boxes.size(), 2u);
}

TEST_F(MailCommandTest, NothingHappensWithoutASelectedCustomer)
{
    TMainForm form;
    Show(form);
    WriteTemplate("x");
    form.NameEdit->setText(QStringLiteral("no such customer")); // the quick search hides the grid
    // This ASSERT guards the precondition: the search left no row selected.
    ASSERT_TRUE(form.SelectedNumber().isEmpty());
    form.MailMenuClick();
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_TRUE(presenter.boxes.empty());

    // A row whose customer has left the register is no customer either.
    form.NameEdit->clear();
    // The grid is not refreshed, so it still shows the row. The command must look the number up,
    // find nothing, and stay silent.
    Customers.ClearCustomers();
    form.MailMenuClick();
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_TRUE(presenter.boxes.empty());
}

TEST_F(MailCommandTest, TheTemplateMenuOpensTheEditorOnlyForAReadableWritableTemplate)
{
    TMainForm form;
    TMailTemplateMasterForm editor(&form);
    // The menu uses the global editor pointer. It is set to this local editor and reset to null at
    // the end so it cannot outlive it.
    MailTemplateMasterForm = &editor;
    int shown = 0;
    QString shownText;
    // Queues a zero-delay callback for when an event loop next runs. If the editor is visible it
    // counts one showing, copies the text and cancels. If not, it does nothing, so a queued call
    // that finds no editor counts nothing.
    const auto closeWhenShown = [&] {
        QTimer::singleShot(0, &editor, [&] {
            if (!editor.isVisible())
                return;
            ++shown;
            shownText = editor.MailMemo->toPlainText();
            editor.CancelBtnClick();
        });
    };

    // Missing: the error box with the path, and the editor stays closed (it cannot create the file).
    closeWhenShown();
    form.MailTemplateMenuClick();
    // Runs the queued callback, which must find the editor hidden.
    QApplication::processEvents();
    EXPECT_EQ(shown, 0);
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].owner, &form);
    EXPECT_EQ(presenter.boxes[0].text, kOpenFailed.arg(TemplatePath()));
    // The menu must not create the template while reporting it.
    EXPECT_FALSE(QFile::exists(TemplatePath()));

    // The template now exists, so the menu must open the editor.
    WriteTemplate("A\r\nB");
    closeWhenShown();
    form.MailTemplateMenu->trigger();
    // The count is already 1 without a processEvents call. The editor therefore ran its own event
    // loop, where the queued callback closed it.
    EXPECT_EQ(shown, 1);
    // The file's CR LF shows in the editor as a single line feed.
    EXPECT_EQ(shownText, QStringLiteral("A\nB"));
    EXPECT_EQ(presenter.boxes.size(), 1u);
    MailTemplateMasterForm = nullptr;
}

} // namespace
