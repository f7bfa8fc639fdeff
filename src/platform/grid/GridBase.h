#pragma once
// A string grid painted by hand on a scroll area: fixed rows and columns, a current cell with a
// selection anchored at one corner, one height for every row, per-column widths that the user can
// drag, keyboard navigation, a veto on every change of the current cell and an in-place editor that
// is switched on and off by the owner. Only the cells in view are painted, so the number of rows
// costs nothing while painting.
//
// Row and column numbers count from 0 and include the fixed rows and columns. Rectangles in pixels
// are viewport coordinates with exclusive right and bottom edges (QRect's right() is one less).

#include "platform/Color.h"
#include "platform/grid/GridKeys.h"

#include <QAbstractScrollArea>
#include <QPlainTextEdit>
#include <QString>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

class GridBase;
class QPainter;

// Columns and rows, all four inclusive.
struct TGridRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    friend bool operator==(const TGridRect&, const TGridRect&) = default;
};

using TGridDrawState = unsigned;
inline constexpr TGridDrawState gdSelected = 1;
inline constexpr TGridDrawState gdFocused = 2;
inline constexpr TGridDrawState gdFixed = 4;

using TGridOptions = unsigned;
inline constexpr TGridOptions goFixedVertLine = 1u << 0;
inline constexpr TGridOptions goFixedHorzLine = 1u << 1;
inline constexpr TGridOptions goVertLine = 1u << 2;
inline constexpr TGridOptions goHorzLine = 1u << 3;
inline constexpr TGridOptions goRangeSelect = 1u << 4;
inline constexpr TGridOptions goDrawFocusSelected = 1u << 5;
inline constexpr TGridOptions goRowSizing = 1u << 6;
inline constexpr TGridOptions goColSizing = 1u << 7;
inline constexpr TGridOptions goRowMoving = 1u << 8;
inline constexpr TGridOptions goColMoving = 1u << 9;
inline constexpr TGridOptions goEditing = 1u << 10;
inline constexpr TGridOptions goTabs = 1u << 11;
inline constexpr TGridOptions goRowSelect = 1u << 12;
inline constexpr TGridOptions goAlwaysShowEditor = 1u << 13;
inline constexpr TGridOptions goThumbTracking = 1u << 14;

// The grid's in-place editor: a multi-line plain-text edit living on the grid's viewport. Key
// presses go through KeyDown first (setting Key to 0 consumes the key) and typed characters
// through the grid's KeyPress (setting the character to 0 refuses it), input-method commits too.
class InplaceEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit InplaceEdit(GridBase* grid);

    GridBase* Grid() const { return grid_; }
    QString Text() const { return toPlainText(); }
    void SetText(const QString& text);
    void SetBackColor(TColor color);
    // The caret as a position in the text, counting UTF-16 units; setting it empties the selection.
    int SelStart() const;
    void SetSelStart(int pos);

    // The input-method mode the editor takes when it gets the focus.
    TImeMode ImeMode = imDontCare;

    // The editor's key-down step. The default hands Up, Down, Page Up and Page Down to the grid,
    // which moves to another cell (ending the edit); other keys are left to the text editing.
    virtual void KeyDown(int& Key, Qt::KeyboardModifiers Shift);
    // Typed characters: each passes the grid's KeyPress filter, the accepted ones are inserted.
    void TypeCharacters(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    GridBase* grid_;
};

