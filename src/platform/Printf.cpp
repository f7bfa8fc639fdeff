/*
 * printf-style formatting of FormatArg values, producing either UTF-16 (FormatW) or code-page
 * bytes (FormatA) from one template, run. It walks the format and, for each "%" directive, parses
 * flags, width and precision into a Spec and skips length modifiers. It then sends the next
 * argument to formatInteger, formatReal, formatText or the %c branch. Each builds an ASCII prefix
 * and a body and leaves width and padding to Writer::field. The argument's own kind decides how it
 * is shown, so text given to a numeric conversion prints as text, and a number given to %s prints
 * in decimal. Text arguments move between UTF-16 and the code page through FromCodePage and
 * ToCodePage.
 */
#include "platform/Printf.h"

#include "platform/Cp932.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// width 0 means none, and precision -1 means none was given; conv is the conversion letter, or 0
// for a non-ASCII one.
struct Spec {
    bool left = false, plus = false, space = false, alt = false, zero = false;
    int width = 0;
    int precision = -1;
    char conv = 0;
};

// Output of one formatting run; Ch is char16_t (UTF-16) or char (code page).
template <typename Ch>
class Writer
{
public:
    using String = std::basic_string<Ch>;
    // The text produced so far; run returns it whole.
    String out;

    void pad(size_t n, Ch c)
    {
        out.append(n, c);
    }

    // Writes body with the conversion's width; zero padding goes after any sign or 0x prefix.
    void field(const Spec& s, std::string_view prefix, const String& body, bool zeroPadAllowed)
    {
        const size_t len = prefix.size() + body.size();
        const size_t w = s.width > 0 ? static_cast<size_t>(s.width) : 0;
        // Example with width 6, prefix "-" and body "42": the fill is 3, giving "-00042" with the
        // 0 flag, "   -42" without it, and "-42   " with "-".
        const size_t fill = w > len ? w - len : 0;
        if (s.left) {
            appendAscii(prefix);
            out += body;
            pad(fill, Ch(' '));
        } else if (s.zero && zeroPadAllowed) {
            appendAscii(prefix);
            pad(fill, Ch('0'));
            out += body;
        } else {
            pad(fill, Ch(' '));
            appendAscii(prefix);
            out += body;
        }
    }

    // Each byte widens by its unsigned value, so only ASCII keeps its meaning; prefixes and number
    // bodies are always ASCII.
    void appendAscii(std::string_view s)
    {
        for (char c : s)
            out.push_back(Ch(static_cast<unsigned char>(c)));
    }

    static String ascii(std::string_view s)
    {
        String r;
        r.reserve(s.size());
        for (char c : s)
            r.push_back(Ch(static_cast<unsigned char>(c)));
        return r;
    }
};

// The text of a Wide or Narrow argument in the output's own encoding.
template <typename Ch>
std::basic_string<Ch> textOf(const FormatArg& a);

template <>
std::basic_string<char16_t> textOf<char16_t>(const FormatArg& a)
{
    // A Narrow argument is taken as code-page bytes and decoded; a Wide one is used as it is.
    QString s;
    if (a.kind() == FormatArg::Kind::Wide)
        s = a.wide().toString();
    else
        s = FromCodePage(a.narrow());
    // QString's UTF-16 code units are copied without change.
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_t>(s.size()));
}

template <>
std::basic_string<char> textOf<char>(const FormatArg& a)
{
    // Narrow bytes pass through unchanged; Wide text is encoded into the code page.
    if (a.kind() == FormatArg::Kind::Narrow)
        return std::string(a.narrow());
    return ToCodePage(a.wide());
}

// Used with bases 8, 10 and 16. The buffer has room even for base 2, whose 64 digits are the
// longest a uint64 can need.
std::string digits(std::uint64_t v, int base, bool upper)
{
    char buf[72];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, base);
    (void)ec;
    std::string s(buf, p);
    if (upper)
        for (auto& c : s)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
    return s;
}

