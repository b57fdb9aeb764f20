#pragma once

#include <windows.h>

#include <string_view>

#include "gdi_handles.h"

using OwnedFont = OwnedGdiObject<HFONT>;

// The font the window's controls are drawn in, at `dpi`: the design's 8-point "MS Sans Serif"
// where a TrueType one is installed (Windows has it as "Microsoft Sans Serif", Wine under its own
// name; the old bitmap font of that name has no sizes between its steps), else the system's
// message font.
OwnedFont windowFont(int dpi);

// The width `text` takes when drawn in `font`: its advance, or more where the rasteriser draws
// the last glyph past it (as Wine's Tahoma does at some sizes), with one clear column after it.
int drawnTextWidth(HFONT font, std::wstring_view text);
