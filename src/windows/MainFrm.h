#pragma once
// The main window: the customer grid with its quick search, the command buttons and menus, the
// status bar; start-up when it is first shown and the saving of the register when it closes.
// The class is split by concern: MainFrmLayout.cpp builds the window from its form resource,
// MainFrmStartup.cpp holds start-up and shut-down, MainFrmGrid.cpp the grid and the quick search.
#include <QMainWindow>

class QAction;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPainter;
class QToolButton;
class QWidget;
class TStatusPanels;

class TMainForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TMainForm(QWidget* owner = nullptr);
    ~TMainForm() override;

    // --- Top panel ---
    QWidget* TopPanel = nullptr;
    QToolButton* LookStocBtn = nullptr;
    QToolButton* CustomerDeleteBtn = nullptr;
    QToolButton* WarehousingBtn = nullptr;
    QToolButton* CustomerChangeBtn = nullptr;
    QToolButton* MailBtn = nullptr;
    QToolButton* CustomerSortBtn = nullptr;
    QToolButton* SaveBtn = nullptr;
    QToolButton* DispUpBtn = nullptr;
    QToolButton* DispDownBtn = nullptr;
    QToolButton* EndSysBtn = nullptr;

    // --- Quick search ---
    QGroupBox* QuickSearchGroup = nullptr;
    QLineEdit* CustomerNumberUEdit = nullptr; // sign part
    QLineEdit* CustomerNumberLEdit = nullptr; // serial
    QLineEdit* BranchTurnEdit = nullptr;      // branch (hidden)
    QLineEdit* NameEdit = nullptr;

    // --- Client area: the grid's place and the warning behind it ---
    QWidget* GridPanel = nullptr;
    QGridLayout* GridLayout = nullptr; // the grid goes into cell (0, 0), over the warning
    QLabel* NotFoundIcon = nullptr;
    QLabel* NotFoundLabel = nullptr; // "表示対象となる顧客情報は存在しません"

    // --- Status bar ---
    TStatusPanels* StatusBar = nullptr;

    // --- Main menu ---
    QMenu* F1 = nullptr; // ファイル(&F)
    QAction* SaveMenu = nullptr;
    QAction* CSVMenu = nullptr;
    QAction* MailMenu = nullptr;
    QAction* CustomerListPrintMenu = nullptr;
    QAction* CustomerListPDFMenu = nullptr;
    QAction* EndMenu = nullptr;
    QAction* DataCovertMenu = nullptr;
    QMenu* E1 = nullptr; // 顧客管理(&E)
    QAction* LookCustomerMainMenu = nullptr;
    QAction* WarehousingMainMenu = nullptr;
    QAction* CustomerChangeMainMenu = nullptr;
    QAction* DeleteCustomerMainMenu = nullptr;
    QMenu* ToolMenu = nullptr; // ツール(&T)
    QAction* MailTemplateMenu = nullptr;
    QAction* MakeMailMainMenu = nullptr;
    QAction* MakeLetterMenu = nullptr;
    QAction* CompanyMenu = nullptr;
    QMenu* H1 = nullptr; // ヘルプ(&H)
    QAction* HelpMenu = nullptr;
    QAction* VellcrestMenu = nullptr;
    QAction* TallyholdMenu = nullptr;
    QAction* ProductInfoMenu = nullptr;
    QAction* AskMenu = nullptr;
    QAction* AboutTallyholdMenu = nullptr;

    // --- Pop-up menu of the grid ---
    QMenu* PopupMenu = nullptr;
    QAction* LookCustomerMenu = nullptr;
    QAction* WarehousingMenu = nullptr;
    QAction* CustomerChangeMenu = nullptr;
    QAction* DeleteCustomerMenu = nullptr;
    QAction* MakeMailMenu = nullptr;
    QAction* MakeLetterPopMenu = nullptr;
    QAction* CustomerGridCopyMenu = nullptr;

    // Paints status-bar panels 1 to 7: the panel's text in the colour of its command.
    void StatusBarDrawPanel(QPainter& painter, int panel, const QRect& rect);

    // "終了" and "システム終了(&X)": closes the main window, which saves and ends the program.
    void EndSysBtnClick();

protected:
    bool event(QEvent* e) override;

private:
    void BuildTopPanel();
    void BuildQuickSearch();
    void BuildClientArea();
    void BuildStatusBar();
    void BuildMainMenu();
    void BuildPopupMenu();
};

// Set when the program creates the main window; other windows reach it through this pointer.
extern TMainForm* MainForm;
