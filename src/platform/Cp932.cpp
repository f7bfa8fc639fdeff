#include "platform/Cp932.h"

#include <array>
#include <cstdint>
#include <atomic>
#include <cerrno>
#include <iconv.h>
#include <memory>
#include <stdexcept>
#include <unordered_set>

namespace {

// iconv descriptors are opened once per thread; conversion state is reset before every call.
class Converter
{
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from))
    {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    iconv_t get() const
    {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        return cd_;
    }

private:
    iconv_t cd_;
};

bool isAscii(const char16_t* p, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i)
        if (p[i] >= 0x80)
            return false;
    return true;
}

bool isAscii(std::string_view s)
{
    for (unsigned char c : s)
        if (c >= 0x80)
            return false;
    return true;
}

bool isSurrogate(char16_t u)
{
    return u >= 0xD800 && u <= 0xDFFF;
}

// The number of units of the character at units[i]: 2 for a surrogate pair, else 1 (a lone
// surrogate is a character of its own).
qsizetype characterLength(const char16_t* units, qsizetype i, qsizetype n)
{
    const bool high = units[i] >= 0xD800 && units[i] <= 0xDBFF;
    return high && i + 1 < n && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF ? 2 : 1;
}

// This thread's converter from UTF-16 to CP932.
const Converter& encoder()
{
    static thread_local Converter conv("CP932", "UTF-16LE");
    return conv;
}

// Writes the CP932 bytes of one character (len units: one unit, a surrogate pair or a lone
// surrogate) to bytes and returns their number, or 0 when CP932 cannot hold it. A character is held
// when iconv turns it into at least one byte: iconv refuses most characters CP932 lacks, but passes
// over the tag characters U+E0000 to U+E007F without an error, and what becomes nothing is not held.
size_t encodeCharacter(const char16_t* units, qsizetype len, char (&bytes)[8])
{
    char16_t character[2] = {units[0], len == 2 ? units[1] : u'\0'};
    char* in = reinterpret_cast<char*>(character);
    size_t inLeft = static_cast<size_t>(len) * 2;
    char* dst = bytes;
    size_t outLeft = sizeof bytes;
    if (iconv(encoder().get(), &in, &inLeft, &dst, &outLeft) == static_cast<size_t>(-1) || inLeft != 0)
        return 0;
    return sizeof bytes - outLeft;
}

// Appends the CP932 bytes of one character to out, or one "?" when CP932 cannot hold it.
void appendCharacter(const char16_t* units, qsizetype len, std::string& out)
{
    char bytes[8];
    const size_t n = encodeCharacter(units, len, bytes);
    if (n == 0)
        out.push_back('?');
    else
        out.append(bytes, n);
}

// The CP932 bytes of every UTF-16 code unit outside the surrogates, as iconv gives them one by one
// (CP932 has no shift state, so a text converts as its characters do): iconv's converter costs tens
// of nanoseconds a character, which a register of 100,000 customers feels at every save. Built once,
// after a process has converted enough text to gain from it.
class EncodeTable
{
public:
    EncodeTable()
    {
        for (std::uint32_t u = 0; u < 0x10000; ++u) {
            const char16_t unit = static_cast<char16_t>(u);
            if (isSurrogate(unit))
                continue;
            char bytes[8];
            const size_t n = encodeCharacter(&unit, 1, bytes);
            if (n == 1) {
                entries_[u] = static_cast<unsigned char>(bytes[0]);
                lengths_[u] = 1;
            } else if (n == 2) {
                entries_[u] = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[0]) << 8 |
                                                         static_cast<unsigned char>(bytes[1]));
                lengths_[u] = 2;
            }
        }
    }

    // Appends the conversion of units to out: a unit CP932 cannot hold becomes one "?", and a
    // surrogate pair or a lone surrogate converts as one character, as the iconv path does.
    void Append(const char16_t* units, qsizetype n, std::string& out) const
    {
        out.reserve(out.size() + static_cast<size_t>(n) * 2);
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t u = units[i];
            if (isSurrogate(u)) {
                const qsizetype len = characterLength(units, i, n);
                appendCharacter(units + i, len, out);
                i += len - 1;
                continue;
            }
            switch (lengths_[u]) {
            case 1:
                out.push_back(static_cast<char>(entries_[u] & 0xFF));
                break;
            case 2:
                out.push_back(static_cast<char>(entries_[u] >> 8));
                out.push_back(static_cast<char>(entries_[u] & 0xFF));
                break;
            default:
                out.push_back('?');
            }
        }
    }

