/*
 * Tests mail templates from raw file bytes to filled mail text. MailTemplateEncodingOf picks
 * UTF-8, UTF-16LE or UTF-16BE from a mark at byte 0, and treats anything else as CP932.
 * MailTemplateLines decodes the bytes and splits them into lines and pieces, and
 * FillMailTemplateLine replaces four placeholders. MailBodyFromTemplate combines the two and ends
 * each line with CR LF. MailTemplateTextFromFile and MailTemplateFileBytes convert between file
 * bytes and editor text with LF line ends, and save back with CR LF and the file's own mark.
 */
#include "data/MailTemplate.h"

#include "data/Customercdef.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <string>

using namespace Qt::StringLiterals;

namespace {

// CP932 bytes written by hand.
const std::string kA = "\x82\xA0";              // あ
const std::string kYamada = "\x8E\x52\x93\x63"; // 山田

// One line-reading case: a label for failures, the raw file bytes and the lines expected from
// them; shared by both line-reading tests.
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
    // CR LF or LF alone ends a line, a last line without an end still counts, and empty lines are
    // kept. Only the first lone CR of each line is dropped. A line longer than 2047 bytes is cut
    // every 2047 bytes. 2046 letters plus the 2-byte あ would end at byte 2048, so あ starts the
    // next piece instead.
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
    // Each placeholder is replaced wherever it appears. A full-width ％, another spelling, an
    // unknown name such as 住所, or a missing close all stay as written.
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
    // Every line gets CR LF, the last one included. Empty lines stay, and an empty template gives
    // an empty body rather than a lone CR LF.
    EXPECT_EQ(MailBodyFromTemplate(line + "\r\n\r\nend", customer), QStringLiteral("【山田】\r\n\r\nend\r\n"));
    EXPECT_EQ(MailBodyFromTemplate("", customer), QString());
}

// The same template line, [%お名前%]様, with its line end, in each encoding with its mark.
const std::string kUtf8Line = "\xEF\xBB\xBF[%\xE3\x81\x8A\xE5\x90\x8D\xE5\x89\x8D%]\xE6\xA7\x98\r\n";
// The length is given explicitly because the bytes contain NULs, which would end a C string early.
const std::string kUtf16LeLine("\xFF\xFE[\0%\0\x4A\x30\x0D\x54\x4D\x52%\0]\0\xD8\x69\r\0\n\0", 22);
const std::string kUtf16BeLine("\xFE\xFF\0[\0%\x30\x4A\x54\x0D\x52\x4D\0%\0]\x69\xD8\0\r\0\n", 22);

// Text of ASCII letters as UTF-16 bytes, little or big endian, without a mark.
std::string Utf16Ascii(const std::string& ascii, bool little)
{
    std::string bytes;
    for (const char c : ascii) {
        // Each letter becomes two bytes: the letter then zero for little endian, zero then the
        // letter for big endian.
        bytes += little ? c : '\0';
        bytes += little ? '\0' : c;
    }
    return bytes;
}

TEST(MailTemplateEncoding, TheMarkAtTheStartSelectsIt)
{
    const struct
    {
        std::string bytes;
        MailTemplateEncoding encoding;
    } cases[] = {
        {"", MailTemplateEncoding::CodePage},
        {"\xEF\xBB\xBF", MailTemplateEncoding::Utf8},
        {"\xEF\xBB", MailTemplateEncoding::CodePage}, // half a mark is CP932 text
        {"\xFF\xFE", MailTemplateEncoding::Utf16Le},
        {"\xFE\xFF", MailTemplateEncoding::Utf16Be},
        {"x\xEF\xBB\xBF", MailTemplateEncoding::CodePage}, // only at the very start
        {kUtf8Line, MailTemplateEncoding::Utf8},
        {kUtf16LeLine, MailTemplateEncoding::Utf16Le},
        {kUtf16BeLine, MailTemplateEncoding::Utf16Be},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MailTemplateEncodingOf(c.bytes), c.encoding) << c.bytes;
}

