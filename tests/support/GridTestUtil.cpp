/*
 * Builds the fixed-geometry grid the grid tests share and reads its painted pixels back:
 * RenderGrid paints the viewport into an image, and PixelAt and InkCount compare that image's
 * pixels as TColor values.
 */
#include "support/GridTestUtil.h"

#include <QFont>
#include <QPainter>

std::unique_ptr<XnsGrid> MakeTestGrid()
{
    auto grid = std::make_unique<XnsGrid>();
    grid->setFrameShape(QFrame::NoFrame);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setPixelSize(12);
    grid->setFont(f);
    grid->SetColCount(4);
    grid->SetRowCount(6);
    grid->SetDefaultColWidth(60);
    grid->SetDefaultRowHeight(20);
    // Four 60-pixel columns by six 20-pixel rows make 240 x 120, so with no frame or scroll bars
    // every cell is in view.
    grid->resize(240, 120);
    grid->show();
    return grid;
}

QImage RenderGrid(XnsGrid& grid)
{
    QImage image(grid.viewport()->size(), QImage::Format_RGB32);
    // The black fill is what shows wherever rendering leaves pixels unpainted.
    image.fill(Qt::black);
    grid.viewport()->render(&image);
    return image;
}

TColor PixelAt(const QImage& image, int x, int y)
{
    return FromQColor(QColor(image.pixel(x, y)));
}

int InkCount(const QImage& image, const QRect& rect, TColor background)
{
    int n = 0;
    // Both edges count, QRect's right and bottom being its last pixel; a 60 x 20 rect checks 1200
    // pixels.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (PixelAt(image, x, y) != background)
                ++n;
        }
    }
    return n;
}