private:
    std::array<std::uint16_t, 0x10000> entries_{};
    std::array<std::uint8_t, 0x10000> lengths_{};
};

// The UTF-16 unit of every CP932 byte and byte pair, as iconv decodes them one by one: a byte is a
// character of its own, the lead byte of a pair, or not CP932; a pair is a character or not.
class DecodeTable
{
public:
    DecodeTable()
    {
        Converter conv("UTF-16LE", "CP932");
        const auto decode = [&](const char* bytes, size_t n, char16_t& unit, size_t& consumed) {
            char* in = const_cast<char*>(bytes);
            size_t inLeft = n;
            char* dst = reinterpret_cast<char*>(&unit);
            size_t outLeft = 2;
            const size_t r = iconv(conv.get(), &in, &inLeft, &dst, &outLeft);
            consumed = n - inLeft;
            return r == static_cast<size_t>(-1) ? errno : (outLeft == 0 ? 0 : EILSEQ);
        };
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            char16_t unit = 0;
            size_t consumed = 0;
            const int err = decode(&byte, 1, unit, consumed);
            if (err == 0 && consumed == 1) {
                kinds_[b] = Single;
                singles_[b] = unit;
            } else if (err == EINVAL) {
                kinds_[b] = Lead;
                for (int t = 0; t < 256; ++t) {
                    const char pair[2] = {byte, static_cast<char>(t)};
                    if (decode(pair, 2, unit, consumed) == 0 && consumed == 2)
                        pairs_[static_cast<size_t>(b << 8 | t)] = unit;
                }
            }
        }
    }

    // The decoding of bytes, "?" for each byte that starts no character, as the iconv path does.
    QString Decode(std::string_view bytes) const
    {
        QString out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
        char16_t* dst = reinterpret_cast<char16_t*>(out.data());
        qsizetype used = 0;
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
        const size_t n = bytes.size();
        for (size_t i = 0; i < n; ++i) {
            const unsigned char b = p[i];
            char16_t unit = u'?';
            if (kinds_[b] == Single) {
                unit = singles_[b];
            } else if (kinds_[b] == Lead && i + 1 < n) {
                if (const char16_t pair = pairs_[static_cast<size_t>(b << 8 | p[i + 1])]; pair != 0) {
                    unit = pair;
                    ++i;
                }
            }
            dst[used++] = unit;
        }
        out.truncate(used);
        return out;
    }

private:
    enum Kind : std::uint8_t { Invalid, Single, Lead };
    std::array<Kind, 256> kinds_{};
    std::array<char16_t, 256> singles_{};
    std::array<char16_t, 0x10000> pairs_{};
};

// Units converted through iconv so far; past this many the table pays for itself.
std::atomic<long long> g_encodedUnits{0};
std::atomic<long long> g_decodedBytes{0};
constexpr long long kUnitsBeforeTable = 1 << 18;

} // namespace

