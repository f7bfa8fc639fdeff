#pragma once
// The mail-template editor: a modal dialog in which the user edits DATA/mail_template.txt, with four
// buttons that insert the placeholders the mail command fills in. It reads the file at every showing
// and forgets the text at every closing; what it leaves behind is the file on disk.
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
    // "保存": after the user's Yes, writes the memo to the template file and closes; a failed write
    // says so and leaves the editor open with the text.
    void OkBtnClick();
    // "キャンセル" and Escape: closes without saving and without asking.
    void CancelBtnClick();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int result) override;

private:
    // Loads the memo from the template file; an unreadable file leaves it empty, without a word.
    void FormShow();
    // However the editor closes: the memo is emptied.
    void FormClose();
    void InsertPlaceholder(const QString& placeholder);
};

// Set when the program creates the editor; the main window's Tools menu shows it.
extern TMailTemplateMasterForm* MailTemplateMasterForm;
