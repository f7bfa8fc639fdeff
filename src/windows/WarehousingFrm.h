#pragma once
// The entry window: one customer of the register, viewed, added or changed, with its photograph.
// Created once at start-up and shown modally by the main window's view, add and change commands.
// The class is split by concern: WarehousingFrmLayout.cpp builds the window's controls at their places,
// WarehousingFrmModes.cpp holds the modes and the display of a customer, WarehousingFrmSave.cpp the
// save, WarehousingFrmInput.cpp the field input and the lookups, WarehousingFrmPhoto.cpp the
// photograph.
#include "data/Customercdef.h"
#include "windows/SavedTextCheck.h"

#include <QByteArray>
#include <QDialog>
#include <QImage>
#include <QPlainTextEdit>
#include <QString>

#include <vector>

class QComboBox;
class QFrame;
class QInputMethodEvent;
class QKeyEvent;
class QLabel;
class QMenu;
class QAction;
class QMimeData;
class QPushButton;
class QWidget;
class XnsSrchItemEdit;

// The summary memo: a several-line field whose typing limit, like the one-line fields', never cuts a
// text that the program puts in (a longer summary read from the customer file comes back out whole).
class TEntryMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TEntryMemo(QWidget* parent = nullptr);
    int MaxLength = 0; // most characters the user can type, paste or drop in; 0: no limit
    int Tag = 0;
    // The text with its line breaks as CR LF, as the record keeps it; SetText takes CR LF or LF.
    QString Text() const;
    void SetText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    QString Fit(const QString& typed) const;
};

// Text to integer as the entry window reads numbers: an empty text, one longer than 32 characters, or
// any character other than digits, commas (skipped) and a leading "-" gives UnsetInt; so does a value
// outside the 32-bit range.
int ParseThousands(const QString& text);

// What a key filter of the entry window lets through; the character is judged as a whole (a
// full-width digit is not a digit). Enter is never let through.
enum class EntryKeyFilter { SignPart, Digits, Date, Telephone, PostCode, EMail, AnyButEnter };
bool EntryKeyAllowed(EntryKeyFilter filter, QChar c);

// Hiragana and full-width katakana (with the long-vowel mark and the kana punctuation) as half-width
// katakana; a voiced or semi-voiced kana becomes its base and the separate mark. Other characters
// stay as they are.
QString ToHalfWidthKatakana(const QString& kana);
// True for a non-empty text made of kana only (hiragana, katakana of either width, the long-vowel
// mark): the reading of a composition before it is converted.
bool IsAllKana(const QString& text);

class TWarehousingForm : public QDialog
{
    Q_OBJECT
public:
    explicit TWarehousingForm(QWidget* owner = nullptr);
    ~TWarehousingForm() override;

    // --- Own fields ---
    std::vector<typCustomerData> AddedCustomers; // the record the last add stored (at most one)
    int Mode = 0;                                 // 0 view, 1 add, 2 change, 3 change from view
    QString CurrentNumber;                        // number of the customer on show; empty when none
    QWidget* PopupSourceControl = nullptr;
    QString PopupItemText;

