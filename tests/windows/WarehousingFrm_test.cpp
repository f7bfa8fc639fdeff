// The entry window: its modes, the display of a customer, the save with its checks, and the
// photograph.
#include "support/EntryWindowFixture.h"
#include "support/FileBytes.h"
#include "support/NotRegularFile.h"
#include "support/RecordingFileDialogs.h"

#include "data/MessageBoxes.h"
#include "platform/Cp932.h"
#include "platform/TextFile.h"
#include "windows/MainFrm.h"

#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>

namespace {

QString U(const char* utf8)
{
    // Same UTF-8 helper as in the input tests, so the case tables can use plain literals.
    return QString::fromUtf8(utf8);
}

// A small picture file in the given format; returns its bytes.
std::string WritePicture(const QString& path, const char* format, QColor colour = Qt::red)
{
    // A 6×4 picture. The clipboard test checks for this size later, and the returned bytes let
    // tests compare a stored photograph with its source.
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(colour);
    EXPECT_TRUE(image.save(path, format));
    return FileBytes(path);
}

// A control of the window, as a plain function a table of cases can hold.
template <auto Member> QWidget* FieldOf(const TWarehousingForm& form)
{
    // The member is a template argument, so each field gets its own plain function that reads the
    // control from whichever window is passed.
    return form.*Member;
}

// --- Modes ---------------------------------------------------------------------------------------------

TEST_F(EntryWindowTest, EachModeOffersItsControls)
{
    // The stored customer lets view, change and change-from-view modes load a record.
    Customers.PutCustomer(Customer(QStringLiteral("AB-0007"), U("山田")));
    const QString number = QStringLiteral("AB-0007");

    struct Case
    {
        const char* name;
        std::function<void()> open;
        std::function<void()> prepare; // run first while shown (the switch to change from view)
        const char* caption;
        // The cases give 0 for view, 1 for add, 2 for change and 3 for change from view.
        int mode;
        bool editing;     // date button, arrows, photograph intake and removal, F2 hint
        bool adding;      // the add button
        bool changing;    // the change button
        bool dataReadOnly;
        bool numberReadOnly;
    };
    std::vector<Case> cases = {
        {"view", [&] { form->ViewMode(number); }, {}, "顧客確認", 0, false, false, false, true, true},
        {"add", [&] { std::vector<typCustomerData> r; form->AddMode(r); }, {}, "顧客追加", 1, true, true, false,
         false, false},
        {"change", [&] { form->ChangeMode(number); }, {}, "顧客変更", 2, true, false, true, false, true},
        {"change from view", [&] { form->ViewMode(number); }, [&] { form->ViewToChangeMode(number); }, "顧客変更", 3,
         true, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WhileShown(c.open, [&] {
            // prepare runs while the window is shown, so the last case opens in view mode and only
            // then switches to change.
            if (c.prepare)
                c.prepare();
            EXPECT_EQ(form->windowTitle(), U(c.caption));
            EXPECT_EQ(form->Mode, c.mode);
            // The date button, the arrows, the photograph buttons and the F2 hint are visible only
            // in the three editing modes.
            for (QWidget* w : {static_cast<QWidget*>(form->CustomerDayBtn), form->DateUpDown,
                               static_cast<QWidget*>(form->PhotographIntakeBtn),
                               static_cast<QWidget*>(form->PhotographDeleteBtn), static_cast<QWidget*>(form->F2_2_Label)})
                EXPECT_EQ(w->isVisible(), c.editing) << w->metaObject()->className();
            EXPECT_EQ(form->WarehousingManagementBtn->isVisible(), c.adding);
            EXPECT_EQ(form->ChangeSaveBtn->isVisible(), c.changing);
            // Walking and the switch to change exist only in view mode.
            for (QPushButton* b : {form->PrevRefBtn, form->NextRefBtn, form->CustomerChgBtn})
                EXPECT_EQ(b->isVisible(), c.mode == 0);
            // The branch field and its labels stay hidden in every mode.
            for (QWidget* w : {static_cast<QWidget*>(form->BranchTurnEdit), static_cast<QWidget*>(form->BranchTurnLabel),
                               static_cast<QWidget*>(form->BranchTurnDispLabel)})
                EXPECT_FALSE(w->isVisible());
            for (QPushButton* b : {form->PhotoActualSizeBtn, form->ZipToAddressBtn, form->MapBtn, form->CancelBtn})
                EXPECT_TRUE(b->isVisible());

            EXPECT_EQ(form->SignPartEdit->ReadOnly(), c.numberReadOnly);
            EXPECT_EQ(form->ConsecutiveNumberEdit->ReadOnly(), c.numberReadOnly);
            // The number fields' colour follows their read-only state.
            EXPECT_EQ(form->SignPartEdit->Color(), c.numberReadOnly ? 0xD9D9D9u : clWindow);
            // Plain fields grey, search fields in their own read-only colour, lists disabled, memo grey;
            // none of them takes the focus by Tab.
            EXPECT_EQ(form->NoteEdit->ReadOnly(), c.dataReadOnly);
            EXPECT_EQ(form->NoteEdit->Color(), c.dataReadOnly ? 0xD9D9D9u : clWindow);
            EXPECT_EQ(form->TradeNameEdit->ReadOnly(), c.dataReadOnly);
            EXPECT_EQ(form->TradeNameEdit->ShowList(), !c.dataReadOnly);
            EXPECT_EQ(form->SeibestuCBox->isEnabled(), !c.dataReadOnly);
            EXPECT_EQ(form->HonorificEdit->isEnabled(), !c.dataReadOnly);
            // The memo carries its read-only state and colour through the widget's own flag and
            // palette instead of the edit's methods.
            EXPECT_EQ(form->ProductsMemo->isReadOnly(), c.dataReadOnly);
            EXPECT_EQ(FromQColor(form->ProductsMemo->palette().color(QPalette::Base)),
                      c.dataReadOnly ? 0xD9D9D9u : FromQColor(ToQColor(clWindow)));
            EXPECT_EQ(form->CostEdit->focusPolicy() == Qt::StrongFocus, !c.dataReadOnly);
            EXPECT_EQ(form->ProductsMemo->focusPolicy() == Qt::StrongFocus, !c.dataReadOnly);

            // View mode starts on the cancel button and add and change start on the name; the
            // focus after the switch from view is not checked.
            if (c.mode == 0) {
                EXPECT_EQ(form->focusWidget(), form->CancelBtn);
            } else if (c.mode != 3) {
                EXPECT_EQ(form->focusWidget(), form->TradeNameEdit);
            }
        });
        // Every close leaves an empty, editable window.
        EXPECT_TRUE(form->TradeNameEdit->Text().isEmpty());
        EXPECT_FALSE(form->NoteEdit->ReadOnly());
        EXPECT_TRUE(form->SeibestuCBox->isEnabled());
    }
}

TEST_F(EntryWindowTest, ShowCustomerPutsEveryFieldIntoItsControl)
{
    // A three-part number: the sign, the serial and the branch fields each receive one part.
    typCustomerData c = Customer(QStringLiteral("AB-0007-012"), U("山田　太郎"));
    c.Honorific = U("殿");
    c.Reading = U("ﾔﾏﾀﾞ");
    c.Sex = SexFemale;
    c.BloodType = BloodTypeAB;
    c.BirthYear = 1970;
    c.Birthday = QStringLiteral("03/05");
    c.Importance = 2;
    c.Company = U("株式会社");
    c.Department = U("営業部");
    c.Post = U("部長");
    c.ZipCode = QStringLiteral("1000001");
    c.Address = U("東京都");
    c.Address2 = U("ビル");
    c.Phone = QStringLiteral("03-1234");
    c.Fax = QStringLiteral("03-5678");
    c.EMail = QStringLiteral("a@b.jp");
    c.Url = QStringLiteral("https://x.jp/");
    c.Summary = QStringLiteral("line1\r\nline2");
    c.Remarks = U("備考");
    Customers.PutCustomer(c);

    ASSERT_TRUE(form->ShowCustomer(c.Number));
    EXPECT_EQ(form->CurrentNumber, c.Number);
    EXPECT_EQ(form->SignPartEdit->Text(), QStringLiteral("AB"));
    EXPECT_EQ(form->ConsecutiveNumberEdit->Text(), QStringLiteral("0007"));
    EXPECT_EQ(form->BranchTurnEdit->Text(), QStringLiteral("012"));
    EXPECT_EQ(form->CustomerDayEdit->Text(), QStringLiteral("2024/03/05"));
    EXPECT_EQ(form->TradeNameEdit->Text(), c.Name);
    EXPECT_EQ(form->HonorificEdit->currentText(), U("殿"));
    EXPECT_EQ(form->FuriganaEdit->Text(), c.Reading);
    EXPECT_EQ(form->SeibestuCBox->currentText(), U("女性"));
    EXPECT_EQ(form->BloodCBox->currentText(), U("AB型"));
    EXPECT_EQ(form->BirthYearEdit->Text(), QStringLiteral("1970"));
    // The stored 03/05 is shown as month 3 and day 5, without the leading zeros.
    EXPECT_EQ(form->BirthMonthEdit->Text(), QStringLiteral("3"));
    EXPECT_EQ(form->BirthDayEdit->Text(), QStringLiteral("5"));
    EXPECT_EQ(form->ABCCBox->currentText(), QStringLiteral("C"));
    EXPECT_EQ(form->PostCodeEdit->Text(), QStringLiteral("1000001")); // as stored
    EXPECT_EQ(form->eMailEdit->Text(), c.EMail);
    // The memo shows the stored \r\n as a plain \n, while Text gives the stored form back.
    EXPECT_EQ(form->ProductsMemo->toPlainText(), QStringLiteral("line1\nline2"));
    EXPECT_EQ(form->ProductsMemo->Text(), c.Summary);
    EXPECT_EQ(form->NoteEdit->Text(), c.Remarks);

    // An unknown number changes no control and forgets the current one.
    EXPECT_FALSE(form->ShowCustomer(QStringLiteral("ZZ-9999")));
    // Failing the lookup empties the current number, but the fields keep the previous customer.
    EXPECT_TRUE(form->CurrentNumber.isEmpty());
    EXPECT_EQ(form->TradeNameEdit->Text(), c.Name);
}

TEST_F(EntryWindowTest, CodedFieldsAndBirthdaysShowAsTheirListsAndParts)
{
    struct Case
    {
        int sex, blood, importance;
        const char* birthday;
        const char* sexText;
        const char* bloodText;
        const char* importanceText;
        const char* month;
        const char* day;
    };
    // An unset sex shows 男性, while unset blood and importance show 不明 and A. Out-of-range sex and
    // blood select nothing, and importance 99 or a negative value shows 未定. Birthdays without both
    // parts, or without a '/', show nothing; "ab/cd" shows 1 and 1, and spaced parts are trimmed.
    const Case cases[] = {
        {UnsetInt, UnsetInt, UnsetInt, "", "男性", "不明", "A", "", ""},
        {SexNotStated, BloodTypeO, 99, "7/", "不明", "O型", "未定", "", ""},
        {7, -1, 5, "/3", "", "", "F", "", ""},
        {SexMale, BloodTypeA, -3, "0305", "男性", "A型", "未定", "", ""},
        {SexMale, BloodTypeA, 0, "ab/cd", "男性", "A型", "A", "1", "1"},
        {SexMale, BloodTypeA, 0, " 12 / 31 ", "男性", "A型", "A", "12", "31"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.birthday);
        typCustomerData d = Customer(QStringLiteral("00-0001"), QStringLiteral("x"));
        d.Sex = c.sex;
        d.BloodType = c.blood;
        d.Importance = c.importance;
        d.Birthday = U(c.birthday);
        Customers.PutCustomer(d);
        ASSERT_TRUE(form->ShowCustomer(d.Number));
        EXPECT_EQ(form->SeibestuCBox->currentText(), U(c.sexText));
        EXPECT_EQ(form->BloodCBox->currentText(), U(c.bloodText));
        EXPECT_EQ(form->ABCCBox->currentText(), U(c.importanceText));
        EXPECT_EQ(form->BirthMonthEdit->Text(), U(c.month));
        EXPECT_EQ(form->BirthDayEdit->Text(), U(c.day));
    }

    // A number without "-" shows three empty number fields.
    Customers.PutCustomer(Customer(QStringLiteral("ABC"), QStringLiteral("y")));
    // Without a '-', the number cannot be split, so the sign and serial fields stay empty.
    ASSERT_TRUE(form->ShowCustomer(QStringLiteral("ABC")));
    EXPECT_TRUE(form->SignPartEdit->Text().isEmpty());
    EXPECT_TRUE(form->ConsecutiveNumberEdit->Text().isEmpty());
}

TEST_F(EntryWindowTest, AddModeProposesTheNextNumberWithOrWithoutASettingsFile)
{
    // Without a settings file: "00" and serial 0, so 0001.
    Customers.ReadNumberingState();
    // Reading the state with no settings file present gives the default sign and serial.
    std::vector<typCustomerData> added;
    WhileShown([&] { form->AddMode(added); }, [&] {
        EXPECT_EQ(form->SignPartEdit->Text(), QStringLiteral("00"));
        EXPECT_EQ(form->ConsecutiveNumberEdit->Text(), QStringLiteral("0001"));
        const QDate today = QDate::currentDate();
        // The proposed date is today in the program's own date format.
        EXPECT_EQ(form->CustomerDayEdit->Text(), FormatDate(today.year(), today.month(), today.day()));
        EXPECT_EQ(form->SeibestuCBox->currentText(), U("不明"));
        EXPECT_EQ(form->BloodCBox->currentText(), U("不明"));
        EXPECT_EQ(form->ABCCBox->currentText(), U("未定"));
    });
    // Closing without a save adds nothing to the caller's list.
    EXPECT_TRUE(added.empty());

    // With one: its sign part and the serial after its last one (a used serial is skipped).
    ASSERT_TRUE(WriteFileAtomically(dir.path() + QStringLiteral("/ledgora.ini"),
                                    ToCodePage(U("[設定]\r\n顧客番号_記号部=AB\r\n顧客番号_連番部=7\r\n"))));
    // The settings give sign AB and serial 7. Since AB-0008 is stored, the proposal goes past it
    // to 0009.
    Customers.ReadNumberingState();
    Customers.PutCustomer(Customer(QStringLiteral("AB-0008"), QStringLiteral("x")));
    typCustomerData viewed = Customer(QStringLiteral("ZZ-0001"), QStringLiteral("viewed"));
    viewed.Honorific = U("御中");
    Customers.PutCustomer(viewed);
    // A customer with honorific 御中 is viewed first, so the next add shows which fields carry over.
    WhileShown([&] { form->ViewMode(QStringLiteral("ZZ-0001")); }, [] {});
    WhileShown([&] { form->AddMode(added); }, [&] {
        EXPECT_EQ(form->SignPartEdit->Text(), QStringLiteral("AB"));
        EXPECT_EQ(form->ConsecutiveNumberEdit->Text(), QStringLiteral("0009"));
        // After viewing a customer: empty fields; only the honorific keeps its last text.
        EXPECT_TRUE(form->TradeNameEdit->Text().isEmpty());
        // The honorific is the only field that keeps the last text shown.
        EXPECT_EQ(form->HonorificEdit->currentText(), U("御中"));
    });

    // No serial left: the number fields stay empty.
    Customers.SetNumberSeed(QStringLiteral("AB"), 9999);
    // With the seed at 9999 no four-digit serial is left, so both number fields are left empty
    // instead of being filled.
    WhileShown([&] { form->AddMode(added); }, [&] {
        EXPECT_TRUE(form->SignPartEdit->Text().isEmpty());
        EXPECT_TRUE(form->ConsecutiveNumberEdit->Text().isEmpty());
    });
}

// --- Saving --------------------------------------------------------------------------------------------

TEST_F(EntryWindowTest, SaveChecksInOrderAndReportsTheFirstFailure)
{
    // The stored AB-0007 gives the duplicate cases something to collide with.
    Customers.PutCustomer(Customer(QStringLiteral("AB-0007"), QStringLiteral("existing")));
    struct Case
    {
        const char* sign;
        const char* serial;
        const char* name;
        const char* date;
        const char* month;
        const char* day;
        const char* message; // "" when every check passes (the confirmation follows)
    };
    // The number comes first: missing, then malformed (a '-' or path characters in the sign, a
    // sign too long, a serial that is not one to four half-width digits), then already stored,
    // where "ab" and a padded serial both match AB-0007. Then comes the name; a name of spaces
    // passes that check. Then the date, then a birthday month without a day or a day without a
    // month. Range is not checked here, so 13/40 passes.
    const Case cases[] = {
        {"", "", "", "", "", "", "顧客番号が入力されていません"},
        {"AB", "", "", "", "", "", "顧客番号が入力されていません"},
        {"A-B", "1", "", "", "", "", "顧客番号が正しくありません"},
        {"ABCDEFGHIJK", "1", "", "", "", "", "顧客番号が正しくありません"},
        {"AB", "12a", "", "", "", "", "顧客番号が正しくありません"},
        {"AB", "12345", "", "", "", "", "顧客番号が正しくありません"},
        {"AB", "１２", "", "", "", "", "顧客番号が正しくありません"},
        {"../x", "1", "", "", "", "", "顧客番号が正しくありません"},
        {"AB", "7", "", "", "", "", "顧客番号[AB-0007]は既に登録済みです"},
        {"ab", "0007", "", "", "", "", "顧客番号[AB-0007]は既に登録済みです"},
        {"AB", "8", "", "", "", "", "お名前が入力されていません"},
        {"AB", "8", "  ", "", "3", "", "登録日が入力されていません"},
        {"AB", "8", "x", "2024/01/01", "3", "", "誕生日の月と日は両方入力してください。"},
        {"AB", "8", "x", "2024/01/01", "", "5", "誕生日の月と日は両方入力してください。"},
        {"AB", "8", "x", "2024/01/01", "ab", "5", "誕生日の月と日は両方入力してください。"},
        {"AB", "8", "  ", "2024/01/01", "13", "40", ""},
        {"AB", "8", "x", "2024/01/01", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sign) + "/" + c.serial + "/" + c.name + "/" + c.month + "/" + c.day);
        presenter.boxes.clear();
        // Answering No to the confirmation keeps the passing cases from storing anything.
        presenter.Answer({IdNo});
        form->SignPartEdit->SetText(U(c.sign)); // as pasted: the key filter does not see it
        form->ConsecutiveNumberEdit->SetText(U(c.serial));
        form->TradeNameEdit->SetText(U(c.name));
        form->CustomerDayEdit->SetText(U(c.date));
        form->BirthMonthEdit->SetText(U(c.month));
        form->BirthDayEdit->SetText(U(c.day));
        // Called directly with the add button as the sender, which selects the add path.
        form->WarehousingManagementBtnClick(form->WarehousingManagementBtn);
        ASSERT_EQ(presenter.boxes.size(), 1u);
        if (*c.message) {
            EXPECT_EQ(presenter.boxes[0].kind, MessageKind::Error);
            EXPECT_EQ(presenter.boxes[0].text, U(c.message));
        } else {
            EXPECT_EQ(presenter.boxes[0].kind, MessageKind::YesNo);
            EXPECT_EQ(presenter.boxes[0].text,
                      U("顧客番号[AB-0008] お名前[%1]を登録してもよろしいですか").arg(U(c.name)));
        }
        // Nothing was stored, and the window keeps what was typed.
        EXPECT_EQ(Customers.GetCount(), 1);
        EXPECT_TRUE(form->AddedCustomers.empty());
        EXPECT_EQ(form->TradeNameEdit->Text(), U(c.name));
    }
}

// Any field with characters the customer file cannot hold stops the save before every other check.
// The box names the field that comes first in tab order, lists the distinct characters and puts
// the focus there.
TEST_F(EntryWindowTest, TextTheCustomerFileCannotHoldIsRefusedBeforeAnyOtherCheck)
{
    const QString picture = dir.path() + QStringLiteral("/p.png");
    WritePicture(picture, "PNG");
    using Field = QWidget* (*)(const TWarehousingForm&);
    struct Typed
    {
        Field field;
        const char* text;
    };
    struct Case
    {
        std::vector<Typed> typed; // over a number, name and date that pass every other check
        const char* label;        // "" when every text can be saved: the confirmation follows
        const char* refused;      // the characters the box names
        Field focus;
    };
    // One function per control, so a case can name several fields and the control to focus.
    const Field name = FieldOf<&TWarehousingForm::TradeNameEdit>;
    const Field company = FieldOf<&TWarehousingForm::CompanyEdit>;
    const Field address = FieldOf<&TWarehousingForm::DiscrimDocFeeEdit>;
    const Field department = FieldOf<&TWarehousingForm::CustomerFeeEdit>;
    const Field summary = FieldOf<&TWarehousingForm::ProductsMemo>;
    const Field note = FieldOf<&TWarehousingForm::NoteEdit>;
    const Field honorific = FieldOf<&TWarehousingForm::HonorificEdit>;
    const Field sign = FieldOf<&TWarehousingForm::SignPartEdit>;
    const Field url = FieldOf<&TWarehousingForm::URLEdit>;
    const Case cases[] = {
        {{{name, "𠮷田"}}, "お名前", "𠮷（U+20BB7）", name},
        {{{company, "Café"}}, "勤務先名", "é（U+00E9）", company},
        // Each character once, in the order it first appears.
        {{{address, "東😀京😀ß"}}, "住所", "😀（U+1F600）、ß（U+00DF）", address},
        {{{honorific, "様ß"}}, "敬称", "ß（U+00DF）", honorific},
        {{{summary, "一行目\n😀"}}, "摘要", "😀（U+1F600）", summary},
        // Tag characters draw nothing: the box names them by their code points.
        {{{note, "メモ\U000E0001\U000E0041"}}, "備考", "U+E0001、U+E0041", note},
        // The first field in tab order: 所属部署 comes before 摘要 and 備考 there.
        {{{note, "é"}, {summary, "Café"}, {department, "😀"}}, "所属部署", "😀（U+1F600）", department},
        // Ahead of the checks that would refuse the number and the empty name.
        {{{sign, "𠮷"}, {name, ""}}, "顧客番号", "𠮷（U+20BB7）", sign},
        {{{name, ""}, {url, "https://例.jp/😀"}}, "URL", "😀（U+1F600）", url},
        // Characters CP932 holds, those it maps to another code point among them, save as typed.
        {{{name, "髙﨑"}, {address, "①㈱～"}, {summary, "〜−¢"}}, "", "", nullptr},
    };
    // Puts text into whichever control type the field is: the search edit's SetText, the honorific
    // list's edit text, or otherwise the memo's plain text.
    const auto type = [](QWidget* field, const QString& text) {
        if (auto* edit = qobject_cast<XnsSrchItemEdit*>(field))
            edit->SetText(text);
        else if (auto* list = qobject_cast<QComboBox*>(field))
            list->setEditText(text);
        else
            static_cast<TEntryMemo*>(field)->setPlainText(text);
    };
    // Reads the text back in the same three ways, so the refused cases can check that nothing
    // typed was changed.
    const auto shown = [](QWidget* field) {
        if (auto* edit = qobject_cast<XnsSrchItemEdit*>(field))
            return edit->Text();
        if (auto* list = qobject_cast<QComboBox*>(field))
            return list->currentText();
        return static_cast<TEntryMemo*>(field)->toPlainText();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Emptying the store and the serial makes every case propose 00-0001, which the last
        // case's photograph name relies on.
        Customers.ClearCustomers();
        Customers.LastSerial = 0;
        presenter.boxes.clear();
        std::vector<typCustomerData> added;
        WhileShown([&] { form->AddMode(added); }, [&] {
            // A name and a date that pass their checks, so only the unstorable text can be what
            // refuses the save.
            form->TradeNameEdit->SetText(QStringLiteral("x"));
            form->CustomerDayEdit->SetText(QStringLiteral("2024/01/01"));
            form->HonorificEdit->setEditText(U("様")); // an add keeps the last honorific
            for (const Typed& t : c.typed)
                type(t.field(*form), U(t.text));
            // A loaded photograph lets the refused cases show that no photograph file was written.
            ASSERT_TRUE(form->LoadPhotoFile(picture));
            // The focus is first moved to the add button, so the later check proves the refusal
            // itself moved it to the field.
            form->WarehousingManagementBtn->setFocus();
            form->WarehousingManagementBtn->click();
            // Only the case that can be saved has no label; its results are checked after the
            // window closes.
            if (!*c.label)
                return;
            ASSERT_EQ(presenter.boxes.size(), 1u);
            EXPECT_EQ(presenter.boxes[0].kind, MessageKind::Error);
            EXPECT_EQ(presenter.boxes[0].owner, form.get());
            EXPECT_EQ(presenter.boxes[0].text, U(c.label) + U("に保存できない文字が含まれています：") + U(c.refused) +
                                                   U("\n別の文字に置き換えてください。"));
            EXPECT_EQ(form->focusWidget(), c.focus(*form));
            // Nothing stored, no photograph written, the window open with everything as typed.
            EXPECT_TRUE(form->isVisible());
            EXPECT_EQ(form->Mode, 1);
            EXPECT_EQ(Customers.GetCount(), 0);
            // The serial is not moved on by a refused save.
            EXPECT_EQ(Customers.LastSerial, 0);
            EXPECT_TRUE(form->AddedCustomers.empty());
            EXPECT_TRUE(QDir(dir.path() + QStringLiteral("/PHOTO")).isEmpty());
            // The photograph stays loaded in the window even though nothing was written.
            EXPECT_TRUE(form->HasPhoto());
            for (const Typed& t : c.typed)
                EXPECT_EQ(shown(t.field(*form)), U(t.text));
        });
        if (*c.label) {
            EXPECT_TRUE(added.empty());
            continue;
        }
        ASSERT_EQ(presenter.boxes.size(), 1u);
        EXPECT_EQ(presenter.boxes[0].kind, MessageKind::YesNo);
        // The save went through: one customer added, holding the CP932-mapped characters exactly
        // as typed, and the photograph written under the new number.
        ASSERT_EQ(added.size(), 1u);
        EXPECT_EQ(added[0].Name, U("髙﨑"));
        EXPECT_EQ(added[0].Address, U("①㈱～"));
        EXPECT_EQ(added[0].Summary, U("〜−¢"));
        EXPECT_TRUE(QFile::exists(PhotoPath(QStringLiteral("00-0001.PNG"))));
    }
}

// The change path refuses unstorable text in the same way as the add path.
TEST_F(EntryWindowTest, RefusedChangeKeepsTheWindowOpenAndTheStoredCustomer)
{
    Customers.PutCustomer(Customer(QStringLiteral("AB-0007"), U("山田")));
    WhileShown([&] { form->ChangeMode(QStringLiteral("AB-0007")); }, [&] {
        form->TradeNameEdit->SetText(U("𠮷田"));
        form->ChangeSaveBtn->setFocus();
        form->ChangeSaveBtn->click();
        EXPECT_EQ(
            Messages(),
            QStringList{U("お名前に保存できない文字が含まれています：𠮷（U+20BB7）\n別の文字に置き換えてください。")});
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->Mode, 2);
        EXPECT_EQ(form->TradeNameEdit->Text(), U("𠮷田"));
        // The focus goes back to the refused field, just as in add mode.
        EXPECT_EQ(form->focusWidget(), form->TradeNameEdit);
    });
    // After the window closes, the stored record still has its old name.
    EXPECT_EQ(Customers.FindCustomer(QStringLiteral("AB-0007"))->Name, U("山田"));
}

