// The entry window's layout: every control at its designed place, with its
// captions, colours, limits, input-method modes and tab order, and the bindings of its events.
#include "windows/WarehousingFrm.h"

#include "controls/Xnssrchitemedit.h"
#include "platform/Color.h"
#include "windows/CommandGuard.h"
#include "windows/FormFonts.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

// Null until a window is assigned to it.
TWarehousingForm* WarehousingForm = nullptr;

namespace {

// Colours as TColor values, turned into QColor by ToQColor: the labels' text, and the entered and
// read-only backgrounds of the one-line fields.
constexpr TColor kLabelColour = 0xBE9F87;
constexpr TColor kHighlightColour = 0x80FFFF;
constexpr TColor kReadOnlyColour = 0xD9D9D9;

// The label is sized to its text at the given pixel height before it is placed. The uncoloured
// ones, such as the dashes, keep the default text colour.
QLabel* MakeLabel(const QString& text, QWidget* parent, int x, int y, int pixelHeight = 12, bool coloured = true)
{
    auto* label = new QLabel(text, parent);
    label->setFont(PGothicFont(pixelHeight));
    if (coloured) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, ToQColor(kLabelColour));
        label->setPalette(pal);
    }
    label->adjustSize();
    label->move(x, y);
    return label;
}

// The geometry, typing limit and input-method mode shared by both kinds of one-line field.
XnsSrchItemEdit* MakeField(QWidget* parent, int x, int y, int w, int h, int maxLength, TImeMode ime)
{
    auto* edit = new XnsSrchItemEdit(parent);
    edit->setGeometry(x, y, w, h);
    edit->SetMaxLength(maxLength);
    edit->SetImeMode(ime);
    return edit;
}

// A one-line field. The fields that are not search fields take the same control with its candidate
// list switched off: its typing limit never cuts a text the program puts in, and its key filter
// judges typed and composed characters alike.
XnsSrchItemEdit* MakeEdit(QWidget* parent, int x, int y, int w, int h, int maxLength, TImeMode ime)
{
    XnsSrchItemEdit* edit = MakeField(parent, x, y, w, h, maxLength, ime);
    // The candidate list and the automatic selection are switched off, and the field's entered,
    // left and read-only colours are set.
    edit->SetShowList(false);
    edit->SetAutoSelect(false);
    edit->SetEnterColor(kHighlightColour);
    edit->SetExitColor(clWindow);
    edit->SetReadOnlyColor(kReadOnlyColour);
    return edit;
}

// A search field keeps its candidate list and gets the list's font and colours; this helper sets
// no entered or left colour.
XnsSrchItemEdit* MakeSearchEdit(QWidget* parent, int x, int y, int w, int h, int maxLength, TImeMode ime)
{
    XnsSrchItemEdit* edit = MakeField(parent, x, y, w, h, maxLength, ime);
    edit->SetListFont(FormFont(QStringLiteral("ＭＳ 明朝"), 13));
    edit->SetListFontColor(clBlack);
    edit->SetListColor(clSkyBlue);
    return edit;
}

QComboBox* MakeList(QWidget* parent, int x, int y, int w, const QStringList& items, bool editable)
{
    auto* box = new QComboBox(parent);
    box->setEditable(editable);
    box->addItems(items);
    box->setGeometry(x, y, w, 20);
    // The drop-down shows all of its items without a scroll bar.
    box->setMaxVisibleItems(items.size());
    return box;
}

QPushButton* MakeButton(const QString& caption, QWidget* parent, int x, int y, int w, int h, bool tabStop)
{
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(x, y, w, h);
    // Buttons without a tab stop still take the focus on a click, so a field's exit handling runs
    // before the button acts.
    button->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
    // Only the tab-stop buttons become the default while they have the focus, so Enter presses
    // them.
    button->setAutoDefault(tabStop);
    return button;
}

} // namespace

// --- The summary memo ----------------------------------------------------------------------------------

