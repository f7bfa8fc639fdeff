#pragma once
// The mail-template editor: a modal dialog in which the user edits DATA/mail_template.txt, with four
// buttons that insert the placeholders the mail command fills in. It reads the file at every showing
// and forgets the text at every closing; what it leaves behind is the file on disk.
#include "data/MailTemplate.h"

#include <QDialog>
#include <QPlainTextEdit>

class QLabel;
class QMimeData;
class QPushButton;

// A multi-line text whose length the user cannot take beyond MaxLength characters (a line break
// counts as one): typing, the input method, pasting and dropping stop there, a paste keeps what fits.
// Text the program sets is never cut. Tab types a tab character; Ctrl+Tab and Ctrl+Shift+Tab move
// the focus on.
class TLimitedMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TLimitedMemo(QWidget* parent = nullptr);

    int MaxLength = 0; // 0: no limit

    // How many characters may still be put in place of the current selection.
    qsizetype Room() const;
    // Replaces the selection (or inserts at the caret) when the whole text fits; false otherwise.
    bool InsertWhole(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;
};

class TMailTemplateMasterForm : public QDialog
{
    Q_OBJECT
public:
    explicit TMailTemplateMasterForm(QWidget* mainWindow = nullptr);

    QLabel* Label1 = nullptr;
    TLimitedMemo* MailMemo = nullptr;
    QPushButton* AddNameBtn = nullptr;
    QPushButton* AddCompanyBtn = nullptr;
    QPushButton* AddSectionBtn = nullptr;
    QPushButton* AddPostBtn = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    // The insert buttons: the placeholder replaces the memo's selection (or goes in at the caret)
    // while the memo is enabled, and the memo has the focus again.
    void AddNameBtnClick();
    void AddCompanyBtnClick();
    void AddSectionBtnClick();
    void AddPostBtnClick();
    // "保存": after the user's Yes, writes the memo to the template file in the encoding it was read
    // in and closes; a failed write says so and leaves the editor open with the text. A template read
    // as CP932 whose text holds characters CP932 cannot hold is refused first, before the question:
    // an error box names them, the memo has the focus, nothing is written.
    void OkBtnClick();
    // "キャンセル" and Escape: closes without saving and without asking.
    void CancelBtnClick();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int result) override;

private:
    // Loads the memo from the template file and notes its encoding; an unreadable file leaves it
    // empty, without a word, and is saved as CP932.
    void FormShow();
    // However the editor closes: the memo is emptied.
    void FormClose();
    void InsertPlaceholder(const QString& placeholder);

    MailTemplateEncoding encoding_ = MailTemplateEncoding::CodePage; // of the file last read
};

// Set when the program creates the editor; the main window's Tools menu shows it.
extern TMailTemplateMasterForm* MailTemplateMasterForm;
