#pragma once
// Conversion between UTF-16 text and the system code page, CP932 (Windows-31J).
// Both directions never stop part-way: a character CP932 cannot hold becomes one "?", and a byte
// sequence that is not CP932 becomes one "?" per offending byte. The same text gives the same bytes
// (and the same bytes the same text) whatever the process converted before.

#include <QString>
#include <string>
#include <string_view>

// UTF-16 text as CP932 bytes.
std::string ToCodePage(const QString& text);
std::string ToCodePage(QStringView text);
// The same appended to out (for writers that build a whole file in one buffer).
void AppendCodePage(QStringView text, std::string& out);

// Whether a byte opens a two-byte CP932 character; its second byte may be an ASCII one such as the
// backslash or "]".
constexpr bool IsCp932LeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The code points of text that CP932 cannot hold, each once, in the order they first appear (a
// surrogate pair is one character, a lone surrogate another, listed as its unit: as code points a
// lone high surrogate and a lone low one stay two characters, where joined as UTF-16 they would read
// as a pair). Empty when the whole text converts without a "?". A character is held when it converts
// to bytes: characters the code page maps to another code point (U+301C to U+FF5E, U+2212 to U+FF0D,
// U+00A2 to U+FFE0) count as held; characters that would vanish without a trace (the tag characters
// U+E0000 to U+E007F) do not.
std::u32string CharactersCodePageCannotHold(QStringView text);

// CP932 bytes as UTF-16 text.
QString FromCodePage(std::string_view bytes);

#if LEDGORA_TEST_HOOKS
// Test seam: conversions go through iconv again, as in a process that has converted little text,
// until this process has converted enough to switch to its tables once more.
void ResetCodePageCountsForTests();
#endif
