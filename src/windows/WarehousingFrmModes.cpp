// The entry window's modes: which controls each mode offers, how a customer is put into the
// controls, the reset that clears the window at every close, the field colours on entry and exit,
// the walk through the main grid's customers and cancelling.
#include "windows/WarehousingFrm.h"

#include "controls/Xnssrchitemedit.h"
#include "platform/Color.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "windows/MainFrm.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <cstdint>
#include <limits>

namespace {

// Background of the summary memo while it has the focus and can be edited; HighlightControl sets
// it and UnhighlightControl takes it away.
constexpr TColor kHighlightColour = 0x80FFFF;
// Background that SetControlReadOnly gives the one-line fields and the summary memo, and that a
// read-only memo keeps through HighlightControl and UnhighlightControl.
constexpr TColor kReadOnlyColour = 0xD9D9D9;

// Only the palette's Base role changes, which is the background of text-entry widgets; the
// widget's other colours stay.
void SetBackColour(QWidget* w, TColor colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, ToQColor(colour));
    w->setPalette(pal);
}

} // namespace

// Text that does not parse, or whose value lies outside the int range, yields no value and so
// becomes UnsetInt.
int ParseThousands(const QString& text)
{
    // The bounds are the int range held in a wider type, so any value that passes them survives
    // the cast to int unchanged.
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    return static_cast<int>(ParseGroupedInteger(text, kMin, kMax, GroupedOverflow::NoValue).value_or(UnsetInt));
}

// --- Per-control steps ---------------------------------------------------------------------------------

void TWarehousingForm::ResetControl(QWidget* c, bool clear)
{
    // Each branch handles one kind of control and returns; a control of no listed kind is left
    // untouched. Only text is cleared, and only when clear is set.
    if (auto* edit = qobject_cast<XnsSrchItemEdit*>(c)) {
        edit->setVisible(true);
        edit->setEnabled(true);
        edit->SetReadOnly(false);
        // Takes back the read-only colour that SetControlReadOnly gave the field.
        edit->SetColor(edit->ExitColor());
        edit->setFocusPolicy(Qt::StrongFocus);
        if (clear)
            edit->SetText(QString());
        // The plain fields never offer a candidate list; the search fields offer theirs again.
        edit->SetShowList(IsSearchField(edit));
        return;
    }
    // Buttons and the date control only become visible and enabled again, undoing the hiding done
    // in ReturnToViewMode.
    if (qobject_cast<QAbstractButton*>(c) || c == DateUpDown) {
        c->setVisible(true);
        c->setEnabled(true);
        return;
    }
    if (c == ProductsMemo) {
        ProductsMemo->setVisible(true);
        ProductsMemo->setEnabled(true);
        ProductsMemo->setReadOnly(false);
        SetBackColour(ProductsMemo, clWindow);
        if (clear)
            ProductsMemo->clear();
        ProductsMemo->setFocusPolicy(Qt::StrongFocus);
        // Undoes the right alignment that SetControlReadOnly may have set.
        ProductsMemo->document()->setDefaultTextOption(QTextOption(Qt::AlignLeft));
        return;
    }
    // The picture is cleared whatever clear says.
    if (c == PhotoImage) {
        ClearPhoto();
        return;
    }
    if (auto* label = qobject_cast<QLabel*>(c)) {
        label->setVisible(true);
        return;
    }
    if (auto* list = qobject_cast<QComboBox*>(c)) {
        // Its selection, and the honorific's text, stay.
        list->setEnabled(true);
        return;
    }
}

// The opposite of ResetControl for fields, the memo and lists. With click focus, Tab skips the
// control. Labels and buttons are not touched here.
void TWarehousingForm::SetControlReadOnly(QWidget* c)
{
    if (auto* edit = qobject_cast<XnsSrchItemEdit*>(c)) {
        edit->SetColor(kReadOnlyColour);
        edit->SetReadOnly(true);
        edit->setFocusPolicy(Qt::ClickFocus);
        edit->SetShowList(false);
        return;
    }
    if (c == ProductsMemo) {
        SetBackColour(ProductsMemo, kReadOnlyColour);
        ProductsMemo->setReadOnly(true);
        ProductsMemo->setFocusPolicy(Qt::ClickFocus);
        // The memo turns right-aligned only when its Tag is 0; any other Tag keeps its alignment.
        if (ProductsMemo->Tag == 0)
            ProductsMemo->document()->setDefaultTextOption(QTextOption(Qt::AlignRight));
        return;
    }
    if (auto* list = qobject_cast<QComboBox*>(c))
        list->setEnabled(false);
}

