// Saving the customer of the entry window: the checks in their order, the confirmation, the
// photograph written into the photograph folder, and the record put into the register (an add also
// moves the numbering on). The customer file itself is written when the main window saves or closes.
#include "windows/WarehousingFrm.h"

#include "controls/Xnssrchitemedit.h"
#include "data/MessageBoxes.h"
#include "platform/Text.h"
#include "windows/MainFrm.h"
#include "windows/SavedTextCheck.h"

#include <QComboBox>
#include <QPushButton>

namespace {

bool IsAsciiLetterOrDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9');
}

// A new customer's number: sign part 1 to 10 ASCII letters or digits, serial 1 to 4 ASCII digits.
// Anything else (pasted text included) could half-add a record or name a photograph outside its
// folder.
bool IsValidNewNumber(const QString& signPart, const QString& serial)
{
    if (signPart.isEmpty() || signPart.size() > 10 || serial.isEmpty() || serial.size() > 4)
        return false;
    for (QChar c : signPart)
        if (!IsAsciiLetterOrDigit(c))
            return false;
    for (QChar c : serial)
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return false;
    return true;
}

QString AsciiUpper(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (c.unicode() >= u'a' && c.unicode() <= u'z')
            c = QChar(c.unicode() - 0x20);
    return out;
}

} // namespace

std::vector<SavedText> TWarehousingForm::SavedTexts() const
{
    const auto text = [](const QString& label, XnsSrchItemEdit* field) {
        return SavedText{label, field->Text(), field};
    };
    // The birth year, month and day are stored as numbers, and the lists as positions: neither is text.
    return {
        text(QStringLiteral("顧客番号"), SignPartEdit),
        text(QStringLiteral("顧客番号"), ConsecutiveNumberEdit),
        text(QStringLiteral("顧客番号"), BranchTurnEdit),
        text(QStringLiteral("登録日"), CustomerDayEdit),
        text(QStringLiteral("お名前"), TradeNameEdit),
        SavedText{QStringLiteral("敬称"), HonorificEdit->currentText(), HonorificEdit},
        text(QStringLiteral("ﾌﾘｶﾞﾅ"), FuriganaEdit),
        text(QStringLiteral("勤務先名"), CompanyEdit),
        text(QStringLiteral("所属部署"), CustomerFeeEdit),
        text(QStringLiteral("役職"), PostEdit),
        text(QStringLiteral("郵便番号"), PostCodeEdit),
        text(QStringLiteral("住所"), DiscrimDocFeeEdit),
        text(QStringLiteral("住所２"), Address2Edit),
        text(QStringLiteral("電話番号"), CostEdit),
        text(QStringLiteral("FAX番号"), FAXEdit),
        text(QStringLiteral("E-Mail"), eMailEdit),
        text(QStringLiteral("URL"), URLEdit),
        SavedText{QStringLiteral("摘要"), ProductsMemo->Text(), ProductsMemo},
        text(QStringLiteral("備考"), NoteEdit),
    };
}

