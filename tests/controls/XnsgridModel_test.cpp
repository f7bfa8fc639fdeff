// The grid's cell store, attributes, properties and image registry.
#include "controls/Xnsgrid.h"
#include "support/GridTestUtil.h"
#include "support/NotRegularFile.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Reading a cell never written grows the store to reach its row: reading row 7 gives 8 stored
// rows, 0 to 7.
TEST(XnsGridStore, ReadingAnUnwrittenCellIsEmptyAndGrowsTheStore)
{
    XnsGrid grid;
    EXPECT_EQ(grid.StoredRowCount(), 0);
    EXPECT_TRUE(grid.GetCellText(7, 3).isEmpty());
    EXPECT_EQ(grid.StoredRowCount(), 8);
    // Row 7 now exists: inserting before it is allowed, before row 8 is not.
    EXPECT_TRUE(grid.InsertRows(7, 0));
    EXPECT_FALSE(grid.InsertRows(8, 1));
}

// The text store is separate from RowCount. Row 10 can be written in a 3-row grid without changing
// RowCount, and it survives a shrink and a regrow. A negative row or column stores nothing and
// returns false; reading one gives empty text.
TEST(XnsGridStore, TextsOutlastRowCountChangesAndNegativeCellsStoreNothing)
{
    XnsGrid grid;
    grid.SetRowCount(3);
    EXPECT_TRUE(grid.SetCellText(10, 2, QStringLiteral("顧客")));
    EXPECT_EQ(grid.RowCount(), 3);
    grid.SetRowCount(2);
    grid.SetRowCount(20);
    EXPECT_EQ(grid.GetCellText(10, 2), QStringLiteral("顧客"));
    EXPECT_FALSE(grid.SetCellText(-1, 2, QStringLiteral("x")));
    EXPECT_FALSE(grid.SetCellText(1, -2, QStringLiteral("x")));
    EXPECT_TRUE(grid.GetCellText(-1, 0).isEmpty());
    // The column-first twins reach the same cells.
    grid.PutCell(3, 4, QStringLiteral("a"));
    EXPECT_EQ(grid.GetCellText(4, 3), QStringLiteral("a"));
    EXPECT_EQ(grid.GetCell(2, 10), QStringLiteral("顧客"));
}

TEST(XnsGridStore, PutCellWithEventFiresOnSetEditTextBeforeStoring)
{
    XnsGrid grid;
    grid.SetCellText(2, 1, QStringLiteral("old"));
    QString seen;
    int col = -1, row = -1;
    // The handler receives the column before the row.
    grid.OnSetEditText = [&](GridBase*, int c, int r, const QString& v) {
        col = c;
        row = r;
        seen = static_cast<XnsGrid&>(grid).GetCellText(2, 1) + QLatin1Char('>') + v;
    };
    EXPECT_TRUE(grid.PutCellWithEvent(2, 1, QStringLiteral("new")));
    // "old>new" shows that the handler ran before the store: the cell still held "old" while the
    // argument carried "new".
    EXPECT_EQ(seen, QStringLiteral("old>new"));
    EXPECT_EQ(col, 1);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(grid.GetCellText(2, 1), QStringLiteral("new"));
    // SetCellText fires nothing.
    seen.clear();
    grid.SetCellText(2, 1, QStringLiteral("quiet"));
    EXPECT_TRUE(seen.isEmpty());
}

TEST(XnsGridAttributes, CellDefaultsDependOnFixedAreaAndGridDefaults)
{
    XnsGrid grid;
    grid.SetFixedColor(0xD9D9D9);
    grid.SetDefaultCellBackColor(0x123456);
    grid.DefaultCellX = spRight;
    grid.DefaultCellY = spMiddle;
    struct Case
    {
        int row, col;
        TColor back;
    } cases[] = {{0, 0, 0xD9D9D9}, {0, 2, 0xD9D9D9}, {3, 0, 0xD9D9D9}, {3, 2, 0x123456}};
    for (const Case& c : cases) {
        const typCellAttrData* a = grid.DefaultCellAttr(c.row, c.col);
        EXPECT_EQ(a->BackColor, c.back) << c.row << "," << c.col;
        EXPECT_EQ(a->Row, c.row);
        EXPECT_EQ(a->Col, c.col);
        EXPECT_EQ(a->PosX, spRight);
        EXPECT_EQ(a->PosY, spMiddle);
        EXPECT_EQ(a->FontNumber, 0);
        EXPECT_FALSE(a->CellMerge);
        EXPECT_FALSE(a->ImgView);
    }
}

