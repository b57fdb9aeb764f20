#pragma once

#include <algorithm>
#include <cmath>
#include <string>

// What the progress gauge shows, for every toolkit that draws it: a black frame of one pixel,
// the done part from the left in orange, the rest in white, and the value as a percentage in
// the middle. With high contrast on, the user's colours take the place of these.
namespace gauge_face {

struct Colour {
    int red, green, blue;
    friend bool operator==(const Colour&, const Colour&) = default;
};

struct Colours {
    Colour frame, done, toDo, text;
    friend bool operator==(const Colours&, const Colours&) = default;
};

// The gauge's own colours.
inline constexpr Colours kOwnColours{{0, 0, 0}, {255, 153, 0}, {255, 255, 255}, {0, 0, 0}};

// The system's colours that a high-contrast scheme sets.
struct SystemColours {
    Colour highlight, window, windowText;
};

// Whether text in `windowText` on `window` has the contrast of a high-contrast scheme (at least
// 19 to 1: black on white and white on black have 21, yellow on black 19.6; an ordinary light
// grey scheme has 18.3), for toolkits that do not say whether high contrast is on.
inline bool isHighContrast(Colour window, Colour windowText) {
    const auto luminance = [](Colour colour) {
        const auto linear = [](int channel) {
            const double value = channel / 255.0;
            return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) +
               0.0722 * linear(colour.blue);
    };
    const double a = luminance(window);
    const double b = luminance(windowText);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05) >= 19.0;
}

// The colours to draw with: with high contrast on, the done part in the highlight colour, the
// rest in the window colour, frame and value in the window's text colour.
inline Colours colours(bool highContrast, const SystemColours& system) {
    if (!highContrast) {
        return kOwnColours;
    }
    return {system.windowText, system.highlight, system.window, system.windowText};
}

inline int clamped(int percent) {
    return std::clamp(percent, 0, 100);
}

// Assistive technology hears of the gauge's value in steps of ten: a screen reader speaks a
// progress bar now and then, and an event for every percent of a pass floods it (Orca drops
// what comes while a hundred events wait, the end of Calculate among them). The step a value
// is in; the value is told when it changes.
inline constexpr int kToldStep = 10;
inline int toldStep(int percent) {
    return clamped(percent) / kToldStep;
}

// The width of the done part of a bar whose inside is `insideWidth` pixels wide.
inline int doneWidth(int insideWidth, int percent) {
    return insideWidth * percent / 100;
}

inline std::string text(int percent) {
    return std::to_string(percent) + "%";
}

}  // namespace gauge_face