void TWarehousingForm::WarehousingManagementBtnClick(QObject* sender)
{
    const bool adding = sender == WarehousingManagementBtn;
    AddedCustomers.clear();

    // Before any other check, the confirmation and the photograph: a text the customer file cannot
    // hold is refused, never saved with "?" in place of its characters.
    if (!AllTextsCanBeSaved(this, SavedTexts()))
        return;

    QString signPart = SignPartEdit->Text();
    const QString serialText = ConsecutiveNumberEdit->Text();
    const QString branchText = BranchTurnEdit->Text();

    // A change saves the customer it was opened with: its number fields are read-only and may be
    // empty for a stored number without "-".
    if (adding ? signPart.isEmpty() || serialText.isEmpty() : CurrentNumber.isEmpty()) {
        ShowErrorW(this, u"顧客番号が入力されていません");
        return;
    }
    if (adding) {
        signPart = AsciiUpper(signPart);
        if (!IsValidNewNumber(signPart, serialText)) {
            ShowErrorW(this, u"顧客番号が正しくありません");
            return;
        }
    }
    const int serial = StrToIntDef(serialText, 0);
    const int branch = StrToIntDef(branchText, 0);
    typCustomerData composed;
    composed.ComposeNumber(signPart, serial, branch);
    // A change keeps the number the customer was opened with, whatever form it is stored in.
    const QString number = adding ? composed.Number : CurrentNumber;

    if (adding && Customers.FindByParts(signPart, serial, branch)) {
        ShowErrorW(this, u"顧客番号[%s]は既に登録済みです", number);
        return;
    }
    if (TradeNameEdit->Text().isEmpty()) {
        ShowErrorW(this, u"お名前が入力されていません");
        return;
    }
    if (CustomerDayEdit->Text().isEmpty()) {
        ShowErrorW(this, u"登録日が入力されていません");
        return;
    }
    const int birthYear = ParseThousands(Trim(BirthYearEdit->Text()));
    const QString monthText = Trim(BirthMonthEdit->Text());
    const QString dayText = Trim(BirthDayEdit->Text());
    QString birthday;
    if (!monthText.isEmpty() || !dayText.isEmpty()) {
        const int month = ParseThousands(monthText);
        const int day = ParseThousands(dayText);
        if (month == UnsetInt || day == UnsetInt) {
            ShowErrorW(this, u"誕生日の月と日は両方入力してください。");
            return;
        }
        birthday = QString::asprintf("%02d/%02d", month, day);
    }

    const int answer = adding ? AskYesNoW(this, u"顧客番号[%s] お名前[%s]を登録してもよろしいですか", number,
                                          TradeNameEdit->Text())
                              : AskYesNoW(this, u"顧客番号[%s]の顧客情報変更してもよろしいですか", number);
    if (answer != 0)
        return;

    typCustomerData added;
    typCustomerData* record = &added;
    if (!adding) {
        record = Customers.FindCustomer(CurrentNumber);
        if (!record) {
            ShowErrorW(this, u"顧客番号[%s]の顧客情報が見つかりません", number);
            return;
        }
    }

    QString photoName;
    if (HasPhoto()) {
        if (!WritePhoto(number, photoName))
            return;
    } else {
        photoName = Photo.keptName;
    }

    if (adding)
        record->Number = number;
    record->RegDate = CustomerDayEdit->Text();
    record->Name = TradeNameEdit->Text();
    record->Honorific = HonorificEdit->currentText();
    record->Reading = FuriganaEdit->Text();
    record->Sex = SeibestuCBox->currentIndex();
    record->BloodType = BloodCBox->currentIndex();
    record->BirthYear = birthYear;
    record->Birthday = birthday;
    const int importance = ABCCBox->currentIndex();
    record->Importance = importance >= ImportanceA && importance <= ImportanceF ? importance : ImportanceUndecided;
    record->Company = CompanyEdit->Text();
    record->Department = CustomerFeeEdit->Text();
    record->Post = PostEdit->Text();
    record->ZipCode = PostCodeEdit->Text();
    record->Address = DiscrimDocFeeEdit->Text();
    record->Address2 = Address2Edit->Text();
    record->Phone = CostEdit->Text();
    record->Fax = FAXEdit->Text();
    record->EMail = eMailEdit->Text();
    record->Url = URLEdit->Text();
    record->Photo = photoName;
    record->Summary = ProductsMemo->Text();
    record->Remarks = NoteEdit->Text();

    if (adding) {
        Customers.PutCustomer(added);
        Customers.SetNumberSeed(signPart, serial);
        AddedCustomers.push_back(added);
    }

    if (Mode == 3) {
        ReturnToViewMode(CurrentNumber);
        // The main grid shows the changed customer at once.
        if (MainForm)
            MainForm->RefreshSelectedRow();
        CancelBtn->setFocus(Qt::OtherFocusReason);
    } else {
        accept();
    }
}
