// Clipboard of XnsGrid: blocks of display texts as TAB/LF text. Lines and fields have no size limit.
#include "controls/Xnsgrid.h"

#include <QClipboard>
#include <QGuiApplication>

std::vector<QStringView> SplitAtChar(QStringView buffer, QChar separator)
{
    std::vector<QStringView> fields;
    // An empty line yields no fields, but "a\tb\t" yields "a", "b" and "".
    if (buffer.isEmpty())
        return fields;
    qsizetype start = 0;
    while (true) {
        const qsizetype at = buffer.indexOf(separator, start);
        if (at < 0) {
            fields.push_back(buffer.mid(start));
            return fields;
        }
        fields.push_back(buffer.mid(start, at - start));
        start = at + 1;
    }
}

QString XnsGrid::CellsText(int ALeft, int ARight, int ATop, int ABottom)
{
    QString text;
    for (int r = ATop; r <= ABottom; ++r) {
        for (int c = ALeft; c <= ARight; ++c) {
            // Texts pass through OnDispCellStr, so the clipboard gets what is displayed, not what
            // is stored. A 2x2 block gives "a\tb\nc\td" with no final LF.
            text += GetDispText(r, c);
            if (c < ARight)
                text += QLatin1Char('\t');
        }
        if (r < ABottom)
            text += QLatin1Char('\n');
    }
    return text;
}

bool XnsGrid::CopyCellsToClipboard(int ALeft, int ARight, int ATop, int ABottom)
{
    const QString text = CellsText(ALeft, ARight, ATop, ABottom);
    QGuiApplication::clipboard()->setText(text);
    return true;
}

bool XnsGrid::CutCellsToClipboard(int ALeft, int ARight, int ATop, int ABottom)
{
    const bool result = CopyCellsToClipboard(ALeft, ARight, ATop, ABottom);
    // Exactly the block that went to the clipboard is emptied.
    ClearCells(
        TGridRect{std::min(ALeft, ARight), std::min(ATop, ABottom), std::max(ALeft, ARight), std::max(ATop, ABottom)});
    return result;
}

void XnsGrid::ClearCells(const TGridRect& Rect)
{
    for (int r = Rect.Top; r <= Rect.Bottom; ++r) {
        for (int c = Rect.Left; c <= Rect.Right; ++c)
            PutCellWithEvent(r, c, QString());
    }
}

bool XnsGrid::PasteFromClipboard(int ATop, int ALeft)
{
    const QString text = QGuiApplication::clipboard()->text();
    // Lines end at CR LF, CR or LF; a break at the very end gives no empty last line.
    int lineNo = 0;
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype end = start;
        // The scan stops at the first CR or LF, so fields never contain either.
        while (end < n && text.at(end) != QLatin1Char('\r') && text.at(end) != QLatin1Char('\n'))
            ++end;
        const QStringView line = QStringView(text).mid(start, end - start);
        // A blank line yields no fields and writes nothing, but still moves on to the next row.
        const std::vector<QStringView> fields = SplitAtChar(line, QLatin1Char('\t'));
        for (size_t j = 0; j < fields.size(); ++j) {
            // Each field goes through PutCellWithEvent, so OnSetEditText fires per cell. Fields
            // beyond ColCount are stored too.
            PutCellWithEvent(ATop + lineNo, ALeft + int(j), fields[j].toString());
            InvalidateCell(ALeft + int(j), ATop + lineNo);
        }
        ++lineNo;
        // CR followed by LF counts as one break. For "a\tb\r\nc", the first row gets a and b and
        // the next row gets c.
        if (end < n && text.at(end) == QLatin1Char('\r') && end + 1 < n && text.at(end + 1) == QLatin1Char('\n'))
            ++end;
        start = end + 1;
    }
    return true;
}
