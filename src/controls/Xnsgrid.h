#pragma once
// XnsGrid: the program's string grid. It keeps its cell texts in a store of its own, asks its owner
// for every cell's look through events, draws every cell itself, edits cells in place, copies and
// pastes blocks through the clipboard, sorts rows through an owner-supplied comparison, tags rows with
// Ctrl+click and shows pictures from a registry of its own.
//
// Row and column numbers count from 0 and include the fixed rows and columns. Events are public
// std::function members named as the owner knows them; assign a lambda or a bound member function.

#include "controls/BitmapImgCL.h"
#include "platform/Color.h"
#include "platform/grid/GridBase.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

class TInplaceEditEX;

// Splits a line at every separator: an empty line gives no field, otherwise one field more than
// there are separators (a separator at the end gives an empty last field). Fields are views into
// the line; there is no limit on their number or length.
std::vector<QStringView> SplitAtChar(QStringView buffer, QChar separator);

enum StrPosX : std::int32_t {
    spLeft = 0,
    spCenter = 1,
    spRight = 2,
    spLeftWrap = 3,
    spRightWrap = 4,
    spCenterWrap = 5
};
enum StrPosY : std::int32_t { spTop = 0, spMiddle = 1, spBottom = 2 };
enum TWheelType : std::int32_t { whBorland = 0, whNormal = 1 };

// The 16-bit truth value of the cell-attribute event: only -1 is true.
using VARIANT_BOOL = std::int16_t;
inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

struct typCellAttrData
{
    std::int32_t Row = 0;
    std::int32_t Col = 0;
    TColor BackColor = 0; // highest byte 0x08 asks for the white corner triangle
    std::int32_t FontNumber = 0;
    StrPosX PosX = spLeft;
    StrPosY PosY = spTop;
    bool CellMerge = false;
    std::int32_t cmLeft = 0;
    std::int32_t cmRight = 0;
    std::int32_t cmTop = 0;
    std::int32_t cmBottom = 0;
    bool ImgView = false;
    std::int32_t ImgID = 0;
};

struct typColAttrData
{
    std::int32_t Col = 0;
    bool CanEdit = true;
    std::int32_t InputMode = 0; // 2 and 3 accept digits, "-" and "." only
};

// A font with its text colour.
struct TGridFont
{
    QFont Font;
    TColor Color = clBlack;
};

class XnsGrid : public GridBase
{
    Q_OBJECT
public:
    explicit XnsGrid(QWidget* parent = nullptr);
    ~XnsGrid() override;

    // ---- Cell texts --------------------------------------------------------------------------
    // The stored text; a cell never written reads as empty (and the store then holds its row and
    // column). Negative numbers read as empty and store nothing. No event.
    QString GetCellText(int ARow, int ACol) { return GetCell(ACol, ARow); }
    // Stores the text; no event, no repaint. Rows beyond RowCount are stored too. Returns true
    // (false only for a negative row or column, which stores nothing).
    bool SetCellText(int ARow, int ACol, const QString& Text);
    QString GetCell(int ACol, int ARow);
    bool PutCell(int ACol, int ARow, const QString& Text);
    // Fires OnSetEditText (Sender, ACol, ARow, Text), then stores the text. Returns true.
    bool PutCellWithEvent(int ARow, int ACol, const QString& Text);
    // The stored text after OnDispCellStr; the store is not changed.
    QString GetDispText(int ARow, int ACol);
    // Rows the store holds (rows ever written or read).
    int StoredRowCount() const { return int(Rows.size()); }

    // ---- Attributes --------------------------------------------------------------------------
    // The first stored attribute of the cell, or nullptr; with Create a record with the cell's
    // defaults is appended when there is none. Records stay where they are while others are added.
    // Do not change Row or Col through the pointer.
    typCellAttrData* FindCellAttr(int ARow, int ACol, bool Create);
    // The scratch record filled with the cell's defaults.
    typCellAttrData* DefaultCellAttr(int ARow, int ACol);
    typColAttrData* FindColAttr(int ACol, bool Create);
    typColAttrData* DefaultColAttr(int ACol);
    bool SetColAttr(int ACol, int InputMode, bool CanEdit);
    // CustomFont1 to CustomFont4 for 1 to 4 when created; otherwise the grid's font and text colour.
    TGridFont FontByNumber(int FontNumber) const;
    int CellAttrCount() const { return int(CellAttrs.size()); }

