#pragma once
// Every message the program shows goes through these functions: an error, warning or information
// box with an OK button, and three questions. Each formats its text printf-style (platform/Printf.h:
// no length limit, no locale) and shows it under the program's caption through the installed
// MessagePresenter.
//
// Two forms of each: the plain one takes a code-page (CP932) format (CodePageText below: CP932 bytes,
// or a UTF-8 literal of this source) and code-page "%s" texts (std::string, const char*, QByteArray:
// bytes, so a Japanese literal goes in through ToCodePage); the W form takes a UTF-16 format and
// UTF-16 "%s" texts (QString, QStringView, const char16_t*). Integers go to both. Mixing the kinds does not compile:
// pass ToCodePage(text) or FromCodePage(bytes) explicitly.
// A literal percent sign in a format is written "%%".
//
// Results: ShowError/ShowWarning/ShowInfo return the box's result (IdOk, 1). The questions return
// 0 when the user chose Yes; AskYesNo and AskYesNoWarning return 1 otherwise; AskYesNoCancel returns
// 2 for Cancel or a box closed without a choice, and 1 for No.

#include "data/MessagePresenter.h"
#include "platform/Printf.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <array>
#include <concepts>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace message_detail {
// Called only where a literal is not UTF-8; being no constant expression, it stops the compilation.
void LiteralIsNotUtf8_PassCodePageBytesAsStdStringView();
} // namespace message_detail

// The code-page format of a plain box, or the code-page caption. Bytes given at run time
// (std::string, std::string_view, QByteArray) are CP932 already. A string literal is text of this
// source, which is UTF-8, not CP932: a plain ASCII one is the same bytes in both, and one holding
// Japanese is converted to CP932 here, so ShowError(this, "郵便番号の桁数が７桁ではありません。")
// shows what it says instead of UTF-8 read as CP932. A literal that is not UTF-8 (CP932 written as
// escapes) does not compile: pass it as a std::string_view.
class CodePageText
{
public:
    template <std::size_t N>
    consteval CodePageText(const char (&literal)[N]) : text_(literal, N - 1), fromUtf8_(!isAscii(text_))
    {
        if (fromUtf8_ && !isUtf8(text_))
            message_detail::LiteralIsNotUtf8_PassCodePageBytesAsStdStringView();
    }
    CodePageText(std::string_view bytes) : text_(bytes) {}
    CodePageText(const std::string& bytes) : text_(bytes) {}
    CodePageText(const QByteArray& bytes) : text_(bytes.constData(), static_cast<std::size_t>(bytes.size())) {}

    // The text as CP932 bytes.
    std::string Bytes() const;

private:
    static constexpr bool isAscii(std::string_view s)
    {
        for (char c : s)
            if (static_cast<unsigned char>(c) >= 0x80)
                return false;
        return true;
    }
    static constexpr bool isUtf8(std::string_view s)
    {
        for (std::size_t i = 0; i < s.size();) {
            const auto c = static_cast<unsigned char>(s[i]);
            const std::size_t n = c < 0x80                 ? 1
                                  : c >= 0xC2 && c <= 0xDF ? 2
                                  : c >= 0xE0 && c <= 0xEF ? 3
                                  : c >= 0xF0 && c <= 0xF4 ? 4
                                                           : 0;
            if (n == 0 || i + n > s.size())
                return false;
            for (std::size_t k = 1; k < n; ++k)
                if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                    return false;
            i += n;
        }
        return true;
    }

    std::string_view text_;
    bool fromUtf8_ = false;
};

// Sets the caption of every box. The code-page form converts to UTF-16 for the W boxes; the W form
// converts to the code page (a character CP932 cannot hold becomes "?") for the plain boxes.
void SetMessageCaption(CodePageText caption);
void SetMessageCaptionW(const QString& caption);
std::string MessageCaption();   // as the plain boxes show it (code page)
QString MessageCaptionW();      // as the W boxes show it

template <typename T>
concept MessageNumberArg = (std::integral<T> && !std::same_as<T, bool>) || std::floating_point<T>;
template <typename T>
concept CodePageMessageArg = MessageNumberArg<T> || std::convertible_to<const T&, std::string_view> ||
                             std::same_as<T, QByteArray>;
