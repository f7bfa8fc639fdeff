#include "output/Nssendmail.h"

#include "platform/Opener.h"

#include <QApplication>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <vector>

namespace {

bool IsAsciiLetterOrDigit(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

// The text in UTF-8, percent-encoded: ASCII letters and digits, the URL's unreserved "-._~" except
// those in escaped, and the characters of kept stay. A lone surrogate half, which UTF-8 cannot hold,
// is sent as U+FFFD.
QString EncodeUtf8(QStringView text, const QByteArray& kept, const QByteArray& escaped)
{
    QString whole = text.toString();
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (whole[i].isHighSurrogate() && i + 1 < whole.size() && whole[i + 1].isLowSurrogate())
            ++i;
        else if (whole[i].isSurrogate())
            whole[i] = QChar::ReplacementCharacter;
    }
    return QString::fromLatin1(QUrl::toPercentEncoding(whole, kept, escaped));
}

// The application's windows stay disabled while the mail program is handed the URL, so no command
// runs meanwhile; the list of windows that were disabled here is what is enabled again.
class TaskWindowsDisabled
{
public:
    TaskWindowsDisabled()
    {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        focus_ = QApplication::focusWidget();
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->isEnabled()) {
                window->setEnabled(false);
                disabled_.emplace_back(window);
            }
        }
    }
    ~TaskWindowsDisabled()
    {
        for (const QPointer<QWidget>& window : disabled_)
            if (window)
                window->setEnabled(true);
        // Disabling a window takes the focus from its widgets; the user goes on where they were.
        if (focus_ && focus_->isEnabled() && focus_->isVisible())
            focus_->setFocus(Qt::OtherFocusReason);
    }
    TaskWindowsDisabled(const TaskWindowsDisabled&) = delete;
    TaskWindowsDisabled& operator=(const TaskWindowsDisabled&) = delete;

private:
    std::vector<QPointer<QWidget>> disabled_;
    QPointer<QWidget> focus_;
};

} // namespace

QString PercentEncodeUtf8(QStringView text)
{
    return EncodeUtf8(text, QByteArray(), QByteArrayLiteral("-._~"));
}

QString PercentEncodeMailAddress(QStringView address)
{
    return EncodeUtf8(address, QByteArrayLiteral("@+"), QByteArrayLiteral("~"));
}

QString PercentEncodeUtf16(QStringView text)
{
    QString out;
    out.reserve(text.size() * 3);
    for (const QChar unit : text) {
        if (IsAsciiLetterOrDigit(unit.unicode())) {
            out += unit;
        } else {
            out += u'%';
            out += QString::number(unit.unicode(), 16).toUpper().rightJustified(2, u'0');
        }
    }
    return out;
}

QString MailtoUrl(const typSendMailData& message)
{
    return QStringLiteral("mailto:") + PercentEncodeMailAddress(message.ToAddress) + QStringLiteral("?subject=") +
           PercentEncodeUtf8(message.Subject) + QStringLiteral("&body=") + PercentEncodeUtf8(message.Body);
}

bool SendMailByMailto(const typSendMailData& message)
{
    const TaskWindowsDisabled disabled;
    return OpenTarget(MailtoUrl(message));
}

void MakeMapiRecipient(MapiRecipDesc& descriptor, std::uint32_t recipClass, const char* name, const char* address)
{
    descriptor = MapiRecipDesc{};
    descriptor.ulRecipClass = recipClass;
    descriptor.lpszName = name ? name : "";
    descriptor.lpszAddress = address ? address : "";
}