    // ---- Properties --------------------------------------------------------------------------
    bool EnableCtrlC = false;
    bool EnableCtrlV = false;
    bool CanEdit() const { return canEdit_; }
    void SetCanEdit(bool value);
    // Reading a custom font that does not exist yet creates it as a copy of the grid's font.
    TGridFont& CustomFont1() { return CustomFont(1); }
    TGridFont& CustomFont2() { return CustomFont(2); }
    TGridFont& CustomFont3() { return CustomFont(3); }
    TGridFont& CustomFont4() { return CustomFont(4); }
    void SetCustomFont1(const TGridFont& f) { SetCustomFont(1, f); }
    void SetCustomFont2(const TGridFont& f) { SetCustomFont(2, f); }
    void SetCustomFont3(const TGridFont& f) { SetCustomFont(3, f); }
    void SetCustomFont4(const TGridFont& f) { SetCustomFont(4, f); }
    TGridFont& CustomFont(int number); // 1 to 4
    void SetCustomFont(int number, const TGridFont& font);
    bool HasCustomFont(int number) const;

    TColor ActiveCellColor() const { return activeCellColor_; }
    void SetActiveCellColor(TColor c);
    TColor SelectCellColor() const { return selectCellColor_; }
    void SetSelectCellColor(TColor c);
    TColor EditBackColor() const { return editBackColor_; }
    void SetEditBackColor(TColor c) { editBackColor_ = c; }
    TColor DefaultCellBackColor() const { return defaultCellBackColor_; }
    void SetDefaultCellBackColor(TColor c);
    TColor CellBorderColor() const { return cellBorderColor_; }
    void SetCellBorderColor(TColor c);
    StrPosX DefaultCellX = spLeft;
    StrPosY DefaultCellY = spTop;
    bool MultiSelect = false;
    TWheelType WheelType = whBorland;
    std::uint32_t LongMouseUpTime = 2000;
    TImeMode ImeMode = imDontCare;

    // Empties the Ctrl+click tags (even when the count stays), then sets the row count.
    void SetRowCount(int value) override;
    // Ends an edit whose column leaves the grid, then sets the column count.
    void SetColCount(int value) override;
    // Removes the four grid-line options directly (no repaint): the grid draws its own outlines.
    // Call after setting Options from a form's settings.
    void Loaded();

    // The grid's in-place editor once made, else nullptr.
    TInplaceEditEX* InplaceEditorEX() const;

    // ---- Images --------------------------------------------------------------------------------
    // Each registers a copy under a new id and returns it; 0 when nothing could be registered.
    int AddImage(const QImage& bitmap);
    int AddImageFromFile(const QString& fileName, QString* error = nullptr);
    int AddImageFromClipboard();
    const BitmapImgCL* FindImage(int id) const;
    int ImageCount() const { return int(Images.size()); }

    // ---- Painting helpers ------------------------------------------------------------------------
    // Splits at LF (a CR before it stays; a final LF gives no empty piece). Returns true.
    static bool SplitLines(const QString& Text, QStringList& Lines);
    // Breaks Text into lines narrower than Width pixels in the given font's measure.
    void WrapLine(QStringList& Lines, const QString& Text, int Width, const QFontMetrics& metrics);
    // The row lies inside the selection's rows or is tagged.
    bool IsRowSelected(int ARow) const;

