/*
 * Drives the mail-template editor against a real DATA/mail_template.txt in a temporary program
 * folder. Each test writes the file, shows the editor so it loads the file into MailMemo, edits
 * the memo and presses a button. It then checks the bytes on disk, whether the editor is still
 * visible, and the message boxes RecordingPresenter recorded. Answers to yes/no questions are
 * queued on the presenter before the click that asks them. The fixture points the program folder
 * at the temporary directory before each test, and afterwards clears that setting and any injected
 * write failure.
 */
#include "windows/MailTemplateMasterFrm.h"

#include "platform/ExeDir.h"
#include "platform/TextFile.h"

#include "support/RecordingPresenter.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCursor>
#include <gtest/gtest.h>

#include <string>

namespace {

// Kept as raw std::string bytes so that files are written and compared byte for byte, with no text
// conversion in between.
const std::string kYamada = "\x8E\x52\x93\x63"; // 山田 in CP932
const std::string kA = "\x82\xA0";              // あ

// The editor is built with the fixture, before SetUp sets the program folder. The tests write the
// file and then call show, and get its text, so the file is read when the editor is shown.
class TemplateEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("DATA")));
        SetExeDirForTests(dir.path());
    }
    void TearDown() override
    {
        // -1 turns the injected write failure off even when a test stopped before clearing it, so
        // it cannot leak into the next test.
        AtomicFile::SetFailAfterBytesForTests(-1);
        SetExeDirForTests(QString());
    }
    QString Path() const { return dir.path() + QStringLiteral("/DATA/mail_template.txt"); }
    // An ASSERT failure inside this helper ends only the helper; the calling test carries on with
    // the failure recorded.
    void WriteTemplate(const std::string& bytes) { ASSERT_TRUE(WriteFileAtomically(Path(), bytes)); }
    // If the file cannot be read, the failure is recorded and an empty string is returned.
    std::string Saved() const
    {
        std::string bytes;
        EXPECT_TRUE(ReadFileBytes(Path(), bytes));
        return bytes;
    }
    // Sends a single press straight to the given widget, whatever holds the focus.
    static void Type(QWidget* target, int key, const QString& text)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
    }
    // Leaves the caret at the end, so later typing and insertions add to the text rather than to
    // its start.
    static void SetMemo(TMailTemplateMasterForm& editor, const QString& text)
    {
        editor.MailMemo->setPlainText(text);
        editor.MailMemo->moveCursor(QTextCursor::End);
    }

    QTemporaryDir dir;
    RecordingPresenter presenter;
    TMailTemplateMasterForm editor;
};

// Line ends read as CR LF show as plain newlines. Saving writes CP932 and ends every line, the
// last one included, with CR LF, so a file already in that form round-trips unchanged. After a
// save the editor hides and its memo is emptied.
TEST_F(TemplateEditorTest, SavesTheMemoAsCp932LinesEndedByCrLf)
{
    const struct
    {
        const char* what;
        std::string file;
        QString shown;
        std::string saved;
    } cases[] = {
        {"a CR LF is added after the last line", "A\r\nB", QStringLiteral("A\nB"), "A\r\nB\r\n"},
        {"a CR LF file stays byte-identical", kYamada + "\r\n\r\n" + kA + "\r\n", QStringLiteral("山田\n\nあ\n"),
         kYamada + "\r\n\r\n" + kA + "\r\n"},
        {"no line end after the last line", kYamada, QStringLiteral("山田"), kYamada + "\r\n"},
    };
    for (const auto& c : cases) {
        WriteTemplate(c.file);
        editor.show();
        EXPECT_EQ(editor.MailMemo->toPlainText(), c.shown) << c.what;
        presenter.Answer({IdYes});
        editor.OkBtn->click();
        EXPECT_EQ(Saved(), c.saved) << c.what;
        EXPECT_FALSE(editor.isVisible()) << c.what;
        EXPECT_TRUE(editor.MailMemo->toPlainText().isEmpty()) << c.what;
    }
    // One confirmation per save, three cases, three boxes.
    ASSERT_EQ(presenter.boxes.size(), 3u);
    EXPECT_EQ(presenter.boxes[0].kind, MessageKind::YesNo);
    EXPECT_EQ(presenter.boxes[0].owner, &editor);
    EXPECT_EQ(presenter.boxes[0].text, QStringLiteral("メールテンプレートマスタを更新します、よろしいですか。"));

    // Saved, then shown again: the saved text.
    editor.show();
    // The last case saved 山田 plus CR LF, and that final CR LF comes back as a trailing newline.
    EXPECT_EQ(editor.MailMemo->toPlainText(), QStringLiteral("山田\n"));
}

