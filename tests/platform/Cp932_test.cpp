#include "platform/Cp932.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iconv.h>
#include <iterator>
#include <utility>

namespace {

struct CodecCase {
    const char* name;
    std::u16string text;
    std::string bytes;
};

// Bytes written by hand from the Windows-31J code table.
const CodecCase kRoundTrips[] = {
    {"ascii", u"ABC,\"1\"", "ABC,\"1\""},
    {"backslash stays a backslash", u"C:\\DATA", "C:\\DATA"},
    {"kanji", u"設定", "\x90\xdd\x92\xe8"},
    {"hiragana and katakana", u"あア", "\x82\xa0\x83\x41"},
    {"half-width katakana", u"ｱ", "\xb1"},
    {"full-width tilde", u"\uFF5E", "\x81\x60"},
    {"wave dash of CP932 is the full-width tilde", u"～", "\x81\x60"},
    {"ideographic space", u"\u3000", "\x81\x40"},
    {"NEC special", u"①", "\x87\x40"},
    {"empty", u"", ""},
};

struct HoldCase {
    const char* name;
    std::u16string text;
    std::u32string refused;
};

const HoldCase kHoldCases[] = {
    {"ascii and kanji", u"山田 Taro 03-1234", U""},
    {"variant kanji of the code page", u"髙橋 﨑", U""},
    {"circled digits and company marks", u"①㈱", U""},
    {"wave dash, minus and cent map to other code points", u"\u301C\u2212\u00A2\uFF5E", U""},
    {"ideographic space", u"\u3000", U""},
    {"kanji outside the code page, a surrogate pair", u"\U00020BB7田", U"\U00020BB7"},
    {"accented Latin letter", u"Café", U"é"},
    {"emoji", u"\U0001F600!", U"\U0001F600"},
    {"each character once, in order", u"é𠮷é\U00020BB7ü", U"é\U00020BB7ü"},
    {"lone surrogate", u"a\xD800" u"b", U"\xD800"},
    {"empty", u"", U""},
};

TEST(Cp932, CharactersCodePageCannotHoldNamesEachOnce)
{
    for (const HoldCase& c : kHoldCases) {
        const QString text = QString::fromStdU16String(c.text);
        EXPECT_EQ(CharactersCodePageCannotHold(text), c.refused) << c.name;
        // What the check accepts converts without a "?" the text did not have.
        if (c.refused.empty()) {
            const std::string bytes = ToCodePage(text);
            EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '?'), 0) << c.name;
        }
    }
}

// Characters CP932 cannot hold, as the check names them (each code point once) and as the text saves
// (each one "?"). Bytes written by hand.
struct RefusalCase {
    const char* name;
    std::u16string text;
    std::u32string refused;
    std::string bytes;
};

const RefusalCase kRefusals[] = {
    {"tag characters, which iconv passes over without an error", u"A\U000E0001\U000E007F東",
     U"\U000E0001\U000E007F", "A??\x93\x8c"},
    {"a tag character twice", u"\U000E0020a\U000E0020", U"\U000E0020", "?a?"},
    {"lone high surrogate", u"a\xD842" u"b", U"\xD842", "a?b"},
    {"lone high surrogate at the end", u"東\xD842", U"\xD842", "\x93\x8c?"},
    {"lone low surrogate", u"a\xDFB7" u"b", U"\xDFB7", "a?b"},
    {"lone low surrogate after the pair it would end", u"\xD842\xDFB7\xDFB7", U"\U00020BB7\xDFB7", "??"},
    {"lone high surrogate before the pair it would start", u"\xD842" u"x\xD842\xDFB7",
     U"\xD842\U00020BB7", "?x?"},
    {"lone high and lone low surrogate apart stay two", u"\xD842x\xDFB7", U"\xD842\xDFB7", "?x?"},
    {"variation selectors", u"葛\uFE00\U000E0100", U"\uFE00\U000E0100", "\x8a\x8b??"},
    {"zero-width space and joiner", u"a\u200Bb\u200D", U"\u200B\u200D", "a?b?"},
    {"wave dash held beside a tag character", u"\u301C\U000E0041", U"\U000E0041", "\x81\x60?"},
};

// The same text saves as the same bytes whatever the process converted before: through iconv in a
// process that has converted little, through the conversion table after much text.
TEST(Cp932, RefusedCharactersAreNamedAndSaveAsOneQuestionMarkEachInEveryPath)
{
    ResetCodePageCountsForTests();
    for (const char* path : {"through iconv", "after much text"}) {
        for (const RefusalCase& c : kRefusals) {
            const QString text = QString::fromStdU16String(c.text);
            EXPECT_EQ(CharactersCodePageCannotHold(text), c.refused) << c.name;
            EXPECT_EQ(ToCodePage(text), c.bytes) << c.name << ", " << path;
            std::string out = "\x82\xa0";
            AppendCodePage(text, out);
            EXPECT_EQ(out, "\x82\xa0" + c.bytes) << c.name << ", " << path;
        }
        EXPECT_EQ(ToCodePage(QString(300000, QChar(u'顧'))).size(), 600000u);
    }
}

