#pragma once
// "はがき印刷設定": the modal dialog in which the user confirms or changes where the items of a
// postcard print, in millimetres. Every showing loads the forty positions from the settings file;
// "印刷" checks the 28 fields, saves all forty positions and closes with 1; "キャンセル", Escape and
// the close box close with 2 and save nothing.
#include "data/Settings.h"

#include <QDialog>

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

class TPostCardSettingForm : public QDialog
{
    Q_OBJECT
public:
    // The dialog's results: print, or leave without printing.
    static constexpr int ResultPrint = 1;
    static constexpr int ResultCancel = 2;

    explicit TPostCardSettingForm(QWidget* owner = nullptr);

    QLabel* Image1 = nullptr; // the postcard sketch on the left

    // Recipient.
    QLineEdit* TZip1Edit = nullptr;
    QLineEdit* TZip2Edit = nullptr;
    QLineEdit* TZip3Edit = nullptr;
    QLineEdit* TZip4Edit = nullptr;
    QLineEdit* TZip5Edit = nullptr;
    QLineEdit* TZip6Edit = nullptr;
    QLineEdit* TZip7Edit = nullptr;
    QLineEdit* TZipTopEdit = nullptr;
    QLineEdit* TAddressXEdit = nullptr;
    QLineEdit* TAddressYEdit = nullptr;
    QLineEdit* TCompanyXEdit = nullptr;
    QLineEdit* TCompanyYEdit = nullptr;
    QLineEdit* TNameXEdit = nullptr;
    QLineEdit* TNameYEdit = nullptr;
    // Sender.
    QLineEdit* FZip1Edit = nullptr;
    QLineEdit* FZip2Edit = nullptr;
    QLineEdit* FZip3Edit = nullptr;
    QLineEdit* FZip4Edit = nullptr;
    QLineEdit* FZip5Edit = nullptr;
    QLineEdit* FZip6Edit = nullptr;
    QLineEdit* FZip7Edit = nullptr;
    QLineEdit* FZipTopEdit = nullptr;
    QLineEdit* FAddress1XEdit = nullptr;
    QLineEdit* FAddress1YEdit = nullptr;
    QLineEdit* FAddress2XEdit = nullptr;
    QLineEdit* FAddress2YEdit = nullptr;
    QLineEdit* FNameXEdit = nullptr;
    QLineEdit* FNameYEdit = nullptr;

    QPushButton* PrintBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    // The working copy of the positions while the dialog is open.
    typPostCardPos EditPos;

    // Every showing: PostCardPos from the settings file, each field showing its value with one decimal.
    void FormShow();
    // Checks every field; the first that is not a number gets an error box and the focus, and nothing
    // is stored. Otherwise the positions are saved, PostCardPos takes them and the dialog closes with
    // ResultPrint. When the settings file cannot be written the user is told, PostCardPos keeps the
    // loaded values and the dialog stays open.
    void PrintBtnClick();
    void CancelBtnClick();

    // The key filter of every field: control characters, "." and "0" to "9" pass. True when the key
    // is discarded.
    static bool TZip1EditKeyPress(QChar key);

    // Escape and the close box: the same as CancelBtnClick.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct Field
    {
        QLineEdit* edit;
        double typPostCardPos::*pos;
    };
    // The 28 fields in the order they are checked.
    std::vector<Field> fields_;
};

// Set when the program creates the position dialog.
extern TPostCardSettingForm* PostCardSettingForm;
