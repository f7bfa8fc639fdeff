#pragma once
// The mail template, DATA/mail_template.txt: the body of an e-mail to a customer, line by line, in
// CP932 without a byte-order mark, lines ended by CR LF (LF alone reads the same). Four placeholders
// stand for the customer's data. The mail command reads it; the template editor shows and saves it.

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

// The longest piece of a line the mail command takes at a time, in bytes.
inline constexpr std::size_t MailTemplatePieceBytes = 2047;

// GetExeDir() + "/DATA/mail_template.txt".
QString MailTemplatePath();

// The template's lines as the mail command reads them: CR LF and LF end a line (a missing line end
// after the last line changes nothing); a line longer than MailTemplatePieceBytes is cut into pieces
// of at most that many bytes, never inside a double-byte character, each piece a line of its own; the
// first lone CR of each piece is dropped; every piece is converted from CP932. No bytes, no lines.
QStringList MailTemplateLines(std::string_view bytes);

// One template line with every placeholder replaced, in order: name, company, department, post. Each
// replacement works on the result of the one before, so a value that holds a later placeholder has
// it replaced as well. Any other text, placeholder-like or not, stays as it is.
QString FillMailTemplateLine(QString line, const typCustomerData& customer);

// The body of the e-mail: every filled line of the template followed by CR LF.
QString MailBodyFromTemplate(std::string_view bytes, const typCustomerData& customer);

// The template file's text as the editor shows it: a byte-order mark selects UTF-8, UTF-16LE or
// UTF-16BE, otherwise the bytes are CP932; CR LF, LF and a lone CR each end a line and become LF.
QString MailTemplateTextFromFile(std::string_view bytes);

// The bytes the editor saves for a text: CP932 without a byte-order mark (a character CP932 cannot
// hold becomes "?"), every line followed by CR LF. A final line break ends the last line and starts
// no empty one, so the text of a file that ends in CR LF is saved back to the same bytes. No text,
// no bytes.
std::string MailTemplateFileBytes(const QString& text);
