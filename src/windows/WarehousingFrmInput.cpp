// The entry window's field input: key filters, Enter and Up between the fields, the forms that the
// date, birth-year, postal-code and summary fields take when they are left, the digit keys of the
// code lists, the reading taken from what the input method composes in the name field, and the
// lookups: calendar, postal-code table and map.
#include "windows/WarehousingFrm.h"

#include "controls/Xnssrchitemedit.h"
#include "data/MessageBoxes.h"
#include "data/ZipTable.h"
#include "platform/Numbers.h"
#include "platform/Opener.h"
#include "platform/Text.h"
#include "windows/CalendarFrm.h"
#include "windows/MapViewFrm.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextBlock>

namespace {

// The code this file's key handling compares as F2, taken as the code that follows vk::F1.
constexpr int kF2 = vk::F1 + 1;

// Only ASCII '0' to '9' pass, so a full-width digit such as '５' is refused by every filter that
// wants digits.
bool IsAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Only the ASCII letters of either case pass; full-width letters and kana do not.
bool IsAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

// Half-width forms of the katakana from U+30A1 (ァ) to U+30F6 (ヶ), in code order.
const char* const kHalfWidthKatakana[] = {
    "ｧ",  "ｱ",  "ｨ",  "ｲ",  "ｩ",  "ｳ",  "ｪ",  "ｴ",  "ｫ",  "ｵ",  "ｶ",  "ｶﾞ", "ｷ",  "ｷﾞ", "ｸ",  "ｸﾞ", "ｹ",
    "ｹﾞ", "ｺ",  "ｺﾞ", "ｻ",  "ｻﾞ", "ｼ",  "ｼﾞ", "ｽ",  "ｽﾞ", "ｾ",  "ｾﾞ", "ｿ",  "ｿﾞ", "ﾀ",  "ﾀﾞ", "ﾁ",  "ﾁﾞ",
    "ｯ",  "ﾂ",  "ﾂﾞ", "ﾃ",  "ﾃﾞ", "ﾄ",  "ﾄﾞ", "ﾅ",  "ﾆ",  "ﾇ",  "ﾈ",  "ﾉ",  "ﾊ",  "ﾊﾞ", "ﾊﾟ", "ﾋ",  "ﾋﾞ",
    "ﾋﾟ", "ﾌ",  "ﾌﾞ", "ﾌﾟ", "ﾍ",  "ﾍﾞ", "ﾍﾟ", "ﾎ",  "ﾎﾞ", "ﾎﾟ", "ﾏ",  "ﾐ",  "ﾑ",  "ﾒ",  "ﾓ",  "ｬ",  "ﾔ",
    "ｭ",  "ﾕ",  "ｮ",  "ﾖ",  "ﾗ",  "ﾘ",  "ﾙ",  "ﾚ",  "ﾛ",  "ﾜ",  "ﾜ",  "ｲ",  "ｴ",  "ｦ",  "ﾝ",  "ｳﾞ", "ｶ",
    "ｹ"};
// One table entry per code point from U+30A1 to U+30F6, so the index u - 0x30A1 in
// ToHalfWidthKatakana always stays inside the table.
static_assert(std::size(kHalfWidthKatakana) == 0x30F6 - 0x30A1 + 1);

} // namespace

// CR is refused before the control-character test, so Enter fails every filter, while other
// control characters such as backspace (0x08) pass every filter and editing keys keep working.
// Example: Digits lets '5' and '\b' through but refuses '５' and 'a'.
bool EntryKeyAllowed(EntryKeyFilter filter, QChar c)
{
    if (c == QLatin1Char('\r'))
        return false;
    if (c.unicode() < 0x20)
        return true;
    switch (filter) {
    case EntryKeyFilter::SignPart:
        return IsAsciiLetter(c) || IsAsciiDigit(c);
    case EntryKeyFilter::Digits:
        return IsAsciiDigit(c);
    case EntryKeyFilter::Date:
        return IsAsciiDigit(c) || c == QLatin1Char('/');
    case EntryKeyFilter::Telephone:
    case EntryKeyFilter::PostCode:
        return IsAsciiDigit(c) || c == QLatin1Char('-');
    case EntryKeyFilter::EMail:
        // Besides letters and digits, only the punctuation listed in this string passes, '.' and
        // '@' among it.
        return IsAsciiLetter(c) || IsAsciiDigit(c) || QStringView(u"!#$%&'*+-/=?^_`{|}~.@").contains(c);
    case EntryKeyFilter::AnyButEnter:
        return true;
    }
    // Reached only for a value outside the enumerators handled above.
    return false;
}