class GridBase : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit GridBase(QWidget* parent = nullptr);
    ~GridBase() override;

    int RowCount() const { return rowCount_; }
    // At least 1; a count not above FixedRows lowers FixedRows. The current cell and the anchor are
    // pulled back into the grid without asking SelectCell.
    virtual void SetRowCount(int value);
    int ColCount() const { return colCount_; }
    virtual void SetColCount(int value);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int value);
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int value);
    int DefaultColWidth() const { return defaultColWidth_; }
    void SetDefaultColWidth(int value); // resets every column's width
    int DefaultRowHeight() const { return rowHeight_; }
    void SetDefaultRowHeight(int value);
    int ColWidths(int col) const;
    void SetColWidths(int col, int width); // calls ColWidthsChanged
    int GridWidth() const;                 // sum of all column widths
    int GridHeight() const { return rowCount_ * rowHeight_; }

    int Row() const { return current_.y; }
    int Col() const { return current_.x; }
    // Moving the current cell asks SelectCell first; a refusal leaves everything as it was.
    void SetRow(int row);
    void SetCol(int col);
    int TopRow() const { return topRow_; }
    void SetTopRow(int row); // scrolls only
    int LeftCol() const { return leftCol_; }
    void SetLeftCol(int col);
    int VisibleRowCount() const; // non-fixed rows wholly in view (at least 1)
    int VisibleColCount() const;

    // The selection spans the anchor and the current cell; with goRowSelect it spans every
    // non-fixed column. Setting it makes (Left, Top) the anchor and (Right, Bottom) the current cell
    // without asking SelectCell.
    TGridRect Selection() const;
    void SetSelection(const TGridRect& rect);

    TGridOptions Options() const { return options_; }
    void SetOptions(TGridOptions options); // repaints

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TColor FixedColor() const { return fixedColor_; }
    void SetFixedColor(TColor color);
    // The grid's font is QWidget::font(); this is its text colour.
    TColor FontColor() const { return fontColor_; }
    void SetFontColor(TColor color);

    // The grid's own cell texts and per-cell objects, kept apart from any store a subclass has.
    QString Cells(int col, int row) const;
    void SetCells(int col, int row, const QString& text);
    void* Objects(int col, int row) const;
    void SetObjects(int col, int row, void* object);

    bool EditorMode() const { return editorMode_; }
    // true shows the editor on the current cell when goEditing is set and CanEditShow agrees; false
    // hides it and hands its text to SetEditText.
    void SetEditorMode(bool on);
    InplaceEdit* InplaceEditor() const { return editor_; }

    // The cell under a viewport point, or -1 and -1 outside every cell.
    void MouseToCell(int X, int Y, int& ACol, int& ARow) const;
    // The pixel rectangle of a cell, empty when the cell is out of view.
    QRect CellRect(int ACol, int ARow) const;
    // The rectangle spanning the parts in view of a block of cells, empty when none is in view.
    QRect BoxRect(int ALeft, int ATop, int ARight, int ABottom) const;

    // The painter of the paint in progress, or nullptr outside painting.
    QPainter* Canvas() const { return canvas_; }
    void Invalidate();
    void InvalidateCell(int col, int row);

    // Renders the rows and columns in view into a painter (used by paintEvent; benchmarks and tests
    // render into images through QWidget::render as well).
    void PaintCells(QPainter& painter, const QRect& clip);

    // Events of the class library's grid.
    std::function<void(GridBase* Sender, int ACol, int ARow, bool& CanSelect)> OnSelectCell;
    std::function<void(GridBase* Sender)> OnClick;
    std::function<void(GridBase* Sender)> OnDblClick;
    std::function<void(GridBase* Sender)> OnTopLeftChanged;
    std::function<void(GridBase* Sender, int& Key, Qt::KeyboardModifiers Shift)> OnKeyDown;
    std::function<void(GridBase* Sender, QChar& Key)> OnKeyPress;
    std::function<void(GridBase* Sender, int ACol, int ARow, const QString& Value)> OnSetEditText;
    std::function<void(GridBase* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>
        OnMouseDown;
    std::function<void(GridBase* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)> OnMouseUp;
    std::function<void(GridBase* Sender, Qt::KeyboardModifiers Shift, int WheelDelta, QPoint MousePos, bool& Handled)>
        OnMouseWheel;
    // MousePos is (-1, -1) when the menu was asked for from the keyboard. Setting Handled suppresses
    // the menu; otherwise the owner opens it from here.
    std::function<void(GridBase* Sender, QPoint MousePos, bool& Handled)> OnContextPopup;

    // The grid's key steps, public because the in-place editor hands keys over to them.
    // KeyDown fires OnKeyDown, then moves the current cell for the navigation keys.
    virtual void KeyDown(int& Key, Qt::KeyboardModifiers Shift);
    // Fires OnKeyPress.
    virtual void KeyPress(QChar& Key);

protected:
    // Called once before the cells of a paint are drawn (caches of the last paint may be stale).
    virtual void PaintStarting() {}
    virtual void DrawCell(int ACol, int ARow, const QRect& ARect, TGridDrawState AState);
    // Asked before another cell becomes current; the default asks OnSelectCell.
    virtual bool SelectCell(int ACol, int ARow);
    virtual void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    virtual void MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    virtual void DblClick();
    // Fires OnMouseWheel, then turns each whole notch (120 units, accumulated over events) into one
    // DoMouseWheelDown or DoMouseWheelUp; returns whether the wheel was handled.
    virtual bool DoMouseWheel(Qt::KeyboardModifiers Shift, int WheelDelta, QPoint MousePos);
    virtual bool DoMouseWheelDown(Qt::KeyboardModifiers Shift, QPoint MousePos);
    virtual bool DoMouseWheelUp(Qt::KeyboardModifiers Shift, QPoint MousePos);
    virtual void TopLeftChanged();
    virtual void ColWidthsChanged();
    virtual InplaceEdit* CreateEditor();
    virtual bool CanEditShow();
    virtual QString GetEditText(int ACol, int ARow);
    virtual void SetEditText(int ACol, int ARow, const QString& Value);
    // The focus left the grid and its editor.
    virtual void DoExit();
    // Input-method text that reaches the grid while the editor is not shown.
    virtual void GridInputMethodEvent(QInputMethodEvent* event);

    // The option set written directly: no repaint.
    TGridOptions& OptionsField() { return options_; }
    // Moves the current cell after asking SelectCell; with MoveAnchor the anchor follows, otherwise
    // the selection stretches from the anchor. Returns false when refused.
    bool FocusCell(int ACol, int ARow, bool MoveAnchor);
    // Hands characters typed while the editor was being opened to the editor.
    void TypeIntoEditor(const QString& text);
    // Exchange the grid's own text or object of one column between two rows; no repaint.
    void SwapCellTexts(int col, int row1, int row2);
    void SwapCellObjects(int col, int row1, int row2);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    friend class InplaceEdit;
    struct Point
    {
        int x = 0;
        int y = 0;
    };
    int RowTop(int row) const;  // viewport y of a row, meaningful for rows in view
    int ColLeft(int col) const; // viewport x of a column in view
    int FixedWidth() const;
    int MaxTopRow() const;
    int MaxLeftCol() const;
    void ScrollInView(int col, int row);
    void UpdateScrollBars();
    void PlaceEditor();
    void ShowEditor();
    void HideEditor();
    void FocusLeft(QWidget* now);
    int SizingColumnAt(int X, int Y) const;
    void ClampCurrent();
    static std::uint64_t Key(int col, int row)
    {
        return (std::uint64_t(std::uint32_t(col)) << 32) | std::uint32_t(row);
    }

    int rowCount_ = 5;
    int colCount_ = 5;
    int fixedRows_ = 1;
    int fixedCols_ = 1;
    int defaultColWidth_ = 64;
    int rowHeight_ = 24;
    std::vector<int> colWidths_;
    Point current_{1, 1};
    Point anchor_{1, 1};
    int topRow_ = 1;
    int leftCol_ = 1;
    TGridOptions options_ = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
    TColor color_ = clWhite;
    TColor fixedColor_ = 0xF0F0F0;
    TColor fontColor_ = clBlack;
    std::unordered_map<std::uint64_t, QString> cells_;
    std::unordered_map<std::uint64_t, void*> objects_;
    bool editorMode_ = false;
    InplaceEdit* editor_ = nullptr;
    QPainter* canvas_ = nullptr;
    int wheelAccumulator_ = 0;
    int sizingCol_ = -1;
    int sizingStartX_ = 0;
    int sizingStartWidth_ = 0;
    bool selecting_ = false;
    bool updatingScrollBars_ = false;
};