template <typename Ch>
void formatInteger(Writer<Ch>& w, const Spec& s, const FormatArg& a)
{
    bool negative = false;
    std::uint64_t magnitude = 0;
    const bool isSignedConv = s.conv == 'd' || s.conv == 'i';
    if (a.kind() == FormatArg::Kind::Signed) {
        const std::int64_t v = a.signedValue();
        if (isSignedConv) {
            negative = v < 0;
            // Subtracting from 0 in unsigned arithmetic gives INT64_MIN's magnitude, which a
            // signed negation cannot represent.
            magnitude = negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
        } else {
            // As the run time sees the bits of the argument's own type.
            magnitude = static_cast<std::uint64_t>(v);
            // Example: an argument reporting 32 bits with value -1 keeps only its low 32 bits, so
            // %x writes "ffffffff" rather than sixteen f's.
            if (a.bits() < 64)
                magnitude &= (std::uint64_t{1} << a.bits()) - 1;
        }
    } else if (a.kind() == FormatArg::Kind::Real) {
        // A real truncates toward zero, and NaN or infinity prints as 0. The bound literal rounds
        // to 2^64, so anything from 2^64 up saturates instead of taking an out-of-range
        // conversion.
        const double r = a.realValue();
        const double t = std::isfinite(r) ? std::trunc(r) : 0.0;
        // Only %d and %i show the sign, so %u of -3.7 writes "3".
        negative = t < 0 && isSignedConv;
        const double m = std::fabs(t);
        magnitude = m >= 18446744073709551615.0 ? std::numeric_limits<std::uint64_t>::max()
                                                : static_cast<std::uint64_t>(m);
    } else {
        magnitude = a.unsignedValue();
    }
    const int base = (s.conv == 'x' || s.conv == 'X') ? 16 : s.conv == 'o' ? 8 : 10;
    std::string body = digits(magnitude, base, s.conv == 'X');
    // The precision is a minimum digit count: "%.5d" of 42 gives "00042", and "%.0d" of 0 gives no
    // digits at all.
    if (s.precision >= 0) {
        if (s.precision == 0 && magnitude == 0)
            body.clear();
        if (body.size() < static_cast<size_t>(s.precision))
            body.insert(0, static_cast<size_t>(s.precision) - body.size(), '0');
    }
    std::string prefix;
    if (negative)
        prefix = "-";
    else if (isSignedConv && s.plus)
        prefix = "+";
    else if (isSignedConv && s.space)
        prefix = " ";
    // "#" adds 0x only to a non-zero value; octal instead gets a leading 0 when the body has none,
    // so "%#.0o" of 0 still writes "0".
    if (s.alt && magnitude != 0 && base == 16)
        prefix += s.conv == 'X' ? "0X" : "0x";
    if (s.alt && base == 8 && (body.empty() || body.front() != '0'))
        body.insert(0, 1, '0');
    // The 0 flag is ignored once a precision is given.
    w.field(s, prefix, Writer<Ch>::ascii(body), s.precision < 0);
}

