/*
 * Tests the program's message presenters. For the QMessageBox presenter, a timer armed before each
 * blocking Ask or Show call finds the modal box once it is up, inspects its title, text, icon,
 * buttons and check box, and then dismisses it by click, key or close. Each test compares the code
 * the call returns. The second fixture sets environment variables so that
 * InstallProgramMessagePresenter picks the logging presenter, which writes every box to a file and
 * answers from a list. Both fixtures reset the global presenter and caption in TearDown so that no
 * test sees another's setup.
 */
#include "data/MessageBoxes.h"
#include "platform/TextFile.h"
#include "windows/MessagePresenters.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QTimer>
#include <QTranslator>
#include <functional>
#include <gtest/gtest.h>

namespace {

void PressKey(QWidget* w, Qt::Key key)
{
    // Delivers only a key press, synchronously, to w; no release event follows it.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// Runs check() on the message box once it is up, then lets act() close it.
void WhenBoxShows(std::function<void(QMessageBox*)> act)
{
    // The timer lives on the heap and must be armed before the blocking call, because its timeouts
    // only run inside the modal box's event loop while the test is stuck in that call.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // Stopping before act() means act() runs once, even if act() leaves another modal box
            // up.
            timer->stop();
            timer->deleteLater();
            act(box);
        }
    });
    timer->start(10);
}

class QMessageBoxPresenterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The old presenter is kept so TearDown can put it back.
        previous = SetMessagePresenter(&presenter);
        SetMessageCaptionW(QStringLiteral("Tallyhold フリー版"));
        // If the Japanese Qt translation is not found, the translator stays empty and the button
        // label checks below are skipped.
        if (translator.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QApplication::installTranslator(&translator);
    }
    void TearDown() override
    {
        QApplication::removeTranslator(&translator);
        SetMessagePresenter(previous);
        SetMessageCaptionW(QString());
    }
    QMessageBoxPresenter presenter;
    MessagePresenter* previous = nullptr;
    QTranslator translator;
};

TEST_F(QMessageBoxPresenterTest, YesNoCancelBoxIsPlainTextUnderTheTitleWithYesDefaultAndEscapeCancels)
{
    bool seen = false;
    WhenBoxShows([&](QMessageBox* box) {
        seen = true;
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Tallyhold フリー版"));
        // The request's "100%%" comes back as "100%", and with plain text format the <b> tags stay
        // literal rather than making bold.
        EXPECT_EQ(box->text(), QStringLiteral("<b>100%</b> 保存しますか"));
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->icon(), QMessageBox::Information);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), box->button(QMessageBox::Yes));
        if (!translator.isEmpty()) {
            EXPECT_TRUE(box->button(QMessageBox::Yes)->text().contains(QStringLiteral("はい")))
                << box->button(QMessageBox::Yes)->text().toStdString();
            EXPECT_TRUE(box->button(QMessageBox::No)->text().contains(QStringLiteral("いいえ")));
        }
        // Escape on a yes/no/cancel box must give 2, the cancel code.
        PressKey(box, Qt::Key_Escape);
    });
    EXPECT_EQ(AskYesNoCancelW(nullptr, u"<b>100%%</b> 保存しますか"), 2);
    EXPECT_TRUE(seen);
}

TEST_F(QMessageBoxPresenterTest, TheCheckBoxIsShownAndItsTickComesBack)
{
    // An OK/cancel box whose default is Cancel: Enter cancels; the tick is reported either way.
    for (const bool tick : {true, false}) {
        WhenBoxShows([tick](QMessageBox* box) {
            ASSERT_NE(box->checkBox(), nullptr);
            EXPECT_EQ(box->checkBox()->text(), QStringLiteral("今後、このメッセージを表示しない"));
            EXPECT_FALSE(box->checkBox()->isChecked());
            EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Cancel));
            box->checkBox()->setChecked(tick);
            box->button(QMessageBox::Ok)->click();
        });
        MessageRequest request;
        request.buttons = MessageButtons::OkCancel;
        request.text = QStringLiteral("t");
        request.defaultButton = IdCancel;
        request.checkBoxText = QStringLiteral("今後、このメッセージを表示しない");
        // checked starts as the opposite of tick, so the check after Present proves that the
        // presenter wrote the tick back.
        bool checked = !tick;
        request.checked = &checked;
        // Clicking OK yields IdOk even though Cancel is the default button.
        EXPECT_EQ(presenter.Present(request), IdOk);
        EXPECT_EQ(checked, tick);
    }
}