    // ---- Clipboard -----------------------------------------------------------------------------
    // Copies the block (bounds inclusive) as display texts, TAB between cells, LF between rows.
    bool CopyCellsToClipboard(int ALeft, int ARight, int ATop, int ABottom);
    // The copy, then empties exactly the block it copied. Returns the copy's result.
    bool CutCellsToClipboard(int ALeft, int ARight, int ATop, int ABottom);
    // Writes the clipboard's TAB/line text into the cells from (ATop, ALeft) on. Returns true.
    bool PasteFromClipboard(int ATop, int ALeft);
    // Empties every cell of the rectangle through PutCellWithEvent, row by row.
    void ClearCells(const TGridRect& Rect);
    // The clipboard text of a block (what CopyCellsToClipboard puts there).
    QString CellsText(int ALeft, int ARight, int ATop, int ABottom);

    // ---- Sorting and row operations -----------------------------------------------------------
    // Sorts rows AFrom..ATo through OnSort; false (nothing changed) when AFrom < FixedRows or
    // AFrom >= ATo. Rows the comparison calls equal keep their order; an inconsistent comparison
    // still ends with every row kept.
    bool SortRows(int AFrom, int ATo);
    void SortColumnRange(int AFrom, int ATo);
    bool SwapRows(int ARow1, int ARow2);
    bool SwapColumns(int ACol1, int ACol2);
    // The destination row becomes a copy of the source's texts and cell attributes (appended).
    // Grows the store when either row is not stored yet.
    bool CopyRow(int ASrcRow, int ADstRow);
    // Inserts empty rows into the store; false when AAt is not a stored row.
    bool InsertRows(int AAt, int ACount);
    // Column width := the widest stored text of the column (rows 0..RowCount-1) + 6 pixels.
    bool AutoFitColWidth(int ACol);

    // ---- Tags --------------------------------------------------------------------------------
    void CollectSelectedRows(std::set<int>& Set) const;
    bool TagRow(int ARow);
    bool UntagRow(int ARow);
    void ClearTaggedRows();
    bool HasTaggedRows() const { return !TaggedRows.empty(); }
    const std::set<int>& Tagged() const { return TaggedRows; }

    // ---- Editing -----------------------------------------------------------------------------
    // Starts editing the current cell when CanEdit and the column allow it; with Clear the cell's
    // stored text is emptied.
    void StartEdit(bool Clear);
    // Ends editing (the editor's text is stored) and fires OnAfterEdit.
    void EndEdit();

    // Milliseconds tick source for the long press; replace in tests.
    std::function<std::uint32_t()> TickCount;

    void KeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    void KeyPress(QChar& Key) override;

    // ---- Events ----------------------------------------------------------------------------
    std::function<void(XnsGrid* Sender, int Row1, int Row2, int& iSort)> OnSort;
    std::function<void(XnsGrid* Sender, long Col1, long Col2, int& iSort)> OnSortColumn;
    std::function<void(XnsGrid* Sender, int ARow, int ACol, TColor& BackColor, int& FontNumber, StrPosX& PosX,
                       StrPosY& PosY, VARIANT_BOOL& CellMerge, int& cmLeft, int& cmRight, int& cmTop, int& cmBottom,
                       VARIANT_BOOL& ImgView, int& ImgID)>
        OnCellAttr;
    std::function<void(XnsGrid* Sender, int ARow, int ACol, QString& DispStr)> OnDispCellStr;
    std::function<void(XnsGrid* Sender, int ACol, int ARow, QRect& ARect, TGridDrawState AState)> OnAfterDrawCell;
    std::function<void(XnsGrid* Sender)> OnColWidthsChanged;
    std::function<void(XnsGrid* Sender, int ImgID, bool& IsFree)> OnImageFree;
    std::function<void(XnsGrid* Sender, int ARow, int ACol, QString& EditStr, TImeMode& imode)> OnStartEdit;
    std::function<void(XnsGrid* Sender, int ARow, int ACol, QString& DispStr)> OnAfterEdit;
    std::function<void(XnsGrid* Sender, bool& DefaultDraw, int ACol, int ARow, QRect& ARect, TGridDrawState AState)>
        OnUserDrawCell;
    std::function<void(XnsGrid* Sender, int Row1, int Row2)> OnSwapRow;
    std::function<void(XnsGrid* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>
        OnLongMouseUp;

    // Test seams reaching the protected steps of the class.
    void DoMouseDown(Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) { MouseDown(b, s, x, y); }
    void DoMouseUp(Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) { MouseUp(b, s, x, y); }
    void DoDblClick() { DblClick(); }
    bool DoWheel(Qt::KeyboardModifiers s, int delta) { return DoMouseWheel(s, delta, QPoint()); }

protected:
    void DrawCell(int ACol, int ARow, const QRect& ARect, TGridDrawState AState) override;
    void PaintStarting() override;
    bool SelectCell(int ACol, int ARow) override;
    void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) override;
    void MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) override;
    void DblClick() override;
    bool DoMouseWheelDown(Qt::KeyboardModifiers Shift, QPoint MousePos) override;
    bool DoMouseWheelUp(Qt::KeyboardModifiers Shift, QPoint MousePos) override;
    void ColWidthsChanged() override;
    InplaceEdit* CreateEditor() override;
    bool CanEditShow() override;
    QString GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const QString& Value) override;
    void DoExit() override;
    void GridInputMethodEvent(QInputMethodEvent* event) override;

