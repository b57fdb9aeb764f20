#pragma once

#include <string>
#include <string_view>

namespace processing {

// The general format of the ratio log lines: the value rounded to 15 significant digits (a half
// in the sixteenth digit rounding away from zero), trailing zeros dropped; fixed notation from
// 0.0001 up to below 10^15, otherwise scientific ("1E-5", "1.5E15"). The decimal separator is the
// operator's (UTF-8, usually one character).
std::string generalFloatText(double value, std::string_view decimalSeparator);

}  // namespace processing
