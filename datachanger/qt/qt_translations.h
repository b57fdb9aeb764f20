#pragma once

// Qt in the program's language: Qt's own texts (a field's context menu, the standard buttons of
// a box) from Qt's translations (Debian's qt6-translations-l10n), English where they are
// missing; and the locale Qt tells assistive technology the texts are in. Called once a
// QApplication exists, after the language is set.
void translateQtTexts();