TEST_F(QMessageBoxPresenterTest, ButtonsGiveTheirCodes)
{
    struct Case {
        const char* name;
        std::function<int()> ask;
        std::function<void(QMessageBox*)> act;
        QMessageBox::Icon icon;
        int expected;
    };
    const auto click = [](QMessageBox::StandardButton b) {
        return [b](QMessageBox* box) { box->button(b)->click(); };
    };
    const auto key = [](Qt::Key k) { return [k](QMessageBox* box) { PressKey(box, k); }; };
    // Codes in the table: Yes gives 0, No, Escape or close on a yes/no box gives 1, and No gives 1
    // on a yes/no/cancel box while close there gives 2. Error, warning and info boxes give 1
    // however they are dismissed.
    const Case cases[] = {
        {"yes/no: Yes", [] { return AskYesNoW(nullptr, u"q"); }, click(QMessageBox::Yes), QMessageBox::Information,
         0},
        {"yes/no: Enter takes the default Yes", [] { return AskYesNoW(nullptr, u"q"); }, key(Qt::Key_Return),
         QMessageBox::Information, 0},
        {"yes/no: No", [] { return AskYesNo(nullptr, "q"); }, click(QMessageBox::No), QMessageBox::Information, 1},
        {"yes/no: Escape", [] { return AskYesNoW(nullptr, u"q"); }, key(Qt::Key_Escape), QMessageBox::Information,
         1},
        {"warning question: Yes", [] { return AskYesNoWarningW(nullptr, u"q"); }, click(QMessageBox::Yes),
         QMessageBox::Warning, 0},
        {"yes/no/cancel: No", [] { return AskYesNoCancelW(nullptr, u"q"); }, click(QMessageBox::No),
         QMessageBox::Information, 1},
        {"yes/no/cancel: close box", [] { return AskYesNoCancel(nullptr, "q"); },
         [](QMessageBox* box) { box->close(); }, QMessageBox::Information, 2},
        {"yes/no: close box", [] { return AskYesNoW(nullptr, u"q"); }, [](QMessageBox* box) { box->close(); },
         QMessageBox::Information, 1},
        {"error: close box", [] { return ShowError(nullptr, "e"); }, [](QMessageBox* box) { box->close(); },
         QMessageBox::Critical, 1},
        {"error: OK", [] { return ShowErrorW(nullptr, u"e"); }, click(QMessageBox::Ok), QMessageBox::Critical, 1},
        {"warning: Escape", [] { return ShowWarning(nullptr, "w"); }, key(Qt::Key_Escape), QMessageBox::Warning, 1},
        {"info: OK", [] { return ShowInfoW(nullptr, u"i"); }, click(QMessageBox::Ok), QMessageBox::Information, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // icon is captured by reference; the callback fills it inside c.ask()'s event loop, before
        // ask returns.
        WhenBoxShows([&](QMessageBox* box) {
            icon = box->icon();
            c.act(box);
        });
        EXPECT_EQ(c.ask(), c.expected);
        EXPECT_EQ(icon, c.icon);
    }
}

class TestLogPresenterTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Both switches are unset so that the next test finds them absent.
        qunsetenv("LEDGORA_TEST_LOG");
        qunsetenv("LEDGORA_TEST_ANSWERS");
        SetMessagePresenter(nullptr);
        SetMessageCaptionW(QString());
    }
    QTemporaryDir dir;
    // dir is declared before log, so it already exists when the path is built from it.
    QString log = dir.filePath(QStringLiteral("boxes.log"));
};

TEST_F(TestLogPresenterTest, LogsEveryBoxAndAnswersFromTheList)
{
    qputenv("LEDGORA_TEST_LOG", QFile::encodeName(log));
    // Spaces around the items are tolerated. The five calls below use "no", "2", "cancel" and "0"
    // in order, and the fifth finds the list used up and answers yes.
    qputenv("LEDGORA_TEST_ANSWERS", "no, 2,cancel,0");
    const auto presenter = InstallProgramMessagePresenter();
    ASSERT_NE(dynamic_cast<TestLogPresenter*>(presenter.get()), nullptr);
    SetMessageCaptionW(QStringLiteral("Tallyhold フリー版"));
    EXPECT_EQ(AskYesNoW(nullptr, u"顧客情報[%s]を削除しますか", QStringLiteral("00-0001")), 1); // no
    // The log escapes the newline, tab and backslash as \n, \t and \\, so each box stays on one
    // line of tab-separated fields.
    EXPECT_EQ(ShowErrorW(nullptr, u"line 1\nline\t2 \\ end"), 1);                             // an OK box uses "2"
    EXPECT_EQ(AskYesNoCancelW(nullptr, u"c"), 2);                                              // cancel
    EXPECT_EQ(AskYesNoW(nullptr, u"d"), 0);                                                    // 0
    EXPECT_EQ(AskYesNoCancel(nullptr, "e"), 0);                                                // list used up: yes
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(log, bytes));
    // Each line holds the box kind, the caption and the text with %s already filled in.
    EXPECT_EQ(QString::fromUtf8(bytes), QStringLiteral("yesno\tTallyhold フリー版\t顧客情報[00-0001]を削除しますか\n"
                                                       "error\tTallyhold フリー版\tline 1\\nline\\t2 \\\\ end\n"
                                                       "yesnocancel\tTallyhold フリー版\tc\n"
                                                       "yesno\tTallyhold フリー版\td\n"
                                                       "yesnocancel\tTallyhold フリー版\te\n"));
}

TEST_F(TestLogPresenterTest, WithoutTheSwitchTheProgramShowsRealBoxes)
{
    // With LEDGORA_TEST_LOG absent, the real-box presenter is installed and becomes the current
    // one.
    const auto presenter = InstallProgramMessagePresenter();
    EXPECT_NE(dynamic_cast<QMessageBoxPresenter*>(presenter.get()), nullptr);
    EXPECT_EQ(CurrentMessagePresenter(), presenter.get());
}

} // namespace
