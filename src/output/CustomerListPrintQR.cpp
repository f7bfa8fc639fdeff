#include "output/CustomerListPrintQR.h"

#include "data/CustomerCodes.h"
#include "data/Customercdef.h"
#include "data/PhotoFolder.h"
#include "platform/PictureLimit.h"
#include "platform/report/ReportFit.h"
#include "platform/Text.h"
#include "platform/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <limits>
#include <unordered_map>

TCustomerListQRListForm* CustomerListQRListForm = nullptr;

namespace {

constexpr int kPhotoField = 21;
constexpr int kSummaryField = 5;
constexpr int kAddressField = 15;

// A numeric cell's text as the report reads it: at most 32 characters, "," skipped, digits with a
// leading minus; anything else (or nothing) is no value.
int NumericCellValue(const QString& text)
{
    // Both signs stop at 2,147,483,647: "-2147483648" is no value either.
    constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max();
    return static_cast<int>(ParseGroupedInteger(text, -kLimit, kLimit, GroupedOverflow::NoValue).value_or(UnsetInt));
}

QStringList SplitLines(const QString& text)
{
    QString lf = text;
    lf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lf.replace(u'\r', u'\n');
    return lf.split(u'\n');
}

// Phone and fax numbers, postal codes, dates (the date columns, and the birth year and birthday) and
// e-mail addresses are read as one token: such a cell fits only on one line.
bool KeepsOneLine(const typReportColumn& column)
{
    switch (column.FieldIndex) {
    case 8:  // 生年
    case 9:  // 誕生日
    case 14: // 郵便番号
    case 17: // 電話番号
    case 18: // ＦＡＸ番号
    case 19: // ｅメール
        return true;
    default:
        return column.Kind == ColumnKindDate;
    }
}

} // namespace

TCustomerListQRListForm::TCustomerListQRListForm(QObject* owner) : QObject(owner)
{
    SetMeasureFont(TQRFont{QStringLiteral(u"ＭＳ Ｐゴシック"), -12}); // the form's font until a preparation
    BuildForm();
    BuildColumns();
}

TCustomerListQRListForm::~TCustomerListQRListForm()
{
    if (CustomerListQRListForm == this)
        CustomerListQRListForm = nullptr;
}

void TCustomerListQRListForm::BuildForm()
{
    TQuickRep& r = CustomerQuickRep;
    r.PaperSize = qrPaper::A4;
    r.Orientation = poLandscape;
    r.TopMargin = r.BottomMargin = r.LeftMargin = r.RightMargin = 12.7;
    r.Units = TQRUnit::Inches;
    r.Zoom = 100.0;
    r.Font = TQRFont{QStringLiteral(u"ＭＳ ゴシック"), -12};
    r.FirstPageHeader = true;
    r.LastPageFooter = true;
    r.PrintIfEmpty = true;
    r.ReportTitle = QStringLiteral(u"Tallyhold フリー版(顧客一覧表)");

    TitleQRBand = r.AddBand(rbPageHeader);
    TitleQRBand->Height = 30;
    TitleLabel = new TQRLabel(TitleQRBand);
    TitleLabel->Name = QStringLiteral("TitleLabel");
    TitleLabel->Caption = QStringLiteral(u"顧客一覧表");
    TitleLabel->Alignment = taCenter;
    TitleLabel->AutoSize = false;
    TitleLabel->Transparent = false;
    TitleLabel->Color = Qt::white;
    TitleLabel->Font = TQRFont{QStringLiteral(u"ＭＳ ゴシック"), -21};
    TitleLabel->Top = 4;
    TitleLabel->Height = 22;

    ColumnHeaderBand = r.AddBand(rbColumnHeader);
    ColumnHeaderBand->Height = 20;
    DetailBand = r.AddBand(rbDetail);
    DetailBand->Height = 60;
    PageFooterBand = r.AddBand(rbPageFooter);
    PageFooterBand->Height = 40;
    FooterLabel = new TQRLabel(PageFooterBand);
    FooterLabel->Name = QStringLiteral("FooterLabel");
    FooterLabel->Alignment = taCenter;
    FooterLabel->AutoSize = false;
    FooterLabel->Transparent = false;
    FooterLabel->Color = Qt::white;
    FooterLabel->Top = 20;
    FooterLabel->Height = 13;
    r.ArrangeBands();
    TitleLabel->Width = TitleQRBand->Width;
    FooterLabel->Width = TitleQRBand->Width;

    r.BeforePrint = [this](TQuickRep&) { CustomerQuickRepBeforePrint(); };
    r.AfterPrint = [this](TQuickRep&) { CustomerQuickRepAfterPrint(); };
    r.OnNeedData = [this](TQuickRep&, bool& more) { CustomerQuickRepNeedData(more); };
    r.OnStartPage = [this](TQuickRep&) { CustomerQuickRepStartPage(); };
    r.OnBandPlaced = [this](const TQRBand& band, int page, int left, int top) {
        if (PdfRecording)
            PdfConverter.AddPlacedBand(page, band, left, top);
    };
}

