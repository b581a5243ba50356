#pragma once
// Number formats and HTML colour texts used by labels.
#include <string>
#include <string_view>
#include "platform/core/Math.h"

namespace platform {

// General format of a 32-bit float: shortest text that reads back as the same float
// (12 -> "12", 95.53 -> "95.53").
std::string FormatFloat(float value);
// "{0:00}": rounded to a whole number, at least two digits (7 -> "07", 100 -> "100").
std::string FormatTwoDigits(float value);
// The whole text as a finite decimal 32-bit float ("12", "-0.5", "1e-3"), rounded to nearest.
// Refuses an empty text, spaces, a leading '+', hexadecimal, infinity, NaN, anything after the
// number, and values beyond a float's range; `out` is left unchanged then. (Some standard
// libraries lack std::from_chars for floats; this is the one place that reads them.)
bool ParseFloat(std::string_view text, float& out);
// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a common colour name. False leaves `out` unchanged.
bool TryParseHtmlColor(std::string_view text, Color& out);

}  // namespace platform
