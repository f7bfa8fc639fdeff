// The main window's layout, every control at its designed place: top panel with the command buttons and
// the quick search, the grid's place with the "not found" warning behind it, the status bar and the
// menus. Commands that are not built yet stay present and disabled.
#include "windows/MainFrm.h"

#include "windows/CommandGuard.h"
#include "windows/FormFonts.h"
#include "windows/Program.h"
#include "windows/StatusPanels.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStatusTipEvent>
#include <QStyle>
#include <QToolButton>
#include <QValidator>
#include <QVBoxLayout>

// The one main window; it starts null and nothing here assigns it, the constructor included.
TMainForm* MainForm = nullptr;

namespace {

const QColor kLabelColour(0x87, 0x9F, 0xBE); // the labels' light blue, $BE9F87 in BGR order
// Caption colours shared by the command buttons (red, blue) and StatusBarDrawPanel, which paints
// panels in all three.
const QColor kRed(0xFF, 0x00, 0x00);
const QColor kBlue(0x00, 0x00, 0xFF);
const QColor kGreen(0x00, 0x80, 0x00);

// Builds a fixed 60 by 48 button with a 24-pixel standard icon above its caption; a null colour
// keeps the palette's own caption colour. Every button leaves here disabled and is usable only
// once BindCommand binds it or, as for EndSysBtn, it is enabled by hand.
QToolButton* MakeCommandButton(const QString& caption, const QColor* colour, QStyle::StandardPixmap picture,
                               QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIcon(parent->style()->standardIcon(picture));
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(60, 48);
    button->setAutoRaise(false);
    if (colour) {
        // The caption's colour while the command can be used; a disabled button greys its caption
        // like any other, so that a red or blue caption never offers a command that does nothing.
        QPalette pal = button->palette();
        pal.setColor(QPalette::Active, QPalette::ButtonText, *colour);
        pal.setColor(QPalette::Inactive, QPalette::ButtonText, *colour);
        button->setPalette(pal);
    }
    button->setEnabled(false); // until its command is built
    return button;
}

// A text-only 90 by 24 button; two stacked with 2 pixels between them, plus the strip's 2-pixel
// margins, take 54 of the top panel's fixed 67 pixels.
QToolButton* MakeFontSizeButton(const QString& caption, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setFixedSize(90, 24);
    // They take no focus by Tab; a click still takes it, so a field's exit handling runs first.
    button->setFocusPolicy(Qt::ClickFocus);
    button->setEnabled(false);
    return button;
}

QFrame* MakeSeparator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// Colours the label through WindowText, the role QLabel draws its text in, so only the text turns
// light blue.
QLabel* MakeSearchLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, kLabelColour);
    label->setPalette(pal);
    return label;
}

// Adds a disabled item; the default empty key sequence sets no shortcut. A disabled action's
// shortcut does not fire, so F1 to F5 and Ctrl+S act only once BindCommand has enabled their
// items.
QAction* AddItem(QMenu* menu, const QString& caption, const QKeySequence& shortcut = {})
{
    QAction* action = menu->addAction(caption);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    action->setEnabled(false); // until its command is built
    return action;
}

// Upper-cases every letter of the text, character by character (so the length never changes).
class TUpperCaseValidator : public QValidator
{
public:
    using QValidator::QValidator;
    // QChar::toUpper maps one code unit to one, so the length and the cursor position passed in
    // stay valid; Acceptable is always returned, leaving the refusing of typed characters to
    // eventFilter's key check.
    State validate(QString& input, int&) const override
    {
        for (qsizetype i = 0; i < input.size(); ++i)
            input[i] = input.at(i).toUpper();
        return Acceptable;
    }
};

} // namespace