TEST(XnsGridAttributes, FindCreatesOnceAndTheFirstRecordWins)
{
    XnsGrid grid;
    // With create false, a missing record gives null. With create true, the record is made once,
    // and later lookups return the same pointer.
    EXPECT_EQ(grid.FindCellAttr(2, 3, false), nullptr);
    typCellAttrData* a = grid.FindCellAttr(2, 3, true);
    ASSERT_NE(a, nullptr);
    a->BackColor = 0x0000FF;
    EXPECT_EQ(grid.FindCellAttr(2, 3, true), a);
    EXPECT_EQ(grid.CellAttrCount(), 1);
    // A copied row appends records; the destination's own record keeps winning lookups.
    grid.FindCellAttr(4, 3, true)->BackColor = 0x00FF00;
    grid.SetCellText(2, 3, QStringLiteral("x"));
    grid.SetCellText(4, 3, QStringLiteral("y"));
    // CopyRow appends records for the destination cells, so the count goes from 1 to 3 without
    // replacing anything. Because a lookup returns the first match, row 4 keeps its own green
    // record even though the text "x" was copied over.
    grid.CopyRow(2, 4);
    EXPECT_EQ(grid.CellAttrCount(), 3);
    EXPECT_EQ(grid.FindCellAttr(4, 3, false)->BackColor, 0x00FF00u);
    EXPECT_EQ(grid.GetCellText(4, 3), QStringLiteral("x"));
    // Records stay where they are while others are added.
    for (int i = 0; i < 1000; ++i)
        grid.FindCellAttr(100 + i, 1, true);
    // Adding 1000 more records must not move the earlier ones, so the pointer a stays valid and is
    // still returned by lookups.
    EXPECT_EQ(a->BackColor, 0x0000FFu);
    EXPECT_EQ(grid.FindCellAttr(2, 3, false), a);
}

TEST(XnsGridAttributes, ColumnAttributesDefaultToEditableAnyInput)
{
    XnsGrid grid;
    EXPECT_EQ(grid.FindColAttr(5, false), nullptr);
    // With no stored record, a column defaults to editable with input mode 0. A record created
    // through FindColAttr starts with the same values.
    const typColAttrData* d = grid.DefaultColAttr(5);
    EXPECT_EQ(d->Col, 5);
    EXPECT_TRUE(d->CanEdit);
    EXPECT_EQ(d->InputMode, 0);
    // The arguments are column, input mode and the edit switch.
    EXPECT_TRUE(grid.SetColAttr(5, 2, false));
    const typColAttrData* s = grid.FindColAttr(5, false);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->InputMode, 2);
    EXPECT_FALSE(s->CanEdit);
    typColAttrData* created = grid.FindColAttr(6, true);
    EXPECT_TRUE(created->CanEdit);
    EXPECT_EQ(created->InputMode, 0);
}

TEST(XnsGridProperties, InitialValues)
{
    XnsGrid grid;
    EXPECT_FALSE(grid.EnableCtrlC);
    EXPECT_FALSE(grid.EnableCtrlV);
    EXPECT_FALSE(grid.CanEdit());
    EXPECT_EQ(grid.ActiveCellColor(), clBlue);
    EXPECT_EQ(grid.SelectCellColor(), clBlue);
    EXPECT_EQ(grid.EditBackColor(), clWhite);
    EXPECT_EQ(grid.DefaultCellBackColor(), clWhite);
    EXPECT_EQ(grid.CellBorderColor(), clBlack);
    EXPECT_EQ(grid.DefaultCellX, spLeft);
    EXPECT_EQ(grid.DefaultCellY, spTop);
    EXPECT_FALSE(grid.MultiSelect);
    EXPECT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(grid.WheelType, whBorland);
    EXPECT_EQ(grid.LongMouseUpTime, 2000u);
    EXPECT_EQ(grid.InplaceEditor(), nullptr);
    // The grid draws its own outlines: no grid-line option survives construction or Loaded.
    const TGridOptions lines = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine;
    EXPECT_EQ(grid.Options() & lines, 0u);
    grid.SetOptions(grid.Options() | lines | goColSizing | goRowSelect);
    grid.Loaded();
    EXPECT_EQ(grid.Options() & lines, 0u);
    EXPECT_EQ(grid.Options() & (goColSizing | goRowSelect), goColSizing | goRowSelect);
}

