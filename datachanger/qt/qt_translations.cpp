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
    // Qt's default locale names the texts' language to assistive technology (AT-SPI's
    // Application.GetLocale); the decimal symbol stays the regional format's
    // (QLocale::system()). The user's French territory where the locale names one, else
    // Canada's.
    const QLocale system = QLocale::system();
    const bool frenchTerritory =
        system.language() == QLocale::French && system.territory() != QLocale::AnyTerritory;
    QLocale::setDefault(
        QLocale(QLocale::French, frenchTerritory ? system.territory() : QLocale::Canada));
    static QTranslator qtTexts;
    if (qtTexts.isEmpty() &&
        qtTexts.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&qtTexts);
    }
}
