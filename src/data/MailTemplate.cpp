#include "data/MailTemplate.h"

#include "data/Customercdef.h"
#include "platform/Cp932.h"
#include "platform/ExeDir.h"
#include "platform/TextFile.h"

namespace {

// The length of the longest start of line that holds at most limit bytes and ends on a character
// boundary. A lead byte whose trail byte would fall beyond the limit waits for the next piece.
std::size_t PieceLength(std::string_view line, std::size_t limit)
{
    std::size_t end = 0;
    while (end < line.size()) {
        const std::size_t width =
            IsCp932LeadByte(static_cast<unsigned char>(line[end])) && end + 1 < line.size() ? 2 : 1;
        if (end + width > limit)
            break;
        end += width;
    }
    return end;
}

QString DropFirstCr(std::string_view piece)
{
    std::string bytes(piece);
    if (const std::size_t cr = bytes.find('\r'); cr != std::string::npos)
        bytes.erase(cr, 1);
    return FromCodePage(bytes);
}

} // namespace

QString MailTemplatePath()
{
    return GetExeDir() + QStringLiteral("/DATA/mail_template.txt");
}

QStringList MailTemplateLines(std::string_view bytes)
{
    const std::string text = CrLfToLf(bytes);
    const std::string_view rest(text);
    QStringList lines;
    std::size_t start = 0;
    while (start < rest.size()) {
        std::size_t end = rest.find('\n', start);
        if (end == std::string_view::npos)
            end = rest.size();
        std::string_view line = rest.substr(start, end - start);
        // An empty line is one empty piece; a long one is cut where a whole character ends.
        do {
            const std::size_t length = PieceLength(line, MailTemplatePieceBytes);
            lines << DropFirstCr(line.substr(0, length));
            line.remove_prefix(length);
        } while (!line.empty());
        start = end + 1;
    }
    return lines;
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
    QString text;
    const auto startsWith = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
    if (startsWith("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
        text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    } else if (startsWith("\xFF\xFE") || startsWith("\xFE\xFF")) {
        const bool little = bytes[0] == '\xFF';
        bytes.remove_prefix(2);
        text.reserve(static_cast<qsizetype>(bytes.size() / 2));
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            const auto first = static_cast<unsigned char>(bytes[i]);
            const auto second = static_cast<unsigned char>(bytes[i + 1]);
            text += QChar(little ? char16_t(first | second << 8) : char16_t(first << 8 | second));
        }
    } else {
        text = FromCodePage(bytes);
    }
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

std::string MailTemplateFileBytes(const QString& text)
{
    if (text.isEmpty())
        return {};
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(u'\r', u'\n');
    if (!lines.endsWith(u'\n'))
        lines += u'\n';
    return LfToCrLf(ToCodePage(lines));
}