void TWarehousingForm::HighlightControl(QWidget* c)
{
    if (auto* edit = qobject_cast<XnsSrchItemEdit*>(c)) {
        // A plain field shows the highlight colour while it has the focus (its enter colour) and
        // puts the caret at the end, nothing selected; the search fields keep their own behaviour.
        if (!IsSearchField(edit)) {
            edit->deselect();
            edit->setCursorPosition(static_cast<int>(edit->text().size()));
        }
        return;
    }
    if (c == ProductsMemo) {
        // A read-only memo keeps its read-only colour; only the caret moves to the end.
        if (!ProductsMemo->isReadOnly())
            SetBackColour(ProductsMemo, kHighlightColour);
        QTextCursor cursor = ProductsMemo->textCursor();
        cursor.movePosition(QTextCursor::End);
        ProductsMemo->setTextCursor(cursor);
        return;
    }
    // A list keeps the window colour.
}

void TWarehousingForm::UnhighlightControl(QWidget* c)
{
    // The one-line fields take their exit colour themselves when they are left; a list keeps the
    // window colour.
    if (c == ProductsMemo && !ProductsMemo->isReadOnly())
        SetBackColour(ProductsMemo, clWindow);
}

void TWarehousingForm::ResetComponents(QWidget* owner)
{
    // findChildren searches recursively, so nested controls count. Only those also in Components
    // are reset, each with its text cleared.
    for (QWidget* c : owner->findChildren<QWidget*>())
        if (std::find(Components.begin(), Components.end(), c) != Components.end())
            ResetControl(c, true);
}

// --- Showing a customer --------------------------------------------------------------------------------

bool TWarehousingForm::IsSearchField(const QWidget* c) const
{
    // These four fields keep a candidate list; ResetControl and HighlightControl treat them apart
    // from the plain fields.
    return c == TradeNameEdit || c == FuriganaEdit || c == DiscrimDocFeeEdit || c == Address2Edit;
}

bool TWarehousingForm::ShowCustomer(const QString& number)
{
    const typCustomerData* found = Customers.FindCustomer(number);
    // For an unknown number, every control keeps whatever it showed before. Only CurrentNumber is
    // emptied.
    if (!found) {
        CurrentNumber.clear();
        return false;
    }
    const typCustomerData customer = *found;
    CurrentNumber = number;
    QString sign, serial, branch;
    customer.SplitNumber(sign, serial, branch);
    SignPartEdit->SetText(sign);
    ConsecutiveNumberEdit->SetText(serial);
    BranchTurnEdit->SetText(branch);

    CustomerDayEdit->SetText(customer.RegDate);
    TradeNameEdit->SetText(customer.Name);
    HonorificEdit->setEditText(customer.Honorific);
    FuriganaEdit->SetText(customer.Reading);
    CompanyEdit->SetText(customer.Company);

    // An index outside the list selects nothing rather than an invalid entry: index 7 in a
    // three-entry list gives -1.
    const auto select = [](QComboBox* list, int index) {
        list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
    };
    // An unset sex shows as SexMale, an unset blood type as BloodTypeNotStated.
    select(SeibestuCBox, customer.Sex == UnsetInt ? SexMale : customer.Sex);
    select(BloodCBox, customer.BloodType == UnsetInt ? BloodTypeNotStated : customer.BloodType);
    BirthYearEdit->SetText(IntFieldText(customer.BirthYear));

    QString month, day;
    // Birthday is read as "month/day": " 3 / 14" gives "3" and "14" after trimming. With no slash,
    // or an empty part, both fields are emptied. A part that is not a number shows as 1.
    const qsizetype slash = customer.Birthday.indexOf(QLatin1Char('/'));
    if (!customer.Birthday.isEmpty() && slash >= 0) {
        month = Trim(customer.Birthday.left(slash));
        day = Trim(customer.Birthday.mid(slash + 1));
    }
    if (!month.isEmpty() && !day.isEmpty()) {
        BirthMonthEdit->SetText(FormatIntW(StrToIntDef(month, 1)));
        BirthDayEdit->SetText(FormatIntW(StrToIntDef(day, 1)));
    } else {
        BirthMonthEdit->SetText(QString());
        BirthDayEdit->SetText(QString());
    }

    // An unset importance shows as ImportanceA. A value outside A to F selects the list's last
    // entry, so 99 does too.
    const int importance = customer.Importance == UnsetInt ? ImportanceA : customer.Importance;
    ABCCBox->setCurrentIndex(importance >= ImportanceA && importance <= ImportanceF ? importance
                                                                                    : ABCCBox->count() - 1);

    CustomerFeeEdit->SetText(customer.Department);
    PostEdit->SetText(customer.Post);
    PostCodeEdit->SetText(customer.ZipCode);
    DiscrimDocFeeEdit->SetText(customer.Address);
    Address2Edit->SetText(customer.Address2);
    CostEdit->SetText(customer.Phone);
    FAXEdit->SetText(customer.Fax);
    eMailEdit->SetText(customer.EMail);
    URLEdit->SetText(customer.Url);
    ProductsMemo->SetText(customer.Summary);
    NoteEdit->SetText(customer.Remarks);

    // The previous customer's photograph is cleared first, so a customer with none shows none.
    LoadStoredPhoto(customer.Photo);
    return true;
}

