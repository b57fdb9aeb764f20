#pragma once

#include <QFont>

#include "form_layout.h"

class QWidget;

// The font the window's controls are drawn in: the design's 8-point "MS Sans Serif" where a
// scalable one is installed (as "Microsoft Sans Serif", its TrueType successor, or under its own
// name), else the desktop's own font at its own size.
QFont windowFont(int dpi);

// What the layout needs to know of `font` as `window`'s style draws line edits and buttons.
form_layout::FontMeasures fontMeasures(const QFont& font, int dpi, const QWidget& window);
