#include "output/Nspdf.h"

#include "platform/Cp932.h"
#include "platform/TextFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <cmath>
#include <vector>

namespace {

const char* const kEncoder = "90ms-RKSJ-H";

// The library reports through the document's error state, which each item checks and clears.
void IgnorePdfError(HPDF_STATUS, HPDF_STATUS, void*) {}

// CP932 text split at line ends (CR LF, LF or a lone CR).
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string current;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (IsCp932LeadByte(c) && i + 1 < text.size()) {
            current += text[i];
            current += text[++i];
        } else if (c == '\r' || c == '\n') {
            lines.push_back(std::move(current));
            current.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            current += text[i];
        }
    }
    lines.push_back(std::move(current));
    return lines;
}

size_t CharLength(const std::string& text, size_t pos)
{
    return (IsCp932LeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size()) ? 2 : 1;
}

} // namespace

nsPDFDocument::nsPDFDocument() = default;

nsPDFDocument::~nsPDFDocument()
{
    if (Doc)
        HPDF_Free(Doc);
}

int nsPDFDocument::CharWidth(HPDF_Font font, const char* ch, size_t length)
{
    // The library looks a CID width up by walking a list of a few hundred entries; the reports measure
    // every character of every box, so each font's widths are kept once asked for.
    std::vector<std::int16_t>& table = widthCache_[font];
    if (table.empty())
        table.assign(0x10000, -1);
    const unsigned code = length == 2 ? (static_cast<unsigned char>(ch[0]) << 8) | static_cast<unsigned char>(ch[1])
                                      : static_cast<unsigned char>(ch[0]);
    if (table[code] < 0) {
        const HPDF_TextWidth tw =
            HPDF_Font_TextWidth(font, reinterpret_cast<const HPDF_BYTE*>(ch), static_cast<HPDF_UINT>(length));
        table[code] = static_cast<std::int16_t>(std::min<HPDF_UINT>(tw.width, 0x7FFF));
    }
    return table[code];
}

double nsPDFDocument::TextWidth(HPDF_Font font, const std::string& text, double size)
{
    long units = 0;
    for (size_t pos = 0; pos < text.size();) {
        const size_t n = CharLength(text, pos);
        units += CharWidth(font, text.data() + pos, n);
        pos += n;
    }
    return units * size / 1000.0;
}

// Breaks one line so that every piece fits the width: after the last blank that keeps the piece inside,
// else at a character (the library itself breaks only at blanks, which loses Japanese text that is
// wider than its box). Every piece holds at least one character.
void nsPDFDocument::BreakLine(HPDF_Font font, const std::string& line, double size, double width,
                              std::vector<std::string>& out)
{
    if (TextWidth(font, line, size) <= width) {
        out.push_back(line);
        return;
    }
    size_t start = 0;
    while (start < line.size()) {
        double used = 0.0;
        size_t pos = start;
        size_t lastBlankEnd = std::string::npos;
        while (pos < line.size()) {
            const size_t n = CharLength(line, pos);
            const double w = CharWidth(font, line.data() + pos, n) * size / 1000.0;
            if (pos > start && used + w > width)
                break;
            used += w;
            pos += n;
            if (n == 1 && line[pos - 1] == ' ')
                lastBlankEnd = pos;
        }
        size_t end = pos;
        if (pos < line.size() && line[pos] != ' ' && lastBlankEnd != std::string::npos && lastBlankEnd > start)
            end = lastBlankEnd;
        out.push_back(line.substr(start, end - start));
        // Blanks at a break end the line; the next line does not start with them.
        while (end < line.size() && line[end] == ' ')
            ++end;
        start = end;
    }
}

bool nsPDFDocument::ItemSucceeded()
{
    if (HPDF_GetError(Doc) == HPDF_OK)
        return true;
    HPDF_ResetError(Doc);
    return false;
}

bool nsPDFDocument::NewDocument()
{
    imageCache_.clear();
    Doc = HPDF_New(IgnorePdfError, nullptr);
    if (!Doc)
        return false;
    // Page contents are deflated when saved: a thousand-page list is a fifth of the size on disk and is
    // held in memory only once while it is written.
    HPDF_SetCompressionMode(Doc, HPDF_COMP_ALL);
    HPDF_UseJPFonts(Doc);
    HPDF_UseJPEncodings(Doc);
    Font = HPDF_GetFont(Doc, "MS-PGothic", kEncoder);
    ItemSucceeded();
    return true;
}