TMainForm::TMainForm(QWidget* owner) : QMainWindow(owner)
{
    setWindowTitle(QString::fromUtf16(ProgramTitle));
    // Minimise and close boxes, no maximise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(PGothicFont());

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    // No margins or spacing: the top panel, grid panel and status bar meet edge to edge.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(central);

    // Order matters: TopPanel and GridPanel exist before they enter the layout, BuildStatusBar
    // appends below them, InitGrid needs the GridLayout that BuildClientArea makes, and FormCreate
    // runs last with every control built.
    BuildTopPanel();
    BuildClientArea();
    layout->addWidget(TopPanel);
    // Stretch 1 gives the grid panel whatever height the fixed top panel and the status bar leave.
    layout->addWidget(GridPanel, 1);
    BuildStatusBar();
    BuildMainMenu();
    BuildPopupMenu();
    InitGrid();
    resize(1217, 581);
    FormCreate();
}

TMainForm::~TMainForm() = default;

void TMainForm::BuildTopPanel()
{
    TopPanel = new QWidget(this);
    TopPanel->setFixedHeight(67);
    // A narrower window cuts the controls off instead of growing to hold them (the saved width is the
    // window's width).
    TopPanel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Without autofill the palette's white Window colour is never painted behind the panel.
    TopPanel->setAutoFillBackground(true);
    QPalette white = TopPanel->palette();
    white.setColor(QPalette::Window, Qt::white);
    TopPanel->setPalette(white);

    const QColor black(Qt::black);
    LookStocBtn = MakeCommandButton(QStringLiteral("顧客参照"), &black, QStyle::SP_FileDialogContentsView, TopPanel);
    CustomerDeleteBtn = MakeCommandButton(QStringLiteral("顧客削除"), &kRed, QStyle::SP_TrashIcon, TopPanel);
    WarehousingBtn = MakeCommandButton(QStringLiteral("顧客追加"), &kRed, QStyle::SP_FileIcon, TopPanel);
    CustomerChangeBtn = MakeCommandButton(QStringLiteral("顧客変更"), &kRed, QStyle::SP_FileDialogDetailedView,
                                          TopPanel);
    MailBtn = MakeCommandButton(QStringLiteral("メール作成"), &kBlue, QStyle::SP_DialogApplyButton, TopPanel);
    BindCommand(MailBtn, &TMainForm::MailMenuClick);
    CustomerSortBtn = MakeCommandButton(QStringLiteral("ソート設定"), nullptr, QStyle::SP_ArrowDown, TopPanel);
    SaveBtn = MakeCommandButton(QStringLiteral("保存"), nullptr, QStyle::SP_DialogSaveButton, TopPanel);
    // Built here because its group is parented to TopPanel, which must exist by now; it is placed
    // in the row further down.
    BuildQuickSearch();
    DispUpBtn = MakeFontSizeButton(QStringLiteral("大きく表示"), TopPanel);
    DispDownBtn = MakeFontSizeButton(QStringLiteral("小さく表示"), TopPanel);
    EndSysBtn = MakeCommandButton(QStringLiteral("終了"), nullptr, QStyle::SP_DialogCloseButton, TopPanel);
    // The end button bypasses BindCommand and RunCommand: it is enabled by hand and connected
    // straight to EndSysBtnClick.
    EndSysBtn->setEnabled(true);
    connect(EndSysBtn, &QToolButton::clicked, this, &TMainForm::EndSysBtnClick);
    BindCommand(LookStocBtn, &TMainForm::LookStocBtnClick);
    BindCommand(WarehousingBtn, &TMainForm::WarehousingBtnClick);
    BindCommand(CustomerChangeBtn, &TMainForm::CustomerChangeBtnClick);
    BindCommand(CustomerDeleteBtn, &TMainForm::CustomerDeleteBtnClick);
    BindCommand(CustomerSortBtn, &TMainForm::CustomerSortBtnClick);
    BindCommand(SaveBtn, &TMainForm::SaveBtnClick);
    BindCommand(DispUpBtn, &TMainForm::DispUpBtnClick);
    BindCommand(DispDownBtn, &TMainForm::DispDownBtnClick);

    // The two font buttons share one column of the row, one above the other.
    auto* fontButtons = new QVBoxLayout;
    fontButtons->setSpacing(2);
    fontButtons->addWidget(DispUpBtn);
    fontButtons->addWidget(DispDownBtn);

    // The controls stand on a strip of their own natural size at the panel's left edge: a narrower
    // window shows its left part and cuts the rest off at the right edge, as the class library does,
    // instead of squeezing the controls over each other.
    auto* strip = new QWidget(TopPanel);
    auto* panelRow = new QHBoxLayout(TopPanel);
    panelRow->setContentsMargins(0, 0, 0, 0);
    panelRow->addWidget(strip, 0, Qt::AlignLeft | Qt::AlignVCenter);
    auto* row = new QHBoxLayout(strip);
    // SetFixedSize keeps the strip at exactly its controls' size, so the panel's left-aligned
    // layout never squeezes it; what does not fit is cut at the right.
    row->setSizeConstraint(QLayout::SetFixedSize);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(2);
    row->addWidget(LookStocBtn);
    // Separators are made on TopPanel, but adding them to row reparents them to strip, the
    // layout's widget, as happens to every control placed here.
    row->addWidget(MakeSeparator(TopPanel));
    row->addWidget(CustomerDeleteBtn);
    row->addWidget(WarehousingBtn);
    row->addWidget(CustomerChangeBtn);
    row->addWidget(MakeSeparator(TopPanel));
    row->addWidget(MailBtn);
    row->addWidget(MakeSeparator(TopPanel));
    row->addWidget(CustomerSortBtn);
    row->addWidget(SaveBtn);
    row->addWidget(MakeSeparator(TopPanel));
    row->addWidget(QuickSearchGroup);
    row->addWidget(MakeSeparator(TopPanel));
    row->addLayout(fontButtons);
    row->addWidget(MakeSeparator(TopPanel));
    row->addWidget(EndSysBtn);
}