    // --- Components (named as designed; a trailing note says what a name does not) ---
    QWidget* CPanel = nullptr;
    QWidget* LPanel = nullptr;
    QWidget* Panel2 = nullptr;
    QFrame* Panel1 = nullptr;
    QLabel* ImageUnSetupLabel = nullptr;
    QLabel* PhotoImage = nullptr;
    QPushButton* PhotographIntakeBtn = nullptr;
    QPushButton* PhotoActualSizeBtn = nullptr;
    QPushButton* PhotographDeleteBtn = nullptr;
    XnsSrchItemEdit* SignPartEdit = nullptr;
    XnsSrchItemEdit* ConsecutiveNumberEdit = nullptr;
    XnsSrchItemEdit* BranchTurnEdit = nullptr;
    QLabel* BranchTurnLabel = nullptr;
    QLabel* BranchTurnDispLabel = nullptr;
    XnsSrchItemEdit* CustomerDayEdit = nullptr; // the registration date
    QWidget* DateUpDown = nullptr; // up-down arrows; no event is bound to them
    QPushButton* CustomerDayBtn = nullptr;
    QLabel* F2_2_Label = nullptr;
    XnsSrchItemEdit* TradeNameEdit = nullptr; // the customer's name
    QComboBox* HonorificEdit = nullptr;
    XnsSrchItemEdit* FuriganaEdit = nullptr;
    QComboBox* SeibestuCBox = nullptr; // sex
    QComboBox* BloodCBox = nullptr;
    XnsSrchItemEdit* BirthYearEdit = nullptr;
    XnsSrchItemEdit* BirthMonthEdit = nullptr;
    XnsSrchItemEdit* BirthDayEdit = nullptr;
    QComboBox* ABCCBox = nullptr; // importance
    XnsSrchItemEdit* CompanyEdit = nullptr;
    XnsSrchItemEdit* CustomerFeeEdit = nullptr; // the department
    XnsSrchItemEdit* PostEdit = nullptr;        // the job title, not the postal code
    XnsSrchItemEdit* PostCodeEdit = nullptr;
    QPushButton* ZipToAddressBtn = nullptr;
    XnsSrchItemEdit* DiscrimDocFeeEdit = nullptr; // the address
    QPushButton* MapBtn = nullptr;
    XnsSrchItemEdit* Address2Edit = nullptr;
    XnsSrchItemEdit* CostEdit = nullptr; // the telephone number
    XnsSrchItemEdit* FAXEdit = nullptr;
    XnsSrchItemEdit* eMailEdit = nullptr;
    XnsSrchItemEdit* URLEdit = nullptr;
    TEntryMemo* ProductsMemo = nullptr; // the summary
    XnsSrchItemEdit* NoteEdit = nullptr;
    QPushButton* CustomerChgBtn = nullptr;
    QPushButton* NextRefBtn = nullptr;
    QPushButton* PrevRefBtn = nullptr;
    QPushButton* WarehousingManagementBtn = nullptr; // the save of add mode
    QPushButton* ChangeSaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QMenu* PhotoPopupMenu = nullptr;
    QAction* ImageCopyMenu = nullptr;
    QAction* GrpSaveFileMenu = nullptr;
    QMenu* UtiPopupMenu = nullptr;

    // The 25 data controls in the order the modes treat them, and every component of the form.
    std::vector<QWidget*> DataControls;
    std::vector<QWidget*> Components;

    // --- Operations the main window calls (each shows the window modally) ---
    // Add mode; afterwards result holds copies of AddedCustomers (none or one record).
    void AddMode(std::vector<typCustomerData>& result);
    void ViewMode(const QString& number);
    void ChangeMode(const QString& number);

    // --- Modes and display ---
    // Fills the controls from the customer with this number; false (nothing changed, CurrentNumber
    // emptied) when the register has none.
    bool ShowCustomer(const QString& number);
    void ViewToChangeMode(const QString& number);
    void ReturnToViewMode(const QString& number);
    void ResetControl(QWidget* c, bool clear);
    void SetControlReadOnly(QWidget* c);
    void HighlightControl(QWidget* c);
    void UnhighlightControl(QWidget* c);
    void ResetComponents(QWidget* owner);
    void CancelBtnClick();
    void MoveRefBtnClick(QObject* sender);
    void CustomerChgBtnClick();

    // --- Saving ---
    // The save of both buttons; sender decides between adding and changing.
    void WarehousingManagementBtnClick(QObject* sender);
    // Every text the save stores in the record, in tab order, each with the name of its field: its
    // row label, or for the honorific list (which has none) its column heading in the main grid.
    std::vector<SavedText> SavedTexts() const;

