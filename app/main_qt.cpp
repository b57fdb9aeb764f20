#include <QApplication>

#include "message_boxes.h"
#include "qt_form1.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QtMessageBoxes boxes;
    QtForm1 form(boxes);
    form.show();
    return QApplication::exec();
}
