// Grid benchmark: 100,000 rows x 17 columns of Japanese text. Prints the time of the fill through
// SetCellText, a three-key OnSort sort on shuffled and on sorted rows, painting one screen at the top,
// middle and bottom (offscreen, into an image), a whole-grid copy, and the memory the grid takes.
#include "controls/Xnsgrid.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <unistd.h>

namespace {
constexpr int kRows = 100000;
// Column 0 holds no data: its pool texts are empty and its width is 10. Columns 1 to 16 carry the
// texts.
constexpr int kCols = 17;

// Reads the second field of /proc/self/statm, the resident pages, and scales it by the page size
// in KiB. This works on Linux only.
long RssKiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Indexes with rng() % n, so n must not exceed the list's length.
QString Pick(std::mt19937& rng, const char16_t* const* list, size_t n)
{
    return QString::fromUtf16(list[rng() % n]);
}

// Distinct display texts for each column, in the shapes the customer list shows.
std::vector<std::vector<QString>> MakePools(std::mt19937& rng, int perColumn)
{
    // Builds perColumn texts per column. Several columns repeat one fixed text, and the others mix
    // random numbers into fixed shapes.
    static const char16_t* family[] = {u"佐藤", u"鈴木", u"高橋", u"田中", u"伊藤",
                                       u"渡辺", u"山本", u"中村", u"小林", u"加藤"};
    static const char16_t* given[] = {u"太郎", u"花子", u"一郎",   u"美咲", u"健太",
                                      u"陽子", u"翔",   u"さくら", u"大輔", u"結衣"};
    static const char16_t* city[] = {u"東京都新宿区西新宿", u"大阪府大阪市北区梅田", u"愛知県名古屋市中区栄",
                                     u"福岡県福岡市博多区博多駅前", u"北海道札幌市中央区北一条西"};
    static const char16_t* company[] = {u"株式会社山田商事", u"有限会社さくら工房", u"合同会社未来設計",
                                        u"株式会社東西物産"};
    std::vector<std::vector<QString>> pools(kCols);
    for (int c = 0; c < kCols; ++c) {
        for (int i = 0; i < perColumn; ++i) {
            QString s;
            switch (c) {
            case 0:
                break;
            case 1:
                // For example, values 7 and 42 give A7-0042. The second number is always padded to
                // four digits, but the first is not padded.
                s = QStringLiteral("A%1-%2").arg(rng() % 100).arg(rng() % 10000, 4, 10, QLatin1Char('0'));
                break;
            case 2:
                s = QStringLiteral("20%1/%2/%3")
                        .arg(10 + rng() % 15)
                        .arg(1 + rng() % 12, 2, 10, QLatin1Char('0'))
                        .arg(1 + rng() % 28, 2, 10, QLatin1Char('0'));
                break;
            case 3:
                s = Pick(rng, family, 10) + QStringLiteral("　") + Pick(rng, given, 10);
                break;
            case 4:
                s = QStringLiteral("様");
                break;
            case 5:
                s = QStringLiteral("ｻﾄｳ ﾀﾛｳ");
                break;
            case 6:
                s = (rng() % 2) ? QStringLiteral("男性") : QStringLiteral("女性");
                break;
            case 7:
                s = QStringLiteral("Ａ型");
                break;
            case 8:
                s = QString::number(1940 + rng() % 70);
                break;
            case 9:
                s = QStringLiteral("%1月%2日").arg(1 + rng() % 12).arg(1 + rng() % 28);
                break;
            case 10:
                s = QStringLiteral("Ｂ");
                break;
            case 11:
                s = Pick(rng, company, 4);
                // Each case ends with break, so s stays empty for column 0 and for any column
                // outside 0 to 16.
                break;
            case 12:
                s = QStringLiteral("営業部長");
                break;
            case 13:
                s = QStringLiteral("%1-%2").arg(100 + rng() % 900).arg(rng() % 10000, 4, 10, QLatin1Char('0'));
                break;
            case 14:
                s = Pick(rng, city, 5) + QString::number(1 + rng() % 9) + QStringLiteral("丁目 ");
                break;
            case 15:
                s = QStringLiteral("03-%1-%2").arg(1000 + rng() % 9000).arg(1000 + rng() % 9000);
                break;
            case 16:
                s = QStringLiteral("user%1@example.jp").arg(rng() % 100000);
                break;
            }
            pools[size_t(c)].push_back(s);
        }
    }
    return pools;
}

double Ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// Scrolls to topRow and renders the viewport five times, returning the fastest. The best of five
// takes out one-off costs such as a cold first paint.
double PaintAt(XnsGrid& grid, int topRow, QImage& image)
{
    grid.SetTopRow(topRow);
    double best = 1e9;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        grid.viewport()->render(&image);
        best = std::min(best, Ms(t));
    }
    return best;
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The fixed seed makes every run produce the same texts and the same row order.
    std::mt19937 rng(12345);
    // Gives 5,000 texts per column, which are reused across the 100,000 rows.
    const auto pools = MakePools(rng, 5000);

