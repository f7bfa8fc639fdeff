/*
 * Routes every message box through one installed presenter, and falls back to a logging one when
 * none is set. The caption is held twice, as code-page bytes and as UTF-16, and both setters write
 * both copies so the plain and W boxes stay in step. showText builds a MessageRequest from a
 * kind's icon and buttons, asks the current presenter, and maps its platform button value to the
 * question functions' 0/1/2 results. ShowMessageWithCheck reads and writes remembered answers in
 * the user's per-user settings under one group, keyed by the percent-encoded value name, and
 * ForgetMessageCheck removes one such key or the whole group.
 */
#include "data/MessageBoxes.h"

#include "platform/Cp932.h"

#include <QSettings>
#include <QUrl>
#include <QtGlobal>

#include <atomic>
#include <memory>

namespace {

// Both captions are kept, as the program kept them: the plain boxes show the code-page caption, so a
// caption set in UTF-16 shows there with "?" for what CP932 cannot hold.
std::string& codePageCaption()
{
    // Function-local static, so it is constructed on first use and stays empty until
    // SetMessageCaption or SetMessageCaptionW is called.
    static std::string caption;
    return caption;
}

QString& wideCaption()
{
    static QString caption;
    return caption;
}

// Answers the way a user who closes the box would: OK for an OK box, No for yes/no, and Cancel
// wherever Cancel exists. It first writes the kind, caption and text to the Qt warning log.
class FallbackPresenter final : public MessagePresenter
{
public:
    int Present(const MessageRequest& request) override
    {
        qWarning("%s: %s: %s", KindName(request.kind), qUtf8Printable(request.caption), qUtf8Printable(request.text));
        switch (request.buttons) {
        case MessageButtons::Ok:
            return IdOk;
        case MessageButtons::YesNo:
            return IdNo;
        case MessageButtons::YesNoCancel:
        case MessageButtons::OkCancel:
            return IdCancel;
        }
        // Reached only for a buttons value outside the enum.
        return IdCancel;
    }
};

FallbackPresenter g_fallback;
// Starts null, so CurrentMessagePresenter hands out the fallback; being atomic, installing a
// presenter and reading it do not race.
std::atomic<MessagePresenter*> g_presenter{nullptr};

// The kind alone fixes icon and buttons; the check-box fields keep their defaults. For a
// YesNoCancel box, presenter IdYes gives 0, IdCancel gives 2, and IdNo or anything else gives 1.
// Ok and OkCancel boxes return the presenter's value unchanged, so ShowError returns IdOk (1).
int showText(QObject* owner, MessageKind kind, QString caption, QString text)
{
    MessageRequest request;
    request.owner = owner;
    request.kind = kind;
    request.icon = IconOf(kind);
    request.buttons = ButtonsOf(kind);
    request.caption = std::move(caption);
    request.text = std::move(text);
    MessagePresenter* presenter = CurrentMessagePresenter();
    const int result = presenter->Present(request);
    switch (request.buttons) {
    case MessageButtons::Ok:
        return result;
    case MessageButtons::YesNo:
        // Anything but IdYes counts as No, a closed box included.
        return result == IdYes ? 0 : 1;
    case MessageButtons::YesNoCancel:
        return result == IdYes ? 0 : result == IdCancel ? 2 : 1;
    case MessageButtons::OkCancel:
        return result;
    }
    return result;
}

// The user's own settings (QSettings' per-user store: ~/.config on Linux), one group for the answers
// of the boxes the user asked not to see again. A value name may hold any character, "/" and "\"
// included; encoded, it stays one key of that group.
constexpr const char* kCheckGroup = "DontShowAgain";

// QUrl::toPercentEncoding escapes "/" and non-ASCII characters, so "a/b" becomes
// "DontShowAgain/a%2Fb" and cannot open a subgroup. The result is plain ASCII, which is why
// fromLatin1 reads it.
QString checkKey(const QString& valueName)
{
    return QString::fromLatin1(kCheckGroup) + u'/' + QString::fromLatin1(QUrl::toPercentEncoding(valueName));
}

// Each call makes a fresh settings object; every writer syncs before the object goes out of scope.
std::unique_ptr<QSettings> userSettings()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vellcrest"),
                                       QStringLiteral("Tallyhold"));
}

} // namespace

MessagePresenter::~MessagePresenter() = default;

MessageIcon IconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error:
        return MessageIcon::Error;
    case MessageKind::Warning:
    case MessageKind::YesNoWarning:
        return MessageIcon::Warning;
    default:
        return MessageIcon::Information;
    }
}

MessageButtons ButtonsOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::YesNo:
    case MessageKind::YesNoWarning:
        return MessageButtons::YesNo;
    case MessageKind::YesNoCancel:
        return MessageButtons::YesNoCancel;
    default:
        return MessageButtons::Ok;
    }
}

const char* KindName(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error:
        return "error";
    case MessageKind::Warning:
        return "warning";
    case MessageKind::Info:
        return "info";
    case MessageKind::YesNo:
        return "yesno";
    case MessageKind::YesNoWarning:
        return "yesnowarning";
    case MessageKind::YesNoCancel:
        return "yesnocancel";
    case MessageKind::WithCheck:
        return "withcheck";
    }
    return "info";
}

