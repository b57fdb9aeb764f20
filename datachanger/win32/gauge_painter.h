#pragma once

#include <windows.h>

// Draws the progress gauge (an owner-drawn static control) at `percent`.
void paintGauge(const DRAWITEMSTRUCT& item, int percent);