void TMainForm::BuildQuickSearch()
{
    QuickSearchGroup = new QGroupBox(QStringLiteral("クイック検索"), TopPanel);

    // Up to 4, 4 and 3 characters, read by ReadQuickSearch as the sign part, serial and branch of
    // the number filter.
    CustomerNumberUEdit = new QLineEdit(QuickSearchGroup);
    CustomerNumberUEdit->setMaxLength(4);
    CustomerNumberUEdit->setFixedWidth(40);
    CustomerNumberLEdit = new QLineEdit(QuickSearchGroup);
    CustomerNumberLEdit->setMaxLength(4);
    CustomerNumberLEdit->setFixedWidth(40);
    BranchTurnEdit = new QLineEdit(QuickSearchGroup);
    BranchTurnEdit->setMaxLength(3);
    BranchTurnEdit->setFixedWidth(32);
    for (QLineEdit* edit : {CustomerNumberUEdit, CustomerNumberLEdit, BranchTurnEdit}) {
        // Input methods are off on the three number fields, so keys reach the key filter as single
        // plain characters it can check one by one.
        edit->setAttribute(Qt::WA_InputMethodEnabled, false);
        edit->setInputMethodHints(Qt::ImhPreferLatin | Qt::ImhNoPredictiveText);
    }
    NameEdit = new QLineEdit(QuickSearchGroup);
    NameEdit->setMaxLength(128);
    // Narrow enough that the whole top panel, "終了" included, fits the default 1000-pixel window.
    NameEdit->setFixedWidth(120);

    // The branch field and its dash are built but hidden: ReadQuickSearch still reads the field,
    // empty, and the focus step in SalesAgeCBoxKeyDown skips it as invisible.
    QLabel* branchDash = MakeSearchLabel(QStringLiteral("－"), QuickSearchGroup);
    branchDash->hide();
    BranchTurnEdit->hide();

    auto* row = new QHBoxLayout(QuickSearchGroup);
    row->setContentsMargins(6, 2, 6, 4);
    row->setSpacing(3);
    row->addWidget(MakeSearchLabel(QStringLiteral("顧客番号"), QuickSearchGroup));
    row->addWidget(CustomerNumberUEdit);
    row->addWidget(MakeSearchLabel(QStringLiteral("－"), QuickSearchGroup));
    row->addWidget(CustomerNumberLEdit);
    row->addWidget(branchDash);
    row->addWidget(BranchTurnEdit);
    row->addSpacing(8);
    row->addWidget(MakeSearchLabel(QStringLiteral("お名前"), QuickSearchGroup));
    row->addWidget(NameEdit);

    // The sign-part field turns letters into upper case, typed or pasted, as its CharCase does.
    CustomerNumberUEdit->setValidator(new TUpperCaseValidator(CustomerNumberUEdit));
    // Only the number fields get the key filter: Enter moves to the next field, and anything but
    // digits, control characters and, in the sign-part field, ASCII letters is refused.
    for (QLineEdit* edit : {CustomerNumberUEdit, CustomerNumberLEdit, BranchTurnEdit})
        edit->installEventFilter(this);
    // Every text change in any of the four fields refills the grid at once through RefreshGrid.
    for (QLineEdit* edit : {CustomerNumberUEdit, CustomerNumberLEdit, BranchTurnEdit, NameEdit})
        connect(edit, &QLineEdit::textChanged, this, &TMainForm::CustomerNumberUEditChange);

    // Tab runs through the four fields in this order; the hidden branch field stays in the chain
    // but cannot take focus while hidden.
    setTabOrder(CustomerNumberUEdit, CustomerNumberLEdit);
    setTabOrder(CustomerNumberLEdit, BranchTurnEdit);
    setTabOrder(BranchTurnEdit, NameEdit);
}

