/*
 * Runs the poppler command-line tools through RunChild and parses their standard output into page
 * sizes, text, words, font names, image rows and rendered pages. The helpers call RunTool without
 * asking for its status, so a tool that fails gives them empty or partial output to parse rather
 * than an error.
 */
#include "support/PopplerTools.h"

#include "support/ChildProcess.h"

#include <QRegularExpression>
#include <QTemporaryDir>

QString RunTool(const QString& program, const QStringList& args, bool* ok)
{
    ChildRun run;
    run.Program = program;
    run.Arguments = args;
    const ChildResult result = RunChild(run);
    if (ok)
        *ok = result.Succeeded();
    // Standard error is kept apart and dropped; only standard output comes back, read as UTF-8.
    return QString::fromStdString(result.Output);
}

std::vector<QSizeF> PdfPageSizes(const QString& path)
{
    std::vector<QSizeF> sizes;
    // The page range from 1 to 100000 makes pdfinfo print a size line for each page, not just the
    // first.
    const QString info = RunTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                            QStringLiteral("-l"), QStringLiteral("100000"), path});
    // Takes width and height from lines such as "Page    1 size: 595.276 x 841.89 pts".
    static const QRegularExpression re(QStringLiteral(R"(Page\s+\d+\s+size:\s+([0-9.]+)\s+x\s+([0-9.]+))"));
    auto it = re.globalMatch(info);
    while (it.hasNext()) {
        const auto m = it.next();
        sizes.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return sizes;
}

QString PdfText(const QString& path)
{
    return RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                                                 QStringLiteral("-")});
}

std::vector<PdfWord> PdfWords(const QString& path)
{
    std::vector<PdfWord> words;
    const QString html = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"),
                                                               QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    // Each page element starts a new page, so words after the first one get page 1, those after
    // the second page 2.
    static const QRegularExpression pageRe(QStringLiteral(R"(<page )"));
    static const QRegularExpression wordRe(QStringLiteral(
        R"re(<word xMin="([0-9.\-]+)" yMin="([0-9.\-]+)" xMax="([0-9.\-]+)" yMax="([0-9.\-]+)">([^<]*)</word>)re"));
    int page = 0;
    const QStringList lines = html.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.contains(pageRe))
            ++page;
        // Only the first word element on a line is matched.
        const auto m = wordRe.match(line);
        if (m.hasMatch()) {
            PdfWord w;
            w.Page = page;
            w.XMin = m.captured(1).toDouble();
            w.YMin = m.captured(2).toDouble();
            w.XMax = m.captured(3).toDouble();
            w.YMax = m.captured(4).toDouble();
            w.Text = m.captured(5);
            words.push_back(w);
        }
    }
    return words;
}

QStringList PdfFonts(const QString& path)
{
    QStringList names;
    const QStringList lines = RunTool(QStringLiteral("pdffonts"), {path}).split(QLatin1Char('\n'));
    // Skips two heading lines; the font name is each row's text up to its first space, and blank
    // lines give nothing.
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QString name = lines[i].section(QLatin1Char(' '), 0, 0);
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

QStringList PdfImages(const QString& path)
{
    QStringList rows;
    const QStringList lines = RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path})
                                  .split(QLatin1Char('\n'));
    for (qsizetype i = 2; i < lines.size(); ++i) {
        // Fields are split on runs of spaces and fields 0, 3 and 4 kept, so "1 0 image 640 480
        // ..." gives "1 640 480".
        const QStringList f = lines[i].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (f.size() >= 5)
            rows.append(f[0] + QLatin1Char(' ') + f[3] + QLatin1Char(' ') + f[4]);
    }
    return rows;
}

QImage PdfRenderPage(const QString& path, int page, int dpi)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    // -singlefile writes prefix.png with no page number added; the temporary folder is removed
    // only after the image has been loaded from it.
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                                         QString::number(page), QStringLiteral("-l"), QString::number(page),
                                         QStringLiteral("-png"), QStringLiteral("-singlefile"), path, prefix});
    // If pdftoppm wrote nothing, the file is missing and the image comes back null.
    return QImage(prefix + QStringLiteral(".png"));
}
