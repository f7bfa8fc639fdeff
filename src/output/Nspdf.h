#pragma once
// nsPDFDocument: a thin drawing layer over libharu for report pages.
//
// Positions are given in a design space (the pixel space of a report page, y growing downwards) and
// mapped onto PDF points (y growing upwards) of the current page. Text is CP932 ("90ms-RKSJ-H" with
// the library's Japanese fonts "MS-Gothic", "MS-PGothic", "MS-Mincho", "MS-PMincho", each also with
// ",Bold", ",Italic", ",BoldItalic").
//
// A drawing that the library refuses (an unknown font, a picture it cannot take, a size out of range)
// is skipped and its error cleared, so one bad item never costs the rest of the document.

#include <QString>
#include <cstdint>
#include <hpdf.h>
#include <string>
#include <unordered_map>
#include <vector>

class QImage;

// Rectangle in design units: left, top, right, bottom.
struct nsPdfRect
{
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
};

// Page-size codes of AddPage (the library's page-size enumeration) and the custom size.
namespace nsPdfPage {
constexpr std::uint32_t A3 = 2;
constexpr std::uint32_t A4 = 3;
constexpr std::uint32_t A5 = 4;
constexpr std::uint32_t B4 = 5; // JIS
constexpr std::uint32_t B5 = 6; // JIS
constexpr std::uint32_t Custom = 11; // width and height in millimetres
} // namespace nsPdfPage

class nsPDFDocument
{
public:
    nsPDFDocument();
    ~nsPDFDocument(); // frees the document, saved or not
    nsPDFDocument(const nsPDFDocument&) = delete;
    nsPDFDocument& operator=(const nsPDFDocument&) = delete;

    // Creates the document with the Japanese fonts and encodings. False when it cannot be created.
    bool NewDocument();
    // Appends a page: code 2 A3, 4 A5, 5 JIS B4, 6 JIS B5, 11 custom (widthMm x heightMm, never
    // exchanged), anything else A4; landscape != 0 turns the standard sizes. False when the library
    // refused the size (the page stays, and the previous page's size stays in PageWidth/PageHeight).
    bool AddPage(std::uint32_t code, std::int32_t landscape, double widthMm, double heightMm);
    // The design space that the page is mapped from. Always true.
    bool SetDesignSize(double width, double height);

    // A line from (left, top) to (right, bottom). True unless the library refused it.
    bool DrawLine(const nsPdfRect& r);
    // The outline of the rectangle. True unless the library refused it.
    bool DrawRectangle(const nsPdfRect& r);
    // A picture file (any format the image library reads) scaled to percent of its pixel size and centred
    // on the rectangle, neither clipped nor fitted. False when it could not be loaded or drawn.
    bool DrawPicture(const nsPdfRect& r, const QString& fileName, std::uint32_t percent);
    // The same for a picture in memory. Copies of one picture (QImage's implicit sharing) become one
    // image of the document, drawn wherever they are placed.
    bool DrawPicture(const nsPdfRect& r, const QImage& picture, std::uint32_t percent);
    // The picture file converted to a JPEG image of the document (in memory: no file is left anywhere),
    // or null when it cannot be read or the library does not take it.
    HPDF_Image LoadImageAsJpeg(const QString& fileName);
    HPDF_Image LoadImageAsJpeg(const QImage& picture);
    // Text (CP932; CR LF, LF or CR end lines) set into the rectangle in the named PDF font, size |size|
    // in design units; alignment 0 left, 1 right, 2 centre; vcenter 1 shrinks a taller box to the font
    // size, centred. Lines wider than the box break at characters; the lines are one font size apart, and
    // those below the last one wholly inside the box are left out (a box lower than the font shows its
    // first line clipped at the box). False when the library refused the font or the text (nothing of the
    // item is drawn).
    bool DrawTextBox(const nsPdfRect& r, const std::string& fontName, double size, std::uint8_t alignment,
                     std::uint8_t vcenter, const std::string& text, double margin);
    // Writes the document to the file (the path as it is) whole or not at all: an existing file is
    // replaced only once the new one is complete. False, with a reason in *error when given, on failure.
    bool SaveToFile(const QString& fileName, QString* error = nullptr);

    // mm * 72 / 25.4.
    static float MMToPoint(float mm);
    // Stroke width in points for lines and rectangles (0.5 at start). Always true.
    bool SetLineWidth(float width);
    // A design rectangle (left, top, right, bottom) in points, each edge mapped on its own.
    void ToPageRect(const float in[4], float out[4]) const;

    float PageWidth() const { return PageWidth_; }
    float PageHeight() const { return PageHeight_; }

private:
    float X(float v) const;
    float Y(float v) const;
    float Length(float v) const;
    // Clears an error the library recorded for the current item; true when there was none.
    bool ItemSucceeded();
    // Width of one CP932 character in thousandths of the font size.
    int CharWidth(HPDF_Font font, const char* ch, size_t length);
    double TextWidth(HPDF_Font font, const std::string& text, double size);
    void BreakLine(HPDF_Font font, const std::string& line, double size, double width, std::vector<std::string>& out);

    HPDF_Doc Doc = nullptr;
    HPDF_Page Page = nullptr;
    HPDF_Font Font = nullptr;
    float PageHeight_ = 0.0f;
    float PageWidth_ = 0.0f;
    double DesignWidth = 0.0;
    double DesignHeight = 0.0;
    float LineWidth = 0.5f;
    std::unordered_map<HPDF_Font, std::vector<std::int16_t>> widthCache_;
    // Pictures already in the document, by QImage::cacheKey (the same for every copy of a picture). Only
    // for pictures that live as long as the document: a key is never reused while its picture exists.
    std::unordered_map<qint64, HPDF_Image> imageCache_;
};
