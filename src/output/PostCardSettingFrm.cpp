/*
 * Builds the postcard position dialog: a drawn sketch of the card on the left, and on the right a
 * box for each side of the card with its postal-code digits and three items, then the buttons. The
 * constructor writes each created edit into its member and pairs it, in fields_, with a pointer to
 * the matching double of typPostCardPos. That one list drives filling the edits on show, checking
 * and storing them on print, and installing the key filter. Each program-made showing reloads the
 * positions into PostCardPos and copies them to EditPos. Printing parses into a copy of EditPos,
 * saves it, then hands it to PostCardPos.
 */
#include "output/PostCardSettingFrm.h"

#include "data/FileErrorBox.h"
#include "data/MessageBoxes.h"
#include "platform/IniFile.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <array>
#include <cmath>

TPostCardSettingForm* PostCardSettingForm = nullptr;

namespace {

QFont DialogFont()
{
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    // The size is in pixels, so the text keeps the same pixel height on any screen resolution.
    font.setPixelSize(12);
    return font;
}

// Five characters fit a value such as "148.0". With the input method off, typed characters arrive
// as key presses, which eventFilter can discard; composed text would come as input-method events,
// which it does not check.
QLineEdit* MakeEdit(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(5);
    edit->setFixedWidth(40);
    edit->setAlignment(Qt::AlignRight);
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly | Qt::ImhNoPredictiveText);
    return edit;
}

// A box with "横位置" and "縦位置" rows of one edit each.
QGroupBox* MakeXYBox(const QString& title, QLineEdit*& x, QLineEdit*& y, QWidget* parent)
{
    // The x and y references are out-parameters: they are set here, so the caller's pointers hold
    // the new edits before the box is returned.
    auto* box = new QGroupBox(title, parent);
    x = MakeEdit(box);
    y = MakeEdit(box);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(8, 4, 8, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    grid->addWidget(new QLabel(QStringLiteral("横位置"), box), 0, 0);
    grid->addWidget(x, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("縦位置"), box), 1, 0);
    grid->addWidget(y, 1, 1);
    grid->setColumnStretch(2, 1);
    return box;
}

// "郵便番号位置(mm)": seven horizontal positions with "－" after the third, and the one vertical position.
QGroupBox* MakeZipBox(std::array<QLineEdit*, 7>& digits, QLineEdit*& top, QWidget* parent)
{
    auto* box = new QGroupBox(QStringLiteral("郵便番号位置(mm)"), parent);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(8, 4, 8, 6);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(4);
    grid->addWidget(new QLabel(QStringLiteral("横位置"), box), 0, 0);
    int col = 1;
    // The dash label takes a column of its own, so the digits go to columns 1, 2, 3, 5, 6, 7 and
    // 8, and col ends at 9, where the stretch goes.
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i == 3)
            grid->addWidget(new QLabel(QStringLiteral("－"), box), 0, col++);
        digits[i] = MakeEdit(box);
        grid->addWidget(digits[i], 0, col++);
    }
    top = MakeEdit(box);
    grid->addWidget(new QLabel(QStringLiteral("縦位置"), box), 1, 0);
    // The vertical position sits in column 1, under the first digit.
    grid->addWidget(top, 1, 1);
    grid->setColumnStretch(col, 1);
    return box;
}

// One item of a side: its box title and its two fields.
struct ItemFields
{
    const char16_t* title;
    // Pointers to the caller's edit pointers, so MakeSideBox can store each new edit straight into
    // the dialog's member.
    QLineEdit** x;
    QLineEdit** y;
};

// One side of the card (recipient or sender): its postal code above its three items.
QGroupBox* MakeSideBox(const QString& title, std::array<QLineEdit*, 7>& digits, QLineEdit*& top,
                       const std::array<ItemFields, 3>& items, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->addWidget(MakeZipBox(digits, top, box));
    auto* row = new QHBoxLayout;
    for (const ItemFields& item : items)
        row->addWidget(MakeXYBox(QString::fromUtf16(item.title), *item.x, *item.y, box));
    layout->addLayout(row);
    return box;
}

