#pragma once
// printf-style formatting without length limits and without the locale, over UTF-16 text
// (FormatW, as vswprintf formats the UTF-16 message boxes) and over code-page bytes (FormatA, as
// vsprintf formats the code-page ones). Arguments are typed (FormatArg), so a mismatched conversion
// cannot read garbage: it prints the argument it was given in the conversion's style where that makes
// sense, and as text otherwise.
//
// Supported: %% %s %c %d %i %u %x %X %o %f %F %e %E %g %G, the flags - + space # 0, a width and a
// precision (digits or *), and the length modifiers h hh l ll L q j z t w I I32 I64, which are accepted
// and ignored (the argument's own type decides). Widths and precisions count UTF-16 units in FormatW
// and bytes in FormatA. A conversion without its argument prints nothing; surplus arguments are
// ignored; an unknown conversion is copied as it stands.
// Text arguments of the other kind are converted: code-page text in FormatW through FromCodePage,
// UTF-16 text in FormatA through ToCodePage.

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

class FormatArg
{
public:
    enum class Kind { Signed, Unsigned, Real, Wide, Narrow, Char };

    FormatArg() = default;
    template <typename T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
                 !std::is_same_v<T, char16_t>)
    FormatArg(T v) : bits_(static_cast<int>(sizeof(T) * 8))
    {
        if constexpr (std::is_signed_v<T>) {
            kind_ = Kind::Signed;
            signed_ = v;
        } else {
            kind_ = Kind::Unsigned;
            unsigned_ = v;
        }
    }
    FormatArg(bool v) : kind_(Kind::Signed), signed_(v ? 1 : 0), bits_(32) {}
    FormatArg(char c) : kind_(Kind::Char), unsigned_(static_cast<unsigned char>(c)), bits_(8) {}
    FormatArg(char16_t c) : kind_(Kind::Char), unsigned_(c), bits_(16) {}
    FormatArg(QChar c) : kind_(Kind::Char), unsigned_(c.unicode()), bits_(16) {}
    FormatArg(double v) : kind_(Kind::Real), real_(v) {}
    FormatArg(const QString& s) : kind_(Kind::Wide), wide_(s) {}
    FormatArg(QStringView s) : kind_(Kind::Wide), wide_(s) {}
    FormatArg(const char16_t* s) : kind_(Kind::Wide), wide_(s ? QStringView(s) : QStringView(u"(null)")) {}
    FormatArg(std::string_view s) : kind_(Kind::Narrow), narrow_(s) {}
    FormatArg(const std::string& s) : kind_(Kind::Narrow), narrow_(s) {}
    FormatArg(const char* s) : kind_(Kind::Narrow), narrow_(s ? std::string_view(s) : std::string_view("(null)")) {}
    FormatArg(const QByteArray& s) : kind_(Kind::Narrow), narrow_(s.constData(), static_cast<size_t>(s.size())) {}

    Kind kind() const { return kind_; }
    std::int64_t signedValue() const { return signed_; }
    std::uint64_t unsignedValue() const { return unsigned_; }
    double realValue() const { return real_; }
    QStringView wide() const { return wide_; }
    std::string_view narrow() const { return narrow_; }
    int bits() const { return bits_; } // width of the original integer type

private:
    Kind kind_ = Kind::Signed;
    std::int64_t signed_ = 0;
    std::uint64_t unsigned_ = 0;
    double real_ = 0;
    QStringView wide_;
    std::string_view narrow_;
    int bits_ = 32;
};

// UTF-16 result of a UTF-16 format.
QString FormatW(QStringView format, std::span<const FormatArg> args);

// Code-page result of a code-page format.
std::string FormatA(std::string_view format, std::span<const FormatArg> args);

// Convenience forms taking the arguments directly: FormatWith(u"%s: %d", name, count).
template <typename... Args>
QString FormatWithW(QStringView format, const Args&... args)
{
    const FormatArg list[sizeof...(Args) + 1] = {FormatArg(args)...};
    return FormatW(format, std::span<const FormatArg>(list, sizeof...(Args)));
}

template <typename... Args>
std::string FormatWithA(std::string_view format, const Args&... args)
{
    const FormatArg list[sizeof...(Args) + 1] = {FormatArg(args)...};
    return FormatA(format, std::span<const FormatArg>(list, sizeof...(Args)));
}
