#include "platform/Opener.h"

#if LEDGORA_TEST_HOOKS
#include "platform/TestLog.h"
#endif

#include <QFileInfo>
#include <QProcess>

#include <atomic>

namespace {

std::atomic<Opener*> g_opener{nullptr};

// "scheme:" as in RFC 3986: a letter, then letters, digits, "+", "-" or "."; two characters at least,
// so a drive-letter-like "C:" is not taken for one.
bool hasScheme(const QString& target)
{
    const qsizetype colon = target.indexOf(u':');
    if (colon < 2)
        return false;
    for (qsizetype i = 0; i < colon; ++i) {
        const char16_t c = target[i].unicode();
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        const bool other = (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
        if (!(letter || (i > 0 && other)))
            return false;
    }
    return true;
}

} // namespace

Opener::~Opener() = default;

bool XdgOpener::Open(const QString& target)
{
    if (target.isEmpty())
        return false;
    // ShellExecute failed at once for a file that is not there; xdg-open would only fail later, where
    // nobody sees it.
    if (!hasScheme(target) && !QFileInfo::exists(target))
        return false;
    return QProcess::startDetached(QStringLiteral("xdg-open"), {target});
}

#if LEDGORA_TEST_HOOKS
bool TestLogOpener::Open(const QString& target)
{
    return AppendTestLogLine(QStringLiteral("open ") + EscapeForTestLog(target));
}
#endif

Opener* SetOpener(Opener* opener)
{
    return g_opener.exchange(opener);
}

Opener* CurrentOpener()
{
    return g_opener.load();
}

bool OpenTarget(const QString& target)
{
    Opener* opener = g_opener.load();
    if (!opener) {
        qWarning("no opener installed; not opening %s", qUtf8Printable(target));
        return false;
    }
    return opener->Open(target);
}

std::unique_ptr<Opener> InstallProgramOpener()
{
    std::unique_ptr<Opener> opener;
#if LEDGORA_TEST_HOOKS
    if (!TestLogPath().isEmpty())
        opener = std::make_unique<TestLogOpener>();
#endif
    if (!opener)
        opener = std::make_unique<XdgOpener>();
    SetOpener(opener.get());
    return opener;
}