MessagePresenter* SetMessagePresenter(MessagePresenter* presenter)
{
    // Returns the previous presenter, or null when the fallback was in use, so a test can restore
    // it afterwards.
    return g_presenter.exchange(presenter);
}

MessagePresenter* CurrentMessagePresenter()
{
    MessagePresenter* p = g_presenter.load();
    return p ? p : &g_fallback;
}

std::string CodePageText::Bytes() const
{
    // A non-ASCII literal was checked as UTF-8 at compile time and is converted to CP932 here;
    // bytes given at run time pass through unchanged.
    if (fromUtf8_)
        return ToCodePage(QString::fromUtf8(text_.data(), static_cast<qsizetype>(text_.size())));
    return std::string(text_);
}

void SetMessageCaption(CodePageText caption)
{
    codePageCaption() = caption.Bytes();
    // Reads the stored CP932 bytes back into UTF-16, so the W copy holds exactly what the plain
    // boxes show.
    wideCaption() = FromCodePage(codePageCaption());
}

void SetMessageCaptionW(const QString& caption)
{
    // Characters CP932 cannot hold are lost from the code-page copy only; the W copy keeps them.
    codePageCaption() = ToCodePage(caption);
    wideCaption() = caption;
}

std::string MessageCaption()
{
    return codePageCaption();
}

QString MessageCaptionW()
{
    return wideCaption();
}

namespace message_detail {

int Show(QObject* owner, MessageKind kind, std::string_view format, std::span<const FormatArg> args)
{
    // Formats in the code page first, then converts both caption and text to UTF-16 for the
    // presenter.
    return showText(owner, kind, FromCodePage(codePageCaption()), FromCodePage(FormatA(format, args)));
}

int ShowW(QObject* owner, MessageKind kind, QStringView format, std::span<const FormatArg> args)
{
    return showText(owner, kind, wideCaption(), FormatW(format, args));
}

} // namespace message_detail

int ShowMessageWithCheck(QObject* owner, const QString& text, const QString& caption, unsigned type, int defaultResult,
                         const QString& valueName)
{
    MessageRequest request;
    // The low nibble of type picks the buttons and the next nibble the icon; higher bits are
    // ignored. For example, MbYesNo | MbIconWarning (0x34) gives Yes/No with the warning icon.
    switch (type & 0x0F) {
    case MbOk:
        request.buttons = MessageButtons::Ok;
        break;
    case MbOkCancel:
        request.buttons = MessageButtons::OkCancel;
        break;
    case MbYesNoCancel:
        request.buttons = MessageButtons::YesNoCancel;
        break;
    case MbYesNo:
        request.buttons = MessageButtons::YesNo;
        break;
    default:
        // Returns before any remembered answer is read, so an unsupported button set never returns
        // a stored value.
        return -1;
    }
    // Tells whether a button id belongs to the chosen set; it vets both a remembered answer and
    // the default button.
    const auto offered = [&](int id) {
        switch (request.buttons) {
        case MessageButtons::Ok:
            return id == IdOk;
        case MessageButtons::OkCancel:
            return id == IdOk || id == IdCancel;
        case MessageButtons::YesNo:
            return id == IdYes || id == IdNo;
        case MessageButtons::YesNoCancel:
            return id == IdYes || id == IdNo || id == IdCancel;
        }
        return false;
    };

    if (!valueName.isEmpty()) {
        // A stored answer replaces the box entirely. It is returned when it is an integer the
        // current buttons offer, and defaultResult is returned otherwise.
        const QVariant remembered = userSettings()->value(checkKey(valueName));
        if (remembered.isValid()) {
            bool ok = false;
            const int answer = remembered.toInt(&ok);
            return ok && offered(answer) ? answer : defaultResult;
        }
    }

    switch (type & 0xF0) {
    case MbIconError:
        request.icon = MessageIcon::Error;
        break;
    case MbIconWarning:
        request.icon = MessageIcon::Warning;
        break;
    // MbIconInformation and any other icon value show the information icon.
    default:
        request.icon = MessageIcon::Information;
        break;
    }
    request.owner = owner;
    request.kind = MessageKind::WithCheck;
    // An empty caption falls back to the W caption set through SetMessageCaption or
    // SetMessageCaptionW.
    request.caption = caption.isEmpty() ? wideCaption() : caption;
    request.text = text;
    // A default that is not among the offered buttons becomes 0, which selects the first button.
    request.defaultButton = offered(defaultResult) ? defaultResult : 0;
    request.checkBoxText = QStringLiteral("今後、このメッセージを表示しない");
    bool checked = false;
    // The presenter writes the tick state through this pointer; it points at a local that lives
    // until Present returns.
    request.checked = &checked;
    const int answer = CurrentMessagePresenter()->Present(request);
    // Cancel is never remembered, so a ticked box followed by Cancel still shows the next time.
    if (checked && answer != IdCancel && !valueName.isEmpty()) {
        const std::unique_ptr<QSettings> settings = userSettings();
        settings->setValue(checkKey(valueName), answer);
        settings->sync();
    }
    return answer;
}

void ForgetMessageCheck(const QString& valueName)
{
    const std::unique_ptr<QSettings> settings = userSettings();
    // An empty name removes the whole DontShowAgain group, forgetting every remembered answer.
    settings->remove(valueName.isEmpty() ? QString::fromLatin1(kCheckGroup) : checkKey(valueName));
    settings->sync();
}
