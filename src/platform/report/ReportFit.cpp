#include "platform/report/ReportFit.h"

#include <QFontMetrics>

#include <algorithm>

namespace {

// Breaks a line so that every piece fits the width: after the last blank that keeps the piece inside,
// else at a character, as the PDF writer does. Every piece holds at least one character.
QStringList BreakAtCharacters(const QString& line, const QFontMetrics& metrics, int width)
{
    QStringList pieces;
    if (metrics.horizontalAdvance(line) <= width)
        return {line};
    qsizetype start = 0;
    while (start < line.size()) {
        int used = 0;
        qsizetype pos = start;
        qsizetype lastBlankEnd = -1;
        while (pos < line.size()) {
            // Keep surrogate pairs together.
            const qsizetype n = (line.at(pos).isHighSurrogate() && pos + 1 < line.size()) ? 2 : 1;
            const int w = metrics.horizontalAdvance(line.mid(pos, n));
            if (pos > start && used + w > width)
                break;
            used += w;
            pos += n;
            if (line.at(pos - 1) == QLatin1Char(' '))
                lastBlankEnd = pos;
        }
        qsizetype end = pos;
        if (pos < line.size() && line.at(pos) != QLatin1Char(' ') && lastBlankEnd > start)
            end = lastBlankEnd;
        pieces.append(line.mid(start, end - start));
        // Blanks at a break end the line; the next line does not start with them.
        while (end < line.size() && line.at(end) == QLatin1Char(' '))
            ++end;
        start = end;
    }
    return pieces;
}

} // namespace

TQRFont QRSmallerFont(const TQRFont& font)
{
    TQRFont smaller = font;
    smaller.Height = font.Height < 0 ? font.Height + 1 : font.Height - 1;
    return smaller;
}

int QRLineHeight(const TQRFont& font, double zoom, bool tight)
{
    const QFont qfont = font.ToQFont(zoom);
    const int spacing = QFontMetrics(qfont).height();
    return tight ? std::min(spacing, qfont.pixelSize()) : spacing;
}

QStringList QRPaintedLines(const QStringList& lines, const TQRFont& font, int width, bool wordWrap, double zoom)
{
    if (!wordWrap)
        return lines;
    const QFontMetrics metrics(font.ToQFont(zoom));
    QStringList painted;
    for (const QString& line : lines)
        painted += BreakAtCharacters(line, metrics, width);
    return painted;
}

bool QRLinesFitBox(const QStringList& lines, const TQRFont& font, int width, int height, double zoom, bool tight)
{
    const QFontMetrics metrics(font.ToQFont(zoom));
    if (static_cast<long long>(lines.size()) * QRLineHeight(font, zoom, tight) > height)
        return false;
    for (const QString& line : lines)
        if (metrics.horizontalAdvance(line) > width)
            return false;
    return true;
}

void QRFitLabelToWidth(TQRLabel& label, const TQRFont& designed, int room, double zoom)
{
    label.Font =
        QRFitFont(designed, [&](const TQRFont& font) { return QRTextWidth(font, label.Caption, zoom) <= room; });
}
