#include "qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "processing/text/catalogue.h"
#include "processing/text/translation.h"

void translateQtTexts() {
    const processing::Language language = processing::currentLanguage();
    if (language == processing::kEnglish) {
        return;
    }
    const processing::LanguageDescription& description = language.description();
    const QLocale ofTexts(
        QString::fromUtf8(description.localeOfTexts.data(),
                          static_cast<qsizetype>(description.localeOfTexts.size())));
    // Qt's default locale names the texts' language to assistive technology (AT-SPI's
    // Application.GetLocale); the decimal symbol stays the regional format's
    // (QLocale::system()). The user's own territory where the locale is of that language, else
    // the one the texts are written for (fr_CA).
    const QLocale system = QLocale::system();
    const bool ownTerritory =
        system.language() == ofTexts.language() && system.territory() != QLocale::AnyTerritory;
    QLocale::setDefault(
        QLocale(ofTexts.language(), ownTerritory ? system.territory() : ofTexts.territory()));
    static QTranslator qtTexts;
    if (qtTexts.isEmpty() &&
        qtTexts.load(QLocale(ofTexts.language()), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&qtTexts);
    }
}
