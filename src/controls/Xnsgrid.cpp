/*
 * Implements the grid's cell store, attribute records with their lookup index, fonts and colour
 * properties, the image registry and row tags. Texts live in per-row vectors that are reached
 * through ColumnMap and grown on demand by RowFor, so reading a cell can enlarge the store. Each
 * attribute record is appended to CellAttrs and must be followed by AttrIndexAdd, because lookups
 * go through the index alone. Colour setters repaint, and handing out a custom font drops the
 * cached paint fonts. The constructor installs the millisecond tick source and strips the
 * grid-line options.
 */
#include "controls/Xnsgrid.h"

#include "controls/InplaceEditEX.h"

#include <QElapsedTimer>
#include <algorithm>

namespace {
std::uint32_t SystemTickCount()
{
    // The timer starts on the first call, so ticks count from then. The 32-bit cast wraps after
    // 2^32 ms (about 49.7 days).
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return std::uint32_t(timer.elapsed());
}
} // namespace

XnsGrid::XnsGrid(QWidget* parent) : GridBase(parent)
{
    TickCount = SystemTickCount;
    Loaded();
}

XnsGrid::~XnsGrid() = default;

void XnsGrid::Loaded()
{
    // Clears the bits directly, so no repaint follows.
    OptionsField() &= ~(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine);
}

TInplaceEditEX* XnsGrid::InplaceEditorEX() const
{
    // The editor comes from CreateEditor, which builds a TInplaceEditEX. A missing editor stays
    // nullptr.
    return static_cast<TInplaceEditEX*>(InplaceEditor());
}

// ---------------------------------------------------------------------------------------------------
// Cell store

void XnsGrid::EnsureRow(int ARow)
{
    if (ARow < 0)
        return;
    // New rows start empty and get their columns only in RowFor.
    if (Rows.size() <= size_t(ARow))
        Rows.resize(size_t(ARow) + 1);
}

void XnsGrid::EnsureColumn(int ACol)
{
    if (ACol < 0)
        return;
    // New columns map to the slot of the same number.
    while (ColumnMap.size() <= size_t(ACol))
        ColumnMap.push_back(int(ColumnMap.size()));
}

std::vector<QString>* XnsGrid::RowFor(int ACol, int ARow)
{
    if (ARow < 0 || ACol < 0)
        return nullptr;
    EnsureRow(ARow);
    EnsureColumn(ACol);
    std::vector<QString>& row = Rows[size_t(ARow)];
    // The row must hold both the column and its mapped slot. Column 2 mapped to slot 5 needs 6
    // entries.
    const size_t need = size_t(std::max(ACol, ColumnMap[size_t(ACol)])) + 1;
    if (row.size() < need) {
        // A row is given every known column at once, so filling it column by column does not
        // reallocate it again and again.
        const size_t known = std::max(ColumnMap.size(), size_t(std::max(0, ColCount())));
        const size_t size = std::max(need, known);
        row.reserve(size);
        row.resize(size);
    }
    return &row;
}

QString XnsGrid::GetCell(int ACol, int ARow)
{
    std::vector<QString>* row = RowFor(ACol, ARow);
    // RowFor has already sized the row past ColumnMap[ACol], so this index is in range.
    return row ? (*row)[size_t(ColumnMap[size_t(ACol)])] : QString();
}

bool XnsGrid::PutCell(int ACol, int ARow, const QString& Text)
{
    std::vector<QString>* row = RowFor(ACol, ARow);
    if (!row)
        return false;
    (*row)[size_t(ColumnMap[size_t(ACol)])] = Text;
    return true;
}

bool XnsGrid::SetCellText(int ARow, int ACol, const QString& Text)
{
    return PutCell(ACol, ARow, Text);
}

bool XnsGrid::PutCellWithEvent(int ARow, int ACol, const QString& Text)
{
    // The handler runs before the store changes, so GetCell inside it still returns the old text.
    if (OnSetEditText)
        OnSetEditText(this, ACol, ARow, Text);
    PutCell(ACol, ARow, Text);
    return true;
}

