/*
 * Reads the test-log switch from the environment and appends newline-ended UTF-8 lines to the file
 * it names, opening and closing the file for each line so that nothing stays buffered between
 * calls; EscapeForTestLog keeps a text on one such line.
 */
#include "platform/TestLog.h"

#if LEDGORA_TEST_HOOKS

#include <QFile>

QString TestLogPath()
{
    return qEnvironmentVariable("LEDGORA_TEST_LOG");
}

bool AppendTestLogLine(const QString& line)
{
    const QString path = TestLogPath();
    if (path.isEmpty())
        return false;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray bytes = line.toUtf8() + '\n';
    const bool ok = f.write(bytes) == bytes.size();
    // close() flushes, and an error from that flush stays in error(), so a short write that shows
    // only at flush still makes this return false.
    f.close();
    return ok && f.error() == QFileDevice::NoError;
}

QString EscapeForTestLog(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        default:
            out += c;
        }
    }
    return out;
}

#endif
