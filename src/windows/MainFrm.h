#pragma once
// The main window: the customer grid with its quick search, the command buttons and menus, the
// status bar; start-up when it is first shown and the saving of the register when it closes.
// The class is split by concern: MainFrmLayout.cpp builds the window's controls at their places,
// MainFrmStartup.cpp holds start-up and shut-down, MainFrmGrid.cpp the grid and the quick search.
#include "controls/Xnsgrid.h"
#include "data/Customercdef.h"
#include "platform/FileDialogs.h"

#include <QMainWindow>
#include <QString>

#include <array>
#include <utility>
#include <vector>

class QAction;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPainter;
class QPoint;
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

    // --- The customer grid (the grid holds display texts only; a row is found again by its number) ---
    XnsGrid* CustomerGrid = nullptr;
    // Copies of the CustomerColumns entries, indexed by grid column (entry 0 is never filled).
    std::vector<typColumnDef> GridColumnDefs;
    // Up to three sort keys in priority order: +c grid column c ascending, -c descending, 0 none.
    std::array<int, 3> SortKeys{1, 0, 0};

    // --- Start-up state ---
    // True from FormCreate until FormShow has run its last step; while true, FormClose saves nothing.
    bool StartupIncomplete = true;

    // ---- Start-up, close and the register save (MainFrmStartup.cpp) ----
    // Saves every customer to the customer file as the save command does. On failure shows the
    // file-error box naming the file and the reason (or why this run does not write: the register was
    // not read, the DATA folder cannot be written), unless quietWhenKnownUnwritable is true and the
    // register was already known not to be writable. Returns true when saved.
    bool SaveCustomerRegister(bool quietWhenKnownUnwritable);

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

    // ---- Grid and quick search ----
    // Column widths (saved "SCW_nn", which also replace CustomerColumns' widths), headers, column
    // attributes and GridColumnDefs.
    void SetupGridColumns();
    // SortKeys from "SORT顧客_00".."02"; a key naming no grid column keeps its default.
    void LoadSortKeys();
    // The "SORT顧客_nn" keys of SortKeys with their values, appended to values (the close writes them
    // with the rest of the window's settings).
    void AppendSortKeySettings(std::vector<std::pair<QString, QString>>& values) const;
    // The four quick-search texts, each trimmed of blanks and control characters.
    void ReadQuickSearch(QString& signPart, QString& serial, QString& branch, QString& name) const;
    // Refills the grid from Customers through the quick search, sorted by SortKeys; hides the grid
    // (showing the "not found" warning) when nothing matches.
    void RefreshGrid();
    // Writes the display texts of one customer into one row.
    void FillGridRow(int row, const typCustomerData& customer);
    // The grid's OnSort: compares rows Row1 and Row2 by SortKeys; iSort stays as given when equal.
    void CustomerGridSort(XnsGrid* sender, int Row1, int Row2, int& iSort);
    // The grid's OnCellAttr: placement only.
    void CustomerGridCellAttr(XnsGrid* sender, int ARow, int ACol, TColor& BackColor, int& FontNumber, StrPosX& PosX,
                              StrPosY& PosY, VARIANT_BOOL& CellMerge, int& cmLeft, int& cmRight, int& cmTop,
                              int& cmBottom, VARIANT_BOOL& ImgView, int& ImgID);
    // The number in the selected row; empty when the grid is hidden.
    QString SelectedNumber();
    // Rewrites the current row from the selected customer's record (when it still exists).
    void RefreshSelectedRow();
    // Moves the current row by offset when the new row exists; returns SelectedNumber.
    QString MoveSelection(int offset);
    // Font size of the grid and of CustomFont1 in points, the row height to match, and "FONTSIZE".
    // A size below 1 becomes 9. The grid takes the size also when the settings file cannot be
    // written; that returns false with the reason (platform/FileErrors.h) in *error.
    bool SetGridFontSize(int size, QString* error);
    // The same for the commands: throws IniFileError when the settings file cannot be written.
    void SetGridFontSize(int size);
    void AutoFitAllColumns();
    // The numbers of the listed customers in display order, for every reader of the list (export,
    // report, copy): none while the grid is hidden, and no row whose customer has left the register.
    std::vector<QString> ListedNumbers();

    // Paints status-bar panels 1 to 7: the panel's text in the colour of its command.
    void StatusBarDrawPanel(QPainter& painter, int panel, const QRect& rect);

    // "終了" and "システム終了(&X)": closes the main window, which saves and ends the program.
    void EndSysBtnClick();

    // ---- Customer-list print and PDF ----
    // The file dialog of the list PDF: default extension "pdf", filter "PDFファイル(*.pdf)|*.pdf".
    TSaveDialog PDFSaveDialog{QString(), QStringLiteral("PDFファイル(*.pdf)|*.pdf"), QStringLiteral("pdf"), QString(),
                              true};
    // "顧客一覧表印刷(&P)" (Sender CustomerListPrintMenu) previews the listed customers, from where the
    // user prints; "顧客一覧表PDF出力(&D)" (Sender CustomerListPDFMenu) writes them to the PDF file chosen
    // in PDFSaveDialog (Cancel writes nothing; a file that cannot be written is reported). Either
    // prepares the report once to count the pages for the footers. Any other sender does nothing.
    void CustomerListPrintMenuClick(QObject* Sender);

    // ---- CSV export, postal-list conversion and own-company details (MainFrmFiles.cpp) ----
    // The CSV export's file dialog: default extension "csv", filter "CSVファイル(*.csv)|*.csv".
    TSaveDialog SaveDialog{QString(), QStringLiteral("CSVファイル(*.csv)|*.csv"), QStringLiteral("csv"), QString()};
    // "顧客データCSV出力(&C)": writes the listed customers, in display order, to the CSV file chosen in
    // SaveDialog and copies their photographs beside it. A file that cannot be created there gets the
    // open-failure box, one that fails while it is written the file-error box; then no photograph is
    // copied and an existing file stays as it was.
    void CSVMenuClick();
    // "データコンバート": converts KEN_ALL.CSV of the program's folder into its zip.csv, which the next
    // start loads; silent on success and without a KEN_ALL.CSV. A list that exists but cannot be read,
    // or a zip.csv that cannot be written, gets the file-error box; the old zip.csv then stays.
    void DataCovertMenuClick();
    // "自社情報の設定(&C)": shows the own-company dialog filled from the settings file and, on OK, writes
    // its ten fields back in one replacement of the file (on failure the file-error box, nothing written).
    void CompanyMenuClick();

    // ---- Commands: delete, save, copy, font size, help, about, the maker's pages, sort, the hidden
    // conversion item and the grid's pop-up menu (MainFrmCommands.cpp) ----
    // Enables a button or menu item and binds it to a command, which runs through RunCommand.
    void BindCommand(QToolButton* button, void (TMainForm::*handler)());
    void BindCommand(QAction* item, void (TMainForm::*handler)());
    // "顧客削除", "顧客情報削除(&D)" (F5) and the pop-up item: asks, then erases the selected customer
    // from the register and refills the grid. The customer file changes at the next save; the
    // photograph stays. Nothing happens when no customer is selected or the customer has left the
    // register.
    void CustomerDeleteBtnClick();
    // "保存": saves the register; a failure is always reported.
    void SaveBtnClick();
    // Opening the File menu saves the register as well; a register already known not to be writable
    // is not reported again at every opening.
    void F1Click();
    // "保存(&S)" and its Ctrl+S: saves the register once, reporting a failure. Chosen from the File
    // menu, whose opening has just saved, it saves again only when that save failed.
    void SaveMenuClick();
    // The pop-up item "顧客一覧表をコピー(&C)": the listed customers with the header row, without the
    // fixed column, TAB between cells and LF between rows. A hidden grid copies nothing.
    void CustomerGridCopyMenuClick();
    // The grid's pop-up menu: opened for the data row under the mouse (which becomes the current
    // row), or for the current row when asked for from the keyboard (mousePos (-1, -1)); on the
    // header row or outside the cells it is suppressed (handled set).
    void CustomerGridContextPopup(QPoint mousePos, bool& handled);
    // "大きく表示" and "小さく表示": the grid's font one point larger or smaller, within 5 to 18.
    void DispUpBtnClick();
    void DispDownBtnClick();
    // "Tallyhold フリー版 ヘルプ(&H)" (F1): opens ledgora.chm of the program's folder; an error box
    // names the path when it cannot be opened.
    void HelpBtnClick();
    // "Tallyhold フリー版  について(&A)": the about box, modally.
    void VerInfBtnClick();
    // The maker's pages, opened in the browser; a failure says nothing.
    void VellcrestMenuClick();
    void TallyholdMenuClick();
    void ProductInfoMenuClick();
    void AskMenuClick();
    // "ソート設定": the sort-key dialog on SortKeys, then the data rows re-sorted, also after a
    // cancel.
    void CustomerSortBtnClick();
    // Ctrl+Shift+F12 (Alt may be held too), seen by the window before any of its controls: shows
    // the hidden item "データコンバート" for the rest of the run.
    void FormKeyDown();

