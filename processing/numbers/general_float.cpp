/*
 * Formats a double with at most 15 significant digits, as plain decimal or with an exponent.
 * Special values and zero are answered first, since roundedDecimal() relies on a finite, nonzero
 * magnitude. The sign is left out of the rounding and put back in front of the text.
 */
#include "processing/numbers/general_float.h"

#include <charconv>
#include <cmath>

#include "processing/text/integer_text.h"

namespace processing {

namespace {

constexpr int kSignificantDigits = 15;

struct Decimal {
    std::string digits;  // exactly kSignificantDigits digits, the first one not 0
    int exponent = 0;    // value = 0.d1d2d3... × 10^(exponent + 1)
};

// The value's exact decimal expansion, cut to 15 digits and rounded half away from zero.
Decimal roundedDecimal(double magnitude) {
    // A double has at most 767 significant decimal digits: 800 gives the expansion exactly.
    char buffer[832];
    // The longest result is about 807 characters: 802 for the digits and point, then an exponent
    // such as "e-308". It fits, so the error code isn't tested.
    const auto result = std::to_chars(std::begin(buffer), std::end(buffer), magnitude,
                                      std::chars_format::scientific, 800);
    const std::string_view text(buffer, result.ptr);
    const auto ePos = text.find('e');
    Decimal decimal;
    decimal.exponent = std::stoi(std::string(text.substr(ePos + 1)));
    std::string all;
    all += text[0];
    // Starts at index 2 to leave out the point after the first digit.
    all += text.substr(2, ePos - 2);
    decimal.digits = all.substr(0, kSignificantDigits);
    // The digits are exact, so the sixteenth alone decides: 5 or more means at least half. 0.1 +
    // 0.2 expands to 3.0000000000000004..., whose sixteenth digit is 4, and becomes 0.3.
    if (all[kSignificantDigits] >= '5') {
        int i = kSignificantDigits - 1;
        while (i >= 0 && decimal.digits[i] == '9') {
            decimal.digits[i--] = '0';
        }
        if (i >= 0) {
            ++decimal.digits[i];
        } else {
            // All fifteen digits were 9 and are now 0. The 1 in front and the dropped last 0 keep
            // the length at fifteen, and the value moves up one power of ten.
            decimal.digits.insert(decimal.digits.begin(), '1');
            decimal.digits.pop_back();
            ++decimal.exponent;
        }
    }
    return decimal;
}

}  // namespace

std::string generalFloatText(double value, std::string_view decimalSeparator) {
    if (std::isnan(value)) {
        return "NAN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-INF" : "INF";
    }
    // Negative zero compares equal too, so it gets no sign.
    if (value == 0.0) {
        return "0";
    }
    Decimal decimal = roundedDecimal(std::fabs(value));
    // The first digit is never 0, so at least one digit remains.
    decimal.digits.erase(decimal.digits.find_last_not_of('0') + 1);
    const std::string& digits = decimal.digits;

    std::string text = value < 0 ? "-" : "";
    // Plain form runs from 0.0001 (exponent -4) up to fifteen integer digits; 1e15 becomes "1E15".
    if (decimal.exponent >= -4 && decimal.exponent < kSignificantDigits) {
        if (decimal.exponent < 0) {
            text += '0';
            text += decimalSeparator;
            // For 0.0015 the exponent is -3, so two zeros precede "15".
            text.append(static_cast<std::size_t>(-decimal.exponent - 1), '0');
            text += digits;
        } else {
            const auto integerDigits = static_cast<std::size_t>(decimal.exponent) + 1;
            // For 1200 the digits are "12" and integerDigits is 4, so two zeros restore the size.
            if (digits.size() <= integerDigits) {
                text += digits;
                text.append(integerDigits - digits.size(), '0');
            } else {
                text += digits.substr(0, integerDigits);
                text += decimalSeparator;
                text += digits.substr(integerDigits);
            }
        }
    } else {
        text += digits[0];
        if (digits.size() > 1) {
            text += decimalSeparator;
            text += digits.substr(1);
        }
        text += 'E';
        // The exponent gets a minus but no plus or padding, as in "1.5E-7".
        text += decimalText(decimal.exponent);
    }
    return text;
}

}  // namespace processing
