#include "windows/CompanyInfoFrm.h"

#include "data/MessageBoxes.h"
#include "data/ZipTable.h"
#include "windows/FormFonts.h"
#include "windows/SavedTextCheck.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

TCompanyInfoForm* CompanyInfoForm = nullptr;

namespace {

struct FieldLayout
{
    const char16_t* Caption;
    int MaxLength;
    int Width; // of the edit, in pixels
};

// In CompanyInfoKeys order.
const FieldLayout kFields[CompanyInfoKeyCount] = {
    {u"自社名(屋号)", 256, 310}, {u"代表者名", 128, 200}, {u"郵便番号", 32, 80}, {u"住所１", 256, 310},
    {u"住所２", 256, 310},       {u"電話番号", 64, 150},  {u"FAX", 64, 150},     {u"振込先１", 256, 310},
    {u"振込先２", 256, 310},     {u"消費税率", 2, 24},
};

constexpr int kZipRow = 2;
constexpr int kTaxRow = 9;
constexpr int kRowTop = 8;
constexpr int kRowStep = 24;
constexpr int kLabelLeft = 12;
constexpr int kEditLeft = 96;
constexpr int kEditHeight = 20;

bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A control character (Backspace, Ctrl+V, ...) passes every key filter, except Enter, whose character
// is kept out of the field. Keys without a character (arrows, Delete) are no characters at all.
// Returns true when the key is refused.
bool RefuseKey(QKeyEvent* key, bool allowHyphen)
{
    const QString text = key->text();
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c == u'\r' || c == u'\n')
            return false; // Enter: no character goes in, and the key still reaches the default button
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            continue;
        if (IsAsciiDigit(c) || (allowHyphen && c == u'-'))
            continue;
        return true;
    }
    return false;
}

} // namespace

TCompanyInfoForm::TCompanyInfoForm(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("自社情報"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFont(PGothicFont());

    // The cancel button comes first among the form's controls, the panel with the fields after it.
    CancelBtn = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    Panel = new QWidget(this);
    Panel->setGeometry(0, 0, 420, 252);

    for (int i = 0; i < CompanyInfoKeyCount; ++i) {
        const int top = kRowTop + i * kRowStep;
        auto* label = new QLabel(QString::fromUtf16(kFields[i].Caption), Panel);
        label->setGeometry(kLabelLeft, top, kEditLeft - kLabelLeft - 4, kEditHeight);
        auto* edit = new QLineEdit(Panel);
        edit->setGeometry(kEditLeft, top, kFields[i].Width, kEditHeight);
        edit->setMaxLength(kFields[i].MaxLength);
        label->setBuddy(edit);
        edits_[static_cast<size_t>(i)] = edit;
        limits_[static_cast<size_t>(i)] = kFields[i].MaxLength;
    }
    CompanyNameEdit = edits_[0];
    RepresentEdit = edits_[1];
    ZipNumberEdit = edits_[2];
    AddressEdit1 = edits_[3];
    AddressEdit2 = edits_[4];
    TELEdit = edits_[5];
    FAXEdit = edits_[6];
    TransferEdit1 = edits_[7];
    TransferEdit2 = edits_[8];
    TaxEdit = edits_[9];

    // The postal code and the tax rate take digits typed directly, without the input method.
    for (QLineEdit* edit : {ZipNumberEdit, TaxEdit}) {
        edit->setAttribute(Qt::WA_InputMethodEnabled, false);
        edit->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhNoPredictiveText);
        edit->installEventFilter(this);
    }

    const int zipTop = kRowTop + kZipRow * kRowStep;
    ZipToAddressBtn = new QPushButton(QStringLiteral("郵便番号→住所変換"), Panel);
    ZipToAddressBtn->setGeometry(kEditLeft + kFields[kZipRow].Width + 8, zipTop - 1, 130, kEditHeight + 2);
    // Not a tab stop; a click still takes the focus, so the field is left before the button acts.
    ZipToAddressBtn->setFocusPolicy(Qt::ClickFocus);
    ZipToAddressBtn->setAutoDefault(false);
    connect(ZipToAddressBtn, &QPushButton::clicked, this, &TCompanyInfoForm::ZipToAddressBtnClick);

    auto* taxNote = new QLabel(QStringLiteral("%  (※非課税の場合は 0 と入力)"), Panel);
    taxNote->setGeometry(kEditLeft + kFields[kTaxRow].Width + 6, kRowTop + kTaxRow * kRowStep, 220, kEditHeight);

    ResistBtn = new QPushButton(QStringLiteral("登録"), this);
    ResistBtn->setGeometry(236, 258, 80, 26);
    ResistBtn->setDefault(true);
    connect(ResistBtn, &QPushButton::clicked, this, &TCompanyInfoForm::ResistBtnClick);
    CancelBtn->setGeometry(324, 258, 80, 26);
    CancelBtn->setAutoDefault(false);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    for (size_t i = 0; i + 1 < edits_.size(); ++i)
        setTabOrder(edits_[i], edits_[i + 1]);
    setTabOrder(edits_.back(), ResistBtn);
    setTabOrder(ResistBtn, CancelBtn);

    // A dialog border: the designed client area, centred on the main window by Qt's placement.
    setFixedSize(420, 292);
}

void TCompanyInfoForm::SetValues(const CompanyInfoValues& values)
{
    for (size_t i = 0; i < edits_.size(); ++i) {
        // The limit is for typing; a longer stored value would otherwise be cut, and written back cut.
        edits_[i]->setMaxLength(std::max<int>(limits_[i], static_cast<int>(values[i].size())));
        edits_[i]->setText(values[i]);
    }
    CompanyNameEdit->setFocus();
}

CompanyInfoValues TCompanyInfoForm::Values() const
{
    CompanyInfoValues values;
    for (size_t i = 0; i < edits_.size(); ++i)
        values[i] = edits_[i]->text();
    return values;
}

void TCompanyInfoForm::ZipToAddressBtnClick()
{
    const QString digits = ZipCodeDigits(ZipNumberEdit->text());
    if (digits.size() != 7) {
        ShowErrorW(this, u"郵便番号の桁数が７桁ではありません。\n処理を中止します。");
        return;
    }
    QString prefecture, city, town;
    LookupZip(digits, prefecture, city, town);
    AddressEdit1->setText(prefecture + city + town);
}

void TCompanyInfoForm::ResistBtnClick()
{
    std::array<SavedText, CompanyInfoKeyCount> texts;
    for (size_t i = 0; i < edits_.size(); ++i)
        texts[i] = SavedText{FieldNameOfCaption(kFields[i].Caption), edits_[i]->text(), edits_[i]};
    if (AllTextsCanBeSaved(this, texts))
        accept();
}

bool TCompanyInfoForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == ZipNumberEdit && ZipNumberEditKeyPress(key))
            return true;
        if (watched == TaxEdit && TaxEditKeyPress(key))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool TCompanyInfoForm::ZipNumberEditKeyPress(QKeyEvent* key)
{
    return RefuseKey(key, true);
}

bool TCompanyInfoForm::TaxEditKeyPress(QKeyEvent* key)
{
    return RefuseKey(key, false);
}
