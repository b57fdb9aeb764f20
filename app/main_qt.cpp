#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "application_title.h"
#include "command_line.h"
#include "data_folder.h"
#include "message_boxes.h"
#include "qt_form1.h"

namespace {

// Every size of the icon drawn for the program, from its resources.
QIcon programIcon() {
    QIcon icon;
    for (const QFileInfo& file : QDir(QStringLiteral(":/icon")).entryInfoList(QDir::Files)) {
        icon.addFile(file.filePath());
    }
    return icon;
}

}  // namespace

int main(int argc, char* argv[]) {
    // --help and --version answer on standard output, before Qt looks for a display.
    switch (requestOf(std::vector<std::filesystem::path>(argv + 1, argv + argc))) {
        case CommandLineRequest::ShowHelp:
            std::cout << helpText();
            return 0;
        case CommandLineRequest::ShowVersion:
            std::cout << versionText();
            return 0;
        case CommandLineRequest::Run:
            break;
    }
    QApplication application(argc, argv);  // takes Qt's own options out of argv
    // The window's class (WM_CLASS) and, on Wayland, its application id: what the desktop entry
    // names, whatever the file the program was started as.
    QApplication::setApplicationName(QStringLiteral("datachanger"));
    QGuiApplication::setDesktopFileName(QStringLiteral(DATACHANGER_APPLICATION_ID));
    QApplication::setWindowIcon(programIcon());
    QtMessageBoxes boxes;

    // The paths as the system handed them over: bytes, whatever their encoding.
    const std::vector<std::filesystem::path> arguments(argv + 1, argv + argc);
    try {
        enterDataFolder(pathsOf(arguments));
    } catch (const std::exception& error) {
        const std::string title =
            applicationTitle(QCoreApplication::applicationFilePath().toStdU16String());
        std::cerr << title << ": " << error.what() << '\n';
        boxes.error(nullptr, QString::fromStdString(title), QString::fromUtf8(error.what()));
        return 2;
    }

    QtForm1 form(boxes);
    form.show();
    return QApplication::exec();
}
