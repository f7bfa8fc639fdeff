#pragma once
// The customer-list report: the customers of the main list as a table on A4 landscape pages, one row
// per customer with a photograph column and wrapped text, a title, column headers and the footer
// "(page/total)". The form is never shown: the list commands create an instance, prepare its report
// to count the pages, then prepare a second instance for the preview or for the PDF file.
//
// The rows are the customer numbers the caller lists (the main grid's rows in display order, with
// nothing while the grid is hidden); each row's record is looked up in Customers when it prints, and a
// number no longer in the register prints no row.
//
// A text cell is laid out in the report's font; when its lines do not fit the cell (a line wider than
// the cell, or more lines than the cell's height holds) it is laid out again one pixel smaller, down to
// 6 points, where a text that still does not fit is cut after its last line wholly inside the cell. A
// phone or fax number, a postal code, a date (登録日, 生年, 誕生日) and an e-mail address fit only on one
// line. A header wider than its column is drawn smaller the same way. Every text that fits prints at
// the designed size.
//
// While PdfRecording is set, every band is handed to PdfConverter where the report really places it,
// so a row that moves to the next page at a page break is on that page in the PDF too.

#include "output/Nsqreppdf.h"
#include "platform/report/QuickRep.h"

#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <memory>
#include <vector>

struct typCustomerData;

// One column of the report.
struct typReportColumn
{
    bool Shown = true;
    int FieldIndex = 0; // field index of CustomerColumns
    int Kind = 2;       // 1 numeric, 2 text, 3 date
    QString Name;
    QString Title;      // header text
    int Width = 0;      // configured width in pixels
    int PrintWidth = 0; // width used by the current preparation
};

class TCustomerListQRListForm : public QObject
{
public:
    static constexpr int MaxColumns = 32;

    // Builds the report and its column list from CustomerColumns' current widths. The owner (the main
    // window) deletes an instance that the caller did not delete itself.
    explicit TCustomerListQRListForm(QObject* owner = nullptr);
    ~TCustomerListQRListForm() override;

    // --- the report's bands and labels ---
    TQuickRep CustomerQuickRep;
    TQRBand* TitleQRBand = nullptr;
    TQRLabel* TitleLabel = nullptr;
    TQRBand* ColumnHeaderBand = nullptr;
    TQRBand* DetailBand = nullptr;
    TQRBand* PageFooterBand = nullptr;
    TQRLabel* FooterLabel = nullptr;

    // --- what the caller sets ---
    // Customer numbers to print, in order.
    std::vector<QString> RowNumbers;
    // Page count printed in the footers.
    int TotalPages = 0;
    // Hand every placed band to PdfConverter (the PDF command's preparation).
    bool PdfRecording = false;

    // --- state of a preparation ---
    int FirstRow = 0;
    int LastRow = -1;
    int CurrentRow = 0;
    std::array<TQRLabel*, MaxColumns> HeaderLabels{};
    std::array<TQRShape*, MaxColumns> HeaderShapes{};
    std::array<TQRShape*, MaxColumns> DetailShapes{};
    std::array<TQRPrintable*, MaxColumns> DetailControls{};
    std::vector<typReportColumn> Columns;
    bool CentreColumns = false; // centre the columns on the band (never set: they start at its left)
    int FitMode = 1;            // 0 keep the widths, 1 shrink when too wide, other: fit the band exactly
    nsQRepPDF PdfConverter;

    // The lines of text cut greedily from the left: each line is the longest run of characters whose
    // width in the measuring font is less than width, but at least one character (a surrogate pair
    // stays whole); the last line takes the rest. Every character lands in exactly one line, in
    // order. An empty text gives no line; a width of 0 or less gives the whole text as one line.
    QStringList WrapToWidth(const QString& text, int width) const;
    // Width of a one-line text in the measuring font (the report's font once a preparation began): the
    // sum of its characters' advances, as a label's canvas measures text.
    int TextWidth(const QString& text) const;

    // Where a picture of pw x ph lands in a cell of cw x ch, as the inclusive pixel rectangle that the
    // report's (left, top, right - 1, bottom - 1) covers: in each direction a smaller picture keeps its
    // size and is centred, a larger one is squeezed to the cell.
    static QRect PhotoCellRect(int pw, int ph, int cw, int ch);
    // The photograph cell of the picture file: white, with the picture drawn into PhotoCellRect. The
    // picture's kind is told by its bytes, whichever of the extensions it has. A missing file, an
    // extension other than .bmp, .jpg, .jpeg and .png (in any case), a picture that cannot be read or
    // one whose declared size passes the readers' allocation limit (platform/PictureLimit.h) leaves the
    // cell white.
    static QImage PhotoCell(const QString& path, int width, int height);

private:
    struct CellMeasure;

    void BuildForm();
    void BuildColumns();
    void CustomerQuickRepBeforePrint();
    void CustomerQuickRepAfterPrint();
    void CustomerQuickRepNeedData(bool& moreData);
    void CustomerQuickRepStartPage();
    void FillDetail(int column, const typCustomerData& record);
    // The lines of a text cell of the column for the record, measured and wrapped in `measure`.
    QStringList CellLines(const typReportColumn& column, const typCustomerData& record, const CellMeasure& measure,
                          int width) const;
    void SetMeasureFont(const TQRFont& font);
    // The measure of the measuring font's face at the font's height (made on first use).
    const CellMeasure& MeasureFor(const TQRFont& font) const;

    TQRFont MeasureFont_;
    // One measure per font height: a cell that does not fit is laid out again in smaller sizes.
    mutable std::map<int, std::unique_ptr<CellMeasure>> Measures_;
    QImage BlankCell_;
};

// The instance in use by a list command (and the one made at start-up, which is never prepared).
extern TCustomerListQRListForm* CustomerListQRListForm;