void TMainForm::BuildClientArea()
{
    GridPanel = new QWidget(this);
    // White shows in the strips above and below the grid and behind the warning.
    GridPanel->setAutoFillBackground(true);
    QPalette white = GridPanel->palette();
    white.setColor(QPalette::Window, Qt::white);
    GridPanel->setPalette(white);

    // The warning lies behind the grid and is seen only while the grid is hidden.
    auto* warning = new QWidget(GridPanel);
    NotFoundIcon = new QLabel(warning);
    NotFoundIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    NotFoundIcon->setFixedSize(32, 32);
    NotFoundLabel = new QLabel(QStringLiteral("表示対象となる顧客情報は存在しません"), warning);
    QFont bold = NotFoundLabel->font();
    bold.setBold(true);
    NotFoundLabel->setFont(bold);
    auto* warningRow = new QHBoxLayout(warning);
    warningRow->setContentsMargins(8, 8, 8, 8);
    warningRow->addWidget(NotFoundIcon);
    warningRow->addWidget(NotFoundLabel);

    // 4-pixel white strips above and below the grid, a 4-pixel grey strip on its right.
    auto* greyStrip = new QWidget(GridPanel);
    greyStrip->setFixedWidth(4);
    greyStrip->setAutoFillBackground(true);
    QPalette grey = greyStrip->palette();
    // The strip's grey is the same D9 value the grid takes for its colours in InitGrid.
    grey.setColor(QPalette::Window, QColor(0xD9, 0xD9, 0xD9));
    greyStrip->setPalette(grey);

    GridLayout = new QGridLayout(GridPanel);
    GridLayout->setContentsMargins(0, 4, 0, 4);
    GridLayout->setSpacing(0);
    // The warning sits top-left at its natural size in cell (0,0), which InitGrid later fills with
    // the grid itself.
    GridLayout->addWidget(warning, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    GridLayout->addWidget(greyStrip, 0, 1);
    // Column 0 takes all spare width; column 1 keeps the strip's fixed 4 pixels.
    GridLayout->setColumnStretch(0, 1);
}

void TMainForm::InitGrid()
{
    // The grid's designed settings.
    CustomerGrid = new XnsGrid(GridPanel);
    CustomerGrid->setFrameShape(QFrame::Box);
    CustomerGrid->setLineWidth(1);
    // Column 0 is the single fixed column, so SetupGridColumns and CustomerGridCellAttr treat only
    // columns 1 to 16 as data.
    CustomerGrid->SetColCount(17);
    CustomerGrid->SetFixedCols(1);
    CustomerGrid->SetFixedRows(1);
    // Row 0 holds the titles; one data row stands until the first refill sets the real count.
    CustomerGrid->SetRowCount(2);
    CustomerGrid->SetDefaultColWidth(10);
    CustomerGrid->SetDefaultRowHeight(18);
    // With goRowSelect a click selects the whole row, and SelectedNumber reads the number from the
    // selection's top row.
    CustomerGrid->SetOptions(goColSizing | goRowSelect);
    CustomerGrid->Loaded();
    CustomerGrid->SetColor(0xD9D9D9);
    CustomerGrid->SetFixedColor(0xD9D9D9);
    CustomerGrid->setFont(PGothicFont());
    CustomerGrid->EnableCtrlC = true;
    const TColor windowText = FromQColor(palette().color(QPalette::WindowText));
    // CustomFont1 is red and is the only custom font SetGridFontSize resizes along with the grid's
    // own font; fonts 2 to 4 keep this size and the window's text colour.
    CustomerGrid->SetCustomFont1(TGridFont{PGothicFont(), clRed});
    CustomerGrid->SetCustomFont2(TGridFont{PGothicFont(), windowText});
    CustomerGrid->SetCustomFont3(TGridFont{PGothicFont(), windowText});
    CustomerGrid->SetCustomFont4(TGridFont{PGothicFont(), windowText});
    CustomerGrid->SetActiveCellColor(0xC1FFFF);
    CustomerGrid->SetSelectCellColor(0xC1FFFF);
    CustomerGrid->SetEditBackColor(clWhite);
    CustomerGrid->SetCellBorderColor(0xB99D7F);
    CustomerGrid->DefaultCellY = spMiddle;
    // Asked for each comparison when the grid sorts its own rows, as CustomerSortBtnClick does;
    // RefreshGrid orders rows before writing them and does not call it.
    CustomerGrid->OnSort = [this](XnsGrid* sender, int row1, int row2, int& iSort) {
        CustomerGridSort(sender, row1, row2, iSort);
    };
    // Called per cell to align its text: titles centred, data by CustomerGridCellAttr's field
    // rules.
    CustomerGrid->OnCellAttr = [this](XnsGrid* sender, int row, int col, TColor& back, int& font, StrPosX& x,
                                      StrPosY& y, VARIANT_BOOL& merge, int& l, int& r, int& t, int& b,
                                      VARIANT_BOOL& img, int& id) {
        CustomerGridCellAttr(sender, row, col, back, font, x, y, merge, l, r, t, b, img, id);
    };
    // A right click on a data cell selects its row and opens PopupMenu there; a click on the title
    // row or outside any cell only marks the event handled.
    CustomerGrid->OnContextPopup = [this](GridBase*, QPoint mousePos, bool& handled) {
        CustomerGridContextPopup(mousePos, handled);
    };
    // A double click and Enter view the customer.
    CustomerGrid->OnDblClick = [this](GridBase*) {
        RunCommand(this, [this] { CustomerGridDblClick(); });
    };
    CustomerGrid->OnKeyDown = [this](GridBase*, int& key, Qt::KeyboardModifiers) {
        // Only Return views the customer; the key value is left unchanged.
        if (key == vk::Return)
            RunCommand(this, [this] { CustomerGridDblClick(); });
    };
    GridLayout->addWidget(CustomerGrid, 0, 0);
    // Raised above the warning in the same cell, so hiding the grid, as RefreshGrid does when
    // nothing matches, uncovers the warning.
    CustomerGrid->raise();
}

void TMainForm::BuildStatusBar()
{
    StatusBar = new TStatusPanels(this);
    const QFont statusFont = FormFont(QStringLiteral("MS UI Gothic"), 11);
    StatusBar->setFont(statusFont);
    QPalette pal = StatusBar->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    StatusBar->setPalette(pal);
    // StatusBarDrawPanel colours by these indexes: 2 green, 3 to 5 red, 6 and 7 blue, the rest
    // black; for example panel 4, "F4:顧客変更", is red. Reordering the list changes the colours.
    StatusBar->Panels = {
        {5, QString(), false},
        {70, QStringLiteral("F1:ヘルプ"), true},
        {70, QStringLiteral("F2:顧客参照"), true},
        {70, QStringLiteral("F3:顧客追加"), true},
        {70, QStringLiteral("F4:顧客変更"), true},
        {70, QStringLiteral("F5:顧客削除"), true},
        {70, QStringLiteral("F6:メール作成"), true},
        {70, QString(), true},
        {50, QString(), false},
    };
    StatusBar->OnDrawPanel = [this](QPainter& painter, int panel, const QRect& rect) {
        StatusBarDrawPanel(painter, panel, rect);
    };
    auto* central = centralWidget();
    // The cast holds because the constructor gives the central widget a QVBoxLayout; appended
    // after the top and grid panels, the bar sits at the bottom.
    static_cast<QVBoxLayout*>(central->layout())->addWidget(StatusBar);
}

void TMainForm::StatusBarDrawPanel(QPainter& painter, int panel, const QRect& rect)
{
    if (panel < 0 || panel >= static_cast<int>(StatusBar->Panels.size()))
        return;
    painter.fillRect(rect, StatusBar->palette().color(QPalette::Window));
    QColor colour(Qt::black);
    if (panel >= 3 && panel <= 5)
        colour = kRed;
    else if (panel == 6 || panel == 7)
        colour = kBlue;
    else if (panel == 2)
        colour = kGreen;
    painter.setPen(colour);
    painter.setFont(StatusBar->font());
    const QFontMetrics metrics(StatusBar->font());
    // The text starts 4 pixels in, its baseline placed the font's ascent below a point 2 pixels
    // under the panel's top, so the glyphs' top sits 2 pixels down.
    painter.drawText(rect.left() + 4, rect.top() + 2 + metrics.ascent(),
                     StatusBar->Panels[static_cast<size_t>(panel)].Text);
}

void TMainForm::BuildMainMenu()
{
    QMenuBar* bar = menuBar();
    F1 = bar->addMenu(QStringLiteral("ファイル(&F)"));
    SaveMenu = AddItem(F1, QStringLiteral("保存(&S)"), QKeySequence(Qt::CTRL | Qt::Key_S));
    // Opening the menu saves the customers, as it always has.
    connect(F1, &QMenu::aboutToShow, this, [this] { RunCommand(this, [this] { F1Click(); }); });
    // The flag is reset on a zero-length timer, so a Save item chosen while the menu closes still
    // finds it true and SaveMenuClick skips a second save right after the opening one.
    connect(F1, &QMenu::aboutToHide, this, &TMainForm::F1Hide);
    BindCommand(SaveMenu, &TMainForm::SaveMenuClick);
    F1->addSeparator();
    CSVMenu = AddItem(F1, QStringLiteral("顧客データCSV出力(&C)"));
    BindCommand(CSVMenu, &TMainForm::CSVMenuClick);
    F1->addSeparator();
    MailMenu = AddItem(F1, QStringLiteral("メール作成(&M)"));
    BindCommand(MailMenu, &TMainForm::MailMenuClick);
    F1->addSeparator();
    CustomerListPrintMenu = AddItem(F1, QStringLiteral("顧客一覧表印刷(&P)"));
    F1->addSeparator();
    CustomerListPDFMenu = AddItem(F1, QStringLiteral("顧客一覧表PDF出力(&D)"));
    // Print and PDF share one handler told which item fired, so they are enabled and connected by
    // hand rather than through BindCommand, whose handlers take no argument.
    for (QAction* item : {CustomerListPrintMenu, CustomerListPDFMenu}) {
        item->setEnabled(true);
        connect(item, &QAction::triggered, this,
                [this, item] { RunCommand(this, [this, item] { CustomerListPrintMenuClick(item); }); });
    }
    F1->addSeparator();
    EndMenu = AddItem(F1, QStringLiteral("システム終了(&X)"));
    EndMenu->setEnabled(true);
    // Like the end button, the end item bypasses RunCommand.
    connect(EndMenu, &QAction::triggered, this, &TMainForm::EndSysBtnClick);
    F1->addSeparator();
    DataCovertMenu = AddItem(F1, QStringLiteral("データコンバート"));
    // Hidden until Ctrl+Shift+F12 calls FormKeyDown; it is bound already, so it works once shown.
    DataCovertMenu->setVisible(false);
    BindCommand(DataCovertMenu, &TMainForm::DataCovertMenuClick);

    E1 = bar->addMenu(QStringLiteral("顧客管理(&E)"));
    // F2 to F5 match the status bar's labels; F5 deletes only after CustomerDeleteBtnClick's
    // AskYesNoW confirms.
    LookCustomerMainMenu = AddItem(E1, QStringLiteral("顧客参照(&R)"), QKeySequence(Qt::Key_F2));
    E1->addSeparator();
    WarehousingMainMenu = AddItem(E1, QStringLiteral("顧客追加(&W)"), QKeySequence(Qt::Key_F3));
    CustomerChangeMainMenu = AddItem(E1, QStringLiteral("顧客情報変更(&C)"), QKeySequence(Qt::Key_F4));
    DeleteCustomerMainMenu = AddItem(E1, QStringLiteral("顧客情報削除(&D)"), QKeySequence(Qt::Key_F5));
    BindCommand(LookCustomerMainMenu, &TMainForm::LookStocBtnClick);
    BindCommand(WarehousingMainMenu, &TMainForm::WarehousingBtnClick);
    BindCommand(CustomerChangeMainMenu, &TMainForm::CustomerChangeBtnClick);
    BindCommand(DeleteCustomerMainMenu, &TMainForm::CustomerDeleteBtnClick);

    ToolMenu = bar->addMenu(QStringLiteral("ツール(&T)"));
    MailTemplateMenu = AddItem(ToolMenu, QStringLiteral("メールテンプレートの編集(&T)"));
    BindCommand(MailTemplateMenu, &TMainForm::MailTemplateMenuClick);
    MakeMailMainMenu = AddItem(ToolMenu, QStringLiteral("メールの作成(&M)"));
    BindCommand(MakeMailMainMenu, &TMainForm::MailMenuClick);
    // F6 starts the mail command, as the status bar's "F6:メール作成" promises.
    auto* mailKey = new QAction(this);
    mailKey->setShortcut(QKeySequence(Qt::Key_F6));
    // A window shortcut added to the window itself, so F6 works wherever focus is in the window,
    // with no menu item of its own.
    mailKey->setShortcutContext(Qt::WindowShortcut);
    addAction(mailKey);
    BindCommand(mailKey, &TMainForm::MailMenuClick);
    ToolMenu->addSeparator();
    MakeLetterMenu = AddItem(ToolMenu, QStringLiteral("はがきの宛名印刷(&L)"));
    BindCommand(MakeLetterMenu, &TMainForm::MakeLetterMenuClick);
    ToolMenu->addSeparator();
    CompanyMenu = AddItem(ToolMenu, QStringLiteral("自社情報の設定(&C)"));
    BindCommand(CompanyMenu, &TMainForm::CompanyMenuClick);

    H1 = bar->addMenu(QStringLiteral("ヘルプ(&H)"));
    // F1 opens the help file through HelpBtnClick, matching the status bar's "F1:ヘルプ".
    HelpMenu = AddItem(H1, QStringLiteral("Tallyhold フリー版 ヘルプ(&H)"), QKeySequence(Qt::Key_F1));
    H1->addSeparator();
    VellcrestMenu = AddItem(H1, QStringLiteral("Vellcrestホームページ(&S)"));
    TallyholdMenu = AddItem(H1, QStringLiteral("Tallyhold フリー版 サポートページ(&P)"));
    ProductInfoMenu = AddItem(H1, QStringLiteral("ソフトウェア更新情報の確認(&V)"));
    AskMenu = AddItem(H1, QStringLiteral("Vellcrestへお問合せ(&Q)"));
    H1->addSeparator();
    AboutTallyholdMenu = AddItem(H1, QStringLiteral("Tallyhold フリー版  について(&A)"));
    BindCommand(HelpMenu, &TMainForm::HelpBtnClick);
    BindCommand(VellcrestMenu, &TMainForm::VellcrestMenuClick);
    BindCommand(TallyholdMenu, &TMainForm::TallyholdMenuClick);
    BindCommand(ProductInfoMenu, &TMainForm::ProductInfoMenuClick);
    BindCommand(AskMenu, &TMainForm::AskMenuClick);
    // The about item shows AboutBox only if it exists.
    BindCommand(AboutTallyholdMenu, &TMainForm::VerInfBtnClick);

    // The window sees Ctrl+Shift+F12 before any of its controls, with or without Alt.
    auto* revealKey = new QAction(this);
    revealKey->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12),
                             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_F12)});
    revealKey->setShortcutContext(Qt::WindowShortcut);
    addAction(revealKey);
    // FormKeyDown only shows DataCovertMenu in the File menu.
    BindCommand(revealKey, &TMainForm::FormKeyDown);
}