namespace {

// Appends the conversion of n units outside the surrogates to out in one iconv call: each unit CP932
// cannot hold becomes one "?".
void appendRunThroughIconv(const char16_t* units, qsizetype n, std::string& out)
{
    if (n == 0)
        return;
    iconv_t cd = encoder().get();
    size_t used = out.size();
    out.resize(used + static_cast<size_t>(n) * 2 + 16);
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(units));
    size_t inLeft = static_cast<size_t>(n) * 2;
    while (inLeft > 0) {
        char* dst = out.data() + used;
        size_t outLeft = out.size() - used;
        const size_t r = iconv(cd, &in, &inLeft, &dst, &outLeft);
        used = out.size() - outLeft;
        if (r != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG) {
            out.resize(out.size() + inLeft + 16);
            continue;
        }
        // EILSEQ: one unit CP932 cannot hold.
        if (used + 1 > out.size())
            out.resize(out.size() + inLeft + 16);
        out[used++] = '?';
        in += 2;
        inLeft -= 2;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    out.resize(used);
}

// The iconv path of AppendCodePage. The runs between surrogates go to iconv whole; a surrogate pair
// or a lone surrogate converts alone, as one character, since iconv passes over some of them (the
// tag characters) without a trace that a "?" could stand in for.
void appendThroughIconv(const char16_t* units, qsizetype n, std::string& out)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < n;) {
        if (!isSurrogate(units[i])) {
            ++i;
            continue;
        }
        appendRunThroughIconv(units + start, i - start, out);
        const qsizetype len = characterLength(units, i, n);
        appendCharacter(units + i, len, out);
        i += len;
        start = i;
    }
    appendRunThroughIconv(units + start, n - start, out);
}

} // namespace


void AppendCodePage(QStringView text, std::string& out)
{
    const auto* units = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    if (isAscii(units, n)) {
        const size_t at = out.size();
        out.resize(at + static_cast<size_t>(n));
        for (qsizetype i = 0; i < n; ++i)
            out[at + static_cast<size_t>(i)] = static_cast<char>(units[i]);
        return;
    }
    if (g_encodedUnits.fetch_add(n, std::memory_order_relaxed) >= kUnitsBeforeTable) {
        static const std::unique_ptr<const EncodeTable> table = std::make_unique<const EncodeTable>();
        table->Append(units, n, out);
        return;
    }
    appendThroughIconv(units, n, out);
}

std::string ToCodePage(QStringView text)
{
    std::string out;
    AppendCodePage(text, out);
    return out;
}

std::string ToCodePage(const QString& text)
{
    return ToCodePage(QStringView(text));
}

std::u32string CharactersCodePageCannotHold(QStringView text)
{
    std::u32string refused;
    std::unordered_set<char32_t> named;
    const auto* units = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const qsizetype len = characterLength(units, i, n);
        char bytes[8];
        if (units[i] >= 0x80 && encodeCharacter(units + i, len, bytes) == 0) {
            // A lone surrogate's code point is its unit, which no pair has.
            const char32_t code = len == 2 ? QChar::surrogateToUcs4(units[i], units[i + 1]) : units[i];
            if (named.insert(code).second)
                refused += code;
        }
        i += len;
    }
    return refused;
}

QString FromCodePage(std::string_view bytes)
{
    if (isAscii(bytes))
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (g_decodedBytes.fetch_add(static_cast<long long>(bytes.size()), std::memory_order_relaxed) >=
        kUnitsBeforeTable) {
        static const std::unique_ptr<const DecodeTable> table = std::make_unique<const DecodeTable>();
        return table->Decode(bytes);
    }
    static thread_local Converter conv("UTF-16LE", "CP932");
    iconv_t cd = conv.get();
    std::u16string out(bytes.size() + 8, u'\0');
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    size_t usedBytes = 0;
    const size_t cap = out.size() * 2;
    while (inLeft > 0) {
        char* dst = reinterpret_cast<char*>(out.data()) + usedBytes;
        size_t outLeft = cap - usedBytes;
        size_t r = iconv(cd, &in, &inLeft, &dst, &outLeft);
        usedBytes = cap - outLeft;
        if (r != static_cast<size_t>(-1))
            break;
        // Each CP932 byte yields at most one UTF-16 unit, so the buffer cannot run short;
        // anything else is a byte that is not CP932 (or a lead byte cut off at the end).
        out[usedBytes / 2] = u'?';
        usedBytes += 2;
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return QString(reinterpret_cast<const QChar*>(out.data()), static_cast<qsizetype>(usedBytes / 2));
}

#if LEDGORA_TEST_HOOKS
void ResetCodePageCountsForTests()
{
    g_encodedUnits = 0;
    g_decodedBytes = 0;
}
#endif
