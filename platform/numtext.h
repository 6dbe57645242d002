// Text and number rules shared by every window, file and setting.
//
// Text to number: the longest leading number of a text (leading blanks
// skipped, a point as the decimal separator, independent of the locale);
// a text that does not begin with a number gives 0.
//
// Number to text: display patterns such as "0.##0" (every '#' or '0' after
// the point is one decimal place, all of them shown) and the shortest
// decimal text that reads back to the same number (used for settings).
//
// Rounding: patterns round halves away from zero on the number's decimal
// value (a single's shortest decimal text, a double's 15 significant
// digits), so 0.145f shows as "0.15" and 2.675 as "2.68". Conversions to a
// whole number (CInt-style) round halves to the even number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace platform {

// Longest leading number: ".13" -> 0.13, "2.5xyz" -> 2.5, "abc" -> 0,
// "  -1e3x" -> -1000. Never NaN or infinite (an overflowing exponent gives 0).
double LeadingNumber(std::string_view text);
// The same, or nothing when the text does not begin with a number.
std::optional<double> TryLeadingNumber(std::string_view text);

// Why a typed entry may not be read by the leading-number rule, as a message
// naming the box (`name`), or an empty text: a text that does not begin with
// a number ("abc", "o.6") is no value; a comma with a digit straight after
// the number is a decimal comma the user meant ("7,5", offered back whole
// with a point), unless it may as well separate thousands ("1,000", where
// nothing is offered); a number followed by more digits of any script before
// any letter, whatever stands between them (blanks of every kind, commas,
// points, signs, dashes, apostrophes, slashes, symbols, characters nobody
// sees, combining marks with no letter before them: "1 000", "7, 5",
// "1.5.5", "7-5", "7–5", "1'000", "7/5", "1０", "7½"), is a typo or
// separated digits, never its first part; and a number beyond the range of
// a single cannot be held. A blank box is left to its caller's meaning,
// spaces and tabs before the number are allowed, and text after it that
// reaches a letter (a unit: "m", "kN/m2") or its end before any digit is
// read as the leading-number rule says ("7.5m" is 7.5, "7 m/s" and "7 m 5"
// are 7, "45°" is 45).
std::string TypedNumberRefusal(std::string_view text, std::string_view name);
// The same, with the box's own words for a text that holds no number (its
// range message, say) in place of "Enter a number in <name>."; an empty
// `noNumber` keeps that message.
std::string TypedNumberRefusal(std::string_view text, std::string_view name, std::string_view noNumber);
// Whether the text begins with a number beyond the range of a single.
bool BeyondSingle(std::string_view text);

// Display pattern formatting. Supported patterns: an integer part of '0' and
// '#' characters (at least one digit is always shown) optionally followed by
// a point and decimal places written as '0' or '#'.
std::string FormatPattern(double value, std::string_view pattern);
std::string FormatPattern(float value, std::string_view pattern);
template <typename T>
  requires std::is_integral_v<T>
std::string FormatPattern(T value, std::string_view pattern) {
  return FormatPattern(static_cast<double>(value), pattern);
}

// A design figure as the reports and the windows' grids both show it: the
// single's own decimal value rounded by the pattern (15.0645f -> "15.065" with
// "0.##0"), and a value that rounds to zero shown without a minus sign.
std::string FigureText(float value, std::string_view pattern);

// Shortest decimal text that reads back to the same value: 1.4f -> "1.4",
// 0.13f -> "0.13", 150.0f -> "150", 1.0f -> "1". Never uses a locale.
std::string ShortestText(float value);
std::string ShortestText(double value);

// Round halves to the even whole number (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double RoundHalfEven(double value);
// Round halves away from zero (2.5 -> 3, -2.5 -> -3).
double RoundHalfAway(double value);
// Whole number as a 16-bit integer, halves to even; values outside the
// 16-bit range are held to it and a non-finite value gives 0.
int16_t ToInt16(double value);
int32_t ToInt32(double value);

// A double result stored into a single-precision variable, rounded to the
// nearest single; a finite value beyond the single's range becomes an
// infinity, as IEEE rounding gives (never an undefined cast).
float ToSingle(double value);

// Blanks (spaces and tabs) trimmed at both ends, or one end.
std::string Trim(std::string_view text);
std::string TrimRight(std::string_view text);
std::string ToUpperAscii(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);

}  // namespace platform
