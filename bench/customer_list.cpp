// The customer list of 1,000 and 10,000 customers, each with a photograph (and 10,000 of which one
// in ten has one), as the list commands make it: the preparation that counts the pages, the preparation that records
// the PDF, WritePdf; and the preparation of the preview for comparison. Prints the time of each step, the peak memory
// and whether a temporary file was left behind.
#include "data/Customercdef.h"
#include "output/CustomerListPrintQR.h"
#include "platform/ExeDir.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

// Same measure as ru_maxrss in kilobytes divided down to megabytes; the value is a running peak
// that never falls.
long PeakMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// A 120 x 160 JPEG portrait-like picture, one of a few shades.
QByteArray Photo(int shade)
{
    // The hue comes from shade * 37 % 360, so shade 2 gives 74; the 16 shades used give 16
    // distinct pictures.
    QImage image(120, 160, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(shade * 37 % 360, 90, 220));
    QPainter painter(&image);
    painter.setBrush(QColor::fromHsv(shade * 53 % 360, 120, 120));
    painter.drawEllipse(30, 25, 60, 70);
    painter.drawRect(15, 100, 90, 60);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Saved as JPEG at quality 85 into memory; the bytes are written to files later.
    image.save(&buffer, "JPEG", 85);
    return bytes;
}

// Clears the global register and rebuilds it with customers 1 to count. numbers receives their
// Numbers in insertion order and becomes the rows of the report.
void FillRegister(int count, int photoEvery, const QString& photoDir, std::vector<QString>& numbers)
{
    Customers.ClearCustomers();
    numbers.clear();
    std::vector<QByteArray> photos;
    // The 16 encoded pictures are made once and reused by i % 16, so encoding time stays out of
    // the file loop.
    for (int i = 0; i < 16; ++i)
        photos.push_back(Photo(i));
    for (int i = 1; i <= count; ++i) {
        typCustomerData c;
        c.ComposeNumber(QStringLiteral("00"), i, 0);
        c.Name = QStringLiteral("山田　太郎%1").arg(i);
        c.Reading = QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ");
        c.Honorific = QStringLiteral("様");
        c.Summary = QStringLiteral("毎月第二火曜日に来店。\r\n紹介者：佐藤様（%1）").arg(i);
        c.Sex = i % 3;
        c.BloodType = i % 5;
        c.BirthYear = 1950 + i % 50;
        c.Birthday = QStringLiteral("04/12");
        c.Importance = i % 6;
        c.Company = QStringLiteral("株式会社ヴェルクレスト商事");
        c.Post = QStringLiteral("部長");
        c.ZipCode = QStringLiteral("100-0001");
        c.Address = QStringLiteral("東京都千代田区千代田一丁目%1番地").arg(i);
        c.Address2 = QStringLiteral("千代田ビルディング%1階").arg(i % 30);
        c.Phone = QStringLiteral("03-1234-5678");
        c.EMail = QStringLiteral("customer%1@example.co.jp").arg(i);
        // With photoEvery 1 every customer gets a photograph; with 10 only i = 10, 20 and so on.
        // If a file cannot be opened it is skipped, but the Photo name is still set.
        if (i % photoEvery == 0) {
            c.Photo = c.Number + QStringLiteral(".jpg");
            QFile file(photoDir + QLatin1Char('/') + c.Photo);
            if (file.open(QIODevice::WriteOnly))
                file.write(photos[static_cast<size_t>(i % 16)]);
        }
        Customers.PutCustomer(c);
        numbers.push_back(c.Number);
    }
}

