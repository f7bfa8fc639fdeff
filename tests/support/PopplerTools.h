#pragma once
// Reading PDF files back with poppler-utils (pdfinfo, pdftotext, pdffonts, pdfimages, pdftoppm), so that
// tests check what a viewer shows rather than what our writer meant to write.

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

struct PdfWord
{
    int Page = 0; // 1-based
    QString Text;
    double XMin = 0, YMin = 0, XMax = 0, YMax = 0; // points, origin top-left
};

// Runs a program and returns its standard output (UTF-8); *ok says whether it ran and exited with 0.
QString RunTool(const QString& program, const QStringList& args, bool* ok = nullptr);
// Page sizes in points, in page order (empty when pdfinfo cannot read the file).
std::vector<QSizeF> PdfPageSizes(const QString& path);
// The whole text in reading order (pdftotext -layout off).
QString PdfText(const QString& path);
// Every word with its box.
std::vector<PdfWord> PdfWords(const QString& path);
// Font names that pdffonts lists.
QStringList PdfFonts(const QString& path);
// One row per image of pdfimages -list: "page width height".
QStringList PdfImages(const QString& path);
// Page `page` (1-based) rendered at `dpi` (at 72, one pixel per point).
QImage PdfRenderPage(const QString& path, int page, int dpi = 72);