template <typename Ch>
void formatReal(Writer<Ch>& w, const Spec& s, double v)
{
    std::string prefix;
    // signbit makes -0.0 print as "-0.000000". A NaN never gets "-", though it can still get "+"
    // or " " from the flags.
    if (std::signbit(v) && !std::isnan(v))
        prefix = "-";
    else if (s.plus)
        prefix = "+";
    else if (s.space)
        prefix = " ";
    const double m = std::fabs(v);
    const bool upper = s.conv == 'F' || s.conv == 'E' || s.conv == 'G';
    std::string body;
    if (std::isnan(m) || std::isinf(m)) {
        body = std::isnan(m) ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf");
        // Infinity and NaN are never zero-padded: "%05f" of infinity gives "  inf".
        w.field(s, prefix, Writer<Ch>::ascii(body), false);
        return;
    }
    const int precision = s.precision < 0 ? 6 : s.precision;
    char buf[400];
    std::to_chars_result r{};
    switch (s.conv) {
    case 'f':
    case 'F':
        // Fixed notation of a double needs at most 309 integer digits, the point and the
        // precision; the parser caps the precision at 100000.
        body.resize(330 + static_cast<size_t>(precision));
        r = std::to_chars(body.data(), body.data() + body.size(), m, std::chars_format::fixed, precision);
        body.resize(r.ec == std::errc() ? static_cast<size_t>(r.ptr - body.data()) : 0);
        break;
    case 'e':
    case 'E':
        // Limiting the digits to 350 keeps mantissa, point and exponent inside the 400-byte
        // buffer.
        r = std::to_chars(buf, buf + sizeof buf, m, std::chars_format::scientific, precision > 350 ? 350 : precision);
        body.assign(buf, r.ec == std::errc() ? r.ptr : buf);
        break;
    default: { // g, G
        // A precision of 0 counts as 1 significant digit, as %g has it.
        const int p = precision == 0 ? 1 : (precision > 350 ? 350 : precision);
        if (!s.alt) {
            // to_chars in general format with a precision behaves as printf's %.*g, trailing zeros
            // dropped.
            r = std::to_chars(buf, buf + sizeof buf, m, std::chars_format::general, p);
            body.assign(buf, r.ec == std::errc() ? r.ptr : buf);
            break;
        }
        // "#" keeps the trailing zeros that the plain form drops: choose the style as %g does, by the
        // exponent the value has once rounded to p digits, and write it with all p digits.
        r = std::to_chars(buf, buf + sizeof buf, m, std::chars_format::scientific, p - 1);
        body.assign(buf, r.ec == std::errc() ? r.ptr : buf);
        const auto e = body.find('e');
        // Example: 9.9999 with p = 3 rounds to "1.00e+01", exponent 1, so fixed with 3 - 1 - 1 = 1
        // decimal gives "10.0". 0.0001234 has exponent -4 and gets 6 decimals, "0.000123".
        const int exponent = e == std::string::npos ? 0 : std::atoi(body.c_str() + e + 1);
        if (exponent >= -4 && exponent < p) {
            body.resize(330 + static_cast<size_t>(p));
            r = std::to_chars(body.data(), body.data() + body.size(), m, std::chars_format::fixed, p - 1 - exponent);
            body.resize(r.ec == std::errc() ? static_cast<size_t>(r.ptr - body.data()) : 0);
        }
        break;
    }
    }
    // "#" always leaves a point. "%#.0e" of 3 becomes "3.e+00", and "%#g" of 123456 becomes
    // "123456.".
    if (s.alt && body.find('.') == std::string::npos) {
        const auto e = body.find('e');
        body.insert(e == std::string::npos ? body.size() : e, 1, '.');
    }
    if (upper)
        for (auto& c : body)
            if (c == 'e')
                c = 'E';
    // A finite value may be zero-padded after its sign: "%+08.2f" of 3.5 gives "+0003.50".
    w.field(s, prefix, Writer<Ch>::ascii(body), true);
}

// A number given where text was asked for.
std::string FormatArgDecimal(const FormatArg& a)
{
    switch (a.kind()) {
    case FormatArg::Kind::Signed: {
        char buf[24];
        auto [p, ec] = std::to_chars(buf, buf + sizeof buf, a.signedValue());
        (void)ec;
        return std::string(buf, p);
    }
    // Written in the shortest form that reads back to the same double, or empty if to_chars fails.
    case FormatArg::Kind::Real: {
        char buf[64];
        auto [p, ec] = std::to_chars(buf, buf + sizeof buf, a.realValue());
        return ec == std::errc() ? std::string(buf, p) : std::string();
    }
    default:
        // The Unsigned and Char kinds are written as plain decimal.
        return digits(a.unsignedValue(), 10, false);
    }
}

