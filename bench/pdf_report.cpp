// A 1,000-page customer-list-shaped report (10 rows a page, each row a 53 x 56 picture and 16 text
// boxes) laid out by the report layer, recorded through the placement hook and written with WritePdf.
// Prints the time of each step, the peak memory and whether a temporary file was left behind.
#include "output/Nsqreppdf.h"
#include "platform/Fonts.h"
#include "platform/report/QuickRep.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {
long PeakMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir out; // the PDF goes here, outside the watched temporary folder
    QTemporaryDir tmp;
    qputenv("TMPDIR", tmp.path().toUtf8());
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    const int pages = 1000, rowsPerPage = 10, texts = 16;

    TQuickRep report;
    report.Orientation = poLandscape;
    report.TopMargin = report.BottomMargin = report.LeftMargin = report.RightMargin = 12.7;
    report.KeepPageItems = false; // as the PDF command prepares: the converter records, nothing is previewed
    report.Font = TQRFont{QStringLiteral(u"ＭＳ ゴシック"), -12};
    TQRBand* header = report.AddBand(rbPageHeader);
    header->Height = 30;
    TQRBand* columns = report.AddBand(rbColumnHeader);
    columns->Height = 20;
    TQRBand* detail = report.AddBand(rbDetail);
    detail->Height = 60;
    TQRBand* footer = report.AddBand(rbPageFooter);
    footer->Height = 40;
    auto* title = new TQRLabel(header);
    title->Caption = QStringLiteral(u"顧客一覧表");
    title->Width = 1027;
    title->Height = 22;
    title->Alignment = taCenter;
    auto* pageLabel = new TQRLabel(footer);
    pageLabel->Top = 20;
    pageLabel->Height = 13;
    pageLabel->Width = 1027;
    pageLabel->Alignment = taCenter;
    auto* picture = new TQRImage(detail);
    picture->Left = 1;
    picture->Top = 2;
    picture->Width = 53;
    picture->Height = 56;
    std::vector<TQRMemo*> cells;
    for (int i = 0; i < texts; ++i) {
        auto* frame = new TQRShape(detail);
        frame->Left = 55 + i * 60;
        frame->Width = 60;
        frame->Height = 60;
        auto* memo = new TQRMemo(detail);
        memo->Left = 56 + i * 60;
        memo->Top = 2;
        memo->Width = 58;
        memo->Height = 57;
        cells.push_back(memo);
    }
    nsQRepPDF pdf;
    int row = 0;
    report.BeforePrint = [&](TQuickRep& r) {
        pdf.SetPaper(r.PaperSize, r.Orientation, 0, 0);
        pdf.SetReportSize(r.Width(), r.Height());
        pdf.SetZoom(r.Zoom);
    };
    report.OnStartPage = [&](TQuickRep& r) { pageLabel->Caption = QStringLiteral("(%1/%2)").arg(r.PageNumber()).arg(pages); };
    report.OnNeedData = [&](TQuickRep&, bool& more) {
        if (row == pages * rowsPerPage)
            return;
        QImage cell(53, 56, QImage::Format_RGB32); // every row its own picture, as the list makes them
        cell.fill(QColor::fromHsv(row % 360, 160, 230));
        picture->Picture = cell;
        for (int i = 0; i < texts; ++i)
            cells[static_cast<size_t>(i)]->Lines = QStringList{QStringLiteral(u"東京都千代田区%1-%2").arg(row).arg(i)};
        ++row;
        more = true;
    };
    report.OnBandPlaced = [&](const TQRBand& band, int page, int left, int top) {
        pdf.AddPlacedBand(page, band, left, top);
    };

    QElapsedTimer timer;
    timer.start();
    report.Prepare();
    const qint64 prepareMs = timer.elapsed();
    const long prepareMB = PeakMB();
    const QString file = out.filePath(QStringLiteral("list.pdf"));
    timer.restart();
    const bool written = pdf.WritePdf(file);
    const qint64 writeMs = timer.elapsed();
    // Qt keeps its own runtime folder in the temporary folder when XDG_RUNTIME_DIR is unset; it is not ours.
    QStringList leftNames = QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    leftNames.removeIf([](const QString& n) { return n.startsWith(QStringLiteral("runtime-")); });
    const qsizetype left = leftNames.size();
    for (const QString& n : leftNames)
        std::printf("left behind: %s\n", qPrintable(n));

    std::printf("pages prepared:        %d (rows %d, pictures %d, text boxes %d)\n", report.PageCount(), row, row,
                row * texts);
    std::printf("prepare + record:      %lld ms\n", static_cast<long long>(prepareMs));
    std::printf("peak after prepare:    %ld MB\n", prepareMB);
    std::printf("WritePdf:              %lld ms (%s, %lld bytes)\n", static_cast<long long>(writeMs),
                written ? "written" : "FAILED", static_cast<long long>(QFileInfo(file).size()));
    std::printf("total:                 %lld ms (goal < 5000)\n", static_cast<long long>(prepareMs + writeMs));
    std::printf("peak memory:           %ld MB (goal < 500)\n", PeakMB());
    std::printf("temporary files left:  %lld\n", static_cast<long long>(left));
    return written && left == 0 ? 0 : 1;
}