TEST_F(EntryWindowTest, AddStoresTheRecordAndMovesTheNumberingOn)
{
    std::vector<typCustomerData> added;
    WhileShown([&] { form->AddMode(added); }, [&] {
        // The sign is typed in lower case and stored in upper case, as the numbering state shows
        // at the end.
        form->SignPartEdit->SetText(QStringLiteral("ab"));
        form->ConsecutiveNumberEdit->SetText(QStringLiteral("7"));
        // The name keeps its spaces: they appear in the confirmation and in the stored record.
        form->TradeNameEdit->SetText(U(" 山田 "));
        form->HonorificEdit->setEditText(U("様"));
        form->FuriganaEdit->SetText(U("ﾔﾏﾀﾞ"));
        form->SeibestuCBox->setCurrentIndex(1);
        // With no blood type selected, the index is -1 and it is stored as -1.
        form->BloodCBox->setCurrentIndex(-1);
        // Spaces and the thousands separator are accepted, and the year is stored as 1985.
        form->BirthYearEdit->SetText(QStringLiteral(" 1,985 "));
        form->BirthMonthEdit->SetText(QStringLiteral("3"));
        form->BirthDayEdit->SetText(QStringLiteral("5"));
        form->PostCodeEdit->SetText(QStringLiteral("100-0001"));
        // The memo's \n is stored as \r\n.
        form->ProductsMemo->setPlainText(QStringLiteral("a\nb"));
        form->NoteEdit->SetText(QStringLiteral(" n "));
        // The presenter holds no scripted answer here; the single box is the confirmation, and the
        // save then closes the window.
        form->WarehousingManagementBtnClick(form->WarehousingManagementBtn);
        EXPECT_FALSE(form->isVisible());
    });
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].text, U("顧客番号[AB-0007] お名前[ 山田 ]を登録してもよろしいですか"));
    ASSERT_EQ(added.size(), 1u);
    const typCustomerData* stored = Customers.FindCustomer(QStringLiteral("AB-0007"));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->Name, U(" 山田 "));
    EXPECT_EQ(stored->Honorific, U("様"));
    EXPECT_EQ(stored->Sex, SexFemale);
    EXPECT_EQ(stored->BloodType, -1);
    EXPECT_EQ(stored->BirthYear, 1985);
    EXPECT_EQ(stored->Birthday, QStringLiteral("03/05"));
    EXPECT_EQ(stored->Importance, ImportanceUndecided);
    EXPECT_EQ(stored->ZipCode, QStringLiteral("100-0001"));
    EXPECT_EQ(stored->Summary, QStringLiteral("a\r\nb"));
    EXPECT_EQ(stored->Remarks, QStringLiteral(" n "));
    EXPECT_TRUE(stored->Photo.isEmpty());
    EXPECT_EQ(added[0].Number, stored->Number);
    // The numbering state takes the sign and the serial that were entered, so the next proposal
    // follows 7.
    EXPECT_EQ(Customers.SignPart, QStringLiteral("AB"));
    EXPECT_EQ(Customers.LastSerial, 7);

    // The next add proposes the serial after the one entered, even below the last one.
    WhileShown([&] { form->AddMode(added); },
               [&] { EXPECT_EQ(form->ConsecutiveNumberEdit->Text(), QStringLiteral("0008")); });
    // The second add is closed without saving and adds nothing.
    EXPECT_TRUE(added.empty());
}

