#include "data/PhotoFolder.h"

#include "platform/ExeDir.h"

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

QString PhotoFileName(const QString& number, const QString& typeText)
{
    QString name = number;
    for (QChar& c : name) {
        const char16_t u = c.unicode();
        const bool kept = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') ||
                          u == u'-' || u == u'_';
        if (!kept)
            c = QLatin1Char('_');
    }
    return name + QLatin1Char('.') + typeText;
}
