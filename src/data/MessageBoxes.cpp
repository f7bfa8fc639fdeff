#include "data/MessageBoxes.h"

#include "platform/Cp932.h"

#include <QtGlobal>

#include <atomic>

namespace {

// Both captions are kept, as the program kept them: the plain boxes show the code-page caption, so a
// caption set in UTF-16 shows there with "?" for what CP932 cannot hold.
std::string& codePageCaption()
{
    static std::string caption;
    return caption;
}

QString& wideCaption()
{
    static QString caption;
    return caption;
}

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
            return IdCancel;
        }
        return IdCancel;
    }
};

FallbackPresenter g_fallback;
std::atomic<MessagePresenter*> g_presenter{nullptr};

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
        return result == IdYes ? 0 : 1;
    case MessageButtons::YesNoCancel:
        return result == IdYes ? 0 : result == IdCancel ? 2 : 1;
    }
    return result;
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
    }
    return "info";
}

MessagePresenter* SetMessagePresenter(MessagePresenter* presenter)
{
    return g_presenter.exchange(presenter);
}

MessagePresenter* CurrentMessagePresenter()
{
    MessagePresenter* p = g_presenter.load();
    return p ? p : &g_fallback;
}

std::string CodePageText::Bytes() const
{
    if (fromUtf8_)
        return ToCodePage(QString::fromUtf8(text_.data(), static_cast<qsizetype>(text_.size())));
    return std::string(text_);
}

void SetMessageCaption(CodePageText caption)
{
    codePageCaption() = caption.Bytes();
    wideCaption() = FromCodePage(codePageCaption());
}

void SetMessageCaptionW(const QString& caption)
{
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
    return showText(owner, kind, FromCodePage(codePageCaption()), FromCodePage(FormatA(format, args)));
}

int ShowW(QObject* owner, MessageKind kind, QStringView format, std::span<const FormatArg> args)
{
    return showText(owner, kind, wideCaption(), FormatW(format, args));
}

} // namespace message_detail