TEST_F(EntryWindowTest, ChangeFindsTheRecordByTheNumberItWasOpenedWith)
{
    // Stored numbers of other forms are changed in place and keep their number.
    for (const char* number : {"AB-7", "x/../y-0001", "NODASH", "AB-0007-000"}) {
        // These numbers would fail the add path's number check, yet a change finds the record by
        // the number it was opened with, so none of them is refused or renumbered.
        SCOPED_TRACE(number);
        Customers.ClearCustomers();
        Customers.PutCustomer(Customer(QStringLiteral("AB-0007"), QStringLiteral("other")));
        Customers.PutCustomer(Customer(U(number), QStringLiteral("before")));
        presenter.boxes.clear();
        WhileShown([&] { form->ChangeMode(U(number)); }, [&] {
            form->TradeNameEdit->SetText(QStringLiteral("after"));
            // The change button as the sender selects the change path.
            form->WarehousingManagementBtnClick(form->ChangeSaveBtn);
        });
        ASSERT_EQ(presenter.boxes.size(), 1u);
        EXPECT_EQ(presenter.boxes[0].text, U("顧客番号[%1]の顧客情報変更してもよろしいですか").arg(U(number)));
        EXPECT_EQ(Customers.FindCustomer(U(number))->Name, QStringLiteral("after"));
        EXPECT_EQ(Customers.FindCustomer(QStringLiteral("AB-0007"))->Name, QStringLiteral("other"));
        // Two records remain: the change replaced the opened one and added nothing.
        EXPECT_EQ(Customers.GetCount(), 2);
    }
}