// --- Modes ---------------------------------------------------------------------------------------------

void TWarehousingForm::HideBranch()
{
    BranchTurnEdit->hide();
    BranchTurnLabel->hide();
    BranchTurnDispLabel->hide();
}

void TWarehousingForm::SetNumberFieldsReadOnly()
{
    // The three parts of the customer number stay fixed in both change modes.
    for (QWidget* c : {static_cast<QWidget*>(SignPartEdit), static_cast<QWidget*>(ConsecutiveNumberEdit),
                       static_cast<QWidget*>(BranchTurnEdit)})
        SetControlReadOnly(c);
}

void TWarehousingForm::SetModeButtons(bool view)
{
    // The buttons of view mode, or those of the change modes.
    NextRefBtn->setVisible(view);
    PrevRefBtn->setVisible(view);
    CustomerChgBtn->setVisible(view);
    ChangeSaveBtn->setVisible(!view);
    // The management button and the branch part stay hidden in every mode.
    WarehousingManagementBtn->hide();
    F2_2_Label->setVisible(!view);
    HideBranch();
}

// Does not call exec, so it serves both ViewMode before the window opens and CancelBtnClick while
// it is open.
void TWarehousingForm::ReturnToViewMode(const QString& number)
{
    setWindowTitle(QStringLiteral("顧客確認"));
    for (QWidget* c : DataControls)
        SetControlReadOnly(c);
    for (QWidget* c : {static_cast<QWidget*>(CustomerDayBtn), DateUpDown, static_cast<QWidget*>(PhotographIntakeBtn),
                       static_cast<QWidget*>(PhotographDeleteBtn)})
        c->hide();
    SetModeButtons(true);
    ShowCustomer(number);
    // Mode is 0 for view, 1 for adding, 2 for change, and 3 for a change begun from view. FormShow
    // and CancelBtnClick branch on it.
    Mode = 0;
}

void TWarehousingForm::ViewMode(const QString& number)
{
    ReturnToViewMode(number);
    // exec returns once the window closes, and done has by then reset every component.
    exec();
}

void TWarehousingForm::ChangeMode(const QString& number)
{
    setWindowTitle(QStringLiteral("顧客変更"));
    // Only the number fields need changing here, since every close leaves the controls reset and
    // editable.
    SetNumberFieldsReadOnly();
    SetModeButtons(false);
    ShowCustomer(number);
    Mode = 2;
    exec();
}

