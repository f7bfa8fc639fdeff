/*
 * The mail-template editor: TLimitedMemo caps what the user puts in by measuring Room against the
 * current selection before each key, input-method commit and paste, and TMailTemplateMasterForm
 * lays out the fixed dialog around it. Each program-made showing reads the template file and
 * records its encoding in encoding_, which OkBtnClick later reuses for writing. Every closing
 * passes through done, which empties the memo. Placeholder buttons insert whole or not at all;
 * saving checks code-page fit, asks, then writes through WriteFileAtomically.
 */
#include "windows/MailTemplateMasterFrm.h"

#include "data/MailTemplate.h"
#include "data/MessageBoxes.h"
#include "platform/TextFile.h"
#include "windows/FormFonts.h"
#include "windows/SavedTextCheck.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QShowEvent>
#include <QTextDocument>

#include <limits>

TMailTemplateMasterForm* MailTemplateMasterForm = nullptr;

namespace {

// Counted in UTF-16 code units, as QString sizes are; a character outside the BMP takes two.
constexpr int kMemoMaxLength = 4096;

// The text with its line breaks as the memo holds them, one character each.
QString AsMemoText(QString text)
{
    // CRLF must go first: replacing lone CR first would turn "a\r\nb" into "a\n\nb" (two breaks)
    // instead of "a\nb" (size 3).
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// The first room characters of the text, never half of a surrogate pair.
QString CutToRoom(const QString& text, qsizetype room)
{
    if (text.size() <= room)
        return text;
    // Room can be zero or negative when the program set text longer than MaxLength, since set text
    // is never cut.
    if (room <= 0)
        return {};
    // Example: "a" plus a surrogate pair (size 3) with room 2 would end on the high half, so room
    // drops to 1 and "a" is returned.
    if (text.at(room).isLowSurrogate() && text.at(room - 1).isHighSurrogate())
        --room;
    return text.left(room);
}

QPushButton* MakeButton(const QString& caption, const QRect& geometry, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(geometry);
    return button;
}

} // namespace

TLimitedMemo::TLimitedMemo(QWidget* parent) : QPlainTextEdit(parent) {}

qsizetype TLimitedMemo::Room() const
{
    if (MaxLength <= 0)
        return std::numeric_limits<qsizetype>::max();
    const QTextCursor cursor = textCursor();
    // An empty document reports 1, giving length 0; each paragraph break counts as one.
    const qsizetype length = document()->characterCount() - 1; // without the closing paragraph mark
    // The selection is replaced, so its length is given back: 4000 characters with 10 selected and
    // MaxLength 4096 leave room 106.
    const qsizetype kept = length - (cursor.selectionEnd() - cursor.selectionStart());
    return MaxLength - kept;
}

bool TLimitedMemo::InsertWhole(const QString& text)
{
    // Nothing is inserted on failure; InsertPlaceholder does not look at the result, the beep is
    // the only sign.
    if (text.size() > Room()) {
        QApplication::beep();
        return false;
    }
    insertPlainText(text);
    return true;
}

void TLimitedMemo::keyPressEvent(QKeyEvent* e)
{
    // Tab types a tab; Ctrl+Tab and Ctrl+Shift+Tab leave the memo, as in a Windows memo that takes tabs.
    if ((e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) && (e->modifiers() & Qt::ControlModifier)) {
        const bool back = e->key() == Qt::Key_Backtab || (e->modifiers() & Qt::ShiftModifier);
        QWidget::focusNextPrevChild(!back);
        e->accept();
        return;
    }
    QString typed;
    // Ctrl with Alt is still treated as typing; Ctrl alone is a shortcut and adds no counted text.
    const bool control = (e->modifiers() & Qt::ControlModifier) && !(e->modifiers() & Qt::AltModifier);
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (!control)
            typed = QStringLiteral("\n");
    } else if (!control && !e->text().isEmpty() && (e->text().at(0).isPrint() || e->text().at(0) == u'\t')) {
        typed = e->text();
    }
    // Only keys that add text are measured; deleting and moving always pass, so a memo over its
    // limit can still be shortened.
    if (!typed.isEmpty() && typed.size() > Room()) {
        QApplication::beep();
        e->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void TLimitedMemo::inputMethodEvent(QInputMethodEvent* e)
{
    const qsizetype room = Room();
    // Only the commit string enters the document; the preedit is not counted.
    if (e->commitString().size() <= room) {
        QPlainTextEdit::inputMethodEvent(e);
        return;
    }
    QApplication::beep();
    // The preedit and its attributes are kept so the composition goes on; only the committed text
    // is cut to the room.
    QInputMethodEvent cut(e->preeditString(), e->attributes());
    cut.setCommitString(CutToRoom(e->commitString(), room), e->replacementStart(), e->replacementLength());
    QPlainTextEdit::inputMethodEvent(&cut);
    // The caller sees whether the base class took the rebuilt event.
    e->setAccepted(cut.isAccepted());
}

void TLimitedMemo::insertFromMimeData(const QMimeData* source)
{
    // Without a limit, or for data with no text, the base class handles the paste or drop as
    // usual.
    if (MaxLength <= 0 || !source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // Line breaks are normalised before measuring so a pasted CRLF counts as one character, as it
    // will in the memo.
    const QString text = AsMemoText(source->text());
    const QString fitting = CutToRoom(text, Room());
    if (fitting.size() < text.size())
        QApplication::beep();
    // A memo with no room gets nothing, only the beep.
    if (!fitting.isEmpty())
        insertPlainText(fitting);
}

TMailTemplateMasterForm::TMailTemplateMasterForm(QWidget* mainWindow) : QDialog(mainWindow)
{
    setWindowTitle(QStringLiteral("メールテンプレートマスタ管理"));
    // A dialog border: a close box and nothing else, no resizing.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFont(PGothicFont());
    setFixedSize(466, 359);

    Label1 = new QLabel(QStringLiteral("メールテンプレート内容"), this);
    Label1->setGeometry(8, 8, 200, 14);

    MailMemo = new TLimitedMemo(this);
    MailMemo->setGeometry(8, 26, 364, 288);
    MailMemo->MaxLength = kMemoMaxLength;
    MailMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    MailMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Ctrl+Tab still moves the focus, through keyPressEvent.
    MailMemo->setTabChangesFocus(false); // Tab types a tab character
    MailMemo->setFont(PGothicFont());

    AddNameBtn = MakeButton(QStringLiteral("お名前"), QRect(380, 26, 78, 25), this);
    AddCompanyBtn = MakeButton(QStringLiteral("勤務先"), QRect(380, 57, 78, 25), this);
    AddSectionBtn = MakeButton(QStringLiteral("所属部署"), QRect(380, 88, 78, 25), this);
    AddPostBtn = MakeButton(QStringLiteral("役職"), QRect(380, 119, 78, 25), this);
    OkBtn = MakeButton(QStringLiteral("保存"), QRect(297, 324, 75, 25), this);
    CancelBtn = MakeButton(QStringLiteral("キャンセル"), QRect(383, 324, 75, 25), this);
    // Enter belongs to the memo; no button is the dialog's default.
    for (QPushButton* button : {AddNameBtn, AddCompanyBtn, AddSectionBtn, AddPostBtn, OkBtn, CancelBtn})
        button->setAutoDefault(false);

    connect(AddNameBtn, &QPushButton::clicked, this, &TMailTemplateMasterForm::AddNameBtnClick);
    connect(AddCompanyBtn, &QPushButton::clicked, this, &TMailTemplateMasterForm::AddCompanyBtnClick);
    connect(AddSectionBtn, &QPushButton::clicked, this, &TMailTemplateMasterForm::AddSectionBtnClick);
    connect(AddPostBtn, &QPushButton::clicked, this, &TMailTemplateMasterForm::AddPostBtnClick);
    connect(OkBtn, &QPushButton::clicked, this, &TMailTemplateMasterForm::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TMailTemplateMasterForm::CancelBtnClick);

    // The focus order is name, section, post, company, which is not the buttons' top-to-bottom
    // order.
    setTabOrder(MailMemo, AddNameBtn);
    setTabOrder(AddNameBtn, AddSectionBtn);
    setTabOrder(AddSectionBtn, AddPostBtn);
    setTabOrder(AddPostBtn, AddCompanyBtn);
    setTabOrder(AddCompanyBtn, OkBtn);
    setTabOrder(OkBtn, CancelBtn);
}

void TMailTemplateMasterForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A spontaneous show, such as a restore by the window system, keeps the user's unsaved edits
    // instead of reloading the file.
    if (!e->spontaneous())
        FormShow();
}

void TMailTemplateMasterForm::done(int result)
{
    // accept, reject, Escape and the close box all end here, so the memo is emptied however the
    // editor closes.
    FormClose();
    QDialog::done(result);
}

void TMailTemplateMasterForm::FormShow()
{
    QString text;
    // Reset before reading, so a missing or failing file is saved later as CP932.
    encoding_ = MailTemplateEncoding::CodePage;
    try {
        std::string bytes;
        if (ReadFileBytes(MailTemplatePath(), bytes)) {
            text = MailTemplateTextFromFile(bytes);
            encoding_ = MailTemplateEncodingOf(bytes);
        }
    } catch (...) {
        text.clear();
        encoding_ = MailTemplateEncoding::CodePage;
    }
    MailMemo->setPlainText(text);
    MailMemo->setFocus(Qt::OtherFocusReason);
}

void TMailTemplateMasterForm::FormClose()
{
    MailMemo->clear();
}

void TMailTemplateMasterForm::InsertPlaceholder(const QString& placeholder)
{
    // A disabled memo takes no placeholder and keeps the focus where it was.
    if (!MailMemo->isEnabled())
        return;
    // A placeholder that does not fit whole is not put in: a cut one would be left in the mail as text.
    MailMemo->InsertWhole(placeholder);
    MailMemo->setFocus(Qt::OtherFocusReason);
}

void TMailTemplateMasterForm::AddNameBtnClick()
{
    InsertPlaceholder(QString::fromUtf16(MailPlaceholderName));
}

void TMailTemplateMasterForm::AddCompanyBtnClick()
{
    InsertPlaceholder(QString::fromUtf16(MailPlaceholderCompany));
}

void TMailTemplateMasterForm::AddSectionBtnClick()
{
    InsertPlaceholder(QString::fromUtf16(MailPlaceholderDepartment));
}

void TMailTemplateMasterForm::AddPostBtnClick()
{
    InsertPlaceholder(QString::fromUtf16(MailPlaceholderPost));
}

void TMailTemplateMasterForm::OkBtnClick()
{
    const QString text = MailMemo->toPlainText();
    // A template kept in CP932 refuses what the code page cannot hold rather than saving it as "?";
    // one read with a Unicode signature takes any text.
    const SavedText texts[] = {{FieldNameOfCaption(Label1->text()), text, MailMemo}};
    if (encoding_ == MailTemplateEncoding::CodePage && !AllTextsCanBeSaved(this, texts))
        return;
    // Any answer other than Yes (0) returns with nothing written and the editor still open.
    if (AskYesNo(this, "メールテンプレートマスタを更新します、よろしいですか。") != 0)
        return;
    const QString path = MailTemplatePath();
    bool saved = false;
    try {
        // In the encoding the file was read in, which the mail command reads as well, through a
        // temporary file and a rename, so a failed save leaves the old template whole.
        saved = WriteFileAtomically(path, MailTemplateFileBytes(text, encoding_));
    } catch (...) {
        saved = false;
    }
    if (!saved) {
        ShowErrorW(this,
                   u"メールテンプレートファイル[%s]の保存に失敗しました。"
                   u"インストール時の問題かアクセス権が存在しない可能性があります。",
                   path);
        return;
    }
    // accept goes through done, which empties the memo.
    accept();
}

void TMailTemplateMasterForm::CancelBtnClick()
{
    reject();
}