// Where two byte strings first differ, for a failure message that does not print megabytes.
size_t FirstDifference(const std::string& a, const std::string& b)
{
    return static_cast<size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
}

// The characters CP932 holds that read back as another character: the code page maps them there.
const std::pair<char32_t, char32_t> kMapped[] = {
    {U'\u00A2', U'\uFFE0'}, {U'\u00A3', U'\uFFE1'}, {U'\u00A5', U'\\'},
    {U'\u00AC', U'\uFFE2'}, {U'\u2014', U'\u2015'}, {U'\u2016', U'\u2225'},
    {U'\u203E', U'~'},      {U'\u2212', U'\uFF0D'}, {U'\u301C', U'\uFF5E'},
};

// One code point as UTF-16 (QString::fromUcs4 would drop U+FEFF as a byte-order mark).
QString Character(char32_t c)
{
    if (QChar::requiresSurrogates(c)) {
        const QChar pair[2] = {QChar(QChar::highSurrogate(c)), QChar(QChar::lowSurrogate(c))};
        return QString(pair, 2);
    }
    return QString(QChar(static_cast<char16_t>(c)));
}

// Every code point outside the surrogates against glibc's converter, one at a time: a character is
// held when it becomes bytes, and those read back as the character itself or as the one the code page
// maps it to; one iconv refuses or turns into nothing is not held, is named, and saves as one "?".
// Converts one character (inBytes bytes at in) alone, from a fresh state. Returns whether iconv took it
// without an error; its bytes go to out.
bool ConvertAlone(iconv_t cd, const void* in, size_t inBytes, std::string& out)
{
    char bytes[8];
    char* src = const_cast<char*>(static_cast<const char*>(in));
    char* dst = bytes;
    size_t outLeft = sizeof bytes;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    const bool ok = iconv(cd, &src, &inBytes, &dst, &outLeft) != static_cast<size_t>(-1);
    out.assign(bytes, sizeof bytes - outLeft);
    return ok;
}

TEST(Cp932, EveryCodePointConvertsAsIconvConvertsItAlone)
{
    iconv_t to = iconv_open("CP932", "UTF-32LE");
    iconv_t back = iconv_open("UTF-32LE", "CP932");
    ASSERT_NE(to, reinterpret_cast<iconv_t>(-1));
    ASSERT_NE(back, reinterpret_cast<iconv_t>(-1));
    QString all;
    std::string expected;
    std::u32string refused;
    for (char32_t c = 1; c < 0x110000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        std::string bytes;
        const bool ok = ConvertAlone(to, &c, sizeof c, bytes);
        all += Character(c);
        if (!ok || bytes.empty()) {
            expected += '?';
            refused += c;
            continue;
        }
        expected += bytes;
        std::string readBack;
        ASSERT_TRUE(ConvertAlone(back, bytes.data(), bytes.size(), readBack)) << "U+" << std::hex << +c;
        ASSERT_EQ(readBack.size(), 4u) << "U+" << std::hex << +c;
        char32_t read[1];
        std::memcpy(read, readBack.data(), sizeof read);
        const auto mapped =
            std::find_if(std::begin(kMapped), std::end(kMapped), [&](const auto& m) { return m.first == c; });
        EXPECT_EQ(read[0], mapped == std::end(kMapped) ? c : mapped->second) << "U+" << std::hex << +c;
    }
    iconv_close(to);
    iconv_close(back);

    ResetCodePageCountsForTests();
    const std::string throughIconv = ToCodePage(all);
    EXPECT_TRUE(throughIconv == expected) << "through iconv, first difference at byte "
                                          << FirstDifference(throughIconv, expected);
    const std::string throughTable = ToCodePage(all);
    EXPECT_TRUE(throughTable == expected) << "through the table, first difference at byte "
                                          << FirstDifference(throughTable, expected);
    EXPECT_TRUE(CharactersCodePageCannotHold(all) == refused);
}

TEST(Cp932, RoundTripsByHandWrittenBytes)
{
    for (const auto& c : kRoundTrips) {
        const QString text = QString::fromUtf16(c.text.data(), static_cast<qsizetype>(c.text.size()));
        EXPECT_EQ(ToCodePage(text), c.bytes) << c.name;
        EXPECT_EQ(FromCodePage(c.bytes), text) << c.name;
    }
}

TEST(Cp932, UnrepresentableCharactersBecomeOneQuestionMarkEach)
{
    // U+00E9 and U+1F600 (a surrogate pair) have no CP932 form; a lone surrogate neither.
    const QString text = QStringLiteral("a\u00e9b") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("c") +
                         QChar(0xD800) + QStringLiteral("設");
    EXPECT_EQ(ToCodePage(text), std::string("a?b?c?\x90\xdd"));
}

