#pragma once
// The own-company dialog "自社情報": the ten details of the user's own business that the settings file
// keeps. Its caller fills the fields (SetValues), shows it modally and reads them back (Values) when
// the user confirms.
#include "data/CompanyInfo.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class TCompanyInfoForm : public QDialog
{
    Q_OBJECT
public:
    explicit TCompanyInfoForm(QWidget* owner = nullptr);

    QWidget* Panel = nullptr;
    QLineEdit* CompanyNameEdit = nullptr;
    QLineEdit* RepresentEdit = nullptr;
    QLineEdit* ZipNumberEdit = nullptr;
    QLineEdit* AddressEdit1 = nullptr;
    QLineEdit* AddressEdit2 = nullptr;
    QLineEdit* TELEdit = nullptr;
    QLineEdit* FAXEdit = nullptr;
    QLineEdit* TransferEdit1 = nullptr;
    QLineEdit* TransferEdit2 = nullptr;
    QLineEdit* TaxEdit = nullptr;
    QPushButton* ZipToAddressBtn = nullptr;
    QPushButton* ResistBtn = nullptr; // "登録": the default button, accepts when every text can be saved
    QPushButton* CancelBtn = nullptr; // "ｷｬﾝｾﾙ": rejects, as Escape does

    // The ten edits in CompanyInfoKeys order (which is also the tab order).
    const std::array<QLineEdit*, CompanyInfoKeyCount>& Edits() const { return edits_; }

    // Puts the values into the edits, in CompanyInfoKeys order. A stored value longer than its
    // field's typing limit is shown whole and kept whole.
    void SetValues(const CompanyInfoValues& values);
    // The edits' texts as typed, in CompanyInfoKeys order.
    CompanyInfoValues Values() const;

    // Fills address line 1 with the prefecture, city and town of the postal code's seven digits (empty
    // when the postal-code table does not hold the code); any other number of digits shows an error
    // and changes nothing.
    void ZipToAddressBtnClick();

    // 登録 (the button or Enter): accepts, unless a field holds characters the settings file (CP932)
    // cannot hold; then the error box names the first such field in tab order, the focus goes to it
    // and the dialog stays open.
    void ResistBtnClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Key filters: true when the typed character is refused.
    bool ZipNumberEditKeyPress(QKeyEvent* key);
    bool TaxEditKeyPress(QKeyEvent* key);

    std::array<QLineEdit*, CompanyInfoKeyCount> edits_{};
    std::array<int, CompanyInfoKeyCount> limits_{};
};

// Set when the program creates the dialog; the main window reaches it through this pointer.
extern TCompanyInfoForm* CompanyInfoForm;