TEST(MailTemplateLines, AMarkedTemplateIsReadInItsEncodingInPiecesOfWholeCharacters)
{
    const std::string a2044(2044, 'a');
    const std::string a2045(2045, 'a');
    const std::string a2046(2046, 'a');
    const std::string a1021(1021, 'a');
    const std::string a1022(1022, 'a');
    const std::string a1023(1023, 'a');
    const QString line = QStringLiteral("[%お名前%]様");
    // Each file repeats its line with substr dropping the mark, so the mark appears only at the
    // start. The UTF-8 piece limit counts bytes after the mark: 2044 + 3 = 2047 fits, while 2045 +
    // 3 = 2048 moves the character on. UTF-16 pieces hold 1023 units, that is 2046 bytes. A pair
    // at units 1022–1023 stays, and one reaching 1024 moves.
    const LinesCase cases[] = {
        {"UTF-8", kUtf8Line + kUtf8Line.substr(3), {line, line}},
        {"UTF-16LE", kUtf16LeLine + kUtf16LeLine.substr(2), {line, line}},
        {"UTF-16BE", kUtf16BeLine + kUtf16BeLine.substr(2), {line, line}},
        {"a mark alone is an empty template", "\xFF\xFE", {}},
        {"UTF-8, the first lone CR of a line goes",
         "\xEF\xBB\xBF"
         "a\rb\rc\r\nd",
         {QStringLiteral("ab\rc"), u"d"_s}},
        {"UTF-16, the first lone CR of a line goes",
         "\xFF\xFE" + Utf16Ascii("a\rb\rc\r\nd", true),
         {QStringLiteral("ab\rc"), u"d"_s}},
        {"UTF-16, LF alone ends a line, no final line end",
         "\xFE\xFF" + Utf16Ascii("a\n\nb", false),
         {u"a"_s, QString(), u"b"_s}},
        // UTF-8: 2047 bytes, never inside a sequence (あ is 3 bytes, 😀 is 4).
        {"UTF-8, a sequence that ends at byte 2047 stays",
         "\xEF\xBB\xBF" + a2044 + "\xE3\x81\x82\r\n",
         {QString::fromLatin1(a2044) + u"あ"_s}},
        {"UTF-8, one that would end at byte 2048 begins the next piece",
         "\xEF\xBB\xBF" + a2045 +
             "\xE3\x81\x82"
             "b\r\n",
         {QString::fromLatin1(a2045), u"あb"_s}},
        {"UTF-8, a four-byte sequence likewise",
         "\xEF\xBB\xBF" + a2046 + "\xF0\x9F\x98\x80",
         {QString::fromLatin1(a2046), u"\U0001F600"_s}},
        {"UTF-8, the mark is not counted",
         "\xEF\xBB\xBF" + std::string(2047, 'a') + "b",
         {QString(2047, u'a'), u"b"_s}},
        // UTF-16: 2047 bytes hold 1023 whole code units, and a surrogate pair is never split.
        {"UTF-16LE, 1023 units are one piece",
         "\xFF\xFE" + Utf16Ascii(a1023 + "b", true),
         {QString::fromLatin1(a1023), u"b"_s}},
        {"UTF-16LE, a pair that ends at unit 1023 stays",
         "\xFF\xFE" + Utf16Ascii(a1021, true) + std::string("\x3D\xD8\x00\xDE", 4),
         {QString::fromLatin1(a1021) + u"\U0001F600"_s}},
        {"UTF-16BE, a pair that would end at unit 1024 begins the next piece",
         "\xFE\xFF" + Utf16Ascii(a1022, false) + std::string("\xD8\x3D\xDE\x00\0c", 6),
         {QString::fromLatin1(a1022), u"\U0001F600c"_s}},
    };
    for (const LinesCase& c : cases)
        EXPECT_EQ(MailTemplateLines(c.bytes), c.lines) << c.what;
}

TEST(MailTemplateBody, AMarkedTemplateFillsTheBodyLikeACp932One)
{
    typCustomerData customer;
    customer.Name = QStringLiteral("\U00020BB7野"); // a name CP932 cannot hold stays whole
    for (const std::string& file : {kUtf8Line, kUtf16LeLine, kUtf16BeLine})
        EXPECT_EQ(MailBodyFromTemplate(file + file.substr(file[0] == '\xEF' ? 3 : 2), customer),
                  QStringLiteral("\U00020BB7野様\r\n\U00020BB7野様\r\n"));
}

