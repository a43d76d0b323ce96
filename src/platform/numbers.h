#pragma once
#include <QString>
#include <cstdint>
#include <optional>

namespace nurvane {

// The leading-number rule for numbers typed into fields: blanks, tabs and
// line feeds are ignored wherever they stand, the longest leading decimal
// number is taken, and a text with no number reads as 0 ("135 lbs" is 135).
double leadingNumber(const QString &text);

// A real turned into a 16-bit integer: nearest whole number, a half to the
// even one; nothing when it falls outside the 16-bit range.
std::optional<std::int16_t> roundToInt16(double value);

// One leading blank when not negative (" 15", "-3").
QString numberText(long long value);

// The largest cost the wish list keeps; a larger one could not be shown in
// the cost format as the number it is.
constexpr double MaxCost = 1e9;

// The number a cost text holds: a decimal number in the regional or the C
// form. Nothing for any other text, "nan", "inf" and "infinity" included.
std::optional<double> costNumber(const QString &text);

// At least one digit before the decimal separator, exactly two after it, no
// thousands separators; a text that is not a number, or a number beyond
// MaxCost either side of 0, comes back unchanged.
QString costText(const QString &text);

} // namespace nurvane