void TCustomerListQRListForm::BuildColumns()
{
    Columns.clear();
    Columns.push_back({true, kPhotoField, ColumnKindText, QStringLiteral(u"写真"), QStringLiteral(u"写真"), 60, 60});
    for (const typColumnDef& def : CustomerColumns) {
        if (def.GridCol < 0 || def.FieldIndex == 1 || def.FieldIndex == 14)
            continue;
        Columns.push_back(
            {true, def.FieldIndex, def.Kind, def.Name.toString(), def.Title.toString(), def.Width, def.Width});
        if (def.FieldIndex == 2)
            Columns.push_back(
                {true, kSummaryField, ColumnKindText, QStringLiteral(u"摘要"), QStringLiteral(u"摘要"), 120, 120});
    }
    FitMode = 1;
}

struct TCustomerListQRListForm::CellMeasure
{
    explicit CellMeasure(const TQRFont& font)
        : Metrics(font.ToQFont()), LineHeight(QRLineHeight(font)), TightLineHeight(QRLineHeight(font, 100.0, true))
    {
    }

    // Advance of the character (or surrogate pair) at text[i], and its length in UTF-16 units.
    int CharWidth(const QString& text, qsizetype i, qsizetype& length) const
    {
        length = 1;
        char32_t code = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text[i], text[i + 1]);
            length = 2;
        }
        const auto it = CharWidths.find(code);
        if (it != CharWidths.end())
            return it->second;
        const int width = Metrics.horizontalAdvance(text.mid(i, length));
        CharWidths.emplace(code, width);
        return width;
    }

    int TextWidth(const QString& text) const
    {
        int width = 0;
        qsizetype length = 1;
        for (qsizetype i = 0; i < text.size(); i += length)
            width += CharWidth(text, i, length);
        return width;
    }

    QStringList Wrap(const QString& text, int width) const
    {
        QStringList lines;
        if (text.isEmpty())
            return lines;
        if (width <= 0)
            return {text};
        qsizetype start = 0;
        while (start < text.size()) {
            // The longest run from start narrower than width, but never less than one character.
            qsizetype end = start;
            int used = 0;
            while (end < text.size()) {
                qsizetype length = 1;
                used += CharWidth(text, end, length);
                if (end > start && used >= width)
                    break;
                end += length;
            }
            lines << text.mid(start, end - start);
            start = end;
        }
        return lines;
    }

    QFontMetrics Metrics;
    int LineHeight;
    int TightLineHeight; // lines one font size apart (TQRMemo::TightLines)
    // Advances already measured, by code point: a list measures the same few hundred characters.
    mutable std::unordered_map<char32_t, int> CharWidths;
};

void TCustomerListQRListForm::SetMeasureFont(const TQRFont& font)
{
    MeasureFont_ = font;
    Measures_.clear();
}

const TCustomerListQRListForm::CellMeasure& TCustomerListQRListForm::MeasureFor(const TQRFont& font) const
{
    std::unique_ptr<CellMeasure>& measure = Measures_[font.Height];
    if (!measure) {
        TQRFont sized = MeasureFont_;
        sized.Height = font.Height;
        measure = std::make_unique<CellMeasure>(sized);
    }
    return *measure;
}