TEST_F(TemplateEditorTest, AMarkedTemplateIsSavedInItsEncodingWithItsMarkAndTakesAnyText)
{
    // [%お名前%]様 CR LF, then the same line with 𠮷 and é added, in each encoding with its mark.
    const struct
    {
        const char* what;
        std::string file;
        std::string saved;
    } cases[] = {
        {"UTF-8", "\xEF\xBB\xBF[%\xE3\x81\x8A\xE5\x90\x8D\xE5\x89\x8D%]\xE6\xA7\x98\r\n",
         "\xEF\xBB\xBF[%\xE3\x81\x8A\xE5\x90\x8D\xE5\x89\x8D%]\xE6\xA7\x98\r\n\xF0\xA0\xAE\xB7\xC3\xA9\r\n"},
        {"UTF-16LE", std::string("\xFF\xFE[\0%\0\x4A\x30\x0D\x54\x4D\x52%\0]\0\xD8\x69\r\0\n\0", 22),
         std::string("\xFF\xFE[\0%\0\x4A\x30\x0D\x54\x4D\x52%\0]\0\xD8\x69\r\0\n\0"
                     "\x42\xD8\xB7\xDF\xE9\0\r\0\n\0",
                     32)},
        {"UTF-16BE", std::string("\xFE\xFF\0[\0%\x30\x4A\x54\x0D\x52\x4D\0%\0]\x69\xD8\0\r\0\n", 22),
         std::string("\xFE\xFF\0[\0%\x30\x4A\x54\x0D\x52\x4D\0%\0]\x69\xD8\0\r\0\n"
                     "\xD8\x42\xDF\xB7\0\xE9\0\r\0\n",
                     32)},
    };
    for (const auto& c : cases) {
        // Saved as it was read, byte for byte.
        WriteTemplate(c.file);
        editor.show();
        EXPECT_EQ(editor.MailMemo->toPlainText(), QStringLiteral("[%お名前%]様\n")) << c.what;
        presenter.Answer({IdYes});
        editor.OkBtn->click();
        // Unchanged text saves back to the same bytes, byte-order mark included, in every
        // encoding.
        EXPECT_EQ(Saved(), c.file) << c.what;
        EXPECT_FALSE(editor.isVisible()) << c.what;

        // Characters CP932 cannot hold are no reason to refuse.
        editor.show();
        // U+20BB7 is a surrogate pair in UTF-16 and, like é, has no CP932 code; a marked template
        // still saves it.
        SetMemo(editor, editor.MailMemo->toPlainText() + QStringLiteral("\U00020BB7\u00E9"));
        presenter.Answer({IdYes});
        editor.OkBtn->click();
        EXPECT_EQ(Saved(), c.saved) << c.what;
        EXPECT_FALSE(editor.isVisible()) << c.what;
    }
    // Every box is a confirmation: no save was refused.
    for (const auto& box : presenter.boxes)
        EXPECT_EQ(box.kind, MessageKind::YesNo);
}

