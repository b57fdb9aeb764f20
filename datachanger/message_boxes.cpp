/*
 * Shows the two modal boxes through one helper: each call builds a box on the stack and runs it
 * until it is closed, and the two differ only in their icon.
 */
#include "message_boxes.h"

#include <QMessageBox>
#include <QScreen>

namespace {

// A message box that places itself in the middle of the screen rather than over its parent.
class CentredMessageBox : public QMessageBox {
  public:
    using QMessageBox::QMessageBox;

  protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        // The base class has given the box its size by now, so half of width and height leads to
        // the right corner.
        const QRect area = screen()->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
};

void showBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text) {
    CentredMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    // Otherwise Qt guesses the format and shows a text that looks like HTML as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace

void QtMessageBoxes::information(QWidget* parent, const QString& caption, const QString& text) {
    showBox(parent, QMessageBox::NoIcon, caption, text);
}

void QtMessageBoxes::error(QWidget* parent, const QString& caption, const QString& text) {
    showBox(parent, QMessageBox::Critical, caption, text);
}