template <typename Ch>
void formatText(Writer<Ch>& w, const Spec& s, const FormatArg& a)
{
    std::basic_string<Ch> body;
    switch (a.kind()) {
    case FormatArg::Kind::Wide:
    case FormatArg::Kind::Narrow:
        body = textOf<Ch>(a);
        break;
    case FormatArg::Kind::Char:
        // The character's value goes in as a single code unit of the output.
        body.push_back(Ch(a.unsignedValue()));
        break;
    default:
        body = Writer<Ch>::ascii(FormatArgDecimal(a));
        break;
    }
    // The precision cuts the text to that many code units: UTF-16 units for FormatW, bytes for
    // FormatA.
    if (s.precision >= 0 && body.size() > static_cast<size_t>(s.precision))
        body.resize(static_cast<size_t>(s.precision));
    // Text is padded with blanks only; the 0 flag never applies.
    w.field(s, {}, body, false);
}

template <typename Ch>
std::basic_string<Ch> run(std::basic_string_view<Ch> f, std::span<const FormatArg> args)
{
    Writer<Ch> w;
    w.out.reserve(f.size() + 16 * args.size());
    size_t next = 0;
    // Once the arguments run out, take returns nullptr, and the conversion that asked for one
    // writes nothing.
    const auto take = [&]() -> const FormatArg* { return next < args.size() ? &args[next++] : nullptr; };
    // Reads a "*" width or precision from the next argument and clamps it to ±100000, the same cap
    // as written digits; with no argument left it gives 0.
    const auto takeInt = [&]() -> int {
        const FormatArg* a = take();
        if (!a)
            return 0;
        const std::int64_t v = a->kind() == FormatArg::Kind::Signed ? a->signedValue()
                                                                     : static_cast<std::int64_t>(a->unsignedValue());
        return v > 100000 ? 100000 : v < -100000 ? -100000 : static_cast<int>(v);
    };
    size_t i = 0;
    while (i < f.size()) {
        const Ch c = f[i];
        if (c != Ch('%')) {
            w.out.push_back(c);
            ++i;
            continue;
        }
        // start is kept so that an unfinished or unknown directive can be copied to the output
        // unchanged.
        const size_t start = i++;
        Spec s;
        for (; i < f.size(); ++i) {
            const Ch fl = f[i];
            if (fl == Ch('-'))
                s.left = true;
            else if (fl == Ch('+'))
                s.plus = true;
            else if (fl == Ch(' '))
                s.space = true;
            else if (fl == Ch('#'))
                s.alt = true;
            else if (fl == Ch('0'))
                s.zero = true;
            else
                break;
        }
        if (i < f.size() && f[i] == Ch('*')) {
            s.width = takeInt();
            // A negative "*" width means left-justified with its magnitude, as in printf.
            if (s.width < 0) {
                s.left = true;
                s.width = -s.width;
            }
            ++i;
        } else {
            for (; i < f.size() && f[i] >= Ch('0') && f[i] <= Ch('9'); ++i)
                s.width = std::min(s.width * 10 + static_cast<int>(f[i] - Ch('0')), 100000);
        }
        if (i < f.size() && f[i] == Ch('.')) {
            ++i;
            // A "." with no digits after it means precision 0.
            s.precision = 0;
            if (i < f.size() && f[i] == Ch('*')) {
                s.precision = takeInt();
                // A negative "*" precision counts as none given.
                if (s.precision < 0)
                    s.precision = -1;
                ++i;
            } else {
                for (; i < f.size() && f[i] >= Ch('0') && f[i] <= Ch('9'); ++i)
                    s.precision = std::min(s.precision * 10 + static_cast<int>(f[i] - Ch('0')), 100000);
            }
        }
        // Length modifiers: the argument's own type decides, so they are only skipped.
        for (; i < f.size(); ++i) {
            const Ch m = f[i];
            if (m == Ch('h') || m == Ch('l') || m == Ch('L') || m == Ch('q') || m == Ch('j') || m == Ch('z') ||
                m == Ch('t') || m == Ch('w'))
                continue;
            // The I64 and I32 modifiers are skipped as a whole; any other "I" is skipped alone.
            if (m == Ch('I')) {
                if (i + 2 < f.size() && ((f[i + 1] == Ch('6') && f[i + 2] == Ch('4')) ||
                                         (f[i + 1] == Ch('3') && f[i + 2] == Ch('2'))))
                    i += 2;
                continue;
            }
            break;
        }
        // A format ending inside a directive copies its rest as it stands, so "50%" stays "50%".
        if (i >= f.size()) {
            w.out.append(f.substr(start));
            break;
        }
        const Ch conv = f[i++];
        // A conversion unit outside ASCII becomes 0, which the default case echoes.
        s.conv = static_cast<std::make_unsigned_t<Ch>>(conv) < 128 ? static_cast<char>(conv) : 0;
        switch (s.conv) {
        // "%%" takes no argument, and any width given with it is ignored.
        case '%':
            w.out.push_back(Ch('%'));
            break;
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
        case 'o':
            if (const FormatArg* a = take()) {
                // Text given to an integer conversion is printed as %s, keeping only the width and
                // "-".
                if (a->kind() == FormatArg::Kind::Wide || a->kind() == FormatArg::Kind::Narrow)
                    formatText(w, Spec{s.left, false, false, false, false, s.width, -1, 's'}, *a);
                else
                    formatInteger(w, s, *a);
            }
            break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
            // Every numeric kind is turned into a double; text is printed as text.
            if (const FormatArg* a = take()) {
                if (a->kind() == FormatArg::Kind::Real)
                    formatReal(w, s, a->realValue());
                else if (a->kind() == FormatArg::Kind::Signed)
                    formatReal(w, s, static_cast<double>(a->signedValue()));
                else if (a->kind() == FormatArg::Kind::Unsigned || a->kind() == FormatArg::Kind::Char)
                    formatReal(w, s, static_cast<double>(a->unsignedValue()));
                else
                    formatText(w, Spec{s.left, false, false, false, false, s.width, -1, 's'}, *a);
            }
            break;
        case 'c':
            // Text gives its first code unit and a number its low bits as one unit; the precision
            // is dropped.
            if (const FormatArg* a = take()) {
                std::basic_string<Ch> one;
                if (a->kind() == FormatArg::Kind::Wide || a->kind() == FormatArg::Kind::Narrow) {
                    const auto t = textOf<Ch>(*a);
                    if (!t.empty())
                        one.push_back(t.front());
                } else if (a->kind() == FormatArg::Kind::Signed) {
                    one.push_back(Ch(static_cast<std::make_unsigned_t<Ch>>(a->signedValue())));
                } else {
                    one.push_back(Ch(static_cast<std::make_unsigned_t<Ch>>(a->unsignedValue())));
                }
                Spec t = s;
                t.precision = -1;
                w.field(t, {}, one, false);
            }
            break;
        case 's':
        case 'S':
            if (const FormatArg* a = take())
                formatText(w, s, *a);
            break;
        default:
            // The unknown directive is copied as written, and no argument is taken for it.
            w.out.append(f.substr(start, i - start));
            break;
        }
    }
    return w.out;
}

} // namespace

// QString stores UTF-16, so its buffer is read as char16_t units, and the result is copied back
// into a new QString.
QString FormatW(QStringView format, std::span<const FormatArg> args)
{
    const std::u16string out =
        run<char16_t>(std::u16string_view(reinterpret_cast<const char16_t*>(format.utf16()),
                                          static_cast<size_t>(format.size())),
                      args);
    return QString(reinterpret_cast<const QChar*>(out.data()), static_cast<qsizetype>(out.size()));
}

// Format and result are both bytes in the code page, and text arguments are converted to it.
std::string FormatA(std::string_view format, std::span<const FormatArg> args)
{
    return run<char>(format, args);
}