// The error names each distinct unsavable character once, with its code point, in the order first
// met, joined by 、. In the third case the emoji appears twice but is named once. The error comes
// before the question, so no answer is queued.
TEST_F(TemplateEditorTest, ACp932TemplateRefusesTextTheCodePageCannotHold)
{
    const struct
    {
        QString text;
        QString named;
    } refused[] = {
        {QStringLiteral("\U00020BB7田様"), QStringLiteral("\U00020BB7（U+20BB7）")},
        {QStringLiteral("Café\nCafé"), QStringLiteral("é（U+00E9）")},
        {QStringLiteral("\U0001F600 and é and \U0001F600"), QStringLiteral("\U0001F600（U+1F600）、é（U+00E9）")},
    };
    // No byte-order mark, so this template is CP932.
    WriteTemplate("old\r\n");
    for (const auto& c : refused) {
        presenter.boxes.clear();
        editor.show();
        SetMemo(editor, c.text);
        // Focus starts on OK, so the check below shows that the refusal moves it to the memo.
        editor.OkBtn->setFocus();
        editor.OkBtn->click();

        // Only the error box, before the question; nothing is written and the editor stays open.
        ASSERT_EQ(presenter.boxes.size(), 1u) << c.text.toStdString();
        EXPECT_EQ(presenter.boxes[0].kind, MessageKind::Error);
        EXPECT_EQ(presenter.boxes[0].owner, &editor);
        EXPECT_EQ(presenter.boxes[0].text,
                  QStringLiteral("メールテンプレート内容に保存できない文字が含まれています：") + c.named +
                      QStringLiteral("\n別の文字に置き換えてください。"));
        EXPECT_EQ(Saved(), "old\r\n");
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(editor.MailMemo->toPlainText(), c.text);
        EXPECT_EQ(editor.focusWidget(), editor.MailMemo);
        // Closes without saving so the next showing reloads "old".
        editor.CancelBtn->click();
    }

    // What CP932 holds is saved as it holds it: 〜 and − as its ～ and －.
    presenter.boxes.clear();
    editor.show();
    SetMemo(editor, QStringLiteral("髙﨑①㈱～〜−"));
    presenter.Answer({IdYes});
    editor.OkBtn->click();
    EXPECT_EQ(Saved(), "\xFB\xFC\xFA\xB1\x87\x40\x87\x8A\x81\x60\x81\x60\x81\x7C\r\n");
    // A single box, the confirmation: every character here has a CP932 code.
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].kind, MessageKind::YesNo);

    // A template that could not be read is saved as CP932, also after one read with a mark.
    WriteTemplate("\xEF\xBB\xBF");
    editor.show();
    editor.CancelBtn->click();
    // With the file gone the next read fails, and the UTF-8 mark read before must not carry over
    // into how the text is saved.
    ASSERT_TRUE(QFile::remove(Path()));
    presenter.boxes.clear();
    editor.show();
    SetMemo(editor, QStringLiteral("\U00020BB7"));
    // No answer is queued: the refusal comes before any question.
    editor.OkBtn->click();
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].kind, MessageKind::Error);
    EXPECT_FALSE(QFile::exists(Path()));
    EXPECT_TRUE(editor.isVisible());
}

// Answering No writes nothing and leaves the editor open with the edited text.
TEST_F(TemplateEditorTest, NothingIsWrittenUnlessTheUserSaysYes)
{
    WriteTemplate("old\r\n");
    editor.show();
    SetMemo(editor, QStringLiteral("edited"));

    presenter.Answer({IdNo});
    editor.OkBtn->click();
    EXPECT_EQ(Saved(), "old\r\n");
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.MailMemo->toPlainText(), QStringLiteral("edited"));

    // Cancel, Escape and the close box close without a question; the next showing has the file's text.
    const auto closers = {
        +[](TMailTemplateMasterForm& e) { e.CancelBtn->click(); },
        +[](TMailTemplateMasterForm& e) { Type(e.MailMemo, Qt::Key_Escape, QString()); },
        +[](TMailTemplateMasterForm& e) { e.close(); },
    };
    // The unary + turns each captureless lambda into a function pointer, so the initializer list
    // has one element type.
    for (const auto close : closers) {
        SetMemo(editor, QStringLiteral("edited"));
        close(editor);
        EXPECT_FALSE(editor.isVisible());
        EXPECT_TRUE(editor.MailMemo->toPlainText().isEmpty());
        editor.show();
        EXPECT_EQ(editor.MailMemo->toPlainText(), QStringLiteral("old\n"));
    }
    // The only box in the test is the question asked by the OK click that was answered No.
    EXPECT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(Saved(), "old\r\n");
}