int TCustomerListQRListForm::TextWidth(const QString& text) const
{
    return MeasureFor(MeasureFont_).TextWidth(text);
}

QStringList TCustomerListQRListForm::WrapToWidth(const QString& text, int width) const
{
    return MeasureFor(MeasureFont_).Wrap(text, width);
}

QRect TCustomerListQRListForm::PhotoCellRect(int pw, int ph, int cw, int ch)
{
    int left = 0, right = cw, top = 0, bottom = ch;
    if (pw < cw) {
        left = (cw - pw) / 2;
        right = left + pw;
    }
    if (ph < ch) {
        top = (ch - ph) / 2;
        bottom = top + ph;
    }
    // The report draws into (left, top, right - 1, bottom - 1), whose last column and row are outside.
    return QRect(QPoint(left, top), QPoint(right - 2, bottom - 2));
}

namespace {

// The reader squeezes a picture into the asked size in the format it decodes it to. True-colour and
// grey pictures keep their colours so; a picture of one bit per pixel or of a palette comes back
// dithered into black and white or into a fixed palette, and a 16-bit one with alpha with its alpha
// applied twice.
bool SqueezedDecodeKeepsColours(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
    case QImage::Format_RGBX64:
        return true;
    default:
        return false;
    }
}

} // namespace

QImage TCustomerListQRListForm::PhotoCell(const QString& path, int width, int height)
{
    QImage cell(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    cell.fill(Qt::white);
    if (path.isEmpty())
        return cell;
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext != QStringLiteral("bmp") && ext != QStringLiteral("jpg") && ext != QStringLiteral("jpeg") &&
        ext != QStringLiteral("png"))
        return cell;
    // A missing file, a folder, and a pipe or a device of the photograph's name (refused before any of
    // it is read: printing never waits on it) leave the cell empty.
    QFile file;
    if (!OpenRegularFile(file, path))
        return cell;
    // The picture's kind is told by its bytes, as the entry window and the PDF writer tell it, so a
    // picture stored under another kind's extension prints as it shows there.
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
    QRect target;
    bool squeezeHere = false;
    const QSize size = reader.size();
    if (size.isValid()) {
        // A picture the other readers refuse to read whole is refused before any of it is decoded: a
        // decode scaled down to the cell passes the limit, yet the JPEG library still decodes the whole
        // picture and holds all of a progressive one, so a file of a few hundred bytes that declares
        // 32000 x 32000 pixels would take seconds and gigabytes.
        if (!PictureFitsAllocationLimit(size, reader.imageFormat()))
            return cell;
        target = PhotoCellRect(size.width(), size.height(), width, height);
        if (target.isEmpty())
            return cell;
        // A photograph squeezed into the cell is decoded at the cell's size (JPEG decodes it scaled
        // down), not at its own: a list reads thousands of them. One the reader would return with
        // other colours is read whole and squeezed here in true colour.
        if (target.size() != size) {
            if (SqueezedDecodeKeepsColours(reader.imageFormat()))
                reader.setScaledSize(target.size());
            else
                squeezeHere = true;
        }
    }
    QImage picture = reader.read();
    if (picture.isNull())
        return cell;
    if (squeezeHere)
        picture = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32)
                      .scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!size.isValid())
        target = PhotoCellRect(picture.width(), picture.height(), width, height);
    if (target.isEmpty())
        return cell;
    QPainter painter(&cell);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(target, picture);
    return cell;
}

