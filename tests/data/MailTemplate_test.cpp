#include "data/MailTemplate.h"

#include "data/Customercdef.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <string>

namespace {

// CP932 bytes written by hand.
const std::string kA = "\x82\xA0";              // あ
const std::string kYamada = "\x8E\x52\x93\x63"; // 山田

struct LinesCase
{
    const char* what;
    std::string bytes;
    QStringList lines;
};

TEST(MailTemplateLines, ReadLineByLineAsTheMailCommandDoes)
{
    const std::string a2046(2046, 'a');
    const std::string a2047(2047, 'a');
    const LinesCase cases[] = {
        {"CR LF", "one\r\ntwo\r\n", {QStringLiteral("one"), QStringLiteral("two")}},
        {"LF alone reads the same", "one\ntwo\n", {QStringLiteral("one"), QStringLiteral("two")}},
        {"no final line end", "one\r\ntwo", {QStringLiteral("one"), QStringLiteral("two")}},
        {"empty file", "", {}},
        {"empty lines stay", "\r\n\r\nx\r\n", {QString(), QString(), QStringLiteral("x")}},
        {"CP932 text", kYamada + kA + "\r\n", {QStringLiteral("山田あ")}},
        {"the first lone CR of a line goes", "a\rb\rc\r\n", {QStringLiteral("ab\rc")}},
        {"a line of 2047 bytes is one line", a2047 + "\r\nz\r\n", {QString::fromLatin1(a2047), QStringLiteral("z")}},
        {"a longer line is cut every 2047 bytes",
         a2047 + a2047 + "xyz\r\n",
         {QString::fromLatin1(a2047), QString::fromLatin1(a2047), QStringLiteral("xyz")}},
        {"a cut never splits a double-byte character",
         a2046 + kA + "b\r\n",
         {QString::fromLatin1(a2046), QStringLiteral("あb")}},
    };
    for (const LinesCase& c : cases)
        EXPECT_EQ(MailTemplateLines(c.bytes), c.lines) << c.what;
}

TEST(MailTemplateFill, ReplacesTheFourPlaceholdersInOrder)
{
    typCustomerData customer;
    customer.Name = QStringLiteral("山田");
    customer.Company = QStringLiteral("山田商店");
    customer.Department = QStringLiteral("営業部");
    customer.Post = QStringLiteral("部長");
    const struct
    {
        QString line;
        QString filled;
    } cases[] = {
        {QStringLiteral("[%お名前%]様"), QStringLiteral("山田様")},
        {QStringLiteral("[%勤務先%] [%所属部署%]"), QStringLiteral("山田商店 営業部")},
        {QStringLiteral("[%役職%]と[%役職%]"), QStringLiteral("部長と部長")},
        // Near misses and other placeholder-like texts stay as they are.
        {QStringLiteral("[%お名前％][%おなまえ%][%住所%][%お名前"),
         QStringLiteral("[%お名前％][%おなまえ%][%住所%][%お名前")},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FillMailTemplateLine(c.line, customer), c.filled) << c.line.toStdString();

    // The post is filled in after the name, so a name that reads like the post's placeholder gets it.
    customer.Name = QStringLiteral("[%役職%]");
    EXPECT_EQ(FillMailTemplateLine(QStringLiteral("[%お名前%]様"), customer), QStringLiteral("部長様"));
    // A value is not searched again for its own placeholder.
    customer.Post = QStringLiteral("[%役職%]");
    EXPECT_EQ(FillMailTemplateLine(QStringLiteral("[%役職%]"), customer), QStringLiteral("[%役職%]"));
}

TEST(MailTemplateBody, EveryFilledLineEndsInCrLf)
{
    typCustomerData customer;
    customer.Name = QStringLiteral("山田");
    const std::string line = "\x81\x79[%"
                             "\x82\xA8\x96\xBC\x91\x4F"
                             "%]\x81\x7A"; // 【[%お名前%]】
    EXPECT_EQ(MailBodyFromTemplate(line + "\r\n\r\nend", customer), QStringLiteral("【山田】\r\n\r\nend\r\n"));
    EXPECT_EQ(MailBodyFromTemplate("", customer), QString());
}

struct EditorCase
{
    const char* what;
    std::string file;
    QString text;
    std::string saved;
};

TEST(MailTemplateEditorText, LoadedAndSavedAsCp932WithCrLf)
{
    const EditorCase cases[] = {
        {"CR LF after the last line is added", "A\r\nB", QStringLiteral("A\nB"), "A\r\nB\r\n"},
        {"a CR LF file stays byte-identical", kYamada + "\r\n\r\n" + kA + "\r\n", QStringLiteral("山田\n\nあ\n"),
         kYamada + "\r\n\r\n" + kA + "\r\n"},
        {"LF and lone CR end lines too", "a\nb\rc", QStringLiteral("a\nb\nc"), "a\r\nb\r\nc\r\n"},
        {"empty", "", QString(), ""},
        {"a UTF-8 file is saved as CP932 without its mark", "\xEF\xBB\xBF\xE3\x81\x82\r\n", QStringLiteral("あ\n"),
         kA + "\r\n"},
        {"a UTF-16LE file likewise", std::string("\xFF\xFE\x42\x30\x0D\x00\x0A\x00", 8), QStringLiteral("あ\n"),
         kA + "\r\n"},
        {"a UTF-16BE file likewise", std::string("\xFE\xFF\x30\x42", 4), QStringLiteral("あ"), kA + "\r\n"},
    };
    for (const EditorCase& c : cases) {
        EXPECT_EQ(MailTemplateTextFromFile(c.file), c.text) << c.what;
        EXPECT_EQ(MailTemplateFileBytes(c.text), c.saved) << c.what;
    }
    // What CP932 cannot hold becomes "?"; a character outside the BMP is one "?".
    EXPECT_EQ(MailTemplateFileBytes(QStringLiteral("x\u00E9y\U0001F600")), "x?y?\r\n");
}

} // namespace