TEST_F(EntryWindowTest, ChangeFromViewSavesBackToViewAndRefreshesTheGridRow)
{
    // The global main form is pointed at a local window so that walking and the grid refresh use
    // its grid; it is set back at the end.
    TMainForm main;
    MainForm = &main;
    main.SetupGridColumns();
    Customers.PutCustomer(Customer(QStringLiteral("00-0001"), QStringLiteral("first")));
    Customers.PutCustomer(Customer(QStringLiteral("00-0002"), QStringLiteral("second")));
    main.RefreshGrid();
    // Row 1 is expected to hold 00-0001, which the walk back below confirms.
    main.CustomerGrid->SetRow(1);

    WhileShown([&] { form->ViewMode(QStringLiteral("00-0001")); }, [&] {
        // Walking: the last row keeps the selection and shows the same customer again.
        form->NextRefBtn->click();
        // Next moves to the second customer; a second Next on the last row keeps showing it.
        EXPECT_EQ(form->TradeNameEdit->Text(), QStringLiteral("second"));
        form->NextRefBtn->click();
        EXPECT_EQ(form->TradeNameEdit->Text(), QStringLiteral("second"));
        form->PrevRefBtn->click();
        EXPECT_EQ(form->CurrentNumber, QStringLiteral("00-0001"));

        form->CustomerChgBtn->click();
        EXPECT_EQ(form->Mode, 3);
        form->TradeNameEdit->SetText(QStringLiteral("renamed"));
        // Cancel goes back to the stored values in view mode.
        form->CancelBtn->click();
        // Cancel from change-from-view returns to view mode with the stored values instead of
        // closing the window.
        EXPECT_EQ(form->Mode, 0);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->TradeNameEdit->Text(), QStringLiteral("first"));

        form->CustomerChgBtn->click();
        form->TradeNameEdit->SetText(QStringLiteral("renamed"));
        form->ChangeSaveBtn->click();
        // A save from change-from-view returns to view mode, read-only, showing the saved values.
        EXPECT_EQ(form->Mode, 0);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->windowTitle(), U("顧客確認"));
        EXPECT_TRUE(form->TradeNameEdit->ReadOnly());
        EXPECT_EQ(form->TradeNameEdit->Text(), QStringLiteral("renamed"));
    });
    // The grid row of the saved customer now shows the new name.
    EXPECT_EQ(main.CustomerGrid->GetCellText(1, 3), QStringLiteral("renamed"));
    MainForm = nullptr;
}