// The sketch of the address side: the postal-code boxes and the numbered items at their default places.
QPixmap PostcardSketch()
{
    // At 2 pixels per millimetre, the 100 by 148 mm card becomes a 201 by 297 pixel image. The
    // extra pixel lets the border, drawn half a pixel in, fall on whole pixels.
    constexpr double scale = 2.0; // pixels per millimetre
    QPixmap pixmap(static_cast<int>(100 * scale) + 1, static_cast<int>(148 * scale) + 1);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::gray, 1));
    painter.drawRect(QRectF(0.5, 0.5, 100 * scale - 1, 148 * scale - 1));

    const QPen red(QColor(0xD0, 0x20, 0x20), 1);
    painter.setPen(red);
    // Seven recipient boxes, 5.7 by 8 mm, 12 mm from the top. The step is 7 mm except between the
    // third and fourth boxes (58 to 66 mm), matching the dash after the third field.
    for (double x : {44.0, 51.0, 58.0, 66.0, 73.0, 80.0, 87.0})
        painter.drawRect(QRectF(x * scale, 12.0 * scale, 5.7 * scale, 8.0 * scale));
    // The sender's seven smaller boxes, 3.6 by 6 mm, 123 mm from the top.
    for (double x : {6.2, 10.1, 14.4, 19.1, 23.1, 27.3, 31.2})
        painter.drawRect(QRectF(x * scale, 123.0 * scale, 3.6 * scale, 6.0 * scale));

    // Lines standing for the printed texts, each with its number in the dialog.
    struct Item
    {
        const char16_t* mark;
        double x, y, length;
    };
    const Item items[] = {{u"①", 27.0, 37.2, 60.0}, {u"②", 27.0, 56.3, 40.0}, {u"③", 27.0, 65.3, 45.0},
                          {u"④", 5.6, 99.1, 38.0},  {u"⑤", 6.8, 104.7, 30.0}, {u"⑥", 5.6, 112.6, 25.0}};
    QFont font = DialogFont();
    font.setPixelSize(11);
    painter.setFont(font);
    for (const Item& item : items) {
        const double x = item.x * scale;
        const double y = item.y * scale;
        painter.setPen(QPen(QColor(0x90, 0x90, 0x90), 2));
        // The line starts 14 px right of the mark's cell and is 0.7 of the length at scale. For ①:
        // x = 54 px, y = 74.4 px, so the line runs from 68 to 152 px at y = 79.4.
        painter.drawLine(QPointF(x + 14, y + 5), QPointF(x + 14 + item.length * scale * 0.7, y + 5));
        painter.setPen(QColor(0x00, 0x00, 0x80));
        painter.drawText(QRectF(x, y - 2, 14, 14), Qt::AlignCenter, QString::fromUtf16(item.mark));
    }
    return pixmap;
}

} // namespace