// An empty text gives false, so an empty composition never replaces the reading CaptureReading is
// holding.
bool IsAllKana(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // Hiragana, the voicing and iteration marks, full-width katakana with the middle dot and
        // the long-vowel mark, and half-width katakana.
        const bool kana = (u >= 0x3041 && u <= 0x3096) || (u >= 0x309B && u <= 0x309E) ||
                          (u >= 0x30A1 && u <= 0x30FE) || (u >= 0xFF66 && u <= 0xFF9F);
        if (!kana)
            return false;
    }
    return true;
}

// Hiragana is first shifted to katakana and then looked up in the table. Example: 'が' U+304C
// becomes U+30AC, index 11, which gives the two characters "ｶﾞ".
QString ToHalfWidthKatakana(const QString& kana)
{
    QString out;
    for (QChar c : kana) {
        char16_t u = c.unicode();
        if (u >= 0x3041 && u <= 0x3096)
            u = static_cast<char16_t>(u + 0x60); // hiragana to katakana
        // The shifted hiragana range ends at U+30F6, so every hiragana the shift handles lands
        // inside the table.
        if (u >= 0x30A1 && u <= 0x30F6) {
            out += QString::fromUtf8(kHalfWidthKatakana[u - 0x30A1]);
            continue;
        }
        switch (u) {
        case 0x30F7: out += QStringLiteral("ﾜﾞ"); break;
        case 0x30FA: out += QStringLiteral("ｦﾞ"); break;
        case 0x30FC: out += QStringLiteral("ｰ"); break;
        case 0x30FB: out += QStringLiteral("･"); break;
        case 0x3001: out += QStringLiteral("､"); break;
        case 0x3002: out += QStringLiteral("｡"); break;
        case 0x300C: out += QStringLiteral("｢"); break;
        case 0x300D: out += QStringLiteral("｣"); break;
        case 0x309B: out += QStringLiteral("ﾞ"); break;
        case 0x309C: out += QStringLiteral("ﾟ"); break;
        case 0x3000: out += QLatin1Char(' '); break;
        // Any other character, half-width kana included, is copied unchanged.
        default: out += QChar(u); break;
        }
    }
    return out;
}

// --- Events of the fields ------------------------------------------------------------------------------

