/*
 * Turns string views into Qt strings by length; latin1's result points into the text and must not
 * outlive it.
 */
#pragma once

#include <QString>
#include <string_view>

inline QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline QLatin1String latin1(std::string_view text) {
    return {text.data(), static_cast<qsizetype>(text.size())};
}
