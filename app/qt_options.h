#pragma once

#include "command_line.h"

// Qt's own options, which QApplication takes out of the command line: QGuiApplication's, the X
// server's and QApplication's. The program that starts the window reads its words with them as
// the window program does, without loading Qt.
inline constexpr ToolkitOption kQtOptions[] = {
    {"platform", true},      {"platformpluginpath", true},
    {"platformtheme", true}, {"plugin", true},
    {"qmljsdebugger", true}, {"qwindowgeometry", true},
    {"qwindowicon", true},   {"qwindowtitle", true},
    {"reverse", false},      {"session", true},
    {"display", true},       {"geometry", true},
    {"style", true},         {"stylesheet", true},
    {"widgetcount", false},
};