template <typename T>
concept WideMessageArg = (MessageNumberArg<T> && !std::same_as<T, char>) || std::same_as<T, QString> ||
                         std::same_as<T, QStringView> || std::same_as<T, QChar> ||
                         std::convertible_to<const T&, const char16_t*>;

namespace message_detail {
int Show(QObject* owner, MessageKind kind, std::string_view format, std::span<const FormatArg> args);
int ShowW(QObject* owner, MessageKind kind, QStringView format, std::span<const FormatArg> args);

template <typename T>
FormatArg toArg(const T& v)
{
    if constexpr (std::convertible_to<const T&, std::string_view> && !std::same_as<T, QByteArray>)
        return FormatArg(std::string_view(v));
    else if constexpr (std::convertible_to<const T&, const char16_t*>)
        return FormatArg(static_cast<const char16_t*>(v));
    else
        return FormatArg(v);
}
} // namespace message_detail

#define LEDGORA_MESSAGE_FUNCTION(name, kind)                                                            \
    template <CodePageMessageArg... Args>                                                               \
    int name(QObject* owner, CodePageText format, const Args&... args)                                  \
    {                                                                                                   \
        const std::array<FormatArg, sizeof...(Args)> list{message_detail::toArg(args)...};              \
        return message_detail::Show(owner, kind, format.Bytes(), list);                                 \
    }                                                                                                   \
    template <WideMessageArg... Args>                                                                   \
    int name##W(QObject* owner, QStringView format, const Args&... args)                                \
    {                                                                                                   \
        const std::array<FormatArg, sizeof...(Args)> list{message_detail::toArg(args)...};              \
        return message_detail::ShowW(owner, kind, format, list);                                        \
    }

// Error icon, OK button.
LEDGORA_MESSAGE_FUNCTION(ShowError, MessageKind::Error)
// Warning icon, OK button.
LEDGORA_MESSAGE_FUNCTION(ShowWarning, MessageKind::Warning)
// Information icon, OK button.
LEDGORA_MESSAGE_FUNCTION(ShowInfo, MessageKind::Info)
// Information icon, Yes and No: 0 for Yes, 1 otherwise.
LEDGORA_MESSAGE_FUNCTION(AskYesNo, MessageKind::YesNo)
// Warning icon, Yes and No: 0 for Yes, 1 otherwise.
LEDGORA_MESSAGE_FUNCTION(AskYesNoWarning, MessageKind::YesNoWarning)
// Information icon, Yes, No and Cancel: 0 for Yes, 2 for Cancel or closing, 1 for No.
LEDGORA_MESSAGE_FUNCTION(AskYesNoCancel, MessageKind::YesNoCancel)

#undef LEDGORA_MESSAGE_FUNCTION

// Type flags of ShowMessageWithCheck, with the platform's values: one set of buttons, one icon.
inline constexpr unsigned MbOk = 0x00;
inline constexpr unsigned MbOkCancel = 0x01;
inline constexpr unsigned MbYesNoCancel = 0x03;
inline constexpr unsigned MbYesNo = 0x04;
inline constexpr unsigned MbIconError = 0x10;
inline constexpr unsigned MbIconWarning = 0x30;
inline constexpr unsigned MbIconInformation = 0x40;

// A box with a "do not show again" check box. When the user ticks it and chooses a button other than
// Cancel, the answer is remembered for this user under valueName (in the user's own settings, never in
// the program's folder), and later calls with that name return it at once without showing the box.
// An empty valueName remembers nothing. The caption is the given one, or the program's caption when
// it is empty; defaultResult (IdOk, IdYes, IdNo, IdCancel) names the button Enter chooses and is
// returned for a remembered answer that cannot be read back. Returns the platform's button values
// (IdOk, IdCancel, IdYes, IdNo), or -1 for buttons the type does not name (abort/retry/ignore).
int ShowMessageWithCheck(QObject* owner, const QString& text, const QString& caption, unsigned type, int defaultResult,
                         const QString& valueName);

// Forgets the remembered answer of a valueName (or every one when the name is empty), so that the box
// shows again.
void ForgetMessageCheck(const QString& valueName);