TPostCardSettingForm::TPostCardSettingForm(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("はがき印刷設定"));
    // A dialog border: no size grip, no maximise or minimise box.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(DialogFont());

    auto* panel1 = new QFrame(this);
    panel1->setFrameShape(QFrame::StyledPanel);
    panel1->setFrameShadow(QFrame::Sunken);
    Image1 = new QLabel(panel1);
    Image1->setPixmap(PostcardSketch());
    auto* panelLayout = new QVBoxLayout(panel1);
    panelLayout->setContentsMargins(6, 6, 6, 6);
    panelLayout->addWidget(Image1, 0, Qt::AlignCenter);

    // Filled by MakeSideBox through MakeZipBox, then copied into the seven zip members of each
    // side below.
    std::array<QLineEdit*, 7> to{};
    std::array<QLineEdit*, 7> from{};

    // Each item gives the addresses of its two member pointers, so the edits land in TAddressXEdit
    // and the others as they are made.
    QGroupBox* recipient = MakeSideBox(QStringLiteral(" 宛先関連設定 "), to, TZipTopEdit,
                                       {{{u"①住所位置(mm)", &TAddressXEdit, &TAddressYEdit},
                                         {u"②役職 勤務先位置(mm)", &TCompanyXEdit, &TCompanyYEdit},
                                         {u"③お名前位置(mm)", &TNameXEdit, &TNameYEdit}}},
                                       this);
    QGroupBox* sender = MakeSideBox(QStringLiteral("差出人関連設定"), from, FZipTopEdit,
                                    {{{u"④自社情報住所1位置(mm)", &FAddress1XEdit, &FAddress1YEdit},
                                      {u"⑤自社情報住所2位置(mm)", &FAddress2XEdit, &FAddress2YEdit},
                                      {u"⑥自社情報名前位置(mm)", &FNameXEdit, &FNameYEdit}}},
                                    this);

    TZip1Edit = to[0], TZip2Edit = to[1], TZip3Edit = to[2], TZip4Edit = to[3];
    TZip5Edit = to[4], TZip6Edit = to[5], TZip7Edit = to[6];
    FZip1Edit = from[0], FZip2Edit = from[1], FZip3Edit = from[2], FZip4Edit = from[3];
    FZip5Edit = from[4], FZip6Edit = from[5], FZip7Edit = from[6];

    PrintBtn = new QPushButton(QStringLiteral("印刷"), this);
    PrintBtn->setDefault(true); // Enter in any field prints
    PrintBtn->setMinimumWidth(90);
    CancelBtn = new QPushButton(QStringLiteral("キャンセル"), this);
    // Keeps focus on Cancel from making it the default, so Enter prints even there.
    CancelBtn->setAutoDefault(false);
    CancelBtn->setMinimumWidth(90);
    connect(PrintBtn, &QPushButton::clicked, this, &TPostCardSettingForm::PrintBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TPostCardSettingForm::CancelBtnClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(PrintBtn);
    buttons->addWidget(CancelBtn);

    auto* right = new QVBoxLayout;
    right->addWidget(recipient);
    right->addWidget(sender);
    right->addStretch(1);
    right->addLayout(buttons);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    layout->addWidget(panel1, 0, Qt::AlignTop);
    layout->addLayout(right, 1);

    using P = typPostCardPos;
    // Must come after every edit exists. This order, in which PrintBtnClick checks the fields and
    // the first bad one gets the focus, puts each side's vertical position before its digits,
    // unlike the tab order.
    fields_ = {
        {TZipTopEdit, &P::PTOZIP1_Y},
        {TZip1Edit, &P::PTOZIP1_X},
        {TZip2Edit, &P::PTOZIP2_X},
        {TZip3Edit, &P::PTOZIP3_X},
        {TZip4Edit, &P::PTOZIP4_X},
        {TZip5Edit, &P::PTOZIP5_X},
        {TZip6Edit, &P::PTOZIP6_X},
        {TZip7Edit, &P::PTOZIP7_X},
        {TAddressXEdit, &P::PTOADDRESS_X},
        {TAddressYEdit, &P::PTOADDRESS_Y},
        {TCompanyXEdit, &P::PTOCOMPANY_X},
        {TCompanyYEdit, &P::PTOCOMPANY_Y},
        {TNameXEdit, &P::PTONAME_X},
        {TNameYEdit, &P::PTONAME_Y},
        {FZipTopEdit, &P::PFROMZIP1_Y},
        {FZip1Edit, &P::PFROMZIP1_X},
        {FZip2Edit, &P::PFROMZIP2_X},
        {FZip3Edit, &P::PFROMZIP3_X},
        {FZip4Edit, &P::PFROMZIP4_X},
        {FZip5Edit, &P::PFROMZIP5_X},
        {FZip6Edit, &P::PFROMZIP6_X},
        {FZip7Edit, &P::PFROMZIP7_X},
        {FAddress1XEdit, &P::PFROMADDRESS1_X},
        {FAddress1YEdit, &P::PFROMADDRESS1_Y},
        {FAddress2XEdit, &P::PFROMADDRESS2_X},
        {FAddress2YEdit, &P::PFROMADDRESS2_Y},
        {FNameXEdit, &P::PFROMNAME_X},
        {FNameYEdit, &P::PFROMNAME_Y},
    };
    // With the dialog as the filter, its eventFilter sees each key press before the edit does and
    // can drop it.
    for (const Field& field : fields_)
        field.edit->installEventFilter(this);

    // Tab order as the fields stand: each postal code left to right, then its vertical position,
    // then the items; the buttons last.
    const QList<QWidget*> order = {TZip1Edit,      TZip2Edit,     TZip3Edit,      TZip4Edit,      TZip5Edit,
                                   TZip6Edit,      TZip7Edit,     TZipTopEdit,    TAddressXEdit,  TAddressYEdit,
                                   TCompanyXEdit,  TCompanyYEdit, TNameXEdit,     TNameYEdit,     FZip1Edit,
                                   FZip2Edit,      FZip3Edit,     FZip4Edit,      FZip5Edit,      FZip6Edit,
                                   FZip7Edit,      FZipTopEdit,   FAddress1XEdit, FAddress1YEdit, FAddress2XEdit,
                                   FAddress2YEdit, FNameXEdit,    FNameYEdit,     PrintBtn,       CancelBtn};
    // Chains each widget to the next; with 30 widgets, 29 calls.
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);

    // Taken after the layout is complete; the dialog cannot be resized.
    setFixedSize(sizeHint());
}

void TPostCardSettingForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window; skipping them keeps the user's typed values instead of reloading.
    if (!e->spontaneous())
        FormShow();
}

void TPostCardSettingForm::FormShow()
{
    LoadPostCardPos(PostCardPos);
    for (const Field& field : fields_)
        field.edit->setText(FormatFixedW(PostCardPos.*field.pos, 1));
    // EditPos takes every position, those without a field too, so PrintBtnClick starts from the
    // loaded values.
    EditPos = PostCardPos;
    TZip1Edit->setFocus(Qt::OtherFocusReason);
    // Selecting the text lets the first typed digit replace it.
    TZip1Edit->selectAll();
}

void TPostCardSettingForm::PrintBtnClick()
{
    // The twelve vertical positions without a field of their own keep their values.
    typPostCardPos edited = EditPos;
    // What the class library's text-to-real conversion accepts: the whole text is one number.
    for (const Field& field : fields_) {
        // Trimming allows surrounding spaces. The parse must end exactly at the text's end: for
        // "12.5mm", end is 4 against a size of 6, so it is rejected. Empty text and infinite or
        // NaN values are rejected too. The first bad field returns with EditPos untouched, since
        // edits went only to the local copy.
        const QString text = Trim(field.edit->text());
        qsizetype end = 0;
        const double value = ParseDouble(text, &end);
        if (text.isEmpty() || end != text.size() || !std::isfinite(value)) {
            ShowError(this, "入力値が不正です。");
            field.edit->setFocus(Qt::OtherFocusReason);
            field.edit->selectAll();
            return;
        }
        edited.*field.pos = value;
    }
    // EditPos takes the values before saving. When the save fails, EditPos keeps them while
    // PostCardPos does not, and the dialog stays open for another try.
    EditPos = edited;
    try {
        SavePostCardPos(EditPos);
    } catch (const IniFileError& error) {
        ShowFileError(this, FileAccess::Write, error.Path(), error.Reason());
        return;
    }
    PostCardPos = EditPos;
    done(ResultPrint);
}

void TPostCardSettingForm::CancelBtnClick()
{
    // Nothing is saved, and PostCardPos and EditPos keep the values loaded at the showing.
    done(ResultCancel);
}

void TPostCardSettingForm::reject()
{
    // Routed here so the dialog's result is ResultCancel (2), not QDialog's Rejected value.
    CancelBtnClick();
}

bool TPostCardSettingForm::TZip1EditKeyPress(QChar key)
{
    // For example, Backspace (0x08) and "5" pass and the function returns false; "-" and "," are
    // discarded, so a negative or comma-decimal value cannot be typed.
    const bool passes = key.unicode() < 0x20 || key == u'.' || (key >= u'0' && key <= u'9');
    return !passes;
}

bool TPostCardSettingForm::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(e)->text();
        // Keys that type no character (arrows, Delete, function keys) are not filtered; a surrogate
        // pair is one character that never passes.
        if (!text.isEmpty() && text.at(0) != u'\x7f') {
            // Returning true consumes the event, so the edit never receives the character. The
            // text "\x7f", which Delete can produce, is exempt so the edit still handles that key.
            if (text.size() > 1 || TZip1EditKeyPress(text.at(0)))
                return true;
        }
    }
    // Every other event goes on as usual.
    return QDialog::eventFilter(watched, e);
}