// One editor round trip: the file bytes, the editor text read from them, and the bytes saved from
// that text.
struct EditorCase
{
    const char* what;
    std::string file;
    QString text;
    std::string saved;
};

TEST(MailTemplateEditorText, ACp932TemplateIsShownAndSavedWithCrLf)
{
    // Editor text uses LF: CR LF, LF and a lone CR all become LF. Saving writes CR LF for each
    // line and adds one after a last line that lacks it. The 2047-byte cut does not apply here.
    // Empty stays empty, with no line end added.
    const EditorCase cases[] = {
        {"CR LF after the last line is added", "A\r\nB", QStringLiteral("A\nB"), "A\r\nB\r\n"},
        {"a CR LF file stays byte-identical", kYamada + "\r\n\r\n" + kA + "\r\n", QStringLiteral("山田\n\nあ\n"),
         kYamada + "\r\n\r\n" + kA + "\r\n"},
        {"LF and lone CR end lines too", "a\nb\rc", QStringLiteral("a\nb\nc"), "a\r\nb\r\nc\r\n"},
        {"a line is never cut", std::string(3000, 'z'), QString(3000, u'z'), std::string(3000, 'z') + "\r\n"},
        {"empty", "", QString(), ""},
    };
    for (const EditorCase& c : cases) {
        // Asserts that these files carry no mark, so saving as CodePage is the matching round
        // trip.
        ASSERT_EQ(MailTemplateEncodingOf(c.file), MailTemplateEncoding::CodePage) << c.what;
        EXPECT_EQ(MailTemplateTextFromFile(c.file), c.text) << c.what;
        EXPECT_EQ(MailTemplateFileBytes(c.text, MailTemplateEncoding::CodePage), c.saved) << c.what;
    }
    // 〜 is held as CP932's ～ (81 60).
    EXPECT_EQ(MailTemplateFileBytes(QStringLiteral("\u301C"), MailTemplateEncoding::CodePage), "\x81\x60\r\n");
}

TEST(MailTemplateEditorText, AMarkedTemplateIsSavedBackInItsEncodingWithItsMark)
{
    const EditorCase cases[] = {
        {"UTF-8, byte-identical", kUtf8Line, QStringLiteral("[%お名前%]様\n"), kUtf8Line},
        {"UTF-16LE, byte-identical", kUtf16LeLine, QStringLiteral("[%お名前%]様\n"), kUtf16LeLine},
        {"UTF-16BE, byte-identical", kUtf16BeLine, QStringLiteral("[%お名前%]様\n"), kUtf16BeLine},
        // 𠮷 é 😀 are no CP932 characters and stay.
        {"UTF-8, LF ends and a missing last line end get CR LF", "\xEF\xBB\xBF\xF0\xA0\xAE\xB7\nCaf\xC3\xA9",
         QStringLiteral("\U00020BB7\nCaf\u00E9"), "\xEF\xBB\xBF\xF0\xA0\xAE\xB7\r\nCaf\xC3\xA9\r\n"},
        {"UTF-16LE, a surrogate pair; a lone CR ends a line", std::string("\xFF\xFE\x3D\xD8\x00\xDE\r\0", 8),
         QStringLiteral("\U0001F600\n"), std::string("\xFF\xFE\x3D\xD8\x00\xDE\r\0\n\0", 10)},
        {"UTF-16BE, a lone CR between lines", std::string("\xFE\xFF\0a\0\r\0b", 8), QStringLiteral("a\nb"),
         std::string("\xFE\xFF\0a\0\r\0\n\0b\0\r\0\n", 14)},
        {"UTF-8, an empty template keeps its mark", "\xEF\xBB\xBF", QString(), "\xEF\xBB\xBF"},
        {"UTF-16LE likewise", "\xFF\xFE", QString(), "\xFF\xFE"},
    };
    for (const EditorCase& c : cases) {
        EXPECT_EQ(MailTemplateTextFromFile(c.file), c.text) << c.what;
        // The encoding comes from the original file, so a save goes back in the same encoding with
        // the same mark. Characters outside CP932 survive, and an empty template keeps its mark
        // alone.
        EXPECT_EQ(MailTemplateFileBytes(c.text, MailTemplateEncodingOf(c.file)), c.saved) << c.what;
    }
}

} // namespace