bool TWarehousingForm::eventFilter(QObject* watched, QEvent* e)
{
    // The result is null for an object that is not a widget; such an object is then never found
    // among the data controls.
    auto* widget = qobject_cast<QWidget*>(watched);
    switch (e->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(e);
        const int vkey = VirtualKeyOf(*key);
        // The flag is cleared for each key, so FormKeyDown can mark only this key, and the date
        // field's own F2 step then knows that the calendar has already opened.
        F2Handled = false;
        if (FormKeyDown(vkey))
            return true;
        // The one-line fields run their key-down and key filter inside their own key handling.
        if (qobject_cast<XnsSrchItemEdit*>(watched))
            break;
        // The key-down step with Enter and Up runs only for the data controls; the buttons get
        // nothing but the key preview.
        const bool data = std::find(DataControls.begin(), DataControls.end(), widget) != DataControls.end();
        if (data && SignPartEditKeyDown(widget, vkey))
            return true;
        // Keys that carry no text, such as the arrows or the function keys, get no character
        // filter.
        if (key->text().isEmpty())
            break;
        // Only the first character of the key's text is filtered.
        if (QChar typed = key->text().at(0); watched == ProductsMemo) {
            ProductsMemoKeyPress(typed);
            // A null character means the memo filter discarded the key, and consuming the event
            // keeps that Enter out of the memo.
            if (typed.isNull())
                return true;
        } else if (watched == SeibestuCBox) {
            // The code-list filters never consume the key, so after the selection is made here the
            // list still handles the key itself.
            SeibestuCBoxKeyPress(typed);
        } else if (watched == BloodCBox) {
            BloodCBoxKeyPress(typed);
        } else if (watched == ABCCBox) {
            ABCCBoxKeyPress(typed);
        }
        break;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        // The one-line fields report their exit themselves, after this filter: the reason decides
        // there whether the field was left.
        if (qobject_cast<XnsSrchItemEdit*>(watched)) {
            // The reason is kept for FieldExit, which the field calls later and which ignores an
            // exit caused by a popup or by window activation.
            FocusReason = reason;
            break;
        }
        const bool data = std::find(DataControls.begin(), DataControls.end(), widget) != DataControls.end();
        // A menu or another window taking the focus for a while does not enter or leave the field.
        if (!data || reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            break;
        // Only plain data controls (the memo and the code lists) reach this point.
        if (e->type() == QEvent::FocusIn)
            FieldEnter(widget);
        else
            FieldExit(widget);
        break;
    }
    case QEvent::InputMethod:
        if (watched == TradeNameEdit)
            CaptureReading(*static_cast<QInputMethodEvent*>(e));
        break;
    case QEvent::MouseButtonPress:
        // A right press on the picture opens the menu only when there is a picture, yet it is
        // always consumed; presses with other buttons pass on.
        if (watched == PhotoImage) {
            auto* mouse = static_cast<QMouseEvent*>(e);
            if (mouse->button() == Qt::RightButton && HasPhoto())
                PhotoPopupMenu->popup(PhotoImage->mapToGlobal(mouse->position().toPoint()));
            return mouse->button() == Qt::RightButton;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, e);
}

// The calendar opens only in mode 1 or 2, whichever control has the focus. The result is always
// false, so the field's key-down still runs and sees F2Handled.
bool TWarehousingForm::FormKeyDown(int key)
{
    // F2 opens the calendar from any control in add and change mode; the field's own F2 step follows.
    if (key == kF2 && (Mode == 1 || Mode == 2)) {
        F2Handled = true;
        ShowCalendar();
    }
    return false;
}

// F2 refreshes the name field's candidate list. On the date field, F2 opens the calendar only when
// the date button is visible and FormKeyDown has not already opened it.
bool TWarehousingForm::SignPartEditKeyDown(QWidget* field, int key)
{
    if (key == kF2) {
        if (field == TradeNameEdit)
            TradeNameEdit->UpdateList(true);
        else if (field == CustomerDayEdit && CustomerDayBtn->isVisible() && !F2Handled)
            ShowCalendar();
        return false;
    }
    if (key == vk::Up) {
        // While a search field shows its list, Up is left to the list.
        if (auto* edit = qobject_cast<XnsSrchItemEdit*>(field); edit && IsSearchField(edit) && edit->ListShowing())
            return false;
        if (field == ProductsMemo) {
            // The cursor is a copy, so this test does not move the memo's own caret.
            QTextCursor cursor = ProductsMemo->textCursor();
            if (cursor.movePosition(QTextCursor::Up))
                return false; // the caret is below the first line
        }
        MoveFocus(false);
        return true;
    }
    // In the memo, Enter leaves the field only when the text is empty, is just one line break, or
    // ends in a blank line. Example: with "abc\n", Enter adds a line and gives "abc\n\n"; the next
    // Enter moves on, and ProductsMemoExit then removes those breaks.
    if (key == vk::Return) {
        if (field == ProductsMemo) {
            const QString text = ProductsMemo->toPlainText();
            if (!(text.isEmpty() || text == QStringLiteral("\n") || text.endsWith(QStringLiteral("\n\n"))))
                return false; // a new line
        }
        MoveFocus(true);
        return true;
    }
    return false;
}

void TWarehousingForm::MoveFocus(bool next)
{
    // The move follows the tab order chained in BuildButtons.
    focusNextPrevChild(next);
}

namespace {

// A null QChar is the discard signal that the callers and eventFilter test.
void DiscardUnlessAllowed(EntryKeyFilter filter, QChar& key)
{
    if (!EntryKeyAllowed(filter, key))
        key = QChar();
}

} // namespace

void TWarehousingForm::SignPartEditKeyPress(QChar& key)
{
    DiscardUnlessAllowed(EntryKeyFilter::SignPart, key);
}

void TWarehousingForm::ConsecutiveNumberEditKeyPress(QChar& key)
{
    DiscardUnlessAllowed(EntryKeyFilter::Digits, key);
}

void TWarehousingForm::InputRelatedDateKeyPress(QChar& key)
{
    DiscardUnlessAllowed(EntryKeyFilter::Date, key);
}

void TWarehousingForm::TelephoneEditKeyPress(QChar& key)
{
    DiscardUnlessAllowed(EntryKeyFilter::Telephone, key);
}

void TWarehousingForm::PostCodeEditKeyPress(QChar& key)
{
    DiscardUnlessAllowed(EntryKeyFilter::PostCode, key);
}

void TWarehousingForm::eMailEditKeyPress(QChar& key)
{
    DiscardUnlessAllowed(EntryKeyFilter::EMail, key);
}

void TWarehousingForm::TradeNameEditKeyPress(QChar& key)
{
    DiscardUnlessAllowed(EntryKeyFilter::AnyButEnter, key);
}

void TWarehousingForm::ProductsMemoKeyPress(QChar& key)
{
    // When the key-down step has already moved the focus on, this same Enter is dropped, so it
    // adds no line break.
    if (key == QLatin1Char('\r') && focusWidget() != ProductsMemo)
        key = QChar();
}

// '1', '2' and '0' select the named items; any other key leaves the selection as it is.
void TWarehousingForm::SeibestuCBoxKeyPress(QChar key)
{
    const char16_t u = key.unicode();
    if (u == u'1')
        SeibestuCBox->setCurrentIndex(SexMale);
    else if (u == u'2')
        SeibestuCBox->setCurrentIndex(SexFemale);
    else if (u == u'0')
        SeibestuCBox->setCurrentIndex(SexNotStated);
}

void TWarehousingForm::BloodCBoxKeyPress(QChar key)
{
    const char16_t u = key.unicode();
    // '1' to '4' select indices 0 to 3 in list order; example: '3' selects index 2, "O型".
    if (u >= u'1' && u <= u'4')
        BloodCBox->setCurrentIndex(u - u'1');
    else if (u == u'0')
        BloodCBox->setCurrentIndex(BloodTypeNotStated);
}

// '1' to '6' and 'A' to 'F' in either case select indices 0 to 5; '0' selects the last item.
// Example: 'c' selects index 2, "C". Any other key leaves index at -1 and changes nothing.
void TWarehousingForm::ABCCBoxKeyPress(QChar key)
{
    const char16_t u = key.unicode();
    int index = -1;
    if (u >= u'1' && u <= u'6')
        index = u - u'1';
    else if (u >= u'A' && u <= u'F')
        index = u - u'A';
    else if (u >= u'a' && u <= u'f')
        index = u - u'a';
    else if (u == u'0')
        index = ABCCBox->count() - 1;
    if (index >= 0)
        ABCCBox->setCurrentIndex(index);
}

void TWarehousingForm::FieldEnter(QWidget* field)
{
    // Entering the name field forgets a reading left over from an earlier composition there.
    if (field == TradeNameEdit)
        PendingReading.clear();
    HighlightControl(field);
}

void TWarehousingForm::FieldExit(QWidget* field)
{
    // Hiding the window, another window becoming active or a menu popping up does not leave the
    // field.
    if (Closing || FocusReason == Qt::ActiveWindowFocusReason || FocusReason == Qt::PopupFocusReason) {
        // The reason is reset so that the next exit is judged by its own reason.
        FocusReason = Qt::OtherFocusReason;
        return;
    }
    // The date, birth-year, postal-code and memo exits remove the highlight themselves; the other
    // fields only lose it here.
    if (field == CustomerDayEdit)
        AmendmentDateFormEditExit();
    else if (field == BirthYearEdit)
        BirthYearEditExit();
    else if (field == PostCodeEdit)
        PostCodeEditExit();
    else if (field == ProductsMemo)
        ProductsMemoExit();
    else
        UnhighlightControl(field);
}

// --- Forms taken on leaving a field --------------------------------------------------------------------

void TWarehousingForm::AmendmentDateFormEditExit()
{
    UnhighlightControl(CustomerDayEdit);
    const QString text = CustomerDayEdit->Text();
    // An empty date stays empty and raises no error.
    if (text.isEmpty())
        return;
    int year = 0, month = 0, day = 0;
    if (ParseDate(text, year, month, day)) {
        CustomerDayEdit->SetText(FormatDate(year, month, day));
        return;
    }
    ShowErrorW(this, u"日付の入力に誤りがあります");
    // The bad text is cleared and the focus is given back, so the field cannot be left holding a
    // wrong date.
    CustomerDayEdit->SetText(QString());
    CustomerDayEdit->setFocus(Qt::OtherFocusReason);
}

void TWarehousingForm::BirthYearEditExit()
{
    UnhighlightControl(BirthYearEdit);
    const QString text = BirthYearEdit->Text();
    if (text.isEmpty())
        return;
    // A text that does not read as a number gives -1 and the error.
    const int year = StrToIntDef(text, -1);
    if (year < 0) {
        ShowErrorW(this, u"年の入力に誤りがあります。");
        BirthYearEdit->SetText(QString());
        BirthYearEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Short years are completed. Example: "5" gives 2005, "85" gives 1985, "123" gives 2023, and
    // "1985" stays as it is.
    const int full = year < 10 ? year + 2000 : year < 1000 ? year + 1900 : year;
    BirthYearEdit->SetText(FormatIntW(full));
}

void TWarehousingForm::ProductsMemoExit()
{
    QString text = ProductsMemo->Text();
    bool removed = false;
    // Every trailing CR LF pair goes. Example: "abc\r\n\r\n" becomes "abc".
    while (text.size() >= 2 && text.endsWith(QStringLiteral("\r\n"))) {
        text.chop(2);
        removed = true;
    }
    // The text is set again only when something was removed, so an unchanged memo keeps its
    // document.
    if (removed)
        ProductsMemo->SetText(text);
    UnhighlightControl(ProductsMemo);
}

void TWarehousingForm::PostCodeEditExit()
{
    FormatPostCode();
    UnhighlightControl(PostCodeEdit);
}

void TWarehousingForm::FormatPostCode()
{
    const QString code = Trim(PostCodeEdit->Text());
    // Only exactly seven characters that read as a number are rewritten. Example: "1234567"
    // becomes "123-4567"; a code that already has its hyphen is eight characters and stays.
    if (code.size() == 7 && StrToIntDef(code, -1) != -1)
        PostCodeEdit->SetText(code.left(3) + QLatin1Char('-') + code.right(4));
}

void TWarehousingForm::TradeNameEditChange()
{
    // Clearing the name, or leaving only spaces, clears the reading too; other edits leave the
    // reading alone.
    if (Trim(TradeNameEdit->Text()).isEmpty())
        FuriganaEdit->SetText(QString());
}

void TWarehousingForm::CaptureReading(const QInputMethodEvent& event)
{
    // The input method shows the reading while composing and the converted text when it commits:
    // the last composition made of kana alone is the reading of what is committed.
    if (TradeNameEdit->ReadOnly())
        return;
    // A converted candidate shown in the composition is not kana and leaves the stored reading
    // alone.
    if (IsAllKana(event.preeditString()))
        PendingReading = event.preeditString();
    if (event.commitString().isEmpty())
        return;
    QString reading = PendingReading;
    // Kana committed with no kana composition before it, for example typed straight in, is its own
    // reading.
    if (reading.isEmpty() && IsAllKana(event.commitString()))
        reading = event.commitString();
    PendingReading.clear();
    // Readings are appended, so several commits build the whole reading. Example: composing "かとう"
    // and committing "加藤" adds "ｶﾄｳ".
    if (!reading.isEmpty())
        FuriganaEdit->SetText(FuriganaEdit->Text() + ToHalfWidthKatakana(reading));
}

// --- Lookups -------------------------------------------------------------------------------------------

void TWarehousingForm::ShowCalendar()
{
    // Nothing happens when the calendar window does not exist.
    if (!CalendarForm)
        return;
    // The calendar always targets the registration-date field and runs modally.
    CalendarForm->TargetControl = CustomerDayEdit;
    CalendarForm->exec();
}

void TWarehousingForm::CustomerDayBtnClick()
{
    ShowCalendar();
}

void TWarehousingForm::ZipToAddressBtnClick()
{
    QString code = Trim(PostCodeEdit->Text());
    // Only the first hyphen is removed. Example: "123-4567" becomes "1234567".
    const qsizetype hyphen = code.indexOf(QLatin1Char('-'));
    if (hyphen >= 0)
        code.remove(hyphen, 1);
    if (code.size() != 7) {
        ShowErrorW(this, u"郵便番号の桁数が７桁ではありません。\n処理を中止します。");
        return;
    }
    if (StrToIntDef(code, -1) == -1) {
        ShowErrorW(this, u"郵便番号に不要な文字が入力されています。\n処理を中止します。");
        return;
    }
    QString prefecture, city, town;
    LookupZip(code, prefecture, city, town);
    // The looked-up parts, joined with no separator, replace whatever the address field held.
    DiscrimDocFeeEdit->SetText(prefecture + city + town);
    // The postal-code field is then shown in its hyphenated form.
    FormatPostCode();
}

void TWarehousingForm::MapBtnClick()
{
    const QString address = Trim(DiscrimDocFeeEdit->Text());
    // An empty address stops the lookup with an error, and no page is opened.
    if (address.isEmpty()) {
        ShowErrorW(this, u"住所が入力されていません。\n処理を中止します。");
        return;
    }
    // Percent-encoded as one UTF-8 path segment, so that no character of the address changes the URL.
    OpenTarget(QString::fromLatin1(MapPlaceUrl(address)));
}