void TCustomerListQRListForm::CustomerQuickRepBeforePrint()
{
    TQuickRep& r = CustomerQuickRep;
    TitleLabel->Width = TitleQRBand->Width;
    FooterLabel->Width = TitleQRBand->Width;
    SetMeasureFont(r.Font);

    PdfConverter.SetPaper(r.PaperSize, r.Orientation, 0, 0);
    PdfConverter.SetReportSize(r.Width(), r.Height());
    PdfConverter.SetZoom(r.Zoom);

    FirstRow = 0;
    LastRow = static_cast<int>(RowNumbers.size()) - 1;
    CurrentRow = FirstRow;

    const int bandWidth = ColumnHeaderBand->Width;
    long long total = 0;
    for (const typReportColumn& c : Columns)
        if (c.Shown)
            total += c.Width;
    const bool scale = total > 0 && (FitMode == 1 ? total > bandWidth : FitMode != 0);
    const long long factor = scale ? bandWidth * 1000LL / total : 1000;
    long long printed = 0;
    for (typReportColumn& c : Columns) {
        c.PrintWidth = scale ? static_cast<int>(c.Width * factor / 1000) : c.Width;
        if (c.Shown)
            printed += c.PrintWidth;
    }

    CustomerQuickRepAfterPrint(); // no control of an earlier preparation stays
    int x = CentreColumns && printed <= bandWidth ? static_cast<int>((bandWidth - printed) / 2) : 0;
    const int count = std::min(static_cast<int>(Columns.size()), MaxColumns);
    for (int i = 0; i < count; ++i) {
        const typReportColumn& c = Columns[static_cast<size_t>(i)];
        if (!c.Shown)
            continue;
        auto* header = new TQRLabel(ColumnHeaderBand);
        header->Top = 4;
        header->Left = x + 1;
        header->Width = c.PrintWidth - 2;
        header->Height = 13;
        header->AutoSize = false;
        header->Alignment = taCenter;
        header->Caption = c.Title;
        QRFitLabelToWidth(*header, header->Font, header->Width, r.Zoom);
        HeaderLabels[static_cast<size_t>(i)] = header;

        auto* headerFrame = new TQRShape(ColumnHeaderBand);
        headerFrame->Shape = qrsRectangle;
        headerFrame->BrushClear = true;
        headerFrame->Left = x;
        headerFrame->Width = c.PrintWidth;
        headerFrame->Height = ColumnHeaderBand->Height;
        HeaderShapes[static_cast<size_t>(i)] = headerFrame;

        auto* detailFrame = new TQRShape(DetailBand);
        detailFrame->Shape = qrsRectangle;
        detailFrame->BrushClear = true;
        detailFrame->Left = x;
        detailFrame->Width = c.PrintWidth;
        detailFrame->Height = DetailBand->Height;
        DetailShapes[static_cast<size_t>(i)] = detailFrame;

        if (c.FieldIndex == kPhotoField) {
            auto* image = new TQRImage(DetailBand);
            image->Top = 2;
            image->Left = x + 1;
            image->Width = c.PrintWidth - 2;
            image->Height = DetailBand->Height - 4;
            image->Center = true;
            DetailControls[static_cast<size_t>(i)] = image;
        } else {
            auto* memo = new TQRMemo(DetailBand);
            memo->Top = 2;
            memo->Left = x + 1;
            memo->Width = c.PrintWidth - 2;
            memo->Height = DetailBand->Height - 3;
            memo->WordWrap = false; // the lines are wrapped here, by the report's own measure
            const int f = c.FieldIndex;
            if (f == 3 || f == 6 || f == 7 || f == 10)
                memo->Alignment = taCenter;
            else if (c.Kind == ColumnKindNumeric)
                memo->Alignment = taRightJustify;
            else
                memo->Alignment = taLeftJustify;
            DetailControls[static_cast<size_t>(i)] = memo;
        }
        x += c.PrintWidth;
    }
}

void TCustomerListQRListForm::CustomerQuickRepAfterPrint()
{
    auto freeSlots = [](auto& list) {
        for (auto*& control : list) {
            delete control;
            control = nullptr;
        }
    };
    freeSlots(HeaderLabels);
    freeSlots(HeaderShapes);
    freeSlots(DetailShapes);
    freeSlots(DetailControls);
}

void TCustomerListQRListForm::CustomerQuickRepStartPage()
{
    FooterLabel->Caption = QStringLiteral("(%1/%2)").arg(CustomerQuickRep.PageNumber()).arg(TotalPages);
}

