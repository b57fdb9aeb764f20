#pragma once

#include <windows.h>

// Draws the progress gauge (an owner-drawn static control) at `percent`: in its own colours, or in
// the system's when high contrast is on.
void paintGauge(const DRAWITEMSTRUCT& item, int percent);