QString XnsGrid::GetDispText(int ARow, int ACol)
{
    QString text = GetCell(ACol, ARow);
    if (OnDispCellStr)
        OnDispCellStr(this, ARow, ACol, text);
    return text;
}

// ---------------------------------------------------------------------------------------------------
// Attributes

void XnsGrid::AttrIndexAdd(std::uint32_t index)
{
    const typCellAttrData& a = CellAttrs[index];
    // AttrKey puts the row in the high 32 bits and the column in the low 32 bits, so each (row,
    // col) pair has its own key.
    attrByCell_[AttrKey(a.Row, a.Col)].push_back(index);
    attrByRow_[a.Row].push_back(index);
}

void XnsGrid::RebuildAttrIndex()
{
    attrByCell_.clear();
    attrByRow_.clear();
    // Indexes are re-added in list order, so the front of each vector is the earliest record.
    for (std::uint32_t i = 0; i < CellAttrs.size(); ++i)
        AttrIndexAdd(i);
}

typCellAttrData* XnsGrid::FindCellAttr(int ARow, int ACol, bool Create)
{
    const auto it = attrByCell_.find(AttrKey(ARow, ACol));
    // Only the first record of a cell is returned; later duplicates are never reached here.
    if (it != attrByCell_.end() && !it->second.empty())
        return &CellAttrs[it->second.front()];
    if (!Create)
        return nullptr;
    // The new record copies the defaults out of the scratch record. Being a deque, CellAttrs keeps
    // earlier pointers valid.
    CellAttrs.push_back(*DefaultCellAttr(ARow, ACol));
    AttrIndexAdd(std::uint32_t(CellAttrs.size() - 1));
    return &CellAttrs.back();
}

typCellAttrData* XnsGrid::DefaultCellAttr(int ARow, int ACol)
{
    // Every call overwrites the one shared scratch record, so a pointer from an earlier call now
    // shows these values.
    ScratchCellAttr = typCellAttrData{};
    ScratchCellAttr.Row = ARow;
    ScratchCellAttr.Col = ACol;
    // Cells in a fixed row or fixed column take FixedColor.
    ScratchCellAttr.BackColor = (ARow < FixedRows() || ACol < FixedCols()) ? FixedColor() : defaultCellBackColor_;
    ScratchCellAttr.PosX = DefaultCellX;
    ScratchCellAttr.PosY = DefaultCellY;
    return &ScratchCellAttr;
}

typColAttrData* XnsGrid::FindColAttr(int ACol, bool Create)
{
    // Linear scan; the first record with the column wins.
    for (typColAttrData& a : ColAttrs) {
        if (a.Col == ACol)
            return &a;
    }
    if (!Create)
        return nullptr;
    ColAttrs.push_back(typColAttrData{ACol, true, 0});
    return &ColAttrs.back();
}

typColAttrData* XnsGrid::DefaultColAttr(int ACol)
{
    // CanEdit is not reset here and keeps whatever the scratch record last held.
    ScratchColAttr.Col = ACol;
    ScratchColAttr.InputMode = 0;
    return &ScratchColAttr;
}

