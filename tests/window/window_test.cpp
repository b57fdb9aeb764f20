/*
 * Gives each test a new folder, cleared boxes and a new form, then destroys the form and fails the
 * test if the boxes report problems. The typing and clicking helpers act on that form.
 */
#include "window_test.h"

#include <QCoreApplication>

#include "application_title.h"
#include "qt_translations.h"
#include "user_language.h"

void WindowTest::init() {
    // The language the environment asks for, as the program takes it: English unless a test
    // of another language sets LANG.
    processing::setLanguage(languageOfEnvironment());
    translateQtTexts();
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    boxes_.reset();
    boxes_.caption = QString::fromStdString(
        ::applicationTitle(QCoreApplication::applicationFilePath().toStdU16String()));
    form_ = std::make_unique<QtForm1>(boxes_, folder_->path().toStdString());
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void WindowTest::cleanup() {
    // The form goes before the problems are read, so a box raised while it is destroyed still
    // counts.
    form_.reset();
    const QStringList problems = boxes_.problems();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
}

void WindowTest::type(const QString& fieldName, const QString& text) {
    QLineEdit* edit = field(fieldName);
    edit->setFocus();
    edit->selectAll();
    // Typing an empty string sends no keys, so the selected text would stay; Backspace deletes it.
    if (text.isEmpty()) {
        QTest::keyClick(edit, Qt::Key_Backspace);
    } else {
        QTest::keyClicks(edit, text);
    }
}

void WindowTest::loadAndCalculate() {
    writeBytes(file("backup/ridings_data.vtq"), kSource);
    // Set before the click, which handles the press and release before it returns.
    boxes_.expect(Kind::Information, "File Loaded");
    click("Button1");
    click("Button3");
}
