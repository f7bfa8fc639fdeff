#include "data/MailTemplate.h"

#include "data/Customercdef.h"
#include "platform/Cp932.h"
#include "platform/ExeDir.h"
#include "platform/TextFile.h"

#include <QByteArray>

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

std::string_view Mark(MailTemplateEncoding encoding)
{
    switch (encoding) {
    case MailTemplateEncoding::Utf8:
        return kUtf8Mark;
    case MailTemplateEncoding::Utf16Le:
        return kUtf16LeMark;
    case MailTemplateEncoding::Utf16Be:
        return kUtf16BeMark;
    case MailTemplateEncoding::CodePage:
        break;
    }
    return {};
}

bool IsUtf16(MailTemplateEncoding encoding)
{
    return encoding == MailTemplateEncoding::Utf16Le || encoding == MailTemplateEncoding::Utf16Be;
}

// The code units of UTF-16 bytes, as they are: a lone surrogate stays, an odd last byte is no unit.
std::u16string Utf16Units(std::string_view bytes, bool little)
{
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        units.push_back(little ? char16_t(first | second << 8) : char16_t(first << 8 | second));
    }
    return units;
}

QString FromUnits(std::u16string_view units)
{
    // Copied unit for unit: no byte-order mark is taken away and no surrogate is checked.
    return QString(reinterpret_cast<const QChar*>(units.data()), static_cast<qsizetype>(units.size()));
}

// Bytes of a template without its mark, in a byte encoding, as text.
QString FromBytes(std::string_view bytes, MailTemplateEncoding encoding)
{
    if (encoding == MailTemplateEncoding::Utf8)
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return FromCodePage(bytes);
}

// Text-mode reading of UTF-16 units: every CR LF becomes LF, a lone CR stays.
std::u16string JoinCrLf(std::u16string_view units)
{
    std::u16string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (units[i] == u'\r' && i + 1 < units.size() && units[i + 1] == u'\n')
            continue;
        out.push_back(units[i]);
    }
    return out;
}

// How many units the character at text[at] takes, never reaching past the text's end.
std::size_t Cp932Width(std::string_view text, std::size_t at)
{
    return IsCp932LeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
}

// A UTF-8 sequence is its lead byte and the continuation bytes that follow it, as many as the lead
// byte announces; a byte that opens no sequence stands alone.
std::size_t Utf8Width(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t announced = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 1;
    std::size_t width = 1;
    while (width < announced && at + width < text.size() &&
           (static_cast<unsigned char>(text[at + width]) & 0xC0) == 0x80)
        ++width;
    return width;
}

std::size_t Utf16Width(std::u16string_view text, std::size_t at)
{
    return QChar::isHighSurrogate(text[at]) && at + 1 < text.size() && QChar::isLowSurrogate(text[at + 1]) ? 2 : 1;
}

// The lines of a text whose CR LF are LF already, each cut into pieces of at most limit units where
// a character ends (a character is never longer than a piece), each piece without its first CR.
template <typename Char, typename Width, typename Decode>
QStringList Pieces(std::basic_string_view<Char> text, std::size_t limit, Width width, Decode decode)
{
    QStringList lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(Char('\n'), start);
        if (end == std::basic_string_view<Char>::npos)
            end = text.size();
        std::basic_string_view<Char> line = text.substr(start, end - start);
        // An empty line is one empty piece.
        do {
            std::size_t length = 0;
            while (length < line.size()) {
                const std::size_t next = length + width(line, length);
                if (next > limit)
                    break;
                length = next;
            }
            std::basic_string<Char> piece(line.substr(0, length));
            if (const std::size_t cr = piece.find(Char('\r')); cr != std::basic_string<Char>::npos)
                piece.erase(cr, 1);
            lines << decode(piece);
            line.remove_prefix(length);
        } while (!line.empty());
        start = end + 1;
    }
    return lines;
}

} // namespace

QString MailTemplatePath()
{
    return GetExeDir() + QStringLiteral("/DATA/mail_template.txt");
}

MailTemplateEncoding MailTemplateEncodingOf(std::string_view bytes)
{
    for (const MailTemplateEncoding encoding :
         {MailTemplateEncoding::Utf8, MailTemplateEncoding::Utf16Le, MailTemplateEncoding::Utf16Be}) {
        if (bytes.starts_with(Mark(encoding)))
            return encoding;
    }
    return MailTemplateEncoding::CodePage;
}

QStringList MailTemplateLines(std::string_view bytes)
{
    const MailTemplateEncoding encoding = MailTemplateEncodingOf(bytes);
    bytes.remove_prefix(Mark(encoding).size());
    if (IsUtf16(encoding)) {
        const std::u16string units = JoinCrLf(Utf16Units(bytes, encoding == MailTemplateEncoding::Utf16Le));
        return Pieces<char16_t>(units, MailTemplatePieceBytes / 2, Utf16Width, FromUnits);
    }
    const std::string text = CrLfToLf(bytes);
    const auto decode = [encoding](std::string_view piece) { return FromBytes(piece, encoding); };
    if (encoding == MailTemplateEncoding::Utf8)
        return Pieces<char>(text, MailTemplatePieceBytes, Utf8Width, decode);
    return Pieces<char>(text, MailTemplatePieceBytes, Cp932Width, decode);
}

QString FillMailTemplateLine(QString line, const typCustomerData& customer)
{
    line = ReplaceAll(line, QString::fromUtf16(MailPlaceholderName), customer.Name);
    line = ReplaceAll(line, QString::fromUtf16(MailPlaceholderCompany), customer.Company);
    line = ReplaceAll(line, QString::fromUtf16(MailPlaceholderDepartment), customer.Department);
    return ReplaceAll(line, QString::fromUtf16(MailPlaceholderPost), customer.Post);
}

QString MailBodyFromTemplate(std::string_view bytes, const typCustomerData& customer)
{
    QString body;
    for (const QString& line : MailTemplateLines(bytes)) {
        body += FillMailTemplateLine(line, customer);
        body += QStringLiteral("\r\n");
    }
    return body;
}

QString MailTemplateTextFromFile(std::string_view bytes)
{
    const MailTemplateEncoding encoding = MailTemplateEncodingOf(bytes);
    bytes.remove_prefix(Mark(encoding).size());
    QString text = IsUtf16(encoding) ? FromUnits(Utf16Units(bytes, encoding == MailTemplateEncoding::Utf16Le))
                                     : FromBytes(bytes, encoding);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

std::string MailTemplateFileBytes(const QString& text, MailTemplateEncoding encoding)
{
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(u'\r', u'\n');
    if (!lines.isEmpty() && !lines.endsWith(u'\n'))
        lines += u'\n';
    if (encoding == MailTemplateEncoding::CodePage)
        return LfToCrLf(ToCodePage(lines));

    lines.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    std::string bytes(Mark(encoding));
    if (encoding == MailTemplateEncoding::Utf8) {
        const QByteArray utf8 = lines.toUtf8();
        bytes.append(utf8.constData(), static_cast<std::size_t>(utf8.size()));
        return bytes;
    }
    const bool little = encoding == MailTemplateEncoding::Utf16Le;
    bytes.reserve(bytes.size() + 2 * static_cast<std::size_t>(lines.size()));
    for (const QChar c : lines) {
        const char16_t unit = c.unicode();
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes.push_back(little ? low : high);
        bytes.push_back(little ? high : low);
    }
    return bytes;
}