TEntryMemo::TEntryMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    // Tab moves the focus instead of inserting a tab, keeping the memo in the window's tab order.
    setTabChangesFocus(true);
}

QString TEntryMemo::Text() const
{
    QString text = toPlainText();
    // Example: "a\nb" becomes "a\r\nb".
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

void TEntryMemo::SetText(const QString& text)
{
    QString plain = text;
    // CR LF becomes LF; a lone LF stays.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setPlainText(plain);
}

// Returns the longest front part of typed that still fits. The selected text does not count
// against the room, since the typing replaces it.
QString TEntryMemo::Fit(const QString& typed) const
{
    if (MaxLength <= 0)
        return typed;
    // Line breaks count twice, as the CR LF the record keeps.
    const auto units = [](const QString& s) { return s.size() + s.count(QLatin1Char('\n')); };
    // selectedText marks line breaks with U+2029, so they are turned back into '\n' before they
    // are counted.
    const qsizetype kept = units(toPlainText()) - units(textCursor().selectedText().replace(QChar(0x2029), QLatin1Char('\n')));
    qsizetype room = std::max<qsizetype>(0, MaxLength - kept);
    QString out;
    for (QChar c : typed) {
        // Example: MaxLength 512 and 510 units kept leave room 2; typing "ab\n" keeps "ab",
        // because the line break needs 2 more.
        const qsizetype need = c == QLatin1Char('\n') ? 2 : 1;
        if (need > room)
            break;
        out.append(c);
        room -= need;
    }
    // A cut never leaves half of a surrogate pair behind.
    if (!out.isEmpty() && out.back().isHighSurrogate())
        out.chop(1);
    return out;
}

void TEntryMemo::keyPressEvent(QKeyEvent* e)
{
    // Shortcuts pass unchanged; a paste they start is fitted in insertFromMimeData.
    const bool shortcut = (e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) != 0;
    QString typed = e->text();
    // Return and Enter count as one line break, which the record keeps as two characters.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        typed = QStringLiteral("\n");
    // Only a key whose text would not fit whole is handled here: the part that fits is inserted,
    // and the event is accepted so the base class inserts nothing more.
    if (!isReadOnly() && !shortcut && !typed.isEmpty() && (typed.at(0).isPrint() || typed == QStringLiteral("\n")) &&
        Fit(typed) != typed) {
        const QString fitted = Fit(typed);
        if (!fitted.isEmpty())
            insertPlainText(fitted);
        e->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void TEntryMemo::inputMethodEvent(QInputMethodEvent* e)
{
    // The committed text is cut to fit, while the composition, its attributes and the replacement
    // range are kept.
    if (!e->commitString().isEmpty() && Fit(e->commitString()) != e->commitString()) {
        QInputMethodEvent fitted(e->preeditString(), e->attributes());
        fitted.setCommitString(Fit(e->commitString()), e->replacementStart(), e->replacementLength());
        QPlainTextEdit::inputMethodEvent(&fitted);
        e->accept();
        return;
    }
    QPlainTextEdit::inputMethodEvent(e);
}

void TEntryMemo::insertFromMimeData(const QMimeData* source)
{
    // Data that is not text goes to the base class unchanged.
    if (!source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QString text = source->text();
    // CR LF is folded first, so a pasted line break counts as two units rather than three.
    // Example: "a\r\nb" becomes "a\nb", which counts as 4 units.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    insertPlainText(Fit(text));
}

// --- The window ----------------------------------------------------------------------------------------

TWarehousingForm::TWarehousingForm(QWidget* owner) : QDialog(owner)
{
    // A dialog border with the system menu only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFont(PGothicFont());
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    // The upper panel (544 high) and the button panel (34 high) together fill the 578 of the
    // window's height.
    setFixedSize(635, 578);

    // The order matters: the buttons' tab order and Components need the fields, and BindEvents
    // needs both control lists.
    BuildComponents();
    BuildButtons();
    BindEvents();
    FormCreate();
}

// The child widgets belong to the window as their Qt parent and are deleted with it.
TWarehousingForm::~TWarehousingForm() = default;

void TWarehousingForm::BuildComponents()
{
    // The upper panel holds the picture and every field; it ends at 544, where the button panel
    // starts.
    CPanel = new QWidget(this);
    CPanel->setGeometry(0, 0, 635, 544);
    QWidget* p = CPanel;

    Panel1 = new QFrame(p);
    Panel1->setGeometry(8, 12, 137, 137);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Sunken);
    ImageUnSetupLabel = new QLabel(QStringLiteral("画像未設定"), Panel1);
    ImageUnSetupLabel->adjustSize();
    // The label sits in the middle of the empty frame.
    ImageUnSetupLabel->move(37, 62);
    // The picture box lies over the label: a picture covers it.
    PhotoImage = new QLabel(Panel1);
    // Scaled contents stretch any picture to 128 by 128, whatever its shape.
    PhotoImage->setGeometry(4, 5, 128, 128);
    PhotoImage->setScaledContents(true);

    // The photograph buttons have no tab stop and take the focus only on a click.
    PhotographIntakeBtn = MakeButton(QStringLiteral("写真取り込み"), p, 8, 152, 137, 17, false);
    PhotoActualSizeBtn = MakeButton(QStringLiteral("写真を原寸大で見る"), p, 8, 172, 137, 17, false);
    PhotographDeleteBtn = MakeButton(QStringLiteral("写真解除"), p, 8, 192, 73, 17, false);

    // Row labels stand at 156, level with the text of their field.
    const auto rowLabel = [p](const char* text, int fieldTop) {
        // Example: a field at 16 gets its label at 19.
        return MakeLabel(QString::fromUtf8(text), p, 156, fieldTop + 3);
    };

    MakeLabel(QStringLiteral("記号"), p, 218, 4, 11);
    MakeLabel(QStringLiteral("連番"), p, 318, 4, 11);
    BranchTurnDispLabel = MakeLabel(QStringLiteral("枝番"), p, 378, 4, 11);
    rowLabel("顧客番号", 16);
    // Besides the limit of 10 and input method off, the key filter lets only ASCII letters and
    // digits in, and these are shown in upper case.
    SignPartEdit = MakeEdit(p, 216, 16, 81, 18, 10, imDisable);
    SignPartEdit->SetCharCase(XnsSrchItemEdit::ecUpperCase);
    // The dash separators keep the default text colour.
    MakeLabel(QStringLiteral("－"), p, 300, 19, 12, false);
    ConsecutiveNumberEdit = MakeEdit(p, 316, 16, 41, 20, 4, imDisable);
    ConsecutiveNumberEdit->SetCharCase(XnsSrchItemEdit::ecUpperCase);
    BranchTurnLabel = MakeLabel(QStringLiteral("－"), p, 360, 19, 12, false);
    BranchTurnEdit = MakeEdit(p, 376, 16, 33, 20, 3, imDisable);
    BranchTurnEdit->SetCharCase(XnsSrchItemEdit::ecUpperCase);

    rowLabel("登録日", 40);
    CustomerDayEdit = MakeEdit(p, 216, 40, 81, 18, 0, imDisable);
    DateUpDown = new QWidget(p);
    DateUpDown->setGeometry(297, 39, 17, 19);
    {
        auto* arrows = new QVBoxLayout(DateUpDown);
        arrows->setContentsMargins(0, 0, 0, 0);
        arrows->setSpacing(0);
        for (Qt::ArrowType arrow : {Qt::UpArrow, Qt::DownArrow}) {
            auto* half = new QToolButton(DateUpDown);
            half->setArrowType(arrow);
            half->setFocusPolicy(Qt::NoFocus);
            half->setFixedSize(17, arrow == Qt::UpArrow ? 10 : 9);
            arrows->addWidget(half);
        }
    }
    CustomerDayBtn = MakeButton(QStringLiteral("参照"), p, 317, 39, 29, 18, false);
    F2_2_Label = MakeLabel(QStringLiteral("(F2キーでカレンダー表示)"), p, 352, 43, 11);

    rowLabel("お名前", 64);
    // The name is a search field with hiragana input; CaptureReading fills the reading field from
    // what the input method composes here.
    TradeNameEdit = MakeSearchEdit(p, 216, 64, 261, 18, 128, imHira);
    HonorificEdit = MakeList(p, 480, 64, 57,
                             {QStringLiteral("様"), QStringLiteral("殿"), QStringLiteral("御中"), QStringLiteral("行")},
                             true);
    // Input method off for the honorific list and for its line edit.
    HonorificEdit->setAttribute(Qt::WA_InputMethodEnabled, false);
    if (HonorificEdit->lineEdit())
        ApplyImeMode(HonorificEdit->lineEdit(), imDisable);

    rowLabel("ﾌﾘｶﾞﾅ", 88);
    // The reading field is a search field that opens in half-width katakana input.
    FuriganaEdit = MakeSearchEdit(p, 216, 88, 261, 18, 128, imSKata);

    rowLabel("性別", 112);
    SeibestuCBox = MakeList(p, 216, 112, 57, {QStringLiteral("男性"), QStringLiteral("女性"), QStringLiteral("不明")},
                            false);
    // The hint matches the keys handled by SeibestuCBoxKeyPress.
    MakeLabel(QStringLiteral("(1:男性 2:女性 0:不明)"), p, 284, 117, 11);
    rowLabel("血液型", 136);
    BloodCBox = MakeList(p, 216, 136, 57,
                         {QStringLiteral("A型"), QStringLiteral("B型"), QStringLiteral("O型"), QStringLiteral("AB型"),
                          QStringLiteral("不明")},
                         false);
    // The hint matches the keys of BloodCBoxKeyPress: '1' to '4' in list order, '0' for the last
    // item.
    MakeLabel(QStringLiteral("(1A型 2:B型 3:O型 4:AB型 0:不明)"), p, 284, 141, 11);

    rowLabel("生年月日", 160);
    BirthYearEdit = MakeEdit(p, 216, 160, 37, 20, 4, imDisable);
    MakeLabel(QStringLiteral("年"), p, 256, 164);
    BirthMonthEdit = MakeEdit(p, 276, 160, 29, 20, 2, imDisable);
    MakeLabel(QStringLiteral("月"), p, 308, 164);
    BirthDayEdit = MakeEdit(p, 328, 160, 29, 20, 2, imDisable);
    MakeLabel(QStringLiteral("日"), p, 360, 164);
    // The three birth-date fields share the digit filter.
    for (XnsSrchItemEdit* e : {BirthYearEdit, BirthMonthEdit, BirthDayEdit})
        e->SetCharCase(XnsSrchItemEdit::ecUpperCase);

    rowLabel("重要度", 185);
    ABCCBox = MakeList(p, 216, 185, 57,
                       {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                        QStringLiteral("E"), QStringLiteral("F"), QStringLiteral("未定")},
                       false);
    // '0' selects the last item, "未定", and the letters A to F are taken as well as the digits.
    MakeLabel(QStringLiteral("(1:A  2:B  3:C  4:D  5:E  6:F  0:未定)"), p, 284, 189, 11);

    rowLabel("勤務先名", 212);
    CompanyEdit = MakeEdit(p, 216, 212, 345, 18, 128, imHira);
    rowLabel("所属部署", 236);
    CustomerFeeEdit = MakeEdit(p, 216, 236, 345, 18, 128, imHira);
    rowLabel("役職", 260);
    PostEdit = MakeEdit(p, 216, 260, 105, 18, 32, imHira);
    rowLabel("郵便番号", 284);
    // 8 characters: seven digits and the one hyphen that FormatPostCode puts in.
    PostCodeEdit = MakeEdit(p, 216, 284, 89, 18, 8, imDisable);
    ZipToAddressBtn = MakeButton(QStringLiteral("郵便番号→住所検索"), p, 316, 283, 141, 19, false);
    ZipToAddressBtn->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    ZipToAddressBtn->setIconSize(QSize(14, 14));
    rowLabel("住所", 308);
    DiscrimDocFeeEdit = MakeSearchEdit(p, 216, 308, 345, 18, 128, imHira);
    MapBtn = MakeButton(QStringLiteral("地図"), p, 564, 306, 57, 19, false);
    MapBtn->setIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
    MapBtn->setIconSize(QSize(14, 14));
    MapBtn->setToolTip(QStringLiteral("住所から地図表示"));
    {
        QPalette pal = MapBtn->palette();
        pal.setColor(QPalette::ButtonText, ToQColor(3815994));
        MapBtn->setPalette(pal);
    }
    rowLabel("住所２", 332);
    Address2Edit = MakeSearchEdit(p, 216, 332, 345, 18, 128, imHira);

    rowLabel("電話番号", 360);
    // Telephone and fax take ASCII digits and '-' only, up to 16 characters.
    CostEdit = MakeEdit(p, 216, 360, 105, 18, 16, imDisable);
    MakeLabel(QStringLiteral("FAX番号"), p, 328, 364);
    FAXEdit = MakeEdit(p, 388, 360, 105, 18, 16, imDisable);
    rowLabel("E-Mail", 388);
    eMailEdit = MakeEdit(p, 216, 388, 345, 18, 128, imDisable);
    rowLabel("URL", 412);
    // The address and the URL fields differ in input-method mode.
    URLEdit = MakeEdit(p, 216, 412, 345, 18, 128, imClose);

    MakeLabel(QStringLiteral("摘要"), p, 156, 444);
    ProductsMemo = new TEntryMemo(p);
    ProductsMemo->setGeometry(216, 440, 345, 61);
    // 512 units as Fit counts them, each line break counting twice.
    ProductsMemo->MaxLength = 512;
    ProductsMemo->Tag = 1;
    ApplyImeMode(ProductsMemo, imHira);
    MakeLabel(QStringLiteral("備考"), p, 156, 516);
    NoteEdit = MakeEdit(p, 216, 508, 345, 18, 64, imHira);

    // The picture's menu, opened by eventFilter on a right press.
    PhotoPopupMenu = new QMenu(this);
    ImageCopyMenu = PhotoPopupMenu->addAction(QStringLiteral("画像をクリップボードにコピー(&C)"));
    PhotoPopupMenu->addSeparator();
    GrpSaveFileMenu = PhotoPopupMenu->addAction(QStringLiteral("画像をファイルに保存(&S)"));
    // The search fields' list menu: its items have no action, and this window never gives its search
    // fields candidates, so the menu is never reached.
    UtiPopupMenu = new QMenu(this);
    UtiPopupMenu->addAction(QStringLiteral("削除(&D)"));
    UtiPopupMenu->addAction(QStringLiteral("ｷｬﾝｾﾙ(&X)"));

    // This order differs from the tab order: for example the date comes last here but fourth in
    // tab order. eventFilter and BindEvents only test membership or walk the whole list.
    DataControls = {SignPartEdit,  ConsecutiveNumberEdit, BranchTurnEdit,  TradeNameEdit,     HonorificEdit,
                    FuriganaEdit,  SeibestuCBox,          BloodCBox,       BirthYearEdit,     BirthMonthEdit,
                    BirthDayEdit,  ABCCBox,               CompanyEdit,     ProductsMemo,      NoteEdit,
                    CustomerFeeEdit, PostEdit,            PostCodeEdit,    DiscrimDocFeeEdit, Address2Edit,
                    CostEdit,      FAXEdit,               eMailEdit,       URLEdit,           CustomerDayEdit};
}

void TWarehousingForm::BuildButtons()
{
    // The button panel lies below the upper one; Panel2 is kept at the right edge, at x 214.
    LPanel = new QWidget(this);
    LPanel->setGeometry(0, 544, 635, 34);
    Panel2 = new QWidget(LPanel);
    Panel2->setGeometry(635 - 421, 0, 421, 34);

    // The change button has no tab stop, so Tab never reaches it.
    CustomerChgBtn = MakeButton(QStringLiteral("顧客情報変更"), Panel2, 20, 5, 105, 25, false);
    CustomerChgBtn->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    NextRefBtn = MakeButton(QStringLiteral("次の顧客↓"), Panel2, 178, 5, 75, 25, true);
    // The previous, add and change buttons share one rectangle at x 259.
    PrevRefBtn = MakeButton(QStringLiteral("前の顧客↑"), Panel2, 259, 5, 75, 25, true);
    WarehousingManagementBtn = MakeButton(QStringLiteral("顧客追加"), Panel2, 259, 5, 75, 25, true);
    ChangeSaveBtn = MakeButton(QStringLiteral("顧客変更"), Panel2, 259, 5, 75, 25, true);
    CancelBtn = MakeButton(QStringLiteral("ｷｬﾝｾﾙ"), Panel2, 340, 5, 75, 25, true);

    // Tab order: the fields of the upper panel, then the buttons of the lower one.
    const std::vector<QWidget*> order = {SignPartEdit,     ConsecutiveNumberEdit, BranchTurnEdit,    CustomerDayEdit,
                                         TradeNameEdit,    HonorificEdit,         FuriganaEdit,      SeibestuCBox,
                                         BloodCBox,        BirthYearEdit,         BirthMonthEdit,    BirthDayEdit,
                                         ABCCBox,          CompanyEdit,           CustomerFeeEdit,   PostEdit,
                                         PostCodeEdit,     DiscrimDocFeeEdit,     Address2Edit,      CostEdit,
                                         FAXEdit,          eMailEdit,             URLEdit,           ProductsMemo,
                                         NoteEdit,         CancelBtn,             PrevRefBtn,        ChangeSaveBtn,
                                         WarehousingManagementBtn, NextRefBtn};
    // Each control is chained to the next, so Tab runs through the fields top to bottom and then
    // through the buttons.
    for (size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Data controls first, then every other component; BindEvents installs the filter on them all.
    Components = DataControls;
    for (QWidget* w : std::initializer_list<QWidget*>{
             ImageUnSetupLabel, PhotoImage, PhotographIntakeBtn, PhotoActualSizeBtn, PhotographDeleteBtn,
             BranchTurnLabel, BranchTurnDispLabel, DateUpDown, CustomerDayBtn, F2_2_Label, ZipToAddressBtn, MapBtn,
             CustomerChgBtn, NextRefBtn, PrevRefBtn, WarehousingManagementBtn, ChangeSaveBtn, CancelBtn})
        Components.push_back(w);
}

void TWarehousingForm::BindEvents()
{
    // Buttons and menu items run their handlers as commands: an exception ends in the error box.
    const auto bind = [this](auto* control, auto signal, std::function<void()> handler) {
        // The handler is copied into the connection, so it outlives this call.
        connect(control, signal, this, [this, handler] { RunCommand(this, handler); });
    };
    bind(CancelBtn, &QPushButton::clicked, [this] { CancelBtnClick(); });
    // The button is passed along so MoveRefBtnClick can tell the direction.
    bind(NextRefBtn, &QPushButton::clicked, [this] { MoveRefBtnClick(NextRefBtn); });
    bind(PrevRefBtn, &QPushButton::clicked, [this] { MoveRefBtnClick(PrevRefBtn); });
    bind(CustomerChgBtn, &QPushButton::clicked, [this] { CustomerChgBtnClick(); });
    bind(WarehousingManagementBtn, &QPushButton::clicked,
         [this] { WarehousingManagementBtnClick(WarehousingManagementBtn); });
    bind(ChangeSaveBtn, &QPushButton::clicked, [this] { WarehousingManagementBtnClick(ChangeSaveBtn); });
    bind(CustomerDayBtn, &QPushButton::clicked, [this] { CustomerDayBtnClick(); });
    bind(ZipToAddressBtn, &QPushButton::clicked, [this] { ZipToAddressBtnClick(); });
    bind(MapBtn, &QPushButton::clicked, [this] { MapBtnClick(); });
    bind(PhotographIntakeBtn, &QPushButton::clicked, [this] { PhotographIntakeBtnClick(); });
    bind(PhotographDeleteBtn, &QPushButton::clicked, [this] { PhotographDeleteBtnClick(); });
    bind(PhotoActualSizeBtn, &QPushButton::clicked, [this] { PhotoActualSizeBtnClick(); });
    bind(ImageCopyMenu, &QAction::triggered, [this] { ImageCopyMenuClick(); });
    bind(GrpSaveFileMenu, &QAction::triggered, [this] { GrpSaveFileMenuClick(); });
    // The context-menu event is stopped here and not handed to the parent, so only eventFilter's
    // right press opens the picture menu.
    PhotoImage->setContextMenuPolicy(Qt::PreventContextMenu);
    PhotoImage->installEventFilter(this);

    // The window's key preview and the plain fields' enter, exit and keys come through one filter;
    // the one-line fields report theirs through their own events.
    for (QWidget* c : Components)
        c->installEventFilter(this);
    for (QWidget* c : DataControls) {
        auto* edit = qobject_cast<XnsSrchItemEdit*>(c);
        if (!edit)
            continue;
        edit->OnEnter = [this](QObject* sender) { FieldEnter(static_cast<QWidget*>(sender)); };
        edit->OnExit = [this](QObject* sender) { FieldExit(static_cast<QWidget*>(sender)); };
        // A consumed key is set to 0, which tells the field to drop it.
        edit->OnKeyDown = [this](QObject* sender, int& key, Qt::KeyboardModifiers) {
            if (SignPartEditKeyDown(static_cast<QWidget*>(sender), key))
                key = 0;
        };
    }
    // The one-line fields' key filters; the memo's and the code lists' come through eventFilter.
    const auto bindKeyPress = [this](std::initializer_list<XnsSrchItemEdit*> edits,
                                     void (TWarehousingForm::*handler)(QChar&)) {
        for (XnsSrchItemEdit* edit : edits)
            edit->OnKeyPress = [this, handler](QObject*, QChar& key) { (this->*handler)(key); };
    };
    bindKeyPress({SignPartEdit}, &TWarehousingForm::SignPartEditKeyPress);
    // The numbering, branch and birth-date fields share one digit-only filter.
    bindKeyPress({ConsecutiveNumberEdit, BranchTurnEdit, BirthYearEdit, BirthMonthEdit, BirthDayEdit},
                 &TWarehousingForm::ConsecutiveNumberEditKeyPress);
    bindKeyPress({CustomerDayEdit}, &TWarehousingForm::InputRelatedDateKeyPress);
    bindKeyPress({CostEdit, FAXEdit}, &TWarehousingForm::TelephoneEditKeyPress);
    bindKeyPress({PostCodeEdit}, &TWarehousingForm::PostCodeEditKeyPress);
    bindKeyPress({eMailEdit}, &TWarehousingForm::eMailEditKeyPress);
    // The free-text fields refuse only Enter.
    bindKeyPress({TradeNameEdit, FuriganaEdit, DiscrimDocFeeEdit, Address2Edit, CompanyEdit, CustomerFeeEdit, PostEdit,
                  URLEdit, NoteEdit},
                 &TWarehousingForm::TradeNameEditKeyPress);
    // Only the name field reports its changes, so that clearing it clears the reading.
    TradeNameEdit->OnChange = [this](QObject*) { TradeNameEditChange(); };
}
