#include "platform/Cp932.h"

#include <array>
#include <cstdint>
#include <atomic>
#include <cerrno>
#include <iconv.h>
#include <memory>
#include <stdexcept>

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

// The CP932 bytes of every UTF-16 code unit outside the surrogates, as iconv gives them one by one
// (CP932 has no shift state, so a text converts as its characters do): iconv's converter costs tens
// of nanoseconds a character, which a register of 100,000 customers feels at every save. Built once,
// after a process has converted enough text to gain from it.
class EncodeTable
{
public:
    EncodeTable()
    {
        Converter conv("CP932", "UTF-16LE");
        for (std::uint32_t u = 0; u < 0x10000; ++u) {
            if (u >= 0xD800 && u <= 0xDFFF)
                continue;
            char16_t unit = static_cast<char16_t>(u);
            char bytes[4];
            char* in = reinterpret_cast<char*>(&unit);
            size_t inLeft = 2;
            char* dst = bytes;
            size_t outLeft = sizeof bytes;
            iconv_t cd = conv.get();
            if (iconv(cd, &in, &inLeft, &dst, &outLeft) == static_cast<size_t>(-1) || inLeft != 0)
                continue;
            const size_t n = sizeof bytes - outLeft;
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

    // Appends the conversion of units to out: a unit CP932 cannot hold, and a surrogate pair or a
    // lone surrogate, each become one "?", as the iconv path does.
    void Append(const char16_t* units, qsizetype n, std::string& out) const
    {
        out.reserve(out.size() + static_cast<size_t>(n) * 2);
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t u = units[i];
            if (u >= 0xD800 && u <= 0xDFFF) {
                if (u <= 0xDBFF && i + 1 < n && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
                    ++i;
                out.push_back('?');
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

// The iconv path of AppendCodePage: appends the conversion of n non-ASCII-only units to out.
void appendThroughIconv(const char16_t* units, qsizetype n, std::string& result)
{
    std::string out;
    static thread_local Converter conv("CP932", "UTF-16LE");
    iconv_t cd = conv.get();
    out.resize(static_cast<size_t>(n) * 2 + 16);
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(units));
    size_t inLeft = static_cast<size_t>(n) * 2;
    size_t used = 0;
    while (inLeft > 0) {
        char* dst = out.data() + used;
        size_t outLeft = out.size() - used;
        size_t r = iconv(cd, &in, &inLeft, &dst, &outLeft);
        used = out.size() - outLeft;
        if (r != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        // EILSEQ or EINVAL: one unrepresentable character (a surrogate pair counts as one).
        if (used + 1 > out.size())
            out.resize(out.size() * 2);
        out[used++] = '?';
        size_t skip = 2;
        const auto unit = static_cast<char16_t>(static_cast<unsigned char>(in[0]) |
                                                (static_cast<unsigned char>(inLeft > 1 ? in[1] : 0) << 8));
        if (unit >= 0xD800 && unit <= 0xDBFF && inLeft >= 4) {
            const auto next = static_cast<char16_t>(static_cast<unsigned char>(in[2]) |
                                                    (static_cast<unsigned char>(in[3]) << 8));
            if (next >= 0xDC00 && next <= 0xDFFF)
                skip = 4;
        }
        if (skip > inLeft)
            skip = inLeft;
        in += skip;
        inLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    out.resize(used);
    if (result.empty())
        result = std::move(out);
    else
        result += out;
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

QString CharactersCodePageCannotHold(QStringView text)
{
    static thread_local Converter conv("CP932", "UTF-16LE");
    QString refused;
    const auto* units = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        qsizetype len = 1;
        if (units[i] >= 0xD800 && units[i] <= 0xDBFF && i + 1 < n && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
            len = 2;
        if (units[i] >= 0x80) {
            char16_t character[2] = {units[i], len == 2 ? units[i + 1] : u'\0'};
            char* in = reinterpret_cast<char*>(character);
            size_t inLeft = static_cast<size_t>(len) * 2;
            char bytes[8];
            char* dst = bytes;
            size_t outLeft = sizeof bytes;
            const bool held = iconv(conv.get(), &in, &inLeft, &dst, &outLeft) != static_cast<size_t>(-1) && inLeft == 0;
            const QStringView piece = text.mid(i, len);
            if (!held && !refused.contains(piece))
                refused += piece;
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
