#include "output/Nssendmail.h"

#include "platform/Opener.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace {

bool IsAsciiLetterOrDigit(char32_t c)
{
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9');
}

void AppendEscape(QString& out, unsigned value, int minDigits)
{
    out += u'%';
    out += QString::number(value, 16).toUpper().rightJustified(minDigits, u'0');
}

// Appends the UTF-8 bytes of one code point, each escaped.
void AppendUtf8Escaped(QString& out, char32_t c)
{
    unsigned char bytes[4];
    int n = 0;
    if (c < 0x80) {
        bytes[n++] = static_cast<unsigned char>(c);
    } else if (c < 0x800) {
        bytes[n++] = static_cast<unsigned char>(0xC0 | (c >> 6));
        bytes[n++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        bytes[n++] = static_cast<unsigned char>(0xE0 | (c >> 12));
        bytes[n++] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        bytes[n++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    } else {
        bytes[n++] = static_cast<unsigned char>(0xF0 | (c >> 18));
        bytes[n++] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
        bytes[n++] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        bytes[n++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    }
    for (int i = 0; i < n; ++i)
        AppendEscape(out, bytes[i], 2);
}

template <typename KeepLiteral> QString EncodeUtf8(QStringView text, KeepLiteral keep)
{
    QString out;
    out.reserve(text.size() * 3);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        char32_t c = unit;
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            c = QChar::surrogateToUcs4(unit, text[i + 1].unicode());
            ++i;
        } else if (QChar::isSurrogate(unit)) {
            c = 0xFFFD;
        }
        if (keep(c))
            out += QChar(static_cast<char16_t>(c));
        else
            AppendUtf8Escaped(out, c);
    }
    return out;
}

// The application's windows stay disabled while the mail program is handed the URL, as the shell
// call did on Windows; the list of windows that were disabled here is what is enabled again.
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
    return EncodeUtf8(text, IsAsciiLetterOrDigit);
}

QString PercentEncodeMailAddress(QStringView address)
{
    return EncodeUtf8(address, [](char32_t c) {
        return IsAsciiLetterOrDigit(c) || c == U'@' || c == U'.' || c == U'-' || c == U'_' || c == U'+';
    });
}

QString PercentEncodeUtf16(QStringView text)
{
    QString out;
    out.reserve(text.size() * 3);
    for (const QChar unit : text) {
        if (IsAsciiLetterOrDigit(unit.unicode()))
            out += unit;
        else
            AppendEscape(out, unit.unicode(), 2);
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
