#pragma once

#include <algorithm>
#include <string>

// What the progress gauge shows, for every toolkit that draws it: a black frame of one pixel,
// the done part from the left in orange, the rest in white, and the value as a percentage in
// the middle.
namespace gauge_face {

struct Colour {
    int red, green, blue;
};
inline constexpr Colour kFrame{0, 0, 0};
inline constexpr Colour kDone{255, 153, 0};
inline constexpr Colour kToDo{255, 255, 255};
inline constexpr Colour kText{0, 0, 0};

inline int clamped(int percent) {
    return std::clamp(percent, 0, 100);
}

// The width of the done part of a bar whose inside is `insideWidth` pixels wide.
inline int doneWidth(int insideWidth, int percent) {
    return insideWidth * percent / 100;
}

inline std::string text(int percent) {
    return std::to_string(percent) + "%";
}

}  // namespace gauge_face
