// Everything a person sees and a screen reader hears of the Qt window, in a language whose every
// text is marked: the pseudo-language that tests/languages/pseudo_language.py builds into a copy
// of the tree, whose texts are bracketed ("[Ŀôàđ ·]"). A text outside brackets is one the program
// shows without translating it. Kept as they are: the caption "Form1", the field names, numbers,
// file names and the application's title. Run only there, in that language.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <string>

#include "application_title.h"
#include "pseudo_texts.h"
#include "qt_form1.h"
#include "qt_translations.h"
#include "user_language.h"
#include "window_test.h"

namespace {

// Every box the window shows, with its caption.
class RecordedBoxes final : public MessageBoxes {
  public:
    void information(QWidget* /*parent*/, const QString& caption, const QString& text) override {
        shown << caption << text;
    }
    void error(QWidget* /*parent*/, const QString& caption, const QString& text) override {
        shown << caption << text;
    }
    QStringList shown;
};

}  // namespace

class WindowLanguageWalk : public QObject {
    Q_OBJECT

  private slots:
    void everyTextIsInTheProgramsLanguage();

  private:
    void see(const QString& where, const QString& text);
    void walk(QWidget* widget);

    std::string title_;
    QStringList faults_;
    int seen_ = 0;
};

void WindowLanguageWalk::see(const QString& where, const QString& text) {
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        ++seen_;
        const std::string left = test_support::untranslatedWords(line.toStdString(), title_);
        if (!left.empty()) {
            faults_
                << QStringLiteral("%1: \"%2\" (%3)").arg(where, line, QString::fromStdString(left));
        }
    }
}

// The widget's texts, and what its accessible object tells a screen reader.
void WindowLanguageWalk::walk(QWidget* widget) {
    const QString name = widget->objectName().isEmpty()
                             ? QString::fromLatin1(widget->metaObject()->className())
                             : widget->objectName();
    see(name + QStringLiteral(" title"), widget->windowTitle());
    see(name + QStringLiteral(" tooltip"), widget->toolTip());
    see(name + QStringLiteral(" accessible name"), widget->accessibleName());
    see(name + QStringLiteral(" accessible description"), widget->accessibleDescription());
    if (const auto* label = qobject_cast<QLabel*>(widget)) {
        see(name, label->text());
    } else if (const auto* button = qobject_cast<QAbstractButton*>(widget)) {
        see(name, button->text());
    } else if (const auto* edit = qobject_cast<QLineEdit*>(widget)) {
        see(name, edit->text());
        see(name + QStringLiteral(" placeholder"), edit->placeholderText());
    } else if (const auto* log = qobject_cast<QPlainTextEdit*>(widget)) {
        see(name, log->toPlainText());
    }
    if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget)) {
        for (const auto& [kind, what] :
             {std::pair(QAccessible::Name, "name"),
              std::pair(QAccessible::Description, "description"),
              std::pair(QAccessible::Value, "value"), std::pair(QAccessible::Help, "help")}) {
            see(name + QStringLiteral(" heard ") + QLatin1String(what), accessible->text(kind));
        }
    }
}

void WindowLanguageWalk::everyTextIsInTheProgramsLanguage() {
    processing::setLanguage(languageOfEnvironment());
    QVERIFY2(processing::currentLanguage().code() == "qps", "run in the pseudo-language");
    translateQtTexts();
    title_ = ::applicationTitle(QCoreApplication::applicationFilePath().toStdU16String());
    const HeardEvents heard;
    QTemporaryDir folder;
    writeBytes(folder.filePath(QStringLiteral("backup/ridings_data.vtq")), kSource);
    RecordedBoxes boxes;
    {
        QtForm1 form(boxes, folder.path().toStdString());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const auto click = [&form](const char* name) {
            QTest::mouseClick(form.findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton);
        };
        const auto type = [&form](const char* name, const QString& text) {
            auto* edit = form.findChild<QLineEdit*>(QLatin1String(name));
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, text);
        };
        click("Button1");  // Load: the information box
        click("Button3");  // Calculate
        type("NLib", QStringLiteral("2500"));
        click("Button2");  // Convert/Save: done
        type("NLib", QStringLiteral("x"));
        click("Button2");                      // an error box
        type("NLib", QStringLiteral("2500"));  // what the walk reads of the fields: numbers
        for (QWidget* widget : QApplication::allWidgets()) {
            walk(widget);
        }
    }
    QVERIFY2(boxes.shown.size() >= 6, qPrintable(boxes.shown.join(QStringLiteral(" | "))));
    for (const QString& box : boxes.shown) {
        see(QStringLiteral("box"), box);
    }
    for (const QString& announcement : heard.announcements()) {
        see(QStringLiteral("announcement"), announcement);
    }
    qInfo("%d texts seen, %lld boxes, %lld announcements", seen_,
          static_cast<long long>(boxes.shown.size() / 2),
          static_cast<long long>(heard.announcements().size()));
    QVERIFY2(faults_.isEmpty(), qPrintable(faults_.join(QLatin1Char('\n'))));
}

QTEST_MAIN(WindowLanguageWalk)
#include "window_language_walk.moc"
