// The entry window's field input: key filters, moving between fields, the forms fields take when
// they are left, the reading taken from the input method, and the lookups.
#include "support/EntryWindowFixture.h"
#include "support/Keyboard.h"
#include "support/RecordingOpener.h"

#include "data/ZipTable.h"
#include "windows/CalendarFrm.h"
#include "windows/MakerPages.h"

#include <QComboBox>
#include <QFile>
#include <QInputMethodEvent>
#include <QPushButton>

namespace {

// Wraps QString::fromUtf8 so that the case tables can hold their Japanese texts as plain UTF-8
// literals.
QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A calendar that counts its showings and picks a date at once.
class CountingCalendar : public TCalendarForm
{
public:
    // No modal loop runs here. Each call counts one showing, writes a fixed date into the control
    // the calendar targets (when one is set) and returns Rejected. The F2 test reads both the
    // count and the date it left behind.
    int exec() override
    {
        ++shown;
        if (TargetControl)
            TargetControl->setText(QStringLiteral("2024/03/05"));
        return QDialog::Rejected;
    }
    // The number of exec calls since the fixture was built or since a test last set it back to
    // zero.
    int shown = 0;
};

// Fixture that puts a counting calendar in place of the program's calendar form and adds a
// shortcut for opening the window in add mode.
class EntryInputTest : public EntryWindowTest
{
protected:
    void SetUp() override
    {
        EntryWindowTest::SetUp();
        // The global calendar pointer is aimed at the member, so every F2 press and date-button
        // click is counted. TearDown resets it before the fixture, and the calendar with it, is
        // destroyed.
        CalendarForm = &calendar;
    }
    void TearDown() override
    {
        CalendarForm = nullptr;
        // The postal table is global and is loaded only by the postal-code test, so it is emptied
        // here to keep it from reaching later tests.
        ZipTable.clear();
        EntryWindowTest::TearDown();
    }
    // Opens the window in add mode over a local, empty list of added customers and runs the body
    // while it is shown. Whatever the window adds to that list is dropped afterwards.
    void WhileAdding(const std::function<void()>& inside)
    {
        std::vector<typCustomerData> added;
        WhileShown([&] { form->AddMode(added); }, inside);
    }
    CountingCalendar calendar;
};

// Each case types into one field through its key filter and compares what remains. For example,
// the sign part keeps a, Z and 9 (a shown as A) and drops '-', the full-width digit and the kana.
TEST_F(EntryInputTest, KeyFiltersLetThroughOnlyTheirCharacters)
{
    // One row per field: the field as a member pointer, the keys typed and the text expected to
    // stay.
    struct Case
    {
        XnsSrchItemEdit* TWarehousingForm::*field;
        const char* typed;
        const char* kept;
    };
    // The number fields refuse full-width digits. The cost field keeps '-', the FAX field drops
    // the parentheses, and the mail field drops the space, the full-width at sign, the kana and
    // the double quote. The name and note fields refuse nothing.
    const Case cases[] = {
        {&TWarehousingForm::SignPartEdit, "aZ9-１あ", "AZ9"}, // shown in upper case
        {&TWarehousingForm::ConsecutiveNumberEdit, "12a３4", "124"},
        {&TWarehousingForm::BirthYearEdit, "19-８5", "195"},
        {&TWarehousingForm::BirthMonthEdit, "1/", "1"},
        {&TWarehousingForm::CustomerDayEdit, "2024/1-2", "2024/12"},
        {&TWarehousingForm::CostEdit, "03-1２3a", "03-13"},
        {&TWarehousingForm::FAXEdit, "(03)", "03"},
        {&TWarehousingForm::PostCodeEdit, "100-0001", "100-0001"},
        {&TWarehousingForm::eMailEdit, "a.b+c@x-y.jp ＠あ\"", "a.b+c@x-y.jp"},
        {&TWarehousingForm::eMailEdit, "!#$%&'*/=?^_`{|}~", "!#$%&'*/=?^_`{|}~"},
        {&TWarehousingForm::TradeNameEdit, "山田１」(a)", "山田１」(a)"},
        {&TWarehousingForm::NoteEdit, "ｱ 1", "ｱ 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The member pointer is applied to the fixture's window, so one loop covers every field of
        // this type.
        XnsSrchItemEdit* field = form.get()->*c.field;
        // Emptied first because the two mail cases share one field and would otherwise add up.
        field->SetText(QString());
        TypeText(field, U(c.typed));
        EXPECT_EQ(field->Text(), U(c.kept));
    }
    // A full-width digit committed by the input method is refused as a whole as well.
    form->ConsecutiveNumberEdit->SetText(QString());
    QInputMethodEvent commit;
    // The commit mixes a full-width and a half-width digit, and only the half-width 2 is expected
    // to reach the field.
    commit.setCommitString(U("１2"));
    QApplication::sendEvent(form->ConsecutiveNumberEdit, &commit);
    EXPECT_EQ(form->ConsecutiveNumberEdit->Text(), QStringLiteral("2"));
    // Pasted text is not filtered (the save checks the number).
    form->ConsecutiveNumberEdit->PasteTextForTests(QStringLiteral("x1"));
    // The pasted text is appended after the 2 already there, and its letter is still shown
    // upper-cased.
    EXPECT_EQ(form->ConsecutiveNumberEdit->Text(), QStringLiteral("2X1"));
}

TEST_F(EntryInputTest, DigitKeysSelectTheCodeListItems)
{
    struct Case
    {
        QComboBox* TWarehousingForm::*list;
        char key;
        const char* item;
    };
    const Case cases[] = {
        {&TWarehousingForm::SeibestuCBox, '1', "男性"}, {&TWarehousingForm::SeibestuCBox, '2', "女性"},
        {&TWarehousingForm::SeibestuCBox, '0', "不明"}, {&TWarehousingForm::BloodCBox, '3', "O型"},
        {&TWarehousingForm::BloodCBox, '4', "AB型"},  {&TWarehousingForm::BloodCBox, '0', "不明"},
        {&TWarehousingForm::ABCCBox, '3', "C"},       {&TWarehousingForm::ABCCBox, 'e', "E"},
        {&TWarehousingForm::ABCCBox, 'F', "F"},       {&TWarehousingForm::ABCCBox, '0', "未定"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.key));
        // Each list is set to a known item before the key, so the outcome does not depend on the
        // previous case.
        QComboBox* list = form.get()->*c.list;
        list->setCurrentIndex(1);
        // The key code is the upper-case Latin code while the event text keeps the character as
        // given, so 'e' checks a lower-case letter and 'F' an upper-case one.
        PressKey(list, QChar::fromLatin1(c.key).toUpper().unicode(), QString(QLatin1Char(c.key)));
        EXPECT_EQ(list->currentText(), U(c.item));
    }
}

TEST_F(EntryInputTest, LeavingTheDateAndBirthYearPutsThemIntoTheirForm)
{
    struct Case
    {
        const char* typed;
        const char* shown; // "" with an error box when refused
    };
    // Dates get zero-padded month and day. 29 February is kept in 2024 and refused in 2023, and an
    // empty date stays empty with no message.
    const Case dates[] = {
        {"2024/2/3", "2024/02/03"}, {"2024/02/29", "2024/02/29"}, {"", ""}, {"2024/13/45", ""}, {"2023/02/29", ""},
    };
    for (const Case& c : dates) {
        SCOPED_TRACE(c.typed);
        presenter.boxes.clear();
        form->CustomerDayEdit->SetText(U(c.typed));
        form->AmendmentDateFormEditExit();
        EXPECT_EQ(form->CustomerDayEdit->Text(), U(c.shown));
        // A case counts as refused when a non-empty entry ends up as an empty field; exactly one
        // error box is expected for those and none otherwise.
        const bool refused = *c.typed && !*c.shown;
        EXPECT_EQ(Messages(), refused ? QStringList{U("日付の入力に誤りがあります")} : QStringList());
    }
    // Entries below 10 get 2000 added and entries from 10 to 999 get 1900 added (85 gives 1985,
    // 999 gives 2899), while 1000 is kept. 0 gives 2000; negative or non-numeric text is refused.
    const Case years[] = {
        {"5", "2005"}, {"9", "2009"},  {"10", "1910"},  {"85", "1985"},  {"100", "2000"},
        {"999", "2899"}, {"1000", "1000"}, {"0", "2000"}, {"", ""},      {"-3", ""},
        {"x", ""},
    };
    for (const Case& c : years) {
        SCOPED_TRACE(c.typed);
        presenter.boxes.clear();
        form->BirthYearEdit->SetText(U(c.typed));
        form->BirthYearEditExit();
        EXPECT_EQ(form->BirthYearEdit->Text(), U(c.shown));
        const bool refused = *c.typed && !*c.shown;
        EXPECT_EQ(Messages(), refused ? QStringList{U("年の入力に誤りがあります。")} : QStringList());
    }
}

TEST_F(EntryInputTest, EnterAndUpMoveBetweenFieldsAndTheSummaryKeepsItsLines)
{
    WhileAdding([&] {
        // Fields are entered and left only in the active window.
        form->activateWindow();
        QApplication::processEvents();
        ASSERT_TRUE(form->isActiveWindow());
        // In add mode the name field holds the focus as soon as the window is shown.
        ASSERT_EQ(form->focusWidget(), form->TradeNameEdit);
        TypeText(form->TradeNameEdit, QStringLiteral("Yamada"));
        // Enter goes forward from name to honorific to reading, and Up walks the same chain back.
        PressKey(form->TradeNameEdit, Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_EQ(form->focusWidget(), form->HonorificEdit);
        PressKey(form->HonorificEdit, Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_EQ(form->focusWidget(), form->FuriganaEdit);
        PressKey(form->FuriganaEdit, Qt::Key_Up);
        EXPECT_EQ(form->focusWidget(), form->HonorificEdit);
        PressKey(form->HonorificEdit, Qt::Key_Up);
        EXPECT_EQ(form->focusWidget(), form->TradeNameEdit);
        EXPECT_EQ(form->TradeNameEdit->Text(), QStringLiteral("Yamada")); // no Enter went into a field

        // Year leaves through Enter and takes its full form.
        form->BirthYearEdit->setFocus(Qt::OtherFocusReason);
        TypeText(form->BirthYearEdit, QStringLiteral("85"));
        // Leaving through Enter also runs the year's leave handling, so 85 turns into 1985 as in
        // the previous test's table.
        PressKey(form->BirthYearEdit, Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_EQ(form->focusWidget(), form->BirthMonthEdit);
        EXPECT_EQ(form->BirthYearEdit->Text(), QStringLiteral("1985"));

        // The summary: Enter after a line breaks it twice, the third press leaves; the breaks go.
        form->ProductsMemo->setFocus(Qt::OtherFocusReason);
        // The memo receives the typed characters directly, since it was given the focus in code.
        TypeText(form->ProductsMemo, QStringLiteral("abc"));
        PressKey(form->ProductsMemo, Qt::Key_Return, QStringLiteral("\r"));
        PressKey(form->ProductsMemo, Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_EQ(form->focusWidget(), form->ProductsMemo);
        // Text gives each break back as a \r\n pair.
        EXPECT_EQ(form->ProductsMemo->Text(), QStringLiteral("abc\r\n\r\n"));
        PressKey(form->ProductsMemo, Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_EQ(form->focusWidget(), form->NoteEdit);
        // The third Enter moves on to the note field and removes the two trailing breaks.
        EXPECT_EQ(form->ProductsMemo->Text(), QStringLiteral("abc"));

        // Up on the summary's second line moves the caret; on its first line it leaves for the URL.
        form->ProductsMemo->setFocus(Qt::OtherFocusReason);
        form->ProductsMemo->SetText(QStringLiteral("one\r\ntwo"));
        // The caret is put at the end, on the second line, so the first Up only moves it to the
        // first line.
        QTextCursor end = form->ProductsMemo->textCursor();
        end.movePosition(QTextCursor::End);
        form->ProductsMemo->setTextCursor(end);
        PressKey(form->ProductsMemo, Qt::Key_Up);
        EXPECT_EQ(form->focusWidget(), form->ProductsMemo);
        PressKey(form->ProductsMemo, Qt::Key_Up);
        EXPECT_EQ(form->focusWidget(), form->URLEdit);

        // An empty summary is left by the first Enter.
        form->ProductsMemo->clear();
        // The memo is emptied, so no line exists to break and the first Enter moves on at once.
        form->ProductsMemo->setFocus(Qt::OtherFocusReason);
        PressKey(form->ProductsMemo, Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_EQ(form->focusWidget(), form->NoteEdit);
    });
}

TEST_F(EntryInputTest, F2OpensTheCalendarOnceWhereTheModeOffersIt)
{
    // A stored customer is needed so that view mode and the switch to change mode have a record to
    // load.
    Customers.PutCustomer(Customer(QStringLiteral("00-0001"), QStringLiteral("x")));
    // Add and change mode: from any field, once per press (also from the date field itself).
    WhileAdding([&] {
        PressKey(form->CustomerDayEdit, Qt::Key_F2);
        EXPECT_EQ(calendar.shown, 1);
        // The calendar is aimed at the date field, so the picked date lands there.
        EXPECT_EQ(calendar.TargetControl, form->CustomerDayEdit);
        PressKey(form->NoteEdit, Qt::Key_F2);
        PressKey(form->SeibestuCBox, Qt::Key_F2);
        // Presses from the note field and from the sex list also show the calendar, and the date
        // still lands in the date field.
        EXPECT_EQ(calendar.shown, 3);
        EXPECT_EQ(form->CustomerDayEdit->Text(), QStringLiteral("2024/03/05"));
        form->CustomerDayBtn->click();
        // The date button opens the same calendar, counted as one more showing.
        EXPECT_EQ(calendar.shown, 4);
    });
    // Change from view: only in the date field.
    calendar.shown = 0;
    WhileShown([&] { form->ViewMode(QStringLiteral("00-0001")); },
               [&] {
                   // View mode shows no calendar, even for F2 on the cancel button.
                   PressKey(form->CancelBtn, Qt::Key_F2);
                   EXPECT_EQ(calendar.shown, 0);
                   form->ViewToChangeMode(QStringLiteral("00-0001"));
                   PressKey(form->NoteEdit, Qt::Key_F2);
                   EXPECT_EQ(calendar.shown, 0);
                   PressKey(form->CustomerDayEdit, Qt::Key_F2);
                   EXPECT_EQ(calendar.shown, 1);
               });
}

TEST_F(EntryInputTest, ReadingIsTakenFromTheInputMethodsCompositions)
{
    // Sends the kana reading as a preedit, then the converted text as a second preedit, then the
    // commit. The reading field is built from the kana preedit, not from the committed text.
    const auto compose = [&](const char* reading, const char* converted) {
        QInputMethodEvent kana(U(reading), {});
        QApplication::sendEvent(form->TradeNameEdit, &kana);
        QInputMethodEvent conversion(U(converted), {});
        QApplication::sendEvent(form->TradeNameEdit, &conversion);
        QInputMethodEvent commit;
        commit.setCommitString(U(converted));
        QApplication::sendEvent(form->TradeNameEdit, &commit);
    };
    compose("やまだ", "山田");
    EXPECT_EQ(form->TradeNameEdit->Text(), U("山田"));
    // The kana reading is added in half-width katakana, and a voiced kana becomes its base
    // character followed by a separate voiced mark.
    EXPECT_EQ(form->FuriganaEdit->Text(), U("ﾔﾏﾀﾞ"));
    compose("ぱーてぃー", "パーティー");
    // A second composition adds to the reading instead of replacing it.
    EXPECT_EQ(form->FuriganaEdit->Text(), U("ﾔﾏﾀﾞﾊﾟｰﾃｨｰ"));

    // A committed text without a kana composition (Latin letters) adds no reading.
    QInputMethodEvent latin;
    latin.setCommitString(QStringLiteral("Co"));
    QApplication::sendEvent(form->TradeNameEdit, &latin);
    EXPECT_EQ(form->FuriganaEdit->Text(), U("ﾔﾏﾀﾞﾊﾟｰﾃｨｰ"));

    // Clearing the name clears the reading; a new name builds a new one.
    form->TradeNameEdit->SetText(QStringLiteral(" "));
    // A name made of a single space already counts as cleared.
    EXPECT_TRUE(form->FuriganaEdit->Text().isEmpty());
    compose("がっこう", "学校");
    EXPECT_EQ(form->FuriganaEdit->Text(), U("ｶﾞｯｺｳ"));

    // Long vowels and the katakana ヴ and ヱ become half-width forms; the middle dot, the comma and
    // the corner brackets get half-width forms as well.
    EXPECT_EQ(ToHalfWidthKatakana(U("ヴァイオリン・ヱ、「ぽ」")), U("ｳﾞｧｲｵﾘﾝ･ｴ､｢ﾎﾟ｣"));
}

TEST_F(EntryInputTest, PostalCodeIsFormattedAndLooksTheAddressUp)
{
    // The fixture table is copied as zip.csv into the test folder, where the load that follows is
    // expected to find it.
    ASSERT_TRUE(QFile::copy(QStringLiteral(LEDGORA_FIXTURES_DIR "/zip_small.csv"), dir.filePath(QStringLiteral("zip.csv"))));
    ASSERT_TRUE(LoadZipTable());

    struct Case
    {
        const char* code;
        const char* address;  // address field afterwards
        const char* shown;    // postal-code field afterwards
        const char* message;  // "" for none
    };
    // A seven-digit code, with or without its hyphen and surrounding spaces, is shown as 3-4 and
    // fills the address. An unknown code empties the address with no message. The refused entries
    // leave both fields as they were and show one message.
    const Case cases[] = {
        {"100-0001", "東京都千代田区千代田（改）", "100-0001", ""},
        {" 1000001 ", "東京都千代田区千代田（改）", "100-0001", ""},
        {"5300001", "大阪府大阪市北区梅田,一丁目", "530-0001", ""},
        {"9999999", "", "999-9999", ""},
        {"12-345-67", "before", "12-345-67", "郵便番号の桁数が７桁ではありません。\n処理を中止します。"},
        {"123456", "before", "123456", "郵便番号の桁数が７桁ではありません。\n処理を中止します。"},
        {"100-00-1", "before", "100-00-1", "郵便番号に不要な文字が入力されています。\n処理を中止します。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        presenter.boxes.clear();
        form->PostCodeEdit->SetText(U(c.code));
        // The address starts as "before", so a refused lookup shows that it left the field alone
        // and a lookup that finds nothing shows that it cleared it.
        form->DiscrimDocFeeEdit->SetText(QStringLiteral("before"));
        form->ZipToAddressBtnClick();
        EXPECT_EQ(form->DiscrimDocFeeEdit->Text(), U(c.address));
        EXPECT_EQ(form->PostCodeEdit->Text(), U(c.shown));
        EXPECT_EQ(Messages(), *c.message ? QStringList{U(c.message)} : QStringList());
    }

    // Leaving the field gives seven digits their hyphen and leaves anything else alone.
    for (const auto& [typed, shown] : std::vector<std::pair<const char*, const char*>>{
             {"1234567", "123-4567"}, {"123-4567", "123-4567"}, {"12345678", "12345678"}, {"", ""}}) {
        // Only exactly seven digits get the hyphen; eight digits, an already hyphenated code and
        // empty text are kept as they are.
        form->PostCodeEdit->SetText(U(typed));
        form->PostCodeEditExit();
        EXPECT_EQ(form->PostCodeEdit->Text(), U(shown));
    }
}

TEST_F(EntryInputTest, MapOpensTheAddressAsOneEncodedPathSegment)
{
    RecordingOpener opener;
    // The outer spaces are trimmed. The inner space, '/', '?', '#' and '%' are all
    // percent-encoded, so the address stays one path segment after /maps/place/.
    form->DiscrimDocFeeEdit->SetText(U(" 東京都 1-2/3?#% "));
    form->MapBtnClick();
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.opened[0], MapServiceUrl() + QStringLiteral("/maps/place/") +
                                    QStringLiteral("%E6%9D%B1%E4%BA%AC%E9%83%BD%201-2%2F3%3F%23%25"));

    form->DiscrimDocFeeEdit->SetText(QStringLiteral("  "));
    // A blank address opens nothing: the count stays at one and a single message explains why.
    form->MapBtnClick();
    EXPECT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(Messages(), QStringList{U("住所が入力されていません。\n処理を中止します。")});
}

} // namespace
