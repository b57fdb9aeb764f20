#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "application_title.h"
#include "command_answers.h"
#include "command_line.h"
#include "data_folder.h"
#include "message_boxes.h"
#include "processing/text/translation.h"
#include "qt_form1.h"
#include "qt_options.h"
#include "qt_translations.h"
#include "standard_output.h"
#include "user_language.h"

namespace {

// Every size of the icon drawn for the program, from its resources.
QIcon programIcon() {
    QIcon icon;
    for (const QFileInfo& file : QDir(QStringLiteral(":/icon")).entryInfoList(QDir::Files)) {
        icon.addFile(file.filePath());
    }
    return icon;
}

// Whether Qt has a place to show windows: a platform named on the command line or in the
// environment, or an X or Wayland display. Without one, QApplication ends the program.
bool canShowWindows(std::span<const std::filesystem::path> words) {
    for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return std::ranges::any_of(words, [](const std::filesystem::path& word) {
        return word == "-platform" || word == "--platform";
    });
}

// Says why the program cannot start, and ends it with status 2: on standard error, and where
// there is a display, in the error box too (a desktop that starts the program shows no standard
// error).
int refusedStart(int argc, char* argv[], std::span<const std::filesystem::path> words,
                 const std::string& title, const std::exception& error) {
    std::cerr << title << ": " << error.what() << '\n';
    if (canShowWindows(words)) {
        const QApplication application(argc, argv);
        translateQtTexts();
        QtMessageBoxes boxes;
        const auto* refusal = dynamic_cast<const StartupError*>(&error);
        boxes.error(nullptr, QString::fromStdString(title),
                    QString::fromStdString(refusal != nullptr ? refusal->boxText() : error.what()));
    }
    return kRefused;
}

}  // namespace

int main(int argc, char* argv[]) {
    StandardOutput standardOutput;
    processing::setLanguage(languageOfEnvironment());
    const std::string title = programTitle(argv[0]);
    // The words as the system handed them over: bytes, whatever their encoding. What they ask
    // for without a window is answered, or refused, before Qt looks for a display: datachanger
    // has done so before it started this program, which does it again when started itself.
    const std::vector<std::filesystem::path> words(argv + 1, argv + argc);
    if (const std::optional<int> status = answeredWithoutWindow(words, title, standardOutput)) {
        return *status;
    }
    try {
        enterDataFolder(commandLineOf(words, kQtOptions).paths);
    } catch (const std::exception& error) {
        return refusedStart(argc, argv, words, title, error);
    }
    if (!canShowWindows(words)) {
        // Where QApplication would abort the program.
        std::cerr << title << ": "
                  << processing::translated(
                         "the window needs a display, and there is none (no DISPLAY or "
                         "WAYLAND_DISPLAY); datachanger --help lists the commands that need none.")
                  << '\n';
        return kRefused;
    }

    QApplication application(argc, argv);  // takes Qt's own options out of argv
    translateQtTexts();
    // The window's class (WM_CLASS) and, on Wayland, its application id: what the desktop entry
    // names, whatever the file the program was started as.
    QApplication::setApplicationName(QStringLiteral("datachanger"));
    QGuiApplication::setDesktopFileName(QStringLiteral(DATACHANGER_APPLICATION_ID));
    QApplication::setWindowIcon(programIcon());
    QtMessageBoxes boxes;
    QtForm1 form(boxes);
    form.show();
    return QApplication::exec();
}