// --- Photograph ----------------------------------------------------------------------------------------

TEST_F(EntryWindowTest, WalkingToACustomerWithoutAPhotographShowsNoneSet)
{
    TMainForm main;
    MainForm = &main;
    main.SetupGridColumns();
    // Only the first customer has a photograph file and a Photo name.
    WritePicture(PhotoPath(QStringLiteral("00-0001.PNG")), "PNG");
    typCustomerData withPhoto = Customer(QStringLiteral("00-0001"), QStringLiteral("first"));
    withPhoto.Photo = QStringLiteral("00-0001.PNG");
    Customers.PutCustomer(withPhoto);
    Customers.PutCustomer(Customer(QStringLiteral("00-0002"), QStringLiteral("second")));
    main.RefreshGrid();
    main.CustomerGrid->SetRow(1);

    WhileShown([&] { form->ViewMode(QStringLiteral("00-0001")); }, [&] {
        EXPECT_TRUE(form->HasPhoto());
        form->NextRefBtn->click();
        // Walking to a customer without a photograph drops the previous picture instead of keeping
        // it on screen.
        EXPECT_FALSE(form->HasPhoto());
        EXPECT_TRUE(form->ImageUnSetupLabel->isVisible());
        form->PrevRefBtn->click();
        EXPECT_TRUE(form->HasPhoto());
    });
    MainForm = nullptr;
}