bool nsPDFDocument::AddPage(std::uint32_t code, std::int32_t landscape, double widthMm, double heightMm)
{
    if (!Doc)
        return false;
    Page = HPDF_AddPage(Doc);
    if (!Page) {
        ItemSucceeded();
        return false;
    }
    const HPDF_PageDirection direction = landscape != 0 ? HPDF_PAGE_LANDSCAPE : HPDF_PAGE_PORTRAIT;
    float width = 0.0f;
    float height = 0.0f;
    bool explicitSize = true;
    HPDF_PageSizes size = HPDF_PAGE_SIZE_A4;
    switch (code) {
    case nsPdfPage::A3:
        size = HPDF_PAGE_SIZE_A3;
        width = 841.8897705f;
        height = 1190.5511475f;
        break;
    case nsPdfPage::B4:
        size = HPDF_PAGE_SIZE_B4;
        width = 728.5039673f;
        height = 1031.8110352f;
        break;
    case nsPdfPage::B5:
        size = HPDF_PAGE_SIZE_B5;
        width = 515.9055176f;
        height = 728.5039673f;
        break;
    case nsPdfPage::Custom:
        width = MMToPoint(static_cast<float>(widthMm));
        height = MMToPoint(static_cast<float>(heightMm));
        break;
    case nsPdfPage::A5:
        size = HPDF_PAGE_SIZE_A5;
        explicitSize = false;
        break;
    default:
        explicitSize = false;
        break;
    }
    HPDF_STATUS status = HPDF_Page_SetSize(Page, size, direction);
    if (explicitSize) {
        // The library's own A3, B4 and B5 differ from the ISO and JIS sizes the reports are laid out for.
        if (landscape != 0 && code != nsPdfPage::Custom)
            std::swap(width, height);
        HPDF_Page_SetWidth(Page, width);
        status = HPDF_Page_SetHeight(Page, height);
    }
    const bool ok = ItemSucceeded() && status == HPDF_OK;
    if (!ok)
        return false;
    PageHeight_ = HPDF_Page_GetHeight(Page);
    PageWidth_ = HPDF_Page_GetWidth(Page);
    return true;
}

bool nsPDFDocument::SetDesignSize(double width, double height)
{
    DesignWidth = width;
    DesignHeight = height;
    return true;
}

float nsPDFDocument::X(float v) const
{
    const float product = v * PageWidth_;
    return static_cast<float>(product / DesignWidth);
}

float nsPDFDocument::Y(float v) const
{
    const float product = v * PageHeight_;
    return static_cast<float>(static_cast<double>(PageHeight_) - product / DesignHeight);
}

float nsPDFDocument::Length(float v) const
{
    return Y(0.0f) - Y(v);
}

float nsPDFDocument::MMToPoint(float mm)
{
    return static_cast<float>(static_cast<double>(mm) * 72.0 / 25.4);
}

bool nsPDFDocument::SetLineWidth(float width)
{
    LineWidth = width;
    return true;
}

void nsPDFDocument::ToPageRect(const float in[4], float out[4]) const
{
    out[0] = X(in[0]);
    out[1] = Y(in[1]);
    out[2] = X(in[2]);
    out[3] = Y(in[3]);
}

namespace {
bool Drawable(HPDF_Page page, double designWidth, double designHeight)
{
    return page && designWidth > 0.0 && designHeight > 0.0 && std::isfinite(designWidth) &&
           std::isfinite(designHeight);
}
} // namespace

bool nsPDFDocument::DrawLine(const nsPdfRect& r)
{
    if (!Drawable(Page, DesignWidth, DesignHeight))
        return false;
    HPDF_Page_SetLineWidth(Page, LineWidth);
    HPDF_Page_MoveTo(Page, X(static_cast<float>(r.Left)), Y(static_cast<float>(r.Top)));
    HPDF_Page_LineTo(Page, X(static_cast<float>(r.Right)), Y(static_cast<float>(r.Bottom)));
    HPDF_Page_Stroke(Page);
    return ItemSucceeded();
}

bool nsPDFDocument::DrawRectangle(const nsPdfRect& r)
{
    if (!Drawable(Page, DesignWidth, DesignHeight))
        return false;
    HPDF_Page_SetLineWidth(Page, LineWidth);
    const float xl = X(static_cast<float>(r.Left));
    const float xr = X(static_cast<float>(r.Right));
    const float yt = Y(static_cast<float>(r.Top));
    const float yb = Y(static_cast<float>(r.Bottom));
    HPDF_Page_Rectangle(Page, xl, yb, xr - xl, yt - yb);
    HPDF_Page_Stroke(Page);
    return ItemSucceeded();
}

