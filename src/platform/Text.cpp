/*
 * Trims and tests text by the code-unit rule of IsTrimmedCodeUnit, and parses grouped integers
 * into a bounded 64-bit value. ParseGroupedInteger first builds an unsigned magnitude while
 * skipping commas, then turns it into a signed value and applies the bounds, refusing or
 * saturating as the caller asks.
 */
#include "platform/Text.h"

#include <limits>

QString Trim(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsTrimmedCodeUnit(text.at(begin)))
        ++begin;
    while (end > begin && IsTrimmedCodeUnit(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QString TrimRight(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && IsTrimmedCodeUnit(text.at(n - 1)))
        --n;
    return text.left(n);
}

bool IsBlankText(QStringView text)
{
    for (const QChar c : text) {
        if (!IsTrimmedCodeUnit(c))
            return false;
    }
    return true;
}

std::optional<std::int64_t> ParseGroupedInteger(QStringView text, std::int64_t min, std::int64_t max,
                                                GroupedOverflow overflow)
{
    if (text.isEmpty() || text.size() > 32)
        return std::nullopt;
    // Beyond 64 bits the magnitude stops growing and is only marked too large: 32 code units can hold
    // more digits than any integer type.
    constexpr std::uint64_t kMaxMagnitude = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t magnitude = 0;
    bool tooLarge = false;
    bool negative = false;
    bool digits = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u',')
            continue;
        // Only index 0 may hold "-", so ",-5" and "5-" fall through to the rejecting branch.
        if (c == u'-' && i == 0) {
            negative = true;
        } else if (c >= u'0' && c <= u'9') {
            digits = true;
            const unsigned digit = c - u'0';
            // Tests for overflow before multiplying: a magnitude above (2^64 − 1 − digit) / 10
            // would wrap, so the flag is set and the magnitude stops growing.
            if (magnitude > (kMaxMagnitude - digit) / 10)
                tooLarge = true;
            else
                magnitude = magnitude * 10 + digit;
        } else {
            return std::nullopt;
        }
    }
    if (!digits)
        return std::nullopt;
    constexpr std::uint64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
    std::optional<std::int64_t> value;
    if (!tooLarge && !negative && magnitude <= kInt64Max)
        value = static_cast<std::int64_t>(magnitude);
    else if (!tooLarge && negative && magnitude <= kInt64Max + 1)
        value = static_cast<std::int64_t>(~magnitude + 1); // two's complement: 2^63 becomes INT64_MIN
    if (value && *value >= min && *value <= max)
        return value;
    if (overflow == GroupedOverflow::NoValue)
        return std::nullopt;
    // Parsed but out of bounds gives the bound it crossed, so "1,000" with max 999 gives 999.
    if (value)
        return *value < min ? min : max;
    // Only magnitudes beyond the int64 range arrive here, so the sign alone picks the bound.
    return negative ? min : max;
}