void TCustomerListQRListForm::CustomerQuickRepNeedData(bool& moreData)
{
    moreData = false;
    // A number that left the register since the list was taken prints no row.
    const typCustomerData* record = nullptr;
    while (CurrentRow <= LastRow && !record)
        record = Customers.FindCustomer(RowNumbers[static_cast<size_t>(CurrentRow++)]);
    if (!record)
        return;
    // A preparation that only counts the pages needs no cell filled: every row is one band high.
    if (!PdfRecording && !CustomerQuickRep.KeepPageItems) {
        moreData = true;
        return;
    }
    const int count = std::min(static_cast<int>(Columns.size()), MaxColumns);
    for (int i = 0; i < count; ++i)
        if (Columns[static_cast<size_t>(i)].Shown && DetailControls[static_cast<size_t>(i)])
            FillDetail(i, *record);
    moreData = true;
}

void TCustomerListQRListForm::FillDetail(int column, const typCustomerData& record)
{
    const typReportColumn& c = Columns[static_cast<size_t>(column)];
    TQRPrintable* control = DetailControls[static_cast<size_t>(column)];
    if (c.FieldIndex == kPhotoField) {
        auto* image = static_cast<TQRImage*>(control);
        if (record.Photo.isEmpty()) {
            // Customers without a photograph share one white cell: a list of thousands keeps one copy.
            if (BlankCell_.size() != QSize(image->Width, image->Height))
                BlankCell_ = PhotoCell(QString(), image->Width, image->Height);
            image->Picture = BlankCell_;
        } else {
            // A stored name that is not a bare file name in PHOTO gives no path, and so the white cell.
            image->Picture = PhotoCell(PhotoFilePath(record.Photo), image->Width, image->Height);
        }
        return;
    }
    auto* memo = static_cast<TQRMemo*>(control);
    const bool oneLine = KeepsOneLine(c);
    QStringList lines;
    const auto fits = [&](const TQRFont& font, bool tight) {
        const CellMeasure& measure = MeasureFor(font);
        lines = CellLines(c, record, measure, memo->Width);
        if (oneLine && lines.size() > 1)
            return false;
        const int lineHeight = tight ? measure.TightLineHeight : measure.LineHeight;
        if (static_cast<long long>(lines.size()) * lineHeight > memo->Height)
            return false;
        return std::all_of(lines.cbegin(), lines.cend(),
                           [&](const QString& line) { return measure.TextWidth(line) <= memo->Width; });
    };
    memo->Font = QRFitLines(MeasureFont_, CustomerQuickRep.Zoom, memo->TightLines, fits);
    memo->Lines = lines;
}

QStringList TCustomerListQRListForm::CellLines(const typReportColumn& c, const typCustomerData& record,
                                               const CellMeasure& measure, int width) const
{
    if (c.FieldIndex == kSummaryField) {
        QStringList lines;
        for (const QString& line : SplitLines(record.Summary))
            lines += measure.Wrap(line, width);
        return lines;
    }
    if (c.FieldIndex == kAddressField) {
        QStringList lines;
        const QString zip = Trim(record.ZipCode);
        if (!zip.isEmpty())
            lines << zip;
        auto addLine = [&](const QString& text) {
            if (measure.TextWidth(text) < width)
                lines << text;
            else
                lines += measure.Wrap(text, width);
        };
        addLine(record.Address);
        const QString second = Trim(record.Address2);
        if (!second.isEmpty())
            addLine(second);
        return lines;
    }
    QString text;
    switch (c.FieldIndex) {
    case 6:
        text = CodeWord(SexWords, record.Sex, CodeWordPlace::ListReport).toString();
        break;
    case 7:
        text = CodeWord(BloodTypeWords, record.BloodType, CodeWordPlace::ListReport).toString();
        break;
    case 10:
        text = CodeWord(ImportanceWords, record.Importance, CodeWordPlace::ListReport).toString();
        break;
    default:
        text = record.GetFieldText(c.FieldIndex);
        break;
    }
    if (c.Kind == ColumnKindDate)
        return measure.Wrap(text, width);
    if (c.Kind == ColumnKindNumeric)
        return measure.Wrap(FormatThousands(NumericCellValue(text)), width);
    // A text narrower than the cell keeps its own line breaks; a wider one is cut by width.
    return measure.TextWidth(text) < width ? SplitLines(text) : measure.Wrap(text, width);
}