TEST(Cp932, InvalidBytesBecomeQuestionMarksAndDecodingGoesOn)
{
    // 0xA0 is not a CP932 character; 0x82 at the very end is a lead byte without its trail.
    EXPECT_EQ(FromCodePage(std::string("a\xa0" "b\x82\xa0\x82")), QStringLiteral("a?bあ?"));
}

TEST(Cp932, LongTextIsConvertedWhole)
{
    QString text;
    for (int i = 0; i < 100000; ++i)
        text += QStringLiteral("顧客");
    const std::string bytes = ToCodePage(text);
    ASSERT_EQ(bytes.size(), 400000u);
    EXPECT_EQ(FromCodePage(bytes), text);
}

// A process that converts much text (a save of a large register) switches to a conversion table
// built from iconv; the table must give iconv's bytes for every character, and the same "?" rules.
TEST(Cp932, ConversionAfterMuchTextGivesTheSameBytes)
{
    // Enough text to make the switch, whatever ran before.
    EXPECT_EQ(ToCodePage(QString(300000, QChar(u'顧'))).size(), 600000u);

    for (const auto& c : kRoundTrips) {
        const QString text = QString::fromUtf16(c.text.data(), static_cast<qsizetype>(c.text.size()));
        EXPECT_EQ(ToCodePage(text), c.bytes) << c.name;
    }
    const QString unrepresentable = QStringLiteral("a\u00e9b") + QString::fromUcs4(U"\U0001F600") +
                                    QStringLiteral("c") + QChar(0xD800) + QStringLiteral("設") + QChar(0xDC00);
    EXPECT_EQ(ToCodePage(unrepresentable), std::string("a?b?c?\x90\xdd?"));

    // Every code unit outside the surrogates, against glibc's converter one by one.
    iconv_t cd = iconv_open("CP932", "UTF-16LE");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    QString all;
    std::string expected;
    for (char32_t u = 1; u < 0x10000; ++u) {
        if (u >= 0xD800 && u <= 0xDFFF)
            continue;
        const char16_t unit = static_cast<char16_t>(u);
        std::string bytes;
        if (!ConvertAlone(cd, &unit, sizeof unit, bytes))
            bytes = "?";
        ASSERT_EQ(ToCodePage(QString(QChar(unit))), bytes) << "U+" << std::hex << static_cast<unsigned>(u);
        all += QChar(unit);
        expected += bytes;
    }
    iconv_close(cd);
    EXPECT_TRUE(ToCodePage(all) == expected);
}

// glibc's converter over the whole text, with the codec's rule for what it cannot decode: one "?" for
// the byte it stopped at, then on.
QString DecodedByIconv(std::string bytes)
{
    iconv_t cd = iconv_open("UTF-16LE", "CP932");
    std::u16string out(bytes.size() + 8, u'\0');
    char* in = bytes.data();
    size_t inLeft = bytes.size();
    const size_t cap = out.size() * 2;
    size_t used = 0;
    while (inLeft > 0) {
        char* dst = reinterpret_cast<char*>(out.data()) + used;
        size_t outLeft = cap - used;
        const size_t r = iconv(cd, &in, &inLeft, &dst, &outLeft);
        used = cap - outLeft;
        if (r != static_cast<size_t>(-1))
            break;
        out[used / 2] = u'?';
        used += 2;
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return QString::fromUtf16(out.data(), static_cast<qsizetype>(used / 2));
}

TEST(Cp932, DecodingAfterMuchTextGivesTheSameText)
{
    std::string spaces;
    for (int i = 0; i < 300000; ++i)
        spaces += "\x81\x40";
    EXPECT_EQ(FromCodePage(spaces), QString(300000, QChar(u'\u3000')));

    for (const auto& c : kRoundTrips) {
        const QString text = QString::fromUtf16(c.text.data(), static_cast<qsizetype>(c.text.size()));
        EXPECT_EQ(FromCodePage(c.bytes), text) << c.name;
    }
    EXPECT_EQ(FromCodePage(std::string("a\xa0" "b\x82\xa0\x82")), QStringLiteral("a?bあ?"));

    // Every byte alone, every byte followed by every byte, and both followed by a lead byte cut off
    // at the end, against glibc's converter.
    std::string all;
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        ASSERT_EQ(FromCodePage(one), DecodedByIconv(one)) << b;
        for (int t = 0; t < 256; ++t) {
            const std::string two = {static_cast<char>(b), static_cast<char>(t)};
            ASSERT_EQ(FromCodePage(two), DecodedByIconv(two)) << b << ' ' << t;
            all += two;
        }
    }
    all += '\x82';
    EXPECT_TRUE(FromCodePage(all) == DecodedByIconv(all));
}

} // namespace