private:
    struct PaintFont
    {
        QFont font;
        QColor color;
        QFontMetrics metrics;
    };
    void EnsureRow(int ARow);
    void EnsureColumn(int ACol);
    std::vector<QString>* RowFor(int ACol, int ARow); // steps 1-3 of the store; nullptr for negatives
    void PaintCell(int ACol, int ARow, const QRect& ARect, TGridDrawState AState, typCellAttrData Attr,
                   std::optional<TColor> highlight);
    void PaintBackground(typCellAttrData& Record, const TGridRect& Block, const QRect& R, TGridDrawState AState);
    void PaintBorder(const TGridRect& Block, const QRect& R);
    void WidenSelection(const TGridRect& Block);
    // Rows or columns moved: the remembered looks of merged blocks name other cells now.
    void ForgetBlockLooks();
    const PaintFont& PaintFontFor(int FontNumber);
    int CompareRows(int x, int y);
    int CompareColumns(int x, int y);
    template <class Compare, class Swap> void SortRange(int AFrom, int ATo, Compare compare, Swap swap);
    void AttrIndexAdd(std::uint32_t index);
    void RebuildAttrIndex();
    static std::uint64_t AttrKey(int row, int col)
    {
        return (std::uint64_t(std::uint32_t(row)) << 32) | std::uint32_t(col);
    }

    typCellAttrData ScratchCellAttr;
    typColAttrData ScratchColAttr;
    // Records never move once added (a deque), so a record in use survives the adding of others.
    std::deque<typCellAttrData> CellAttrs;
    // First-found lookup: per (row, col) the record indexes in list order, per row its records.
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> attrByCell_;
    std::unordered_map<int, std::vector<std::uint32_t>> attrByRow_;
    std::set<int> TaggedRows;
    std::vector<typColAttrData> ColAttrs;
    std::map<int, std::unique_ptr<BitmapImgCL>> Images;
    std::vector<std::vector<QString>> Rows;
    std::vector<int> ColumnMap;
    QStringList WrapLines;
    std::array<std::unique_ptr<TGridFont>, 4> customFonts_;
    std::array<std::optional<PaintFont>, 5> paintFonts_;
    // The resolved look of each merged block's top-left cell when it was last drawn, and whether a
    // highlight colour was put on it then.
    std::unordered_map<std::uint64_t, std::pair<typCellAttrData, bool>> blockLooks_;
    bool canEdit_ = false;
    TColor activeCellColor_ = clBlue;
    TColor selectCellColor_ = clBlue;
    TColor editBackColor_ = clWhite;
    TColor defaultCellBackColor_ = clWhite;
    TColor cellBorderColor_ = clBlack;
    std::uint32_t PressTick = 0;
};
