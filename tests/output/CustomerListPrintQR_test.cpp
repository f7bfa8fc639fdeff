// The customer-list report: its columns and widths, the cell texts, the photograph cell, the pages and
// the PDF written from them (read back with poppler-utils).
#include "output/CustomerListPrintQR.h"

#include "data/Customercdef.h"
#include "platform/ExeDir.h"
#include "platform/Fonts.h"
#include "platform/report/ReportFit.h"
#include "support/NotRegularFile.h"
#include "support/PopplerTools.h"
#include "support/PrivateTempDir.h"
#include "support/StandInFaces.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int kBandLeft = 48;  // 12.7 mm margin
constexpr int kHeaderTop = 78; // column-header band
constexpr int kDetailTop = 98; // first detail row
constexpr int kRowHeight = 60;

typCustomerData Customer(int n)
{
    typCustomerData c;
    c.Number = QStringLiteral("00-%1").arg(n, 4, 10, QLatin1Char('0'));
    c.Name = QStringLiteral("客%1").arg(n, 3, 10, QLatin1Char('0'));
    return c;
}

// A picture whose left half is blue and right half red.
QImage BlueRedHalves(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    for (int y = 0; y < size.height(); ++y)
        for (int x = size.width() / 2; x < size.width(); ++x)
            picture.setPixelColor(x, y, Qt::red);
    return picture;
}

// Whether every channel of a lies within tolerance of b's.
bool NearColour(const QColor& a, const QColor& b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

void AppendBigEndian(QByteArray& bytes, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(static_cast<char>((value >> shift) & 0xFF));
}

// One PNG chunk: length, type, data and the CRC-32 of type and data.
QByteArray PngChunk(const char* type, const QByteArray& data)
{
    const QByteArray typed = QByteArray(type) + data;
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : typed) {
        crc ^= static_cast<std::uint8_t>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    QByteArray chunk;
    AppendBigEndian(chunk, static_cast<std::uint32_t>(data.size()));
    chunk += typed;
    AppendBigEndian(chunk, ~crc);
    return chunk;
}

// A PNG file written sample by sample, at a depth QImage's own writer never chooses: from an Indexed8
// image, a palette picture of `depth` bits an index (with a tRNS chunk when a colour is not opaque);
// from an ARGB32 image whose red is the grey, a grey picture with alpha of `depth` bits a sample.
QByteArray PngFile(const QImage& image, int depth)
{
    const bool palette = image.format() == QImage::Format_Indexed8;
    QByteArray header;
    AppendBigEndian(header, static_cast<std::uint32_t>(image.width()));
    AppendBigEndian(header, static_cast<std::uint32_t>(image.height()));
    header.append(static_cast<char>(depth));
    header.append(static_cast<char>(palette ? 3 : 4));
    header.append(3, '\0'); // deflate, adaptive filters, no interlace
    QByteArray rows;
    for (int y = 0; y < image.height(); ++y) {
        rows.append('\0'); // no filter
        if (palette) {
            int bits = 0, used = 0;
            for (int x = 0; x < image.width(); ++x) {
                bits = (bits << depth) | image.pixelIndex(x, y);
                used += depth;
                if (used == 8 || x == image.width() - 1) {
                    rows.append(static_cast<char>(bits << (8 - used)));
                    bits = used = 0;
                }
            }
        } else {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                for (const int sample : {qRed(pixel), qAlpha(pixel)}) {
                    if (depth == 16)
                        rows.append(static_cast<char>(sample)); // sample * 257: the byte twice
                    rows.append(static_cast<char>(sample));
                }
            }
        }
    }
    QByteArray png("\x89PNG\r\n\x1a\n");
    png += PngChunk("IHDR", header);
    if (palette) {
        QByteArray colours, alphas;
        for (const QRgb c : image.colorTable()) {
            colours.append(static_cast<char>(qRed(c)));
            colours.append(static_cast<char>(qGreen(c)));
            colours.append(static_cast<char>(qBlue(c)));
            alphas.append(static_cast<char>(qAlpha(c)));
        }
        png += PngChunk("PLTE", colours);
        if (alphas.count(static_cast<char>(0xFF)) != alphas.size())
            png += PngChunk("tRNS", alphas);
    }
    png += PngChunk("IDAT", qCompress(rows).mid(4)); // a zlib stream after qCompress's length
    png += PngChunk("IEND", QByteArray());
    return png;
}

class CustomerListReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallFontSubstitutions();
        ASSERT_TRUE(program_.isValid() && out_.isValid() && tmp_.IsValid());
        SetExeDirForTests(program_.path());
        QDir(program_.path()).mkpath(QStringLiteral("PHOTO"));
        Customers.ClearCustomers();
        for (int i = 0; i < CustomerColumnCount; ++i)
            savedWidths_[static_cast<size_t>(i)] = CustomerColumns[i].Width;
    }
    void TearDown() override
    {
        // Nothing of a preparation or a PDF is left in the temporary folder.
        EXPECT_TRUE(tmp_.Left().isEmpty()) << tmp_.Left().join(u' ').toStdString();
        for (int i = 0; i < CustomerColumnCount; ++i)
            CustomerColumns[i].Width = savedWidths_[static_cast<size_t>(i)];
        Customers.ClearCustomers();
        SetExeDirForTests(QString());
    }

    void AddCustomers(int count)
    {
        for (int i = 1; i <= count; ++i)
            Put(Customer(i));
    }
    void Put(const typCustomerData& c)
    {
        Customers.PutCustomer(c);
        numbers_.push_back(c.Number);
    }

    // Prepares a report of the listed customers for the PDF, as the PDF command's second preparation;
    // with keepPages the painted pages' items are kept too, from the same preparation.
    void Prepare(TCustomerListQRListForm& form, int totalPages = 1, bool keepPages = false)
    {
        form.RowNumbers = numbers_;
        form.TotalPages = totalPages;
        form.PdfRecording = true;
        if (!keepPages)
            form.CustomerQuickRep.KeepPageItems = false;
        form.CustomerQuickRep.Prepare();
    }
    QString WritePdf(TCustomerListQRListForm& form)
    {
        const QString path = out_.filePath(QStringLiteral("list.pdf"));
        QString error;
        EXPECT_TRUE(form.PdfConverter.WritePdf(path, &error)) << error.toStdString();
        return path;
    }
    // The left edge on the page of every report column, from the recorded header frames.
    static std::vector<int> HeaderFrameLefts(const TCustomerListQRListForm& form)
    {
        std::vector<int> lefts;
        for (const typQRepPDFData& item : form.PdfConverter.GetPages().at(0))
            if (item.Kind == 5 && item.Rect.Top == kHeaderTop)
                lefts.push_back(item.Rect.Left);
        return lefts;
    }
    // The recorded cell of report column `column` in detail row `row` (0-based) of page `page`.
    static const typQRepPDFData* Cell(const TCustomerListQRListForm& form, int page, int row, int column)
    {
        int x = kBandLeft;
        for (int i = 0; i < column; ++i)
            x += form.Columns[static_cast<size_t>(i)].PrintWidth;
        for (const typQRepPDFData& item : form.PdfConverter.GetPages().at(static_cast<size_t>(page)))
            if ((item.Kind == 2 || item.Kind == 6) && item.Rect.Left == x + 1 &&
                item.Rect.Top == kDetailTop + row * kRowHeight + 2)
                return &item;
        return nullptr;
    }
    // Where a recorded cell lies on the page, as the painted page places it.
    static QRect CellRect(const typQRepPDFData& recorded)
    {
        return QRect(recorded.Rect.Left, recorded.Rect.Top, recorded.Rect.Right - recorded.Rect.Left,
                     recorded.Rect.Bottom - recorded.Rect.Top);
    }
    // The memo the first painted page places at rect (what the preview and the printer draw), or null.
    static const TQRMemo* PaintedMemo(const TCustomerListQRListForm& form, const QRect& rect)
    {
        for (const TQRPlacedItem& item : form.CustomerQuickRep.Pages().at(0).Items)
            if (item.Rect == rect && item.Control->ControlKind() == TQRPrintable::Kind::Memo)
                return static_cast<const TQRMemo*>(item.Control.get());
        return nullptr;
    }
    static int ColumnOf(const TCustomerListQRListForm& form, int fieldIndex)
    {
        for (size_t i = 0; i < form.Columns.size(); ++i)
            if (form.Columns[i].FieldIndex == fieldIndex)
                return static_cast<int>(i);
        return -1;
    }
    QString CellText(const TCustomerListQRListForm& form, int row, int fieldIndex)
    {
        const typQRepPDFData* cell = Cell(form, 0, row, ColumnOf(form, fieldIndex));
        return cell ? cell->Text : QStringLiteral("<no cell>");
    }

    QTemporaryDir program_, out_;
    PrivateTempDir tmp_;
    std::array<int, CustomerColumnCount> savedWidths_{};
    std::vector<QString> numbers_;
};

TEST_F(CustomerListReportTest, ColumnsAreTheReportsOwnSetInOrder)
{
    TCustomerListQRListForm form;
    QStringList titles;
    std::vector<int> widths;
    for (const typReportColumn& c : form.Columns) {
        titles << c.Title;
        widths.push_back(c.Width);
    }
    EXPECT_EQ(titles.join(u','),
              QStringLiteral("写真,顧客番号,お名前,摘要,敬称,フリガナ,性別,血液型,生年,誕生日,重要度,"
                             "勤務先名,役職,住所,電話番号,ｅメール"));
    EXPECT_EQ(widths, (std::vector<int>{60, 55, 90, 120, 35, 64, 35, 35, 35, 35, 35, 90, 35, 180, 80, 120}));
    EXPECT_EQ(form.FitMode, 1);
}