TEST_F(EntryWindowTest, PhotographBytesSurviveTwoChangeSaves)
{
    const QString source = dir.path() + QStringLiteral("/picture.jpg");
    // The source bytes are kept to compare with the stored file after each save.
    const std::string jpeg = WritePicture(source, "JPEG");
    Customers.PutCustomer(Customer(QStringLiteral("AB-0007"), QStringLiteral("x")));

    WhileShown([&] { form->ChangeMode(QStringLiteral("AB-0007")); }, [&] {
        ASSERT_TRUE(form->LoadPhotoFile(source));
        EXPECT_FALSE(form->ImageUnSetupLabel->isVisible());
        form->WarehousingManagementBtnClick(form->ChangeSaveBtn);
    });
    // The stored name is the number plus the upper-case name of the picture's format.
    EXPECT_EQ(Customers.FindCustomer(QStringLiteral("AB-0007"))->Photo, QStringLiteral("AB-0007.JPEG"));
    // Two more saves without touching the photograph must leave the file byte for byte as first
    // written.
    for (int i = 0; i < 2; ++i) {
        WhileShown([&] { form->ChangeMode(QStringLiteral("AB-0007")); }, [&] {
            EXPECT_TRUE(form->HasPhoto());
            form->WarehousingManagementBtnClick(form->ChangeSaveBtn);
        });
        EXPECT_EQ(FileBytes(PhotoPath(QStringLiteral("AB-0007.JPEG"))), jpeg);
    }

    // Removed and saved: Photo empties and the file stays.
    WhileShown([&] { form->ChangeMode(QStringLiteral("AB-0007")); }, [&] {
        form->PhotographDeleteBtn->click();
        EXPECT_FALSE(form->HasPhoto());
        EXPECT_TRUE(form->ImageUnSetupLabel->isVisible());
        form->WarehousingManagementBtnClick(form->ChangeSaveBtn);
    });
    EXPECT_TRUE(Customers.FindCustomer(QStringLiteral("AB-0007"))->Photo.isEmpty());
    EXPECT_TRUE(QFile::exists(PhotoPath(QStringLiteral("AB-0007.JPEG"))));
}