void TMainForm::BuildPopupMenu()
{
    // The grid's pop-up menu: the same customer commands as the menus, without shortcuts, plus the
    // copy of the whole list.
    PopupMenu = new QMenu(this);
    LookCustomerMenu = AddItem(PopupMenu, QStringLiteral("顧客参照(&R)"));
    WarehousingMenu = AddItem(PopupMenu, QStringLiteral("顧客追加(&W)"));
    CustomerChangeMenu = AddItem(PopupMenu, QStringLiteral("顧客変更(&H)"));
    DeleteCustomerMenu = AddItem(PopupMenu, QStringLiteral("顧客削除(&D)"));
    PopupMenu->addSeparator();
    MakeMailMenu = AddItem(PopupMenu, QStringLiteral("メール作成(&S)"));
    BindCommand(MakeMailMenu, &TMainForm::MailMenuClick);
    PopupMenu->addSeparator();
    MakeLetterPopMenu = AddItem(PopupMenu, QStringLiteral("はがきの宛名印刷"));
    BindCommand(MakeLetterPopMenu, &TMainForm::MakeLetterMenuClick);
    PopupMenu->addSeparator();
    CustomerGridCopyMenu = AddItem(PopupMenu, QStringLiteral("顧客一覧表をコピー(&C)"));
    // The view item goes through CustomerGridDblClick, which forwards to LookStocBtnClick.
    BindCommand(LookCustomerMenu, &TMainForm::CustomerGridDblClick);
    BindCommand(WarehousingMenu, &TMainForm::WarehousingBtnClick);
    BindCommand(CustomerChangeMenu, &TMainForm::CustomerChangeBtnClick);
    BindCommand(DeleteCustomerMenu, &TMainForm::CustomerDeleteBtnClick);
    BindCommand(CustomerGridCopyMenu, &TMainForm::CustomerGridCopyMenuClick);
}

bool TMainForm::event(QEvent* e)
{
    // AutoHint: a menu item's status tip goes to the status bar.
    if (e->type() == QEvent::StatusTip) {
        StatusBar->SetHint(static_cast<QStatusTipEvent*>(e)->tip());
        // Returning true keeps QMainWindow from handling the tip itself, so the hint reaches only
        // StatusBar.
        return true;
    }
    return QMainWindow::event(e);
}