TEST(XnsGridProperties, CustomFontIsACopyOfTheGridFontWhenFirstRead)
{
    XnsGrid grid;
    QFont f = grid.font();
    f.setPixelSize(17);
    grid.setFont(f);
    // FontByNumber does not create custom font 2; it falls back to the grid's font. CustomFont2
    // creates it as a copy of the grid's font at that moment, 17 pixels, and later font changes do
    // not reach it. Numbers 0 and 9 keep following the grid's font.
    EXPECT_FALSE(grid.HasCustomFont(2));
    EXPECT_EQ(grid.FontByNumber(2).Font.pixelSize(), 17); // not created: the grid's font
    EXPECT_EQ(grid.CustomFont2().Font.pixelSize(), 17);
    EXPECT_TRUE(grid.HasCustomFont(2));
    f.setPixelSize(30);
    grid.setFont(f);
    EXPECT_EQ(grid.CustomFont2().Font.pixelSize(), 17);
    EXPECT_EQ(grid.FontByNumber(2).Font.pixelSize(), 17);
    EXPECT_EQ(grid.FontByNumber(0).Font.pixelSize(), 30);
    EXPECT_EQ(grid.FontByNumber(9).Font.pixelSize(), 30);
    TGridFont red{f, clRed};
    grid.SetCustomFont1(red);
    EXPECT_EQ(grid.FontByNumber(1).Color, clRed);
}

TEST(XnsGridProperties, WritingRowCountEmptiesTheTagsEvenWhenUnchanged)
{
    XnsGrid grid;
    grid.SetRowCount(10);
    grid.TagRow(3);
    grid.TagRow(5);
    EXPECT_TRUE(grid.HasTaggedRows());
    // Writing RowCount clears the tagged rows even when the count stays at 10.
    grid.SetRowCount(10);
    EXPECT_FALSE(grid.HasTaggedRows());
}

TEST(XnsGridImages, RegistrationCopiesAndHandsOutGrowingIds)
{
    XnsGrid grid;
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // AddImage keeps its own copy, so refilling or resetting the original afterwards leaves the
    // held picture red and 8 by 6. Ids are positive and increase with each registration.
    const int first = grid.AddImage(picture);
    const int second = grid.AddImage(picture);
    EXPECT_GT(first, 0);
    EXPECT_GT(second, first);
    EXPECT_EQ(grid.ImageCount(), 2);
    picture.fill(Qt::green);
    picture = QImage();
    const BitmapImgCL* held = grid.FindImage(first);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->GetWidth(), 8);
    EXPECT_EQ(held->GetHeight(), 6);
    EXPECT_EQ(QColor(held->GetBitmap().pixel(3, 3)), QColor(Qt::red));

    QString error;
    // A missing file gives id 0 and fills in the error text.
    EXPECT_EQ(grid.AddImageFromFile(QStringLiteral("/nonexistent/picture.bmp"), &error), 0);
    EXPECT_FALSE(error.isEmpty());
    // A pipe or a device is refused before any of it is read, with the reason.
    const HangGuard guard;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const NotRegularKind kind : kNotRegularKinds) {
        SCOPED_TRACE(NotRegularKindName(kind));
        const QString path = dir.filePath(QStringLiteral("picture%1.bmp").arg(static_cast<int>(kind)));
        // Each kind of non-regular file is placed at a path ending in .bmp. Loading must return 0
        // and report exactly that kind's reason.
        ASSERT_TRUE(PlaceNotRegularFile(kind, path));
        error.clear();
        EXPECT_EQ(grid.AddImageFromFile(path, &error), 0);
        EXPECT_EQ(error, NotRegularReason(kind));
    }
    QGuiApplication::clipboard()->setText(QStringLiteral("just text"));
    // Text-only clipboard content registers nothing, so the count stays at 2.
    EXPECT_EQ(grid.AddImageFromClipboard(), 0);
    EXPECT_EQ(grid.ImageCount(), 2);

    // A picture's kind is told by its bytes, whatever its name says.
    const QString png = dir.filePath(QStringLiteral("really-a-png.bmp"));
    // The file is saved as PNG under a .bmp name and still loads, with the red pixel intact.
    ASSERT_TRUE(held->GetBitmap().save(png, "PNG"));
    const int fromFile = grid.AddImageFromFile(png);
    ASSERT_NE(fromFile, 0);
    EXPECT_EQ(QColor(grid.FindImage(fromFile)->GetBitmap().pixel(3, 3)), QColor(Qt::red));
}

TEST(XnsGridImages, HolderCopyKeepsIdAssignmentKeepsOwn)
{
    BitmapImgCL a;
    QImage blue(4, 4, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    a.CopyFrom(blue);
    // Copy construction keeps the ID.
    BitmapImgCL copy(a);
    EXPECT_EQ(copy.ID, a.ID);
    EXPECT_EQ(copy.GetWidth(), 4);
    BitmapImgCL b;
    // A newly made holder gets a larger ID than one made earlier.
    const int own = b.ID;
    EXPECT_GT(own, a.ID);
    // Assignment copies the picture, 4 by 4, but b keeps its own ID.
    b = a;
    EXPECT_EQ(b.ID, own);
    EXPECT_EQ(b.GetHeight(), 4);
    // The comparisons agree with the IDs: the copy sharing a's ID compares equal, and b, whose ID
    // is larger, compares greater.
    EXPECT_TRUE(copy == a);
    EXPECT_TRUE(b > a);
}
