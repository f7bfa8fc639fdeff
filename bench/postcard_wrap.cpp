// Cutting a postcard address into the memo's lines, in the memo's printed font. The costly addresses
// are long runs that never reach the memo's width: form feeds (which measure nothing) or combining
// marks piled on one letter before an ordinary address, as a hostile customer file can hold. Each
// figure is the median of a few runs, in milliseconds, of one call of the wrapping.
// Usage: bench_postcard_wrap [run length ...]   (default 1000 5000 20000)
#include "output/HagakiQRFrm.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLabel>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

double Median(std::vector<double> runs)
{
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

// Milliseconds for one wrapping of text, the median of runs calls; lines receives the last result.
double Measure(THagakiQRForm& form, const QString& text, int runs, QStringList& lines)
{
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer clock;
        clock.start();
        form.WrapAddress(lines, text, form.AddressMemo->Width);
        times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    return Median(times);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallFontSubstitutions();

    std::vector<int> lengths;
    for (int i = 1; i < argc; ++i)
        lengths.push_back(std::atoi(argv[i]));
    if (lengths.empty())
        lengths = {1000, 5000, 20000};

    THagakiQRForm form;
    // The font the postcard command gives the measuring label.
    form.WLabel->setFont(form.AddressMemo->Font.ToQFont(form.HagakiQuickRep.Zoom));
    const QString address =
        QString::fromUtf8("北海道札幌市中央区北一条西二丁目三番地四号室五階六七八九十番館ビルディング");
    QStringList lines;

    // An ordinary long address, the everyday case, for comparison.
    const double plain = Measure(form, address, 101, lines);
    std::printf("%-36s %9.3f ms  (%lld lines)\n", "ordinary address (38 characters)", plain,
                static_cast<long long>(lines.size()));

    struct Run
    {
        const char* name;
        QString unit;
    };
    const Run runs[] = {
        {"form feeds U+000C", QString(QChar(0x000C))},
        {"zero-width spaces U+200B", QString(QChar(0x200B))},
        {"combining marks U+0301 on e", QString(QChar(0x0301))},
    };
    for (const Run& run : runs) {
        for (const int n : lengths) {
            // The combining marks sit on one letter; the other runs stand alone.
            const QString prefix = run.unit.at(0) == QChar(0x0301) ? QStringLiteral("e") : QString();
            const QString text = prefix + run.unit.repeated(n) + address;
            const double ms = Measure(form, text, 3, lines);
            std::printf("%-28s %6d  %9.3f ms  (%lld lines)\n", run.name, n, ms, static_cast<long long>(lines.size()));
            std::fflush(stdout);
        }
    }
    return 0;
}