// Runs three preparations in order: a counting pass, a recording pass that uses that page count,
// and a preview preparation. Returns whether the PDF was written.
bool Run(int count, int photoEvery, const QString& photoDir, const QString& outDir)
{
    std::vector<QString> numbers;
    FillRegister(count, photoEvery, photoDir, numbers);
    if (photoEvery == 1)
        std::printf("\n%d customers with photographs\n", count);
    else
        std::printf("\n%d customers, one in %d with a photograph\n", count, photoEvery);

    QElapsedTimer timer;
    timer.start();
    int pages = 0;
    {
        // This report lives in its own scope, so it is destroyed before the recording pass starts.
        TCustomerListQRListForm counting;
        counting.RowNumbers = numbers;
        // Placed items are not kept, because this pass is used only for its PageCount.
        counting.CustomerQuickRep.KeepPageItems = false;
        counting.CustomerQuickRep.Prepare();
        pages = counting.CustomerQuickRep.PageCount();
    }
    // restart returns the time since the last start and starts timing the next step.
    const qint64 countMs = timer.restart();

    TCustomerListQRListForm report;
    report.RowNumbers = numbers;
    // The total page count comes from the counting pass, so that pass has to run before this one.
    report.TotalPages = pages;
    report.PdfRecording = true;
    report.CustomerQuickRep.KeepPageItems = false;
    report.CustomerQuickRep.Prepare();
    const qint64 recordMs = timer.restart();
    const QString file = outDir + QStringLiteral("/list%1.pdf").arg(count);
    const bool written = report.PdfConverter.WritePdf(file);
    const qint64 writeMs = timer.restart();
    // Read before the preview is prepared, so this figure leaves out the preview's memory.
    const long pdfPeak = PeakMB();

    {
        // What the preview prepares: every placed control kept for painting.
        TCustomerListQRListForm preview;
        preview.RowNumbers = numbers;
        preview.TotalPages = pages;
        // KeepPageItems is left at its default here, unlike the two PDF passes.
        preview.CustomerQuickRep.Prepare();
    }
    // elapsed measures from the last restart, so this covers only the preview preparation.
    const qint64 previewMs = timer.elapsed();

    std::printf("pages:                          %d\n", pages);
    std::printf("preparation counting pages:     %lld ms\n", static_cast<long long>(countMs));
    std::printf("preparation recording the PDF:  %lld ms\n", static_cast<long long>(recordMs));
    std::printf("WritePdf:                       %lld ms (%s, %lld bytes)\n", static_cast<long long>(writeMs),
                written ? "written" : "FAILED", static_cast<long long>(QFileInfo(file).size()));
    std::printf("PDF command in all:             %lld ms%s\n", static_cast<long long>(countMs + recordMs + writeMs),
                count == 1000 ? " (goal < 3000)" : "");
    std::printf("peak memory after the PDF:      %ld MB%s\n", pdfPeak, count == 1000 ? " (goal < 400)" : "");
    std::printf("preparation for the preview:    %lld ms, peak memory %ld MB\n", static_cast<long long>(previewMs),
                PeakMB());
    // The PDF is removed so that the runs do not fill the output folder.
    QFile::remove(file);
    return written;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // All three folders are created before TMPDIR is changed, so they sit in the system temporary
    // folder and not inside the watched one.
    QTemporaryDir program;
    QTemporaryDir out;
    QTemporaryDir tmp;
    // Set before QApplication and all report work, so that temporary files created afterwards land
    // in tmp and can be counted at the end.
    qputenv("TMPDIR", tmp.path().toUtf8());
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    SetExeDirForTests(program.path());
    QDir(program.path()).mkpath(QStringLiteral("PHOTO"));
    const QString photoDir = program.path() + QStringLiteral("/PHOTO");

    bool ok = Run(1000, 1, photoDir, out.path());
    // Run is called before && ok, so every size still runs after an earlier failure.
    ok = Run(10000, 1, photoDir, out.path()) && ok;
    ok = Run(10000, 10, photoDir, out.path()) && ok;
    // The register is cleared before the leftover files are counted.
    Customers.ClearCustomers();

    // Qt keeps its own runtime folder in the temporary folder when XDG_RUNTIME_DIR is unset; it is not ours.
    QStringList left = QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    left.removeIf([](const QString& n) { return n.startsWith(QStringLiteral("runtime-")); });
    std::printf("\ntemporary files left:           %lld\n", static_cast<long long>(left.size()));
    // Exits 0 only when every PDF was written and no temporary file is left.
    return ok && left.isEmpty() ? 0 : 1;
}