void TWarehousingForm::ViewToChangeMode(const QString& number)
{
    setWindowTitle(QStringLiteral("顧客変更"));
    // The window is already open in view mode, so its read-only fields and hidden buttons are
    // reset first. The text cleared here is refilled by ShowCustomer.
    for (QWidget* c : Components)
        ResetControl(c, true);
    SetNumberFieldsReadOnly();
    SetModeButtons(false);
    ShowCustomer(number);
    Mode = 3;
}

void TWarehousingForm::AddMode(std::vector<typCustomerData>& result)
{
    setWindowTitle(QStringLiteral("顧客追加"));
    for (QWidget* c : {static_cast<QWidget*>(ChangeSaveBtn), static_cast<QWidget*>(NextRefBtn),
                       static_cast<QWidget*>(PrevRefBtn), static_cast<QWidget*>(CustomerChgBtn)})
        c->hide();
    HideBranch();
    F2_2_Label->show();

    QString sign;
    int serial = 0;
    // If no sign comes back, the number fields stay empty. The serial is zero-padded to four
    // digits: 7 becomes "0007".
    Customers.NextFreeNumber(sign, serial);
    if (!sign.isEmpty()) {
        SignPartEdit->SetText(sign);
        ConsecutiveNumberEdit->SetText(QString::asprintf("%04d", serial));
    }
    const QDate today = QDate::currentDate();
    CustomerDayEdit->SetText(FormatDate(today.year(), today.month(), today.day()));
    SeibestuCBox->setCurrentIndex(SexNotStated);
    BloodCBox->setCurrentIndex(BloodTypeNotStated);
    // The last importance entry is the default for a new customer.
    ABCCBox->setCurrentIndex(ABCCBox->count() - 1);
    Mode = 1;
    exec();
    // FormShow empties AddedCustomers at each opening, so result holds only customers added in
    // this one.
    result = AddedCustomers;
}

// --- Life cycle ----------------------------------------------------------------------------------------

void TWarehousingForm::FormCreate()
{
    // Creation and every close reset alike, so each opening starts from cleared, editable
    // controls.
    for (QWidget* c : Components)
        ResetControl(c, true);
}

void TWarehousingForm::FormClose()
{
    for (QWidget* c : Components)
        ResetControl(c, true);
}

void TWarehousingForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only shows made by the program run FormShow. A show from the window system, such as
    // restoring the window, leaves AddedCustomers and the focus alone.
    if (!e->spontaneous())
        FormShow();
}

void TWarehousingForm::FormShow()
{
    AddedCustomers.clear();
    // In view mode nothing is editable, so the focus goes to Cancel; every other mode starts at
    // the trade name.
    if (Mode == 0)
        CancelBtn->setFocus(Qt::OtherFocusReason);
    else
        TradeNameEdit->setFocus(Qt::OtherFocusReason);
}

void TWarehousingForm::done(int result)
{
    // Hiding the window takes the focus from its field; that is no leaving of the field, and its
    // exit checks must not run on a window that is closing.
    Closing = true;
    // FormClose runs after the window is hidden, while Closing is still set; the flag drops only
    // once the reset is done.
    QDialog::done(result);
    FormClose();
    Closing = false;
}

void TWarehousingForm::CancelBtnClick()
{
    // In mode 3, cancel drops the changes and shows the same customer in view mode without
    // closing. Every other mode closes with reject.
    if (Mode == 3)
        ReturnToViewMode(CurrentNumber);
    else
        reject();
}

void TWarehousingForm::keyPressEvent(QKeyEvent* e)
{
    // Esc is the cancel button's key; the close box closes in every mode.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        CancelBtnClick();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TWarehousingForm::MoveRefBtnClick(QObject* sender)
{
    if (!MainForm)
        return;
    // NextRefBtn steps one row forward and any other sender one back. If the number returned is
    // unknown, ShowCustomer leaves the controls as they were.
    const QString number = MainForm->MoveSelection(sender == NextRefBtn ? 1 : -1);
    ShowCustomer(number);
}

void TWarehousingForm::CustomerChgBtnClick()
{
    if (!MainForm)
        return;
    const QString number = MainForm->MoveSelection(0);
    // A step of 0 gives the number of the customer that is switched to change mode.
    ViewToChangeMode(number);
    MainForm->RefreshSelectedRow();
    TradeNameEdit->setFocus(Qt::OtherFocusReason);
}
