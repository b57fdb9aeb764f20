/*
 * Shows one form, whose message boxes outlive it, until Qt's event loop ends.
 */
#include <QApplication>

#include "message_boxes.h"
#include "tform1.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QtMessageBoxes boxes;
    TForm1 form(boxes);
    form.show();
    return QApplication::exec();
}