bool XnsGrid::SetColAttr(int ACol, int InputMode, bool CanEdit)
{
    typColAttrData* a = FindColAttr(ACol, true);
    a->InputMode = InputMode;
    a->CanEdit = CanEdit;
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Properties

TGridFont& XnsGrid::CustomFont(int number)
{
    // Out-of-range numbers are clamped: 0 uses font 1 and 7 uses font 4.
    auto& slot = customFonts_[size_t(std::clamp(number, 1, 4) - 1)];
    // Created lazily as a copy of the grid's font and text colour.
    if (!slot)
        slot = std::make_unique<TGridFont>(TGridFont{font(), FontColor()});
    paintFonts_.fill(std::nullopt); // the caller may change it through the reference
    return *slot;
}

void XnsGrid::SetCustomFont(int number, const TGridFont& f)
{
    CustomFont(number) = f;
    Invalidate();
}

bool XnsGrid::HasCustomFont(int number) const
{
    // Unlike CustomFont, this never creates the font.
    return number >= 1 && number <= 4 && customFonts_[size_t(number - 1)] != nullptr;
}

TGridFont XnsGrid::FontByNumber(int FontNumber) const
{
    if (HasCustomFont(FontNumber))
        return *customFonts_[size_t(FontNumber - 1)];
    return TGridFont{font(), FontColor()};
}

void XnsGrid::SetCanEdit(bool value)
{
    canEdit_ = value;
    // The grid takes input-method text only while editing can start from it.
    setAttribute(Qt::WA_InputMethodEnabled, value);
}

void XnsGrid::SetActiveCellColor(TColor c)
{
    activeCellColor_ = c;
    Invalidate();
}

void XnsGrid::SetSelectCellColor(TColor c)
{
    selectCellColor_ = c;
    Invalidate();
}

void XnsGrid::SetDefaultCellBackColor(TColor c)
{
    defaultCellBackColor_ = c;
    Invalidate();
}

void XnsGrid::SetCellBorderColor(TColor c)
{
    cellBorderColor_ = c;
    Invalidate();
}

void XnsGrid::SetRowCount(int value)
{
    // An edit whose row leaves the grid ends first: otherwise its text would be stored into the
    // row the current cell is pulled back to.
    if (EditorMode() && Row() >= std::max(1, value))
        EndEdit();
    // Tags are dropped even when the count is unchanged.
    TaggedRows.clear();
    if (value > 0 && Rows.capacity() < size_t(value))
        Rows.reserve(size_t(value)); // a refill writes every row next
    GridBase::SetRowCount(value);
}

void XnsGrid::SetColCount(int value)
{
    if (EditorMode() && Col() >= std::max(1, value))
        EndEdit();
    GridBase::SetColCount(value);
}

// ---------------------------------------------------------------------------------------------------
// Images

int XnsGrid::AddImage(const QImage& bitmap)
{
    // The holder draws its id when constructed, and CopyFrom returns it.
    auto holder = std::make_unique<BitmapImgCL>();
    const int id = holder->CopyFrom(bitmap);
    Images[id] = std::move(holder);
    return id;
}

int XnsGrid::AddImageFromFile(const QString& fileName, QString* error)
{
    auto holder = std::make_unique<BitmapImgCL>();
    const int id = holder->LoadFromFile(fileName, error);
    // A failed load discards the holder, and its id stays used up.
    if (id == 0)
        return 0;
    Images[id] = std::move(holder);
    return id;
}

int XnsGrid::AddImageFromClipboard()
{
    auto holder = std::make_unique<BitmapImgCL>();
    const int id = holder->LoadFromClipboard();
    if (id == 0)
        return 0;
    Images[id] = std::move(holder);
    return id;
}

const BitmapImgCL* XnsGrid::FindImage(int id) const
{
    const auto it = Images.find(id);
    return it == Images.end() ? nullptr : it->second.get();
}

// ---------------------------------------------------------------------------------------------------
// Tags

bool XnsGrid::IsRowSelected(int ARow) const
{
    const TGridRect sel = Selection();
    // Selection rows are inclusive.
    return (ARow >= sel.Top && ARow <= sel.Bottom) || TaggedRows.count(ARow) != 0;
}

void XnsGrid::CollectSelectedRows(std::set<int>& Set) const
{
    Set.clear();
    const TGridRect sel = Selection();
    // An empty range (Top > Bottom) adds no rows, leaving only the tags.
    for (int r = sel.Top; r <= sel.Bottom; ++r)
        Set.insert(r);
    Set.insert(TaggedRows.begin(), TaggedRows.end());
}

bool XnsGrid::TagRow(int ARow)
{
    // A row already tagged stays tagged once; the result is always true.
    TaggedRows.insert(ARow);
    return true;
}

bool XnsGrid::UntagRow(int ARow)
{
    TaggedRows.erase(ARow);
    return true;
}

void XnsGrid::ClearTaggedRows()
{
    TaggedRows.clear();
}
