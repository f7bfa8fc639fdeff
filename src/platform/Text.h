#pragma once
// Text rules shared by every layer that reads what a user typed or prints what a customer holds.
//
// Trim works on UTF-16 code units: it removes U+0000 to U+0020 (blanks, tabs, line breaks and the other
// control characters) and nothing else. The full-width space U+3000 is content, which is why
// QString::trimmed() (it also removes U+3000) is never used where these rules apply.
//
// Grouped integers are numbers as a field or cell shows them ("1,234", "-12"): at most 32 code units,
// "," skipped wherever it stands, ASCII digits only, and "-" only as the very first code unit.

#include <QChar>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

// True for the code units Trim removes: U+0000 to U+0020.
constexpr bool IsTrimmedCodeUnit(QChar c)
{
    return c.unicode() <= 0x20;
}

// The text without the code units up to U+0020 at both ends.
QString Trim(const QString& text);

// The text without the code units up to U+0020 at its end.
QString TrimRight(const QString& text);

// True when Trim would leave nothing (an empty text included).
bool IsBlankText(QStringView text);

// What ParseGroupedInteger gives for a number beyond the bounds it is asked for.
enum class GroupedOverflow {
    NoValue,  // the text holds no value
    Saturate, // the nearer bound
};

// The value of a grouped integer, kept within [min, max] as `overflow` says. No value (std::nullopt)
// for empty text, text longer than 32 code units, any code unit other than digits, "," and a leading
// "-", and text without a digit ("-", ",,").
std::optional<std::int64_t> ParseGroupedInteger(QStringView text, std::int64_t min, std::int64_t max,
                                                GroupedOverflow overflow);