TEST_F(EntryWindowTest, PhotographFileIsNamedByItsTypeAndNeverLeavesThePhotoFolder)
{
    struct Case
    {
        const char* source;
        const char* format;
        const char* number;
        const char* stored;
    };
    // The stored name is the number with each '/' and '.' turned into '_' (x/../y-0001 gives
    // x____y-0001), plus PNG, BMP or JPEG. Any other format is stored as PNG.
    const Case cases[] = {
        {"p.png", "PNG", "AB-0001", "AB-0001.PNG"},
        {"p.bmp", "BMP", "AB-0002", "AB-0002.BMP"},
        {"p.jpeg", "JPEG", "x/../y-0001", "x____y-0001.JPEG"},
        {"p.ico", "ICO", "AB-0003", "AB-0003.PNG"}, // neither of the three: kept as PNG
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const QString source = dir.path() + QLatin1Char('/') + U(c.source);
        const std::string bytes = WritePicture(source, c.format);
        Customers.PutCustomer(Customer(U(c.number), QStringLiteral("x")));
        WhileShown([&] { form->ChangeMode(U(c.number)); }, [&] {
            ASSERT_TRUE(form->LoadPhotoFile(source));
            form->WarehousingManagementBtnClick(form->ChangeSaveBtn);
        });
        EXPECT_EQ(Customers.FindCustomer(U(c.number))->Photo, U(c.stored));
        const std::string written = FileBytes(PhotoPath(U(c.stored)));
        // PNG, BMP and JPEG are copied byte for byte; the icon is written anew, so only the PNG
        // signature is checked.
        if (QByteArray(c.format) != "ICO")
            EXPECT_EQ(written, bytes);
        else
            EXPECT_TRUE(written.starts_with("\x89PNG"));
    }
}

TEST_F(EntryWindowTest, MissingPhotographShowsNoneAndASaveKeepsItsName)
{
    typCustomerData c = Customer(QStringLiteral("AB-0007"), QStringLiteral("x"));
    c.Photo = QStringLiteral("AB-0007.JPEG");
    Customers.PutCustomer(c);
    typCustomerData outside = Customer(QStringLiteral("AB-0008"), QStringLiteral("y"));
    // A Photo name that leads out of the photograph folder.
    outside.Photo = QStringLiteral("../ledgora.ini");
    Customers.PutCustomer(outside);
    // A pipe under the photograph's name is never waited on.
    const HangGuard guard;
    typCustomerData pipe = Customer(QStringLiteral("AB-0009"), QStringLiteral("z"));
    pipe.Photo = QStringLiteral("AB-0009.PNG");
    Customers.PutCustomer(pipe);
    ASSERT_TRUE(PlaceNotRegularFile(NotRegularKind::Pipe, PhotoPath(pipe.Photo)));

    // In all three cases (missing file, path outside the folder, a pipe) the window shows no
    // photograph, the save goes through, and Photo keeps its stored name.
    for (const typCustomerData* d : {&c, &outside, &pipe}) {
        WhileShown([&] { form->ChangeMode(d->Number); }, [&] {
            EXPECT_FALSE(form->HasPhoto());
            EXPECT_TRUE(form->ImageUnSetupLabel->isVisible());
            form->TradeNameEdit->SetText(QStringLiteral("changed"));
            form->WarehousingManagementBtnClick(form->ChangeSaveBtn);
        });
        EXPECT_EQ(Customers.FindCustomer(d->Number)->Name, QStringLiteral("changed"));
        EXPECT_EQ(Customers.FindCustomer(d->Number)->Photo, d->Photo);
    }
    // None of these cases reports a failure.
    EXPECT_TRUE(Messages().filter(U("失敗")).isEmpty());
}

TEST_F(EntryWindowTest, FailedPhotographWriteNamesThePathAndStoresNothing)
{
    const QString source = dir.path() + QStringLiteral("/p.png");
    WritePicture(source, "PNG");
    // Removing the photograph folder makes the write fail.
    ASSERT_TRUE(QDir(dir.path()).rmdir(QStringLiteral("PHOTO")));
    std::vector<typCustomerData> added;
    WhileShown([&] { form->AddMode(added); }, [&] {
        form->TradeNameEdit->SetText(QStringLiteral("x"));
        ASSERT_TRUE(form->LoadPhotoFile(source));
        form->WarehousingManagementBtnClick(form->WarehousingManagementBtn);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->TradeNameEdit->Text(), QStringLiteral("x"));
    });
    // The first box is the confirmation and the second is the error naming the path. The record,
    // the serial and the caller's list all stay unchanged, and the window stays open.
    ASSERT_EQ(presenter.boxes.size(), 2u);
    EXPECT_EQ(presenter.boxes[1].kind, MessageKind::Error);
    EXPECT_TRUE(presenter.boxes[1].text.contains(PhotoPath(QStringLiteral("00-0001.PNG"))));
    EXPECT_TRUE(added.empty());
    EXPECT_EQ(Customers.GetCount(), 0);
    EXPECT_EQ(Customers.LastSerial, 0);
}

