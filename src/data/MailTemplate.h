#pragma once
// The mail template, DATA/mail_template.txt: the body of an e-mail to a customer, line by line, lines
// ended by CR LF (LF alone reads the same). The text is CP932 without a byte-order mark, or UTF-8,
// UTF-16LE or UTF-16BE when the file begins with that encoding's byte-order mark. Four placeholders
// stand for the customer's data. The mail command reads it; the template editor shows and saves it,
// in the encoding it was read in.

#include <QString>
#include <QStringList>
#include <string>
#include <string_view>

struct typCustomerData;

// The placeholders, in the order the mail command replaces them.
inline constexpr char16_t MailPlaceholderName[] = u"[%お名前%]";
inline constexpr char16_t MailPlaceholderCompany[] = u"[%勤務先%]";
inline constexpr char16_t MailPlaceholderDepartment[] = u"[%所属部署%]";
inline constexpr char16_t MailPlaceholderPost[] = u"[%役職%]";

// The longest piece of a line the mail command takes at a time, in bytes of the file.
inline constexpr std::size_t MailTemplatePieceBytes = 2047;

// The encoding of a template file: CP932 without a mark, or a Unicode encoding its mark selects.
enum class MailTemplateEncoding { CodePage, Utf8, Utf16Le, Utf16Be };

// The encoding the first bytes of a template file select: EF BB BF UTF-8, FF FE UTF-16LE, FE FF
// UTF-16BE, anything else CP932.
MailTemplateEncoding MailTemplateEncodingOf(std::string_view bytes);

// GetExeDir() + "/DATA/mail_template.txt".
QString MailTemplatePath();

// The template's lines as the mail command reads them, in the encoding MailTemplateEncodingOf
// selects (the mark itself is no text): CR LF and LF end a line (a missing line end after the last
// line changes nothing); a line longer than MailTemplatePieceBytes bytes of the file (a line end not
// counted) is cut into pieces of at most that many bytes, each piece a line of its own, never inside a
// character: not inside a CP932 double-byte character or a UTF-8 sequence, not inside a UTF-16 code
// unit or surrogate pair; the first lone CR of each piece is dropped. No text, no lines.
QStringList MailTemplateLines(std::string_view bytes);

// One template line with every placeholder replaced, in order: name, company, department, post. Each
// replacement works on the result of the one before, so a value that holds a later placeholder has
// it replaced as well. Any other text, placeholder-like or not, stays as it is.
QString FillMailTemplateLine(QString line, const typCustomerData& customer);

// The body of the e-mail: every filled line of the template followed by CR LF.
QString MailBodyFromTemplate(std::string_view bytes, const typCustomerData& customer);

// The template file's text as the editor shows it, in the encoding MailTemplateEncodingOf selects;
// CR LF, LF and a lone CR each end a line and become LF. Lines are never cut.
QString MailTemplateTextFromFile(std::string_view bytes);

// The bytes the editor saves for a text in an encoding, every line followed by CR LF. A final line
// break ends the last line and starts no empty one, so the text of a file that ends in CR LF is saved
// back to the same bytes. CP932 has no mark, no text gives no bytes, and a character it cannot hold
// becomes "?" (the editor refuses such text first); a Unicode encoding begins with its mark, also
// when the text is empty, and holds any text.
std::string MailTemplateFileBytes(const QString& text, MailTemplateEncoding encoding);
