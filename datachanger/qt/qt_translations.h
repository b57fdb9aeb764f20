#pragma once

// Qt's own texts (a field's context menu, the standard buttons of a box) in the program's
// language, from Qt's translations (Debian's qt6-translations-l10n); English where they are
// missing. Called once a QApplication exists, after the language is set.
void translateQtTexts();