TEST_F(EntryWindowTest, IntakeAsksFirstAndKeepsThePictureOnFailure)
{
    RecordingFileDialogs dialogs;
    const QString good = dir.path() + QStringLiteral("/good.png");
    WritePicture(good, "PNG");
    const QString bad = dir.path() + QStringLiteral("/bad.jpg");
    ASSERT_TRUE(WriteFileAtomically(bad, "not a picture"));

    // An empty answer stands for a cancelled dialog, which asks nothing.
    dialogs.answers << QString();
    form->PhotographIntakeBtnClick();
    EXPECT_TRUE(presenter.boxes.empty());

    dialogs.answers << good;
    // Answering No to the confirmation leaves the window without a picture.
    presenter.Answer({IdNo});
    form->PhotographIntakeBtnClick();
    EXPECT_FALSE(form->HasPhoto());
    EXPECT_EQ(presenter.boxes.back().text, U("写真ファイル[%1]を取り込んでもよろしいですか").arg(good));

    // No answer is scripted this time, and the picture is taken in.
    dialogs.answers << good;
    form->PhotographIntakeBtnClick();
    EXPECT_TRUE(form->HasPhoto());
    // The first filter lists the four readable kinds, while its pattern also admits .ico, .emf and
    // .wmf.
    EXPECT_TRUE(dialogs.requests.back().Filter.startsWith(
        U("すべて (*.jpg;*.jpeg;*.png;*.bmp)|*.jpg;*.jpeg;*.png;*.bmp;*.ico;*.emf;*.wmf|JPEG イメージファイル (*.jpg)|")));

    dialogs.answers << bad;
    // A file that does not decode is reported and leaves the earlier picture in place.
    form->PhotographIntakeBtnClick();
    EXPECT_EQ(presenter.boxes.back().text, U("写真の取り込みに失敗しました"));
    EXPECT_TRUE(form->HasPhoto());

    // A pipe, a folder or a device chosen in the dialog is refused before any of it is read.
    const HangGuard guard;
    // Each kind that is not a regular file gets the confirmation and then the failure box, and the
    // earlier picture stays.
    for (const NotRegularKind kind : kNotRegularKinds) {
        SCOPED_TRACE(NotRegularKindName(kind));
        const QString chosen = dir.path() + QStringLiteral("/chosen%1.jpg").arg(static_cast<int>(kind));
        ASSERT_TRUE(PlaceNotRegularFile(kind, chosen));
        dialogs.answers << chosen;
        presenter.boxes.clear();
        form->PhotographIntakeBtnClick();
        // Two boxes: the confirmation and then the failure.
        ASSERT_EQ(presenter.boxes.size(), 2u);
        EXPECT_EQ(presenter.boxes.back().text, U("写真の取り込みに失敗しました"));
        EXPECT_TRUE(form->HasPhoto());
    }

    // Nothing reaches the photograph folder before a save; cancelling leaves it empty.
    form->reject();
    // Cancelling the window drops the loaded picture without writing it.
    EXPECT_TRUE(QDir(dir.path() + QStringLiteral("/PHOTO")).isEmpty());
    EXPECT_FALSE(form->HasPhoto());
}

TEST_F(EntryWindowTest, SaveToFileTakesItsFormatFromTheExtension)
{
    RecordingFileDialogs dialogs;
    const QString source = dir.path() + QStringLiteral("/photo.jpg");
    const std::string jpeg = WritePicture(source, "JPEG");
    ASSERT_TRUE(form->LoadPhotoFile(source));

    struct Case
    {
        const char* typed;
        int filter;
        const char* written; // "" when nothing is written
        std::string magic;
    };
    // A typed extension decides the format even when it disagrees with the chosen filter ("a.JPG"
    // with filter 3 is written as JPEG). Without an extension, the filter index supplies one: 2
    // gives .png and 3 gives .bmp. Any other extension is refused, and nothing is written.
    const Case cases[] = {
        {"name", 2, "name.png", "\x89PNG"},
        {"a.JPG", 3, "a.JPG", "\xFF\xD8"},
        {"b.png", 1, "b.png", "\x89PNG"},
        {"c.bmp", 1, "c.bmp", "BM"},
        {"d", 3, "d.bmp", "BM"},
        {"e.gif", 1, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        presenter.boxes.clear();
        dialogs.answers << dir.path() + QLatin1Char('/') + U(c.typed);
        // Each save takes one filter index from the recorded dialogs, together with one path.
        dialogs.filterAnswers.push_back(c.filter);
        form->GrpSaveFileMenuClick();
        ASSERT_EQ(presenter.boxes.size(), 1u);
        if (*c.written) {
            EXPECT_EQ(presenter.boxes[0].text, U("画像のファイルへの保存が完了しました"));
            const std::string bytes = FileBytes(dir.path() + QLatin1Char('/') + U(c.written));
            EXPECT_TRUE(bytes.starts_with(c.magic));
            // Beyond the leading signature, the written bytes must decode as a picture.
            EXPECT_FALSE(QImage::fromData(QByteArray::fromStdString(bytes)).isNull());
        } else {
            EXPECT_EQ(presenter.boxes[0].text, U("ファイルの拡張子は .bmp か .jpg .jpeg か .png にして下さい"));
            EXPECT_FALSE(QFile::exists(dir.path() + QLatin1Char('/') + U(c.typed)));
        }
    }
    // A JPEG photograph saved as JPEG is its own bytes; an existing file is replaced.
    dialogs.answers << dir.path() + QStringLiteral("/b.png.jpeg");
    // The existing file proves the save replaces it without asking, since the request sets no
    // overwrite prompt.
    ASSERT_TRUE(WriteFileAtomically(dir.path() + QStringLiteral("/b.png.jpeg"), "old"));
    form->GrpSaveFileMenuClick();
    // The photograph came from a JPEG file, so saving it as JPEG writes those same bytes.
    EXPECT_EQ(FileBytes(dir.path() + QStringLiteral("/b.png.jpeg")), jpeg);
    EXPECT_EQ(dialogs.requests.back().Filter,
              U("JPEG イメージファイル (*.jpg)|*.jpg|PNGイメージファイル(*.png)|*.png|ビットマップ (*.bmp)|*.bmp"));
    EXPECT_FALSE(dialogs.requests.back().OverwritePrompt);
    EXPECT_TRUE(dialogs.requests.back().DefaultExt.isEmpty());

    // A file that cannot be written names its path instead of reporting success.
    presenter.boxes.clear();
    // The parent folder does not exist, so the write fails and the error names the path.
    const QString unwritable = dir.path() + QStringLiteral("/missing/f.png");
    dialogs.answers << unwritable;
    form->GrpSaveFileMenuClick();
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].kind, MessageKind::Error);
    EXPECT_TRUE(presenter.boxes[0].text.contains(unwritable));

    // Copy puts the picture on the clipboard.
    form->ImageCopyMenuClick();
    // The clipboard holds the 6×4 picture written at the start of the test.
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(6, 4));
}

} // namespace