TEST_F(CustomerListReportTest, WidthsShrinkOnlyWhenTheirTotalPassesTheBand)
{
    struct Case
    {
        const char* what;
        int addressWidth; // the saved width of 住所; the others keep their defaults
        std::vector<int> printWidths;
        std::vector<int> lefts;
    };
    const Case cases[] = {
        // Total 1104 on the 1027-pixel band: factor 930.
        {"defaults",
         180,
         {55, 51, 83, 111, 32, 59, 32, 32, 32, 32, 32, 83, 32, 167, 74, 111},
         {0, 55, 106, 189, 300, 332, 391, 423, 455, 487, 519, 551, 634, 666, 833, 907}},
        // Total exactly the band: printed as saved.
        {"fits",
         103,
         {60, 55, 90, 120, 35, 64, 35, 35, 35, 35, 35, 90, 35, 103, 80, 120},
         {0, 60, 115, 205, 325, 360, 424, 459, 494, 529, 564, 599, 689, 724, 827, 907}},
        // One pixel more: factor 999, every width loses its fraction.
        {"one over",
         104,
         {59, 54, 89, 119, 34, 63, 34, 34, 34, 34, 34, 89, 34, 103, 79, 119},
         {0, 59, 113, 202, 321, 355, 418, 452, 486, 520, 554, 588, 677, 711, 814, 893}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CustomerColumns[15].Width = c.addressWidth;
        TCustomerListQRListForm form;
        Prepare(form);
        std::vector<int> printWidths;
        for (const typReportColumn& column : form.Columns)
            printWidths.push_back(column.PrintWidth);
        EXPECT_EQ(printWidths, c.printWidths);
        std::vector<int> lefts;
        for (int left : HeaderFrameLefts(form))
            lefts.push_back(left - kBandLeft);
        EXPECT_EQ(lefts, c.lefts);
    }
}

TEST_F(CustomerListReportTest, WrapToWidthCutsGreedilyAndKeepsEveryCharacter)
{
    TCustomerListQRListForm form;
    Prepare(form); // the measuring label takes the report's font (12-pixel Gothic: 6 and 12 pixels)
    struct Case
    {
        const char16_t* text;
        int width;
        std::vector<const char16_t*> lines;
    };
    const Case cases[] = {
        {u"", 30, {}},
        {u"あいうえお", 30, {u"あい", u"うえ", u"お"}},
        {u"あいうえお", 61, {u"あいうえお"}},
        {u"あいうえお", 60, {u"あいうえ", u"お"}},
        // Narrower means strictly less: two characters of 24 pixels do not fit a width of 24.
        {u"あいう", 24, {u"あ", u"い", u"う"}},
        {u"ab漢c", 20, {u"ab", u"漢c"}},
        // A width that no character fits still takes one character a line.
        {u"あいう", 5, {u"あ", u"い", u"う"}},
        // No width at all: the whole text is one line.
        {u"あいう", 0, {u"あいう"}},
        {u"あいう", -4, {u"あいう"}},
        // A character outside the basic plane stays whole.
        {u"\U00020BB7野", 1, {u"\U00020BB7", u"野"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString() + " / " + std::to_string(c.width));
        QStringList expected;
        for (const char16_t* line : c.lines)
            expected << QString::fromUtf16(line);
        EXPECT_EQ(form.WrapToWidth(QString::fromUtf16(c.text), c.width), expected);
    }
}

TEST_F(CustomerListReportTest, PhotoRectangleKeepsSmallPicturesAndSqueezesLargeOnes)
{
    struct Case
    {
        int pw, ph;
        QRect covered; // the pixels the report's (left, top, right - 1, bottom - 1) covers
    };
    const Case cases[] = {
        {40, 30, QRect(QPoint(6, 13), QPoint(44, 41))},  // (6, 13, 45, 42)
        {200, 100, QRect(QPoint(0, 0), QPoint(51, 54))}, // (0, 0, 52, 55)
        {200, 30, QRect(QPoint(0, 13), QPoint(51, 41))}, // (0, 13, 52, 42)
        {53, 56, QRect(QPoint(0, 0), QPoint(51, 54))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pw) + "x" + std::to_string(c.ph));
        EXPECT_EQ(TCustomerListQRListForm::PhotoCellRect(c.pw, c.ph, 53, 56), c.covered);
    }
}

TEST_F(CustomerListReportTest, CodedFieldsPrintTheReportsOwnWords)
{
    struct Case
    {
        int sex, blood, importance;
        const char16_t *sexWord, *bloodWord, *importanceWord;
    };
    const Case cases[] = {
        {UnsetInt, UnsetInt, UnsetInt, u"不明", u"不明", u"A"},
        {0, 0, 5, u"男性", u"Ａ型", u"F"},
        // The word is wider than the 30-pixel cell: it breaks as any text does.
        {1, 3, 2, u"女性", u"ＡＢ\r\n型", u"C"},
        {2, 4, 99, u"不明", u"不明", u"未定"},
        {7, 2, -1, u"不明", u"Ｏ型", u"未定"},
    };
    int n = 0;
    for (const Case& c : cases) {
        typCustomerData customer = Customer(++n);
        customer.Sex = c.sex;
        customer.BloodType = c.blood;
        customer.Importance = c.importance;
        Put(customer);
    }
    TCustomerListQRListForm form;
    Prepare(form);
    for (int row = 0; row < n; ++row) {
        SCOPED_TRACE(row);
        const Case& c = cases[row];
        EXPECT_EQ(CellText(form, row, 6), QString::fromUtf16(c.sexWord));
        EXPECT_EQ(CellText(form, row, 7), QString::fromUtf16(c.bloodWord));
        EXPECT_EQ(CellText(form, row, 10), QString::fromUtf16(c.importanceWord));
    }
}

TEST_F(CustomerListReportTest, AddressSummaryAndLongTextCells)
{
    struct Case
    {
        const char16_t *zip, *address, *address2, *summary, *company;
        const char16_t *addressCell, *summaryCell, *companyCell; // lines joined by CR LF
    };
    // 住所 prints 165 pixels wide (27 half-width, 13 full-width characters a line), 摘要 109 (9 full),
    // 勤務先名 81 (6 full).
    const Case cases[] = {
        {u" 100-0001 ", u"東京都千代田区", u"", u"", u"株式会社", u"100-0001\r\n東京都千代田区", u"", u"株式会社"},
        // No postal code: the address is the first line; address 2 is trimmed.
        {u"", u"大阪府", u"  梅田ビル ", u"一行目\r\n\r\n二行目", u"", u"大阪府\r\n梅田ビル", u"一行目\r\n二行目", u""},
        // Wider than the cell: cut at characters, every character kept.
        {u"", u"北海道札幌市中央区北一条西二丁目一番地", u"", u"あいうえおかきくけこさしす", u"株式会社ながいなまえ",
         u"北海道札幌市中央区北一条西\r\n二丁目一番地", u"あいうえおかきくけ\r\nこさしす", u"株式会社なが\r\nいなまえ"},
    };
    int n = 0;
    for (const Case& c : cases) {
        typCustomerData customer = Customer(++n);
        customer.ZipCode = QString::fromUtf16(c.zip);
        customer.Address = QString::fromUtf16(c.address);
        customer.Address2 = QString::fromUtf16(c.address2);
        customer.Summary = QString::fromUtf16(c.summary);
        customer.Company = QString::fromUtf16(c.company);
        Put(customer);
    }
    TCustomerListQRListForm form;
    Prepare(form);
    for (int row = 0; row < n; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(CellText(form, row, 15), QString::fromUtf16(cases[row].addressCell));
        EXPECT_EQ(CellText(form, row, 5), QString::fromUtf16(cases[row].summaryCell));
        EXPECT_EQ(CellText(form, row, 11), QString::fromUtf16(cases[row].companyCell));
    }
}

TEST_F(CustomerListReportTest, TextsThatDoNotFitTheirCellAreDrawnSmallerUntilTheyDo)
{
    // Row 1 holds texts that do not fit their cells in the 12-pixel Gothic, row 2 texts that do (and an
    // e-mail address that does not fit even at 6 points). Cells: 住所 165 x 57 pixels, 電話番号 72, ｅメール
    // 109, 摘要 109; a full-width character is one em, a half-width one half an em.
    typCustomerData tight = Customer(1);
    tight.ZipCode = QStringLiteral("100-0001");
    tight.Address = QStringLiteral("東京都千代田区丸の内一丁目二番三号丸の内中央ビルディング四十階");
    tight.Address2 = QStringLiteral("山王ビル");
    tight.Phone = QStringLiteral("03-1234-5678");
    tight.EMail = QStringLiteral("yamada.taro@example.co.jp");
    tight.Summary = QStringLiteral("一\r\n二\r\n三\r\n四\r\n五\r\n六");
    Put(tight);
    typCustomerData roomy = Customer(2);
    roomy.ZipCode = QStringLiteral("530-0001");
    roomy.Address = QStringLiteral("大阪府大阪市北区梅田一丁目二番三号梅田");
    roomy.Address2 = QStringLiteral("梅田ビル");
    roomy.Phone = QStringLiteral("06-123-4567");
    roomy.EMail = QStringLiteral("yamada.taro.accounting-dept@example-trading.co.jp");
    roomy.Summary = QStringLiteral("一\r\n二\r\n三\r\n四");
    Put(roomy);

    TCustomerListQRListForm form;
    Prepare(form, 1, true); // the PDF's items and the painted page's items

    struct Case
    {
        int row, field;
        int pixels;           // font height the cell is drawn in
        const char16_t* text; // its lines joined by CR LF
    };
    const Case cases[] = {
        // Five lines of 12 pixels pass the cell's 57: at 11 the address still wraps twice, and all fit.
        {0, 15, 11, u"100-0001\r\n東京都千代田区丸の内一丁目二\r\n番三号丸の内中央ビルディング\r\n四十階\r\n山王ビル"},
        // Twelve characters of 6 pixels reach the cell's width: one line at 10 pixels.
        {0, 17, 10, u"03-1234-5678"},
        {0, 19, 8, u"yamada.taro@example.co.jp"},
        {0, 5, 9, u"一\r\n二\r\n三\r\n四\r\n五\r\n六"},
        {0, 2, 12, u"客001"},
        // Four lines of 12 pixels fit: nothing changes.
        {1, 15, 12, u"530-0001\r\n大阪府大阪市北区梅田一丁目\r\n二番三号梅田\r\n梅田ビル"},
        {1, 17, 12, u"06-123-4567"},
        {1, 5, 12, u"一\r\n二\r\n三\r\n四"},
        // Too long for one line even at 6 points: drawn at 6 points and cut as any text.
        {1, 19, 8, u"yamada.taro.accounting-dept\r\n@example-trading.co.jp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        const typQRepPDFData* recorded = Cell(form, 0, c.row, ColumnOf(form, c.field));
        ASSERT_NE(recorded, nullptr);
        const std::string expected = QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(recorded->Text.toStdString(), expected);
        EXPECT_EQ(recorded->FontSize, -c.pixels); // what the PDF draws
        // What the preview and the printer paint: the same cell in the same font.
        const QRect rect = CellRect(*recorded);
        const TQRMemo* painted = PaintedMemo(form, rect);
        ASSERT_NE(painted, nullptr);
        EXPECT_EQ(painted->Font.Height, -c.pixels);
        EXPECT_EQ(painted->Lines.join(QStringLiteral("\r\n")).toStdString(), expected);
        EXPECT_EQ(rect.height(), 57); // the cell keeps its size
    }

    // Headers wider than their 30-pixel label are drawn at 10 pixels; the others as designed.
    int headers = 0;
    for (const TQRPlacedItem& item : form.CustomerQuickRep.Pages().at(0).Items) {
        if (item.Control->ControlKind() != TQRPrintable::Kind::Label || item.Rect.top() != kHeaderTop + 4)
            continue;
        ++headers;
        const auto& label = static_cast<const TQRLabel&>(*item.Control);
        const bool wide = label.Caption == QStringLiteral("血液型") || label.Caption == QStringLiteral("誕生日") ||
                          label.Caption == QStringLiteral("重要度");
        EXPECT_EQ(label.Font.Height, wide ? -10 : -12) << label.Caption.toStdString();
        EXPECT_LE(QRTextWidth(label.Font, label.Caption), item.Rect.width()) << label.Caption.toStdString();
    }
    EXPECT_GT(headers, 0);

    // In the PDF: the number and the address stay whole words inside their columns, the fifth address
    // line ends above the row's bottom, and the headers stand inside their frames (points: pixels x 0.75).
    const std::vector<PdfWord> words = PdfWords(WritePdf(form));
    const auto word = [&](const QString& text) -> const PdfWord* {
        for (const PdfWord& w : words)
            if (QString(w.Text).replace(u'\u2011', u'-') == text) // the PDF font's hyphen reads back as U+2011
                return &w;
        return nullptr;
    };
    const struct
    {
        const char16_t* text;
        int left, right; // the column on the page, pixels
        int bottom;      // the row or header band's bottom, pixels
    } placed[] = {
        {u"03-1234-5678", kBandLeft + 833, kBandLeft + 907, kDetailTop + kRowHeight},
        {u"yamada.taro@example.co.jp", kBandLeft + 907, kBandLeft + 1018, kDetailTop + kRowHeight},
        {u"山王ビル", kBandLeft + 666, kBandLeft + 833, kDetailTop + kRowHeight},
        {u"血液型", kBandLeft + 423, kBandLeft + 455, kDetailTop},
        {u"誕生日", kBandLeft + 487, kBandLeft + 519, kDetailTop},
        {u"重要度", kBandLeft + 519, kBandLeft + 551, kDetailTop},
    };
    for (const auto& p : placed) {
        SCOPED_TRACE(QString::fromUtf16(p.text).toStdString());
        const PdfWord* w = word(QString::fromUtf16(p.text));
        ASSERT_NE(w, nullptr);
        EXPECT_GE(w->XMin, p.left * 0.75);
        EXPECT_LE(w->XMax, p.right * 0.75);
        EXPECT_LE(w->YMax, p.bottom * 0.75);
    }
}

// Whatever face stands in for the Windows one, a cell's lines lie inside its row on paper and on screen.
// A text that fits at its face's line spacing keeps that spacing; one that fits at 6 points only with its
// lines one font size apart, as the PDF sets them, is set so: in the IPA faces, whose lines are wider
// apart than their size, a postal code, five lines of address and address 2 fit the 57-pixel cell only
// so. (CTest runs this test with the Ume faces and again with the IPA ones; see StandInFaces.h.)
TEST_F(CustomerListReportTest, ShrunkLinesLieInsideTheirRowInEitherFace)
{
    EXPECT_EQ(QFontInfo(TQRFont{QStringLiteral(u"ＭＳ ゴシック"), -12}.ToQFont()).family(),
              WithoutUmeFaces() ? QStringLiteral("IPAGothic") : QStringLiteral("Ume Gothic"));
    typCustomerData tight = Customer(1);
    tight.ZipCode = QStringLiteral("100-0001");
    tight.Address = QStringLiteral("北海道札幌市中央区北一条西二丁目三番地四号室五階六七八九十番館ビルディング"
                                   "北海道札幌市中央区北一条西二丁目三番地四号室五階六七八九十番館ビルディング"
                                   "北海道札幌市中央区北一条西二丁目三番");
    tight.Address2 = QStringLiteral("山王ビル");
    Put(tight);
    typCustomerData roomy = Customer(2);
    roomy.ZipCode = QStringLiteral("530-0001");
    roomy.Address = QStringLiteral("大阪府大阪市北区梅田一丁目二番三号梅田");
    roomy.Address2 = QStringLiteral("梅田ビル");
    Put(roomy);

    TCustomerListQRListForm form;
    Prepare(form, 1, true); // the PDF's items and the painted page's items
    const struct
    {
        int pixels;           // font height the cell is drawn in
        const char16_t* text; // its lines joined by CR LF
    } cells[] = {
        // A full-width character is 8 pixels at 6 points: 20 of them a line in the 165-pixel cell.
        {8, u"100-0001\r\n北海道札幌市中央区北一条西二丁目三番地四\r\n号室五階六七八九十番館ビルディング北海道\r\n"
            u"札幌市中央区北一条西二丁目三番地四号室五\r\n階六七八九十番館ビルディング北海道札幌市\r\n"
            u"中央区北一条西二丁目三番\r\n山王ビル"},
        {12, u"530-0001\r\n大阪府大阪市北区梅田一丁目\r\n二番三号梅田\r\n梅田ビル"},
    };
    const int column = ColumnOf(form, 15);
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        const typQRepPDFData* recorded = Cell(form, 0, row, column);
        ASSERT_NE(recorded, nullptr);
        const std::string text = QString::fromUtf16(cells[row].text).toStdString();
        EXPECT_EQ(recorded->Text.toStdString(), text);
        EXPECT_EQ(recorded->FontSize, -cells[row].pixels);
        const QRect rect = CellRect(*recorded);
        const TQRMemo* painted = PaintedMemo(form, rect);
        ASSERT_NE(painted, nullptr);
        EXPECT_EQ(painted->Font.Height, -cells[row].pixels);
        EXPECT_EQ(painted->Lines.join(QStringLiteral("\r\n")).toStdString(), text);
    }

    // Printed (the preview paints the same way): every line of both cells, in order, inside the cell,
    // which ends a pixel above the row's bottom border.
    const QString path = out_.filePath(QStringLiteral("printed.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        form.CustomerQuickRep.SetUpPrinter(printer);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        ASSERT_TRUE(form.CustomerQuickRep.PrintPrepared(printer));
    }
    const std::vector<QSizeF> pages = PdfPageSizes(path);
    ASSERT_EQ(pages.size(), 1u);
    const double points = pages[0].height() / form.CustomerQuickRep.Height(); // per report pixel
    const std::vector<PdfWord> words = PdfWords(path);
    for (int row = 0; row < 2; ++row) {
        const int top = kDetailTop + row * kRowHeight + 2;
        const int bottom = kDetailTop + (row + 1) * kRowHeight - 1;
        double lastTop = 0;
        for (const QString& line : QString::fromUtf16(cells[row].text).split(QStringLiteral("\r\n"))) {
            SCOPED_TRACE(line.toStdString());
            const PdfWord* word = nullptr;
            for (const PdfWord& w : words)
                if (w.Text == line)
                    word = &w;
            ASSERT_NE(word, nullptr);
            EXPECT_GE(word->YMin, top * points);
            EXPECT_LE(word->YMax, bottom * points);
            EXPECT_GT(word->YMin, lastTop);
            lastTop = word->YMin;
        }
    }
}

// A 摘要 too long for its cell even at 6 points ends on its last whole line, in either face: the line the
// cell's bottom would cut is left out, so a blank band, not a strip of glyph tops, lies above the row's
// bottom rule on the painted page (the preview at 300 %, and the printer) and in the PDF (at 300 dpi).
TEST_F(CustomerListReportTest, AnOverlongSummaryEndsOnItsLastWholeLineInEitherFace)
{
    typCustomerData overlong = Customer(1);
    QStringList lines;
    for (int i = 1; i <= 12; ++i)
        lines << QStringLiteral(u"国際取引%1").arg(i);
    overlong.Summary = lines.join(QStringLiteral("\r\n"));
    Put(overlong);
    TCustomerListQRListForm form;
    Prepare(form, 1, true); // the PDF's items and the painted page's items
    const typQRepPDFData* recorded = Cell(form, 0, 0, ColumnOf(form, 5));
    ASSERT_NE(recorded, nullptr);
    ASSERT_EQ(recorded->FontSize, -8);
    const QRect cell = CellRect(*recorded);
    const TQRMemo* memo = PaintedMemo(form, cell);
    ASSERT_NE(memo, nullptr);

    // Whether a pixel between the cell's sides (a pixel in) from report row y0 down to y1 is darker than
    // the paper.
    const auto ink = [&](const QImage& page, double scale, double y0, double y1) {
        for (int y = static_cast<int>(std::ceil(y0 * scale)); y < static_cast<int>(std::ceil(y1 * scale)); ++y)
            for (int x = static_cast<int>((cell.left() + 1) * scale); x < static_cast<int>(cell.right() * scale); ++x)
                if (qGray(page.pixel(x, y)) < 200)
                    return true;
        return false;
    };
    QImage painted(form.CustomerQuickRep.Width() * 3, form.CustomerQuickRep.Height() * 3, QImage::Format_RGB32);
    painted.fill(Qt::white);
    {
        QPainter painter(&painted);
        painter.scale(3, 3);
        form.CustomerQuickRep.PaintPage(painter, 0);
    }
    const struct
    {
        const char* what;
        QImage page;
        double scale; // device pixels a report pixel
        int pitch;    // the line pitch of what drew the page
    } drawn[] = {
        {"painted", painted, 3.0, QRLineHeight(memo->Font, 100.0, memo->TightLines)},
        {"PDF", PdfRenderPage(WritePdf(form), 1, 300), 300.0 / 96, 8}, // one font size apart
    };
    for (const auto& d : drawn) {
        SCOPED_TRACE(d.what);
        ASSERT_FALSE(d.page.isNull());
        const int whole = cell.height() / d.pitch;
        const int end = cell.top() + whole * d.pitch;
        EXPECT_TRUE(ink(d.page, d.scale, end - d.pitch, end)); // the last whole line
        // Blank from there down to the row's bottom rule, whose one-pixel line on the painted page starts
        // half a pixel above the box's end.
        EXPECT_FALSE(ink(d.page, d.scale, end, cell.bottom() + 0.5));
    }
}

TEST_F(CustomerListReportTest, PhotographCellIsWhiteUnlessItsPictureLoads)
{
    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(program_.filePath(QStringLiteral("PHOTO/00-0001.PNG")), "PNG"));
    ASSERT_TRUE(red.save(program_.filePath(QStringLiteral("PHOTO/00-0002.gif.png")), "PNG"));
    ASSERT_TRUE(red.save(program_.filePath(QStringLiteral("PHOTO/00-0003.tif")), "PNG"));
    QFile broken(program_.filePath(QStringLiteral("PHOTO/00-0004.jpg")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    // A real picture beside PHOTO, not in it: a stored name may not reach it.
    ASSERT_TRUE(red.save(program_.filePath(QStringLiteral("outside.png")), "PNG"));
    const struct
    {
        const char* photo;
        bool red;
    } cases[] = {{"00-0001.PNG", true},  {"00-0002.gif.png", true}, {"00-0003.tif", false},
                 {"00-0004.jpg", false}, {"missing.png", false},    {"", false},
                 {"../outside.png", false}};
    int n = 0;
    for (const auto& c : cases) {
        typCustomerData customer = Customer(++n);
        customer.Photo = QString::fromUtf8(c.photo);
        Put(customer);
    }
    TCustomerListQRListForm form;
    Prepare(form);
    for (int row = 0; row < n; ++row) {
        SCOPED_TRACE(cases[row].photo);
        const typQRepPDFData* cell = Cell(form, 0, row, 0);
        ASSERT_NE(cell, nullptr);
        ASSERT_EQ(cell->Kind, 6);
        const QImage& picture = cell->Picture;
        ASSERT_EQ(picture.size(), QSize(53, 56));
        EXPECT_EQ(picture.pixelColor(25, 27) == QColor(Qt::red), cases[row].red);
        EXPECT_EQ(picture.pixelColor(6, 13) == QColor(Qt::red), cases[row].red);
        EXPECT_EQ(picture.pixelColor(44, 41) == QColor(Qt::red), cases[row].red);
        EXPECT_EQ(picture.pixelColor(45, 42), QColor(Qt::white));
        EXPECT_EQ(picture.pixelColor(5, 20), QColor(Qt::white));
    }

    // In the PDF the picture lands in its cell of row 1: report pixels 55..93 x 113..141 are
    // points 41..70 x 85..106 of the 842 x 595 page.
    const QImage page = PdfRenderPage(WritePdf(form), 1);
    ASSERT_FALSE(page.isNull());
    const QColor inside = page.pixelColor(55, 95);
    EXPECT_GT(inside.red(), 200);
    EXPECT_LT(inside.green(), 60);
    const QColor beside = page.pixelColor(38, 80);
    EXPECT_GT(beside.green(), 200);
    const QColor rowTwo = page.pixelColor(55, 140); // the second row's picture is red too
    EXPECT_GT(rowTwo.red(), 200);
    EXPECT_LT(rowTwo.green(), 60);
    const QColor rowThree = page.pixelColor(55, 185); // the third is white
    EXPECT_GT(rowThree.green(), 200);
}

TEST_F(CustomerListReportTest, APhotographThatIsNotARegularFileLeavesItsCellWhite)
{
    // A pipe in PHOTO under a customer's photograph name would otherwise hold the printing for ever.
    const HangGuard guard;
    for (const NotRegularKind kind : kNotRegularKinds) {
        SCOPED_TRACE(NotRegularKindName(kind));
        const QString path = program_.filePath(QStringLiteral("PHOTO/00-%1.jpg").arg(static_cast<int>(kind)));
        ASSERT_TRUE(PlaceNotRegularFile(kind, path));
        const QImage cell = TCustomerListQRListForm::PhotoCell(path, 53, 56);
        ASSERT_EQ(cell.size(), QSize(53, 56));
        for (const QPoint at : {QPoint(0, 0), QPoint(26, 27), QPoint(52, 55)})
            EXPECT_EQ(cell.pixelColor(at), QColor(Qt::white));
    }
}

TEST_F(CustomerListReportTest, LargePhotographIsSqueezedIntoTheCell)
{
    // 212 x 112: left half blue, right half red; squeezed into the 52 x 55 pixels the cell draws on.
    const QImage picture = BlueRedHalves({212, 112});
    for (const char* ext : {"jpeg", "bmp"}) {
        SCOPED_TRACE(ext);
        const QString path = program_.filePath(QStringLiteral("PHOTO/big.") + QString::fromUtf8(ext));
        ASSERT_TRUE(picture.save(path));
        const QImage cell = TCustomerListQRListForm::PhotoCell(path, 53, 56);
        ASSERT_EQ(cell.size(), QSize(53, 56));
        EXPECT_TRUE(NearColour(cell.pixelColor(0, 0), Qt::blue, 39));
        EXPECT_TRUE(NearColour(cell.pixelColor(10, 50), Qt::blue, 39));
        EXPECT_TRUE(NearColour(cell.pixelColor(42, 27), Qt::red, 39));
        EXPECT_TRUE(NearColour(cell.pixelColor(51, 54), Qt::red, 39));
        EXPECT_EQ(cell.pixelColor(52, 27), QColor(Qt::white));
        EXPECT_EQ(cell.pixelColor(26, 55), QColor(Qt::white));
    }
}

TEST_F(CustomerListReportTest, SqueezedPhotographKeepsItsColoursWhateverItsDepth)
{
    // 160 x 168 pictures squeezed to the 52 x 55 pixels of the cell: the left half is colour 1, the
    // top right quarter colour 0, the bottom right quarter a scatter of every colour. Palette pictures
    // are Mono or Indexed8 images, grey ones with alpha ARGB32 images of grey colours.
    const QList<QRgb> opaque = {qRgb(255, 255, 255), qRgb(220, 40, 60),  qRgb(40, 170, 90),   qRgb(50, 80, 210),
                                qRgb(230, 200, 40),  qRgb(140, 60, 170), qRgb(20, 140, 160),  qRgb(240, 130, 70),
                                qRgb(110, 110, 30),  qRgb(170, 20, 110), qRgb(70, 200, 180),  qRgb(130, 90, 60),
                                qRgb(190, 160, 220), qRgb(30, 40, 90),   qRgb(100, 230, 100), qRgb(160, 170, 150)};
    QList<QRgb> clear = opaque.mid(0, 4);
    clear[0] = qRgba(0, 0, 0, 0);
    const QList<QRgb> greys = {qRgb(200, 200, 200), qRgba(60, 60, 60, 128), qRgb(0, 0, 0), qRgb(255, 255, 255)};
    struct Case
    {
        const char* name;
        QImage::Format format;
        QList<QRgb> colours;
        int depth;      // bits a sample in the file
        int colourType; // 3 palette, 4 grey with alpha
    };
    const Case cases[] = {
        {"mono", QImage::Format_Mono, opaque.mid(0, 2), 1, 3}, // written by QImage
        {"two", QImage::Format_Indexed8, opaque.mid(0, 2), 1, 3},
        {"four", QImage::Format_Indexed8, opaque.mid(0, 4), 2, 3},
        {"sixteen", QImage::Format_Indexed8, opaque, 4, 3},
        {"four-clear", QImage::Format_Indexed8, clear, 2, 3},
        {"grey-alpha8", QImage::Format_ARGB32, greys, 8, 4},
        {"grey-alpha16", QImage::Format_ARGB32, greys, 16, 4},
    };
    // What a colour of the picture becomes on the white cell.
    auto onWhite = [](QRgb c) {
        const int a = qAlpha(c);
        auto mix = [a](int v) { return (v * a + 255 * (255 - a) + 127) / 255; };
        return QColor(mix(qRed(c)), mix(qGreen(c)), mix(qBlue(c)));
    };
    auto text = [](const QColor& c) { return c.name().toStdString(); };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int count = static_cast<int>(c.colours.size());
        const bool indexed = c.format != QImage::Format_ARGB32;
        QImage picture(160, 168, c.format);
        if (indexed)
            picture.setColorTable(c.colours);
        for (int y = 0; y < 168; ++y)
            for (int x = 0; x < 160; ++x) {
                const int i = x < 80 ? 1 : y < 84 ? 0 : (x * 7 + y * 3 + (x * y) % 5) % count;
                picture.setPixel(x, y, indexed ? static_cast<uint>(i) : c.colours[i]);
            }
        typCustomerData customer = Customer(++n);
        customer.Photo = customer.Number + QStringLiteral(".png");
        const QString path = program_.filePath(QStringLiteral("PHOTO/") + customer.Photo);
        if (c.format == QImage::Format_Mono) {
            ASSERT_TRUE(picture.save(path, "PNG"));
        } else {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(PngFile(picture, c.depth));
        }
        Put(customer);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray head = file.read(26);
        ASSERT_EQ(head.size(), 26);
        ASSERT_EQ(head[24], c.depth) << "bit depth";
        ASSERT_EQ(head[25], c.colourType) << "colour type";

        const QColor left = onWhite(c.colours[1]);
        const QColor topRight = onWhite(c.colours[0]);
        int r = 0, g = 0, b = 0;
        for (const QRgb colour : c.colours) {
            const QColor mixed = onWhite(colour);
            r += mixed.red();
            g += mixed.green();
            b += mixed.blue();
        }
        const QColor mean(r / count, g / count, b / count);

        const QImage cell = TCustomerListQRListForm::PhotoCell(path, 53, 56);
        ASSERT_EQ(cell.size(), QSize(53, 56));
        EXPECT_TRUE(NearColour(cell.pixelColor(13, 27), left, 2)) << text(cell.pixelColor(13, 27));
        EXPECT_TRUE(NearColour(cell.pixelColor(6, 50), left, 2)) << text(cell.pixelColor(6, 50));
        EXPECT_TRUE(NearColour(cell.pixelColor(39, 13), topRight, 2)) << text(cell.pixelColor(39, 13));
        EXPECT_TRUE(NearColour(cell.pixelColor(48, 4), topRight, 2)) << text(cell.pixelColor(48, 4));
        int sr = 0, sg = 0, sb = 0;
        for (int y = 38; y < 44; ++y)
            for (int x = 36; x < 42; ++x) {
                const QColor p = cell.pixelColor(x, y);
                sr += p.red();
                sg += p.green();
                sb += p.blue();
            }
        const QColor blended(sr / 36, sg / 36, sb / 36);
        EXPECT_TRUE(NearColour(blended, mean, 16)) << text(blended) << " for " << text(mean);
        EXPECT_EQ(cell.pixelColor(52, 27), QColor(Qt::white));
        EXPECT_EQ(cell.pixelColor(26, 55), QColor(Qt::white));
    }

    // The cells of the PDF: at 72 dpi row r's cell starts at (36.75, 75 + 45 r) points.
    TCustomerListQRListForm form;
    Prepare(form);
    const QImage page = PdfRenderPage(WritePdf(form), 1);
    ASSERT_FALSE(page.isNull());
    for (int row = 0; row < n; ++row) {
        const Case& c = cases[row];
        SCOPED_TRACE(c.name);
        const QColor left = page.pixelColor(46, 95 + 45 * row);
        EXPECT_TRUE(NearColour(left, onWhite(c.colours[1]), 40)) << text(left);
        const QColor topRight = page.pixelColor(66, 85 + 45 * row);
        EXPECT_TRUE(NearColour(topRight, onWhite(c.colours[0]), 40)) << text(topRight);
    }
}

TEST_F(CustomerListReportTest, PhotographIsToldByItsBytesWhateverItsExtension)
{
    // Left half blue, right half red; a picture smaller than the cell keeps its size, a larger one is
    // squeezed into it (JPEG then decodes it scaled down).
    const struct
    {
        const char* photo;
        const char* format;
        QSize size;
    } cases[] = {{"00-0001.JPEG", "PNG", {40, 30}},  {"00-0002.PNG", "JPEG", {40, 30}},
                 {"00-0003.jpg", "PNG", {212, 112}}, {"00-0004.png", "JPEG", {212, 112}},
                 {"00-0005.BMP", "PNG", {40, 30}},   {"00-0006.jpeg", "BMP", {212, 112}}};
    int n = 0;
    for (const auto& c : cases) {
        typCustomerData customer = Customer(++n);
        customer.Photo = QString::fromUtf8(c.photo);
        ASSERT_TRUE(BlueRedHalves(c.size).save(program_.filePath(QStringLiteral("PHOTO/") + customer.Photo), c.format));
        Put(customer);
    }
    TCustomerListQRListForm form;
    Prepare(form);
    for (int row = 0; row < n; ++row) {
        SCOPED_TRACE(cases[row].photo);
        const typQRepPDFData* cell = Cell(form, 0, row, 0);
        ASSERT_NE(cell, nullptr);
        const QImage& picture = cell->Picture;
        ASSERT_EQ(picture.size(), QSize(53, 56));
        EXPECT_TRUE(NearColour(picture.pixelColor(12, 27), Qt::blue, 39))
            << picture.pixelColor(12, 27).name().toStdString();
        EXPECT_TRUE(NearColour(picture.pixelColor(38, 27), Qt::red, 39))
            << picture.pixelColor(38, 27).name().toStdString();
        EXPECT_EQ(picture.pixelColor(52, 27), QColor(Qt::white));
        EXPECT_EQ(picture.pixelColor(26, 55), QColor(Qt::white));
    }
}

TEST_F(CustomerListReportTest, APictureTooLargeToReadWholeLeavesItsCellWhite)
{
    // A 64 x 48 JPEG whose frame header is made to declare 32000 x 32000 pixels. Read whole it would
    // pass the readers' allocation limit; read scaled down the JPEG library would still hold all of it
    // (gigabytes for a progressive one) and fill what the few scans leave out.
    const struct
    {
        bool progressive;
        const char* frame; // the frame marker and its header as written: length, precision, height, width
    } cases[] = {{true, "\xFF\xC2\x00\x0B\x08\x00\x30\x00\x40"}, {false, "\xFF\xC0\x00\x0B\x08\x00\x30\x00\x40"}};
    QImage white(53, 56, QImage::Format_RGB32);
    white.fill(Qt::white);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progressive ? "progressive" : "baseline");
        QImage grey(64, 48, QImage::Format_Grayscale8);
        grey.fill(90);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        QImageWriter writer(&buffer, "JPEG");
        writer.setProgressiveScanWrite(c.progressive);
        ASSERT_TRUE(writer.write(grey));
        buffer.close();
        const QByteArray frame(c.frame, 9);
        const qsizetype at = bytes.indexOf(frame);
        ASSERT_GT(at, 0);
        bytes[at + 5] = bytes[at + 7] = '\x7D';
        bytes[at + 6] = bytes[at + 8] = '\x00';
        ASSERT_EQ(bytes.mid(at, 9), QByteArray(c.progressive ? "\xFF\xC2\x00\x0B\x08\x7D\x00\x7D\x00"
                                                             : "\xFF\xC0\x00\x0B\x08\x7D\x00\x7D\x00",
                                               9));
        QBuffer forged(&bytes);
        ASSERT_TRUE(forged.open(QIODevice::ReadOnly));
        ASSERT_EQ(QImageReader(&forged).size(), QSize(32000, 32000));

        const QString path = program_.filePath(QStringLiteral("PHOTO/00-0001.JPEG"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
        file.close();
        const QImage cell = TCustomerListQRListForm::PhotoCell(path, 53, 56);
        EXPECT_TRUE(cell == white) << "the middle is " << cell.pixelColor(26, 27).name().toStdString();
    }
}

TEST_F(CustomerListReportTest, EmptyListIsOnePageWithHeadersAndFooter)
{
    TCustomerListQRListForm form;
    Prepare(form, 1);
    EXPECT_EQ(form.CustomerQuickRep.PageCount(), 1);
    const QString pdf = WritePdf(form);
    ASSERT_EQ(PdfPageSizes(pdf).size(), 1u);
    EXPECT_NEAR(PdfPageSizes(pdf)[0].width(), 841.89, 0.5);
    EXPECT_NEAR(PdfPageSizes(pdf)[0].height(), 595.28, 0.5);
    const QString text = PdfText(pdf);
    for (const char* expected : {"顧客一覧表", "写真", "顧客番号", "お名前", "摘要", "住所", "ｅメール", "(1/1)"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_FALSE(text.contains(QStringLiteral("登録日")));
    EXPECT_FALSE(text.contains(QStringLiteral("郵便番号")));
}

TEST_F(CustomerListReportTest, RowsLandOnThePageWhereTheyPrint)
{
    struct Case
    {
        int customers;
        std::vector<std::pair<int, int>> firstAndLastOfPage;
    };
    const Case cases[] = {
        {10, {{1, 10}}},
        {11, {{1, 10}, {11, 11}}},
        {25, {{1, 10}, {11, 20}, {21, 25}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.customers);
        Customers.ClearCustomers();
        numbers_.clear();
        AddCustomers(c.customers);
        const int total = static_cast<int>(c.firstAndLastOfPage.size());
        TCustomerListQRListForm form;
        Prepare(form, total);
        ASSERT_EQ(form.CustomerQuickRep.PageCount(), total);
        const QStringList pages = PdfText(WritePdf(form)).split(u'\f', Qt::SkipEmptyParts);
        ASSERT_EQ(pages.size(), total);
        int page = 0;
        for (const auto& [first, last] : c.firstAndLastOfPage) {
            const QString& text = pages[page];
            ++page;
            EXPECT_TRUE(text.contains(QStringLiteral("(%1/%2)").arg(page).arg(total))) << page;
            for (int n = 1; n <= c.customers; ++n)
                EXPECT_EQ(text.contains(QStringLiteral("客%1").arg(n, 3, 10, QLatin1Char('0'))),
                          n >= first && n <= last)
                    << "customer " << n << " on page " << page;
            // The rows sit one below the other from the top of the page.
            for (int n = first; n <= last; ++n) {
                const typQRepPDFData* cell = Cell(form, page - 1, n - first, ColumnOf(form, 2));
                ASSERT_NE(cell, nullptr) << n;
                EXPECT_EQ(cell->Text, QStringLiteral("客%1").arg(n, 3, 10, QLatin1Char('0')));
            }
        }
    }
}

TEST_F(CustomerListReportTest, NumbersGoneFromTheRegisterPrintNoRow)
{
    AddCustomers(3);
    numbers_.insert(numbers_.begin() + 1, QStringLiteral("99-9999"));
    numbers_.push_back(QStringLiteral("98-9999"));
    TCustomerListQRListForm form;
    Prepare(form);
    EXPECT_EQ(CellText(form, 0, 2), QStringLiteral("客001"));
    EXPECT_EQ(CellText(form, 1, 2), QStringLiteral("客002"));
    EXPECT_EQ(CellText(form, 2, 2), QStringLiteral("客003"));
    EXPECT_EQ(Cell(form, 0, 3, 2), nullptr);
}

TEST_F(CustomerListReportTest, ASecondPreparationStartsAfresh)
{
    AddCustomers(12);
    TCustomerListQRListForm form;
    form.RowNumbers = numbers_;
    form.TotalPages = 2;
    form.CustomerQuickRep.Prepare();
    form.CustomerQuickRep.Prepare();
    ASSERT_EQ(form.CustomerQuickRep.PageCount(), 2);
    // One set of run-time controls: each page holds 16 header labels and frames, not twice as many.
    int headerFrames = 0;
    for (const TQRPlacedItem& item : form.CustomerQuickRep.Pages()[1].Items)
        if (item.Control->ControlKind() == TQRPrintable::Kind::Shape && item.Rect.top() == kHeaderTop)
            ++headerFrames;
    EXPECT_EQ(headerFrames, static_cast<int>(form.Columns.size()));
    EXPECT_TRUE(form.CustomerQuickRep.Bands()[1]->Controls().empty()) << "controls freed after printing";
}

} // namespace
