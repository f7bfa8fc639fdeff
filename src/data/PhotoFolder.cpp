/*
 * Builds photograph paths inside the PHOTO folder beside the program, turns a number into a bare
 * file name and recognises such names, so no composed or stored name reaches a file outside the
 * folder.
 */
#include "data/PhotoFolder.h"

#include "platform/ExeDir.h"

#include <algorithm>

QString PhotoFolderPath()
{
    return GetExeDir() + QStringLiteral("/PHOTO");
}

QString PhotoFilePath(const QString& photoName)
{
    if (photoName.isEmpty() || photoName == QStringLiteral(".") || photoName == QStringLiteral(".."))
        return QString();
    for (QChar c : photoName)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() == 0)
            return QString();
    return PhotoFolderPath() + QLatin1Char('/') + photoName;
}

namespace {

// The characters of a number that a photograph's name keeps as they are.
bool keptInPhotoName(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'-' ||
           u == u'_';
}

} // namespace

QString PhotoFileName(const QString& number, const QString& typeText)
{
    QString name = number;
    // Each character outside the kept set becomes "_", so "AB 7/x" with "PNG" gives "AB_7_x.PNG".
    for (QChar& c : name)
        if (!keptInPhotoName(c))
            c = QLatin1Char('_');
    return name + QLatin1Char('.') + typeText;
}

bool IsPhotoFileName(const QString& name)
{
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    // indexOf gives -1 without a dot and 0 for a leading dot; both are refused.
    if (dot < 1)
        return false;
    const QStringView number = QStringView(name).left(dot);
    const QStringView type = QStringView(name).mid(dot + 1);
    // The type is everything after the first dot and must match exactly, letter case included, so
    // "A.B.PNG" and "A.png" fail.
    return std::all_of(number.begin(), number.end(), keptInPhotoName) &&
           (type == u"BMP" || type == u"JPEG" || type == u"PNG");
}