HPDF_Image nsPDFDocument::LoadImageAsJpeg(const QImage& picture)
{
    if (!Doc || picture.isNull() || picture.width() == 0 || picture.height() == 0)
        return nullptr;
    // JPEG has no alpha: transparent parts print white, as on paper.
    QImage rgb;
    if (picture.hasAlphaChannel()) {
        rgb = QImage(picture.size(), QImage::Format_RGB888);
        rgb.fill(Qt::white);
        QPainter painter(&rgb);
        painter.drawImage(0, 0, picture);
    } else {
        rgb = picture.convertToFormat(QImage::Format_RGB888);
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!rgb.save(&buffer, "JPG"))
        return nullptr;
    HPDF_Image image = HPDF_LoadJpegImageFromMem(Doc, reinterpret_cast<const HPDF_BYTE*>(jpeg.constData()),
                                                 static_cast<HPDF_UINT>(jpeg.size()));
    if (!ItemSucceeded())
        return nullptr;
    return image;
}

namespace {

// The picture in a file, its kind told by its bytes; a null image when the file cannot be read, holds
// no picture, or is not a regular file (a pipe or a device is refused before any of it is read).
QImage ReadPictureFile(const QString& fileName)
{
    QFile file;
    if (!OpenRegularFile(file, fileName))
        return QImage();
    QImageReader reader(&file);
    return reader.read();
}

} // namespace

HPDF_Image nsPDFDocument::LoadImageAsJpeg(const QString& fileName)
{
    return LoadImageAsJpeg(ReadPictureFile(fileName));
}

bool nsPDFDocument::DrawPicture(const nsPdfRect& r, const QString& fileName, std::uint32_t percent)
{
    if (!Drawable(Page, DesignWidth, DesignHeight))
        return false;
    return DrawPicture(r, ReadPictureFile(fileName), percent);
}

bool nsPDFDocument::DrawPicture(const nsPdfRect& r, const QImage& picture, std::uint32_t percent)
{
    if (!Drawable(Page, DesignWidth, DesignHeight))
        return false;
    // Copies of one picture (a report's empty photograph cells) go into the document once.
    HPDF_Image image = nullptr;
    if (const auto it = imageCache_.find(picture.cacheKey()); it != imageCache_.end()) {
        image = it->second;
    } else {
        image = LoadImageAsJpeg(picture);
        if (image)
            imageCache_.emplace(picture.cacheKey(), image);
    }
    if (!image)
        return false;
    const std::uint32_t sw = HPDF_Image_GetWidth(image) * percent / 100;
    const std::uint32_t sh = HPDF_Image_GetHeight(image) * percent / 100;
    const float wp = X(static_cast<float>(sw));
    const float hp = Length(static_cast<float>(sh));
    const float xl = X(static_cast<float>(r.Left));
    const float xr = X(static_cast<float>(r.Right));
    const float yt = Y(static_cast<float>(r.Top));
    const float yb = Y(static_cast<float>(r.Bottom));
    const int iw = static_cast<int>(wp);
    const int ih = static_cast<int>(hp);
    const int bw = static_cast<int>(xr - xl);
    const int bh = static_cast<int>(yt - yb);
    const int dx = (bw - iw) / 2;
    const int dy = (bh - ih) / 2;
    HPDF_Page_DrawImage(Page, image, static_cast<float>(dx) + xl, static_cast<float>(dy) + yb, static_cast<float>(iw),
                        static_cast<float>(ih));
    return ItemSucceeded();
}

