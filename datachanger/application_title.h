#pragma once

#include <QString>

// The caption of the boxes: the executable's file name without folder and extension, its first
// character as it is and every later one in lower case ("/opt/DataChanger.exe" gives
// "Datachanger").
QString applicationTitle(const QString& executablePath);
