#include "qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "processing/text/translation.h"

void translateQtTexts() {
    if (processing::currentLanguage() != processing::Language::French) {
        return;
    }
    static QTranslator qtTexts;
    if (qtTexts.isEmpty() &&
        qtTexts.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&qtTexts);
    }
}