bool nsPDFDocument::DrawTextBox(const nsPdfRect& r, const std::string& fontName, double size, std::uint8_t alignment,
                                std::uint8_t vcenter, const std::string& text, double margin)
{
    if (!Drawable(Page, DesignWidth, DesignHeight))
        return false;
    float top = Y(static_cast<float>(r.Top));
    float bottom = Y(static_cast<float>(r.Bottom));
    const float fs = Length(static_cast<float>(std::fabs(size)));
    if (vcenter == 1 && top - bottom > fs) {
        const double d = (static_cast<double>(top) - bottom - fs) * 0.5;
        top = static_cast<float>(top - d);
        bottom = static_cast<float>(bottom + d);
    }
    float left = X(static_cast<float>(r.Left));
    float right = X(static_cast<float>(r.Right));

    Font = HPDF_GetFont(Doc, fontName.c_str(), kEncoder);
    if (!ItemSucceeded() || !Font || !(fs > 0.0f))
        return false;

    const std::vector<std::string> paragraphs = SplitLines(text);
    double widest = 0.0;
    for (const std::string& p : paragraphs)
        widest = std::max(widest, TextWidth(Font, p, fs));
    if (right - left > 2.0 * margin + widest) {
        left = static_cast<float>(left + margin);
        right = static_cast<float>(right - margin);
    }
    // A label's box holds one line (vcenter shrinks it to the font size): breaking its caption could only
    // push characters below the box, so the caption stays whole and is clipped at the box's sides, as
    // the label prints on paper. A taller box breaks its lines to its width.
    std::vector<std::string> lines;
    if (vcenter == 1)
        lines = paragraphs;
    else
        for (const std::string& p : paragraphs)
            BreakLine(Font, p, fs, right - left, lines);

    // Lines are one font size apart from the top of the box, and a text cut by the box ends on its last
    // whole line: a line cut by the bottom would leave the tops of its glyphs as a strip just above the
    // border. A box lower than the font still shows what it can of its first line, so that its text
    // never vanishes altogether. Only a box whose text reaches beyond it is clipped (most boxes fit, and
    // a clip costs a saved graphics state in the library and bytes in the page).
    const double ascent = HPDF_Font_GetAscent(Font) * static_cast<double>(fs) / 1000.0;
    const double descent = HPDF_Font_GetDescent(Font) * static_cast<double>(fs) / 1000.0;
    struct Placed
    {
        size_t line;
        double x, baseline;
    };
    std::vector<Placed> placed;
    bool clip = false;
    constexpr double kSlack = 0.01;
    for (size_t i = 0; i < lines.size(); ++i) {
        const double lineTop = top - static_cast<double>(i) * fs;
        if (i > 0 && lineTop - fs < bottom - kSlack)
            break;
        // Trailing blanks take no part in the alignment.
        std::string& line = lines[i];
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        if (line.empty())
            continue;
        const double w = TextWidth(Font, line, fs);
        double x = left;
        if (alignment == 1)
            x = right - w;
        else if (alignment == 2)
            x = left + (right - left - w) / 2.0;
        const double baseline = lineTop - ascent;
        if (baseline + descent < bottom - kSlack || x < left - kSlack || x + w > right + kSlack)
            clip = true;
        placed.push_back({i, x, baseline});
    }
    if (clip) {
        HPDF_Page_GSave(Page);
        HPDF_Page_Rectangle(Page, left, bottom, right - left, top - bottom);
        HPDF_Page_Clip(Page);
        HPDF_Page_EndPath(Page);
    }
    HPDF_Page_BeginText(Page);
    HPDF_Page_SetFontAndSize(Page, Font, fs);
    HPDF_Page_SetTextLeading(Page, fs);
    // A blank is an advance, not a glyph: viewers that substitute a font for the library's Japanese fonts
    // show the half-width blank as a missing-glyph box (poppler takes it for U+00A0, which the IPA fonts
    // lack). Each run between blanks is shown at its place on the line.
    for (const Placed& p : placed) {
        const std::string& line = lines[p.line];
        long units = 0;
        size_t runStart = std::string::npos;
        long runUnits = 0;
        for (size_t pos = 0; pos <= line.size();) {
            const bool blank = pos == line.size() || line[pos] == ' ';
            if (blank && runStart != std::string::npos) {
                const std::string run = line.substr(runStart, pos - runStart);
                HPDF_Page_TextOut(Page, static_cast<float>(p.x + runUnits * static_cast<double>(fs) / 1000.0),
                                  static_cast<float>(p.baseline), run.c_str());
                runStart = std::string::npos;
            } else if (!blank && runStart == std::string::npos) {
                runStart = pos;
                runUnits = units;
            }
            if (pos == line.size())
                break;
            const size_t n = CharLength(line, pos);
            units += CharWidth(Font, line.data() + pos, n);
            pos += n;
        }
    }
    const bool ok = ItemSucceeded();
    HPDF_Page_EndText(Page);
    if (clip)
        HPDF_Page_GRestore(Page);
    return ItemSucceeded() && ok;
}

bool nsPDFDocument::SaveToFile(const QString& fileName, QString* error)
{
    if (!Doc) {
        if (error)
            *error = QStringLiteral("PDF文書が作成されていません。");
        return false;
    }
    if (HPDF_SaveToStream(Doc) != HPDF_OK) {
        HPDF_ResetError(Doc);
        if (error)
            *error = QStringLiteral("PDF文書を作成できませんでした。");
        return false;
    }
    // The document goes from the library's stream to the file in pieces, so it is never held twice.
    AtomicFile file(fileName);
    if (!file.Open(error))
        return false;
    HPDF_ResetStream(Doc);
    std::vector<HPDF_BYTE> chunk(1 << 18);
    for (;;) {
        HPDF_UINT32 n = static_cast<HPDF_UINT32>(chunk.size());
        const HPDF_STATUS status = HPDF_ReadFromStream(Doc, chunk.data(), &n);
        if (status != HPDF_OK && status != HPDF_STREAM_EOF) {
            HPDF_ResetError(Doc);
            if (error)
                *error = QStringLiteral("PDF文書を作成できませんでした。");
            return false;
        }
        if (n > 0 && !file.Write(std::string_view(reinterpret_cast<const char*>(chunk.data()), n), error))
            return false;
        if (status == HPDF_STREAM_EOF)
            break;
    }
    HPDF_ResetError(Doc); // reaching the end of the stream is recorded as an error
    return file.Commit(error);
}