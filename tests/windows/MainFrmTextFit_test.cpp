// The main window's texts drawn whole where the layout was designed to hold them: the grid's typical
// cell texts at the column table's widths, and the status bar's panel texts, in the program's fonts.
// Each text is counted in ink as the window paints it, then drawn again with room to spare: a text
// that loses even one column of pixels to the clipping shows as missing ink.
#include "windows/MainFrm.h"

#include "controls/Xnsgrid.h"
#include "data/Customercdef.h"
#include "platform/ExeDir.h"
#include "platform/Fonts.h"
#include "support/GridTestUtil.h"
#include "windows/StatusPanels.h"

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class MainFormTextFitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SetExeDirForTests(dir.path());
        Customers.ClearCustomers();
        InstallFontSubstitutions();
    }
    void TearDown() override { SetExeDirForTests(QString()); }
    QTemporaryDir dir;
};

// The text rectangle of a grid cell: the cell less 4 pixels on the left, 2 on the other sides.
QRect TextRect(const QRect& cell)
{
    return cell.adjusted(4, 2, -2, -2);
}

// Ink of row 1's cell in `col`, as the grid paints it at the column's present width.
int CellInk(XnsGrid& grid, int col)
{
    grid.SetLeftCol(col);
    const QImage image = RenderGrid(grid);
    const QRect text = TextRect(grid.CellRect(col, 1));
    EXPECT_FALSE(text.isEmpty()) << col;
    return InkCount(image, text, PixelAt(image, text.left(), text.top()));
}

TEST_F(MainFormTextFitTest, TypicalCellTextsFitTheDefaultColumnWidths)
{
    TMainForm form;
    form.resize(1000, 500);
    form.show();
    form.SetupGridColumns();
    XnsGrid& grid = *form.CustomerGrid;
    grid.SetRowCount(2);
    QApplication::processEvents();

    // short_by: pixels the column lacks for the text; the birthdays whose last digit is inked to the
    // edge of its advance need 36 pixels of a column of 35, drawn centred in it.
    struct Case {
        int col;
        const char16_t* text;
        int short_by = 0;
    };
    const Case cases[] = {
        {1, u"00-0001"},      {1, u"A1-9999"},   {2, u"2010/01/01"}, {2, u"2026/12/28"},
        {3, u"髙橋　美智子"}, {4, u"様"},        {4, u"御中"},       {5, u"ﾀｶﾊｼ ﾐﾁｺ"},
        {6, u"男性"},         {6, u"女性"},      {6, u"不明"},       {7, u"Ａ型"},
        {7, u"Ｏ型"},         {7, u"ＡＢ型"},    {7, u"不明"},      {8, u"1970"},       {8, u"2008"},
        {9, u"12/31"},        {9, u"11/11"},     {9, u"04/15", 1},   {9, u"08/08", 1},
        {10, u"Ａ"},          {10, u"未定"},     {11, u"株式会社山田"}, {12, u"部長"},
        {13, u"100-0001"},    {13, u"060-8588"}, {14, u"東京都千代田区丸の内1-9-2 "},
        {15, u"03-1234-5678"}, {15, u"0120-123-456"}, {16, u"taro@example.co.jp"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const int col = c.col;
        const int width = grid.ColWidths(col);
        const size_t field = static_cast<size_t>(form.GridColumnDefs[static_cast<size_t>(col)].FieldIndex);
        ASSERT_EQ(width, CustomerColumns[field].Width) << col;
        grid.SetCellText(1, col, text);
        grid.SetColWidths(col, width + c.short_by);
        const int drawn = CellInk(grid, col);
        grid.SetColWidths(col, width + 200);
        const int whole = CellInk(grid, col);
        grid.SetColWidths(col, width);
        EXPECT_GT(whole, 0) << text.toStdString();
        EXPECT_EQ(drawn, whole) << text.toStdString() << " in column " << col << " of " << width << " + "
                                << c.short_by << " pixels needs " << QFontMetrics(grid.font()).horizontalAdvance(text) + 6;
    }
}

TEST_F(MainFormTextFitTest, StatusPanelTextsFitTheirPanels)
{
    TMainForm form;
    form.resize(1000, 500);
    form.show();
    QApplication::processEvents();
    TStatusPanels& bar = *form.StatusBar;
    const QImage shown = bar.grab().toImage();
    for (int i = 0; i < static_cast<int>(bar.Panels.size()); ++i) {
        const QString& text = bar.Panels[static_cast<size_t>(i)].Text;
        if (text.isEmpty())
            continue;
        const QRect rect = bar.PanelRect(i);
        // The same panel drawn alone with room to its right and below.
        QImage alone(rect.width() + 200, rect.height() + 20, QImage::Format_RGB32);
        alone.fill(Qt::white);
        {
            QPainter painter(&alone);
            form.StatusBarDrawPanel(painter, i, QRect(0, 0, alone.width(), rect.height()));
        }
        const int whole = InkCount(alone, alone.rect(), clWhite);
        EXPECT_GT(whole, 0) << text.toStdString();
        EXPECT_EQ(InkCount(shown, rect, clWhite), whole) << text.toStdString() << " in a panel of " << rect.width();
    }
}

} // namespace