    XnsGrid grid;
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPixelSize(12);
    grid.setFont(font);
    grid.SetColCount(kCols);
    grid.SetOptions(grid.Options() | goColSizing | goRowSelect);
    grid.SetDefaultRowHeight(17);
    grid.SetColWidths(0, 10);
    for (int c = 1; c < kCols; ++c)
        grid.SetColWidths(c, c == 14 ? 260 : 80);
    grid.DefaultCellY = spMiddle;
    grid.SetColor(0xD9D9D9);
    grid.SetFixedColor(0xD9D9D9);
    grid.SetCellBorderColor(0xB99D7F);
    // Centers the header row, column 4 and columns 6 to 10; every other cell keeps its default
    // alignment.
    grid.OnCellAttr = [](XnsGrid*, int r, int c, TColor&, int&, StrPosX& px, StrPosY&, VARIANT_BOOL&, int&, int&, int&,
                         int&, VARIANT_BOOL&, int&) {
        if (r == 0 || c == 4 || (c >= 6 && c <= 10))
            px = spCenter;
    };
    grid.resize(1217, 581);
    // The grid is shown so that its viewport has a real size, which the image at 840 and the
    // renders rely on.
    grid.show();

    // The display texts are made first (a refill builds one fresh text per cell); the fill then
    // times SetCellText alone. The grid ends up holding the only reference to every text, so the
    // memory figure covers the texts and the store.
    const long rssBefore = RssKiB();
    std::vector<QString> texts;
    texts.reserve(size_t(kRows) * (kCols - 1));
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c < kCols; ++c) {
            const QString& src = pools[size_t(c)][rng() % pools[size_t(c)].size()];
            // Constructing from a pointer and a length allocates fresh storage, so no cell shares
            // data with the pools.
            texts.push_back(QString(src.constData(), src.size()));
        }
    }
    QElapsedTimer t;
    t.start();
    // Row 0 is the header row, so 100,000 data rows need kRows + 1 rows.
    grid.SetRowCount(kRows + 1);
    for (int c = 1; c < kCols; ++c)
        grid.SetCellText(0, c, QStringLiteral("見出し%1").arg(c));
    size_t next = 0;
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c < kCols; ++c)
            grid.SetCellText(r, c, texts[next++]);
    }
    const double fillMs = Ms(t);
    // The vector's storage is released before the second reading, so the difference measures what
    // the grid keeps.
    texts.clear();
    texts.shrink_to_fit();
    const long rssAfter = RssKiB();

    // Three keys: name, number, registration date, compared by UTF-16 code units.
    const int keys[3] = {3, 1, 2};
    long comparisons = 0;
    // Compares the keys in order and stops at the first that differs. For example, with equal
    // names, A7-0042 against A12-0001 differs at the second code unit, '7' against '1', so d > 0
    // and iSort is 1.
    grid.OnSort = [&](XnsGrid* g, int r1, int r2, int& iSort) {
        ++comparisons;
        for (int k : keys) {
            // Each comparison fetches two texts per key it reaches; comparisons counts the calls.
            const QString a = g->GetCellText(r1, k);
            const QString b = g->GetCellText(r2, k);
            const int d = QString::compare(a, b, Qt::CaseSensitive);
            if (d != 0) {
                iSort = d < 0 ? -1 : 1;
                return;
            }
        }
    };
    long swaps = 0;
    grid.OnSwapRow = [&](XnsGrid*, int, int) { ++swaps; };
    t.restart();
    grid.SortRows(1, kRows);
    const double sortRandomMs = Ms(t);
    const long randomComparisons = comparisons;
    const long randomSwaps = swaps;
    // The counters are reset so the second sort, run on rows already in order, reports only its
    // own counts.
    comparisons = swaps = 0;
    t.restart();
    grid.SortRows(1, kRows);
    const double sortSortedMs = Ms(t);

    // The image matches the viewport's size, so each render fills exactly one screen.
    QImage image(grid.viewport()->size(), QImage::Format_RGB32);
    const double topMs = PaintAt(grid, 1, image);
    const double midMs = PaintAt(grid, kRows / 2, image);
    // kRows - 30 keeps the last screenful within the rows.
    const double bottomMs = PaintAt(grid, kRows - 30, image);

    t.restart();
    grid.CopyCellsToClipboard(1, kCols - 1, 0, kRows);
    const double copyMs = Ms(t);
    // The length of the clipboard text afterwards shows how much was copied.
    const qsizetype copied = QGuiApplication::clipboard()->text().size();

    std::printf("grid benchmark: %d rows x %d columns\n", kRows, kCols);
    std::printf("  fill (SetCellText)           %8.1f ms   (goal < 300)\n", fillMs);
    // Both readings are in KiB, so dividing by 1024 gives MB. The figure includes everything
    // allocated between the two readings.
    std::printf("  grid memory                  %8.1f MB   (goal < 250)\n", double(rssAfter - rssBefore) / 1024.0);
    std::printf("  sort, shuffled rows          %8.1f ms   (goal < 500)  %ld comparisons, %ld swaps\n", sortRandomMs,
                randomComparisons, randomSwaps);
    std::printf("  sort, sorted rows            %8.1f ms   (goal < 500)  %ld comparisons, %ld swaps\n", sortSortedMs,
                comparisons, swaps);
    std::printf("  paint one screen, top        %8.2f ms   (goal < 16)\n", topMs);
    std::printf("  paint one screen, middle     %8.2f ms   (goal < 16)\n", midMs);
    std::printf("  paint one screen, bottom     %8.2f ms   (goal < 16)\n", bottomMs);
    std::printf("  copy whole grid              %8.1f ms   (%lld UTF-16 units)\n", copyMs, (long long)copied);
    return 0;
}