private:
    // Whether the File menu's opening saved the register: set from its opening until its closing has
    // been handled, so that the item chosen from it knows.
    bool FileMenuOpeningSaved = false;
    // The File menu closes: an item chosen from it is handled first, then the mark is cleared.
    void F1Hide();

public:
    // ---- Postcard (MainFrmPostcard.cpp) ----
    // "はがきの宛名印刷": for the selected customer, the position dialog, then the postcard filled from
    // the customer and the own-company settings in a modal preview, from which the user prints.
    // Nothing happens without a selected customer or when the dialog is not confirmed.
    void MakeLetterMenuClick();

    // ---- Mail (MainFrmMail.cpp) ----
    // "メール作成" (button, File menu, pop-up), "メールの作成(&M)" and F6: fills the mail template with
    // the selected customer's data and hands the message to the user's mail program. Nothing happens
    // without a selected customer; a template that cannot be read, or any failure on the way, gives
    // one error box naming the template's path, and nothing is handed over.
    void MailMenuClick();
    // "メールテンプレートの編集(&T)": shows the template editor modally when the template exists and
    // can be read and written; otherwise an error box names its path.
    void MailTemplateMenuClick();

    // ---- Viewing, adding and changing a customer (MainFrmEntry.cpp) ----
    // View: the selected customer in the entry window's view mode (button, F2, double click, Enter
    // in the grid, pop-up item). Nothing without a selected customer.
    void LookStocBtnClick();
    void CustomerGridDblClick();
    // Add: the entry window in add mode; the added customer is appended to the grid and selected.
    void WarehousingBtnClick();
    // Change: the selected customer in change mode, then the grid is refilled.
    void CustomerChangeBtnClick();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void InitGrid();
    void FormCreate();
    void FormShow();
    // FillGridRow without the repaint, for refills that repaint once at their end.
    void FillRowTexts(int row, const typCustomerData& customer);
    void FormClose();
    // OnChange of the four quick-search fields: refills the grid.
    void CustomerNumberUEditChange();
    // Key filters of the three number fields; true when the key is consumed.
    bool SalesAgeCBoxKeyDown(QObject* field, QKeyEvent* key);
    bool CustomerNumberUEditKeyPress(QObject* field, QKeyEvent* key);

    bool FirstShowDone = false;

    void BuildTopPanel();
    void BuildQuickSearch();
    void BuildClientArea();
    void BuildStatusBar();
    void BuildMainMenu();
    void BuildPopupMenu();
};

// Set when the program creates the main window; other windows reach it through this pointer.
extern TMainForm* MainForm;