TEST_F(TemplateEditorTest, AFailedSaveKeepsTheOldFileAndTheEditorOpen)
{
    WriteTemplate("old\r\n");
    editor.show();
    SetMemo(editor, QStringLiteral("new text"));
    // The atomic write fails after three bytes, and the old file must survive that partial write
    // whole.
    AtomicFile::SetFailAfterBytesForTests(3);
    presenter.Answer({IdYes});
    editor.OkBtn->click();
    AtomicFile::SetFailAfterBytesForTests(-1);

    EXPECT_EQ(Saved(), "old\r\n");
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.MailMemo->toPlainText(), QStringLiteral("new text"));
    // The confirmation first, then the error naming the file's full path.
    ASSERT_EQ(presenter.boxes.size(), 2u);
    EXPECT_EQ(presenter.boxes[1].kind, MessageKind::Error);
    EXPECT_EQ(presenter.boxes[1].owner, &editor);
    EXPECT_EQ(presenter.boxes[1].text, QStringLiteral("メールテンプレートファイル[%1]の保存に失敗しました。"
                                                      "インストール時の問題かアクセス権が存在しない可能性があります。")
                                           .arg(Path()));

    // The user retries once the disk takes it.
    presenter.Answer({IdYes});
    editor.OkBtn->click();
    EXPECT_EQ(Saved(), "new text\r\n");
    EXPECT_FALSE(editor.isVisible());
}

// SetUp creates only the DATA folder, so there is no template file. The memo stays empty and no
// box is shown.
TEST_F(TemplateEditorTest, AnUnreadableTemplateShowsAnEmptyMemoWithoutAWord)
{
    editor.show();
    EXPECT_TRUE(editor.MailMemo->toPlainText().isEmpty());
    EXPECT_TRUE(presenter.boxes.empty());
}

TEST_F(TemplateEditorTest, InsertButtonsReplaceTheSelectionAndGiveTheFocusBack)
{
    const struct
    {
        QPushButton* button;
        QString placeholder;
    } cases[] = {
        {editor.AddNameBtn, QStringLiteral("[%お名前%]")},
        {editor.AddCompanyBtn, QStringLiteral("[%勤務先%]")},
        {editor.AddSectionBtn, QStringLiteral("[%所属部署%]")},
        {editor.AddPostBtn, QStringLiteral("[%役職%]")},
    };
    WriteTemplate("");
    editor.show();
    // Positions 5 to 9 select "word" in "Dear word,". The placeholder replaces it, and the focus
    // goes back to the memo from the button that was clicked.
    for (const auto& c : cases) {
        SetMemo(editor, QStringLiteral("Dear word,"));
        QTextCursor cursor = editor.MailMemo->textCursor();
        cursor.setPosition(5);
        cursor.setPosition(9, QTextCursor::KeepAnchor); // "word"
        editor.MailMemo->setTextCursor(cursor);
        c.button->setFocus();
        c.button->click();
        EXPECT_EQ(editor.MailMemo->toPlainText(), QStringLiteral("Dear ") + c.placeholder + u',');
        EXPECT_EQ(editor.focusWidget(), editor.MailMemo);

        // At the caret when nothing is selected.
        editor.MailMemo->moveCursor(QTextCursor::Start);
        c.button->click();
        EXPECT_TRUE(editor.MailMemo->toPlainText().startsWith(c.placeholder + QStringLiteral("Dear")));
    }
    // Tab stays in the memo as a tab character; Ctrl+Tab goes on to the buttons in their tab order.
    SetMemo(editor, QString());
    editor.MailMemo->setFocus();
    Type(editor.MailMemo, Qt::Key_Tab, QStringLiteral("\t"));
    EXPECT_EQ(editor.MailMemo->toPlainText(), QStringLiteral("\t"));
    QKeyEvent ctrlTab(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier, QStringLiteral("\t"));
    QApplication::sendEvent(editor.MailMemo, &ctrlTab);
    EXPECT_EQ(editor.focusWidget(), editor.AddNameBtn);
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    QApplication::sendEvent(editor.AddNameBtn, &tab);
    EXPECT_EQ(editor.focusWidget(), editor.AddSectionBtn);
    EXPECT_EQ(editor.MailMemo->toPlainText(), QStringLiteral("\t"));

    // A disabled memo takes nothing.
    SetMemo(editor, QStringLiteral("x"));
    editor.MailMemo->setEnabled(false);
    editor.AddNameBtn->click();
    EXPECT_EQ(editor.MailMemo->toPlainText(), QStringLiteral("x"));
}