    // --- Field input and lookups ---
    void FormatPostCode();
    void ZipToAddressBtnClick();
    void MapBtnClick();
    void CustomerDayBtnClick();
    void AmendmentDateFormEditExit();
    void BirthYearEditExit();
    void PostCodeEditExit();
    void ProductsMemoExit();
    void TradeNameEditChange();
    // One input-method event of the name field: a finished composition appends its reading.
    void CaptureReading(const QInputMethodEvent& event);

    // --- Photograph ---
    void PhotographIntakeBtnClick();
    void PhotographDeleteBtnClick();
    void PhotoActualSizeBtnClick();
    void ImageCopyMenuClick();
    void GrpSaveFileMenuClick();
    // Whether the picture box holds a picture.
    bool HasPhoto() const { return !Photo.image.isNull(); }
    // Takes a picture file in as the intake does, without the dialog and the question. False (and
    // the error box) when it cannot be read.
    bool LoadPhotoFile(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

public:
    // Every way the window closes (save, cancel, Esc, the close box) ends here: the full reset.
    void done(int result) override;

private:
    // The picture in the window: the file's own bytes with its type text, and the decoded image.
    // KeptName holds the stored file name of a photograph whose file could not be read, so that a
    // save keeps it instead of forgetting the customer's photograph.
    struct TPhoto
    {
        QByteArray bytes;
        QString type; // "BMP", "JPEG", "PNG"
        QImage image;
        QString keptName;
    };
    TPhoto Photo;
    void SetPhoto(const TPhoto& photo);
    void ClearPhoto();
    // The photograph of the shown customer from the photograph folder; a missing or unreadable file
    // leaves the box empty with "画像未設定" and keeps the name.
    void LoadStoredPhoto(const QString& fileName);
    // Writes the window's picture for this customer number. Returns the file name, or false after
    // the error box naming the path.
    bool WritePhoto(const QString& number, QString& fileName);

    bool IsSearchField(const QWidget* c) const;
    void BuildComponents();
    void BuildButtons();
    void BindEvents();
    void FormCreate();
    void FormShow();
    void FormClose();
    void SetModeButtons(bool view);
    void SetNumberFieldsReadOnly();
    void HideBranch();
    // The previous/next control in tab order that takes the focus by Tab.
    void MoveFocus(bool next);
    // Key-down of every data field; true when the key is consumed.
    bool SignPartEditKeyDown(QWidget* field, int key);
    // The window's key preview; true when the key is consumed.
    bool FormKeyDown(int key);
    // Key filters of the data fields, bound in BindEvents and eventFilter: a discarded character comes
    // back as QChar().
    void SignPartEditKeyPress(QChar& key);
    void ConsecutiveNumberEditKeyPress(QChar& key); // also the branch and the birth date fields
    void InputRelatedDateKeyPress(QChar& key);
    void TelephoneEditKeyPress(QChar& key); // the phone and the fax fields
    void PostCodeEditKeyPress(QChar& key);
    void eMailEditKeyPress(QChar& key);
    void TradeNameEditKeyPress(QChar& key); // every free-text one-line field
    // Enter is discarded once the memo no longer has the focus: the Enter that moved the focus on
    // adds no line break.
    void ProductsMemoKeyPress(QChar& key);
    // Digit keys (and for the importance the letters A to F) select an item; the key goes on to the list.
    void SeibestuCBoxKeyPress(QChar key);
    void BloodCBoxKeyPress(QChar key);
    void ABCCBoxKeyPress(QChar key);
    void FieldEnter(QWidget* field);
    void FieldExit(QWidget* field);
    void ShowCalendar();
    bool F2Handled = false;
    Qt::FocusReason FocusReason = Qt::OtherFocusReason; // of the last focus change of a one-line field
    QString PendingReading; // the last all-kana composition of the name field
    bool Closing = false;
};

extern TWarehousingForm* WarehousingForm;
