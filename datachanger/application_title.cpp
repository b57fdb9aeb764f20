/*
 * Makes a caption from the executable's file name, cutting only the last extension.
 */
#include "application_title.h"

#include <QFileInfo>

QString applicationTitle(const QString& executablePath) {
    const QString name = QFileInfo(executablePath).completeBaseName();
    return name.left(1) + name.mid(1).toLower();
}
