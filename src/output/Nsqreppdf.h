#pragma once
// nsQRepPDF: records what a report prints, page by page, and writes it as a PDF file through
// nsPDFDocument, one PDF page per report page.
//
// Two ways to record. AddPrintable(page, control, band, row, ...) places a control from its band's
// design position (detail rows stacked from the band's Top, the page footer at the bottom margin).
// AddPlacedBand(page, band, left, top), called from the report's OnBandPlaced hook, records a band
// where it really printed, so a row that moved to the next page at a page break is in the PDF where it
// is on paper:
//     report.OnBandPlaced = [&](const TQRBand& b, int page, int left, int top) {
//         converter.AddPlacedBand(page, b, left, top); };

#include "output/Nspdf.h"

#include <QImage>
#include <QString>
#include <cstdint>
#include <map>
#include <vector>

class TQRBand;
class TQRPrintable;
class TQuickRep;

// One recorded item: a value copy of what a control shows where it shows it.
class typQRepPDFData
{
public:
    std::int32_t Kind = 0; // 1 label, 2 memo, 3 horizontal line, 4 vertical line, 5 rectangle, 6 picture
    nsPdfRect Rect;        // report pixels on the page
    std::uint8_t Alignment = 0; // 0 left, 1 right, 2 centre
    QString FontName = QStringLiteral("MS-PGothic"); // PDF font name with its style suffix
    double FontSize = 0.0; // zoom * font height / 100 (negative for fonts given by character height)
    QString Text;          // a label's caption, a memo's lines joined by CR LF
    QImage Picture;        // a picture control's picture (a value: copies never share changes)
};

class nsQRepPDF
{
public:
    nsQRepPDF();

    // Page set-up of the report: its paper code (qrPaper), orientation (1 landscape) and, for the custom
    // paper, its size in millimetres. Always true.
    bool SetPaper(std::uint8_t paper, std::uint8_t orientation, double widthMm, double heightMm);
    // The report's page size in report pixels: the PDF page is mapped from it. Always true.
    bool SetReportSize(double width, double height);
    // Zoom in percent: scales fonts and pictures. Always true.
    bool SetZoom(double zoom);

    // Records one control of a band on page `page` (0-based) from its design position: x from the band's
    // Left (plus column * (spacing + band width) for column > 0); y at the page footer's place for a
    // page-footer band, else from the band's Top plus row * band height for a detail band. False, and
    // nothing recorded, for a null or unknown control, a null band or a negative page.
    bool AddPrintable(int page, const TQRPrintable* control, const TQRBand* band, int row, int spacing, int column);
    // Records one control of a band that was placed at (bandLeft, bandTop) on page `page`.
    bool AddPlacedPrintable(int page, const TQRPrintable* control, int bandLeft, int bandTop);
    // Records every enabled control of a band placed at (left, top) on page `page`.
    void AddPlacedBand(int page, const TQRBand& band, int left, int top);

    // Writes every recorded page to the file (replaced only by a complete new file). Items the PDF library
    // refuses are left out. False, with a reason in *error when given, when the document could not be
    // created or the file not written.
    bool WritePdf(const QString& fileName, QString* error = nullptr);

    // PDF font name for a Windows face; faces not in the map give "MS-PGothic".
    QString FontFor(const QString& face) const;
    // Draws a picture item on the current page of the document at Zoom percent. False when the picture
    // could not be drawn.
    bool AddImageItem(nsPDFDocument& pdf, const typQRepPDFData& item);

    // Drops every page and item and restores the set-up of a new converter (the paper size stays).
    void Reset();
    // Restores the set-up of a new converter; the recorded pages stay.
    void ResetSettings();

    const std::vector<std::vector<typQRepPDFData>>& GetPages() const { return Pages; }

    // Where the page footer starts for a band of height footerHeight (0 without a footer): the report's
    // height minus its bottom margin in report pixels minus footerHeight.
    static double FooterTop(const TQuickRep& report, double footerHeight);
    // True when detail row n (0-based) of the band reaches the footer band (or the bottom margin).
    static bool IsRowBelowFooter(const TQuickRep& report, const TQRBand& band, int n, const TQRBand* footer);
    // How many rows of the band fit between its Top and the footer.
    static int RowsAboveFooter(const TQuickRep& report, const TQRBand& band, const TQRBand* footer);
    // A length in the page's tenths of millimetres as report pixels, down the page when vertical.
    static double PageUnitsToPixels(const TQuickRep& report, double length, bool vertical);

private:
    bool Record(int page, const TQRPrintable* control, int x0, int y0);

    std::map<QString, QString> FontMap;
    std::vector<std::vector<typQRepPDFData>> Pages;
    double PaperWidth = 0.0;
    double PaperHeight = 0.0;
    double ReportWidth = 0.0;
    double ReportHeight = 0.0;
    double Zoom = 100.0;
    std::uint8_t Paper = 9;
    std::uint8_t Orientation = 0;
};