TEST_F(TemplateEditorTest, TheMemoTakesNoMoreThan4096Characters)
{
    WriteTemplate("");
    editor.show();
    // One below the 4096 limit, so each step below has room for exactly one more code unit.
    const QString almost(4095, u'a');

    // Typing and Enter stop at the limit; Tab types a tab while there is room.
    SetMemo(editor, almost);
    Type(editor.MailMemo, Qt::Key_Tab, QStringLiteral("\t"));
    Type(editor.MailMemo, Qt::Key_B, QStringLiteral("b"));
    Type(editor.MailMemo, Qt::Key_Return, QStringLiteral("\r"));
    // The tab fills the memo to 4096, and the b and the Enter are then refused.
    EXPECT_EQ(editor.MailMemo->toPlainText(), almost + u'\t');
    // Typing over a selection replaces it.
    editor.MailMemo->moveCursor(QTextCursor::Left, QTextCursor::KeepAnchor);
    Type(editor.MailMemo, Qt::Key_B, QStringLiteral("b"));
    EXPECT_EQ(editor.MailMemo->toPlainText(), almost + u'b');

    // A paste keeps what fits, without splitting a surrogate pair; a line break counts as one.
    QApplication::clipboard()->setText(QStringLiteral("\r\nxyz"));
    SetMemo(editor, QString(4093, u'a'));
    editor.MailMemo->paste();
    // 4093 plus three: CR LF counts as the single newline it becomes, then x and y fill the memo,
    // and z is dropped.
    EXPECT_EQ(editor.MailMemo->toPlainText(), QString(4093, u'a') + QStringLiteral("\nxy"));
    QApplication::clipboard()->setText(QStringLiteral("c\U0001F600"));
    SetMemo(editor, QString(4094, u'a'));
    editor.MailMemo->paste();
    // 4094 plus c is 4095. The emoji needs two code units, so it is dropped whole rather than
    // split.
    EXPECT_EQ(editor.MailMemo->toPlainText(), QString(4094, u'a') + u'c');

    // The input method's commit likewise.
    SetMemo(editor, almost);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("山田"));
    QApplication::sendEvent(editor.MailMemo, &commit);
    // Only 山 fits in the one free place, and 田 is dropped.
    EXPECT_EQ(editor.MailMemo->toPlainText(), almost + QStringLiteral("山"));

    // A placeholder goes in whole or not at all.
    SetMemo(editor, QString(4090, u'a'));
    editor.AddNameBtn->click();
    // 4090 plus the seven characters of [%お名前%] is 4097, so nothing is inserted. The six of [%役職%]
    // make exactly 4096 and fit.
    EXPECT_EQ(editor.MailMemo->toPlainText(), QString(4090, u'a'));
    editor.AddPostBtn->click();
    EXPECT_EQ(editor.MailMemo->toPlainText(), QString(4090, u'a') + QStringLiteral("[%役職%]"));

    // A longer file is shown and saved whole, and can still be shortened.
    const std::string longer(5000, 'z');
    WriteTemplate(longer);
    // Hidden first, so that showing it again reads the new file.
    editor.hide();
    editor.show();
    EXPECT_EQ(editor.MailMemo->toPlainText().size(), 5000);
    editor.MailMemo->moveCursor(QTextCursor::End);
    Type(editor.MailMemo, Qt::Key_Backspace, QString());
    EXPECT_EQ(editor.MailMemo->toPlainText().size(), 4999);
    presenter.Answer({IdYes});
    editor.OkBtn->click();
    // A text over the limit loads and saves whole; the limit only refuses growth, so a deletion
    // still works.
    EXPECT_EQ(Saved(), std::string(4999, 'z') + "\r\n");
}

} // namespace
