#include "message_boxes.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>

#include "accessible_face.h"

namespace {

// A message box that places itself in the middle of the screen rather than over its parent,
// and copies its caption and text on Ctrl+C, as message boxes on Windows do.
class CentredMessageBox : public QMessageBox {
  public:
    using QMessageBox::QMessageBox;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Copy)) {
            const QString rule = QStringLiteral("---------------------------\n");
            QGuiApplication::clipboard()->setText(rule + windowTitle() + '\n' + rule + text() +
                                                  '\n' + rule + QStringLiteral("OK\n") + rule);
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        const QRect area = screen()->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
};

// What assistive technology reads of a box: an alert named by its caption, whose text is its
// message. Screen readers read an alert's text first; without it, Orca 48 reads only labels of
// three words or more, and "File Loaded" and "Done." went unheard.
class AccessibleMessageBox : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit AccessibleMessageBox(QMessageBox* box)
        : QAccessibleWidget(box, QAccessible::AlertMessage) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override {
        switch (kind) {
            case QAccessible::Name:
                return box()->windowTitle();
            case QAccessible::Value:
                return box()->text();
            default:
                return QAccessibleWidget::text(kind);
        }
    }

    // -- the message, read-only, one run of plain text -------------------------------------
    QString text(int startOffset, int endOffset) const override {
        return box()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(box()->text().size()); }
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        accessible_face::plainTextRun(offset, characterCount(), startOffset, endOffset);
        return {};
    }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int /*position*/) override {}
    int selectionCount() const override { return 0; }
    void selection(int /*selectionIndex*/, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = 0;
    }
    void addSelection(int /*startOffset*/, int /*endOffset*/) override {}
    void removeSelection(int /*selectionIndex*/) override {}
    void setSelection(int /*selectionIndex*/, int /*startOffset*/, int /*endOffset*/) override {}
    QRect characterRect(int /*offset*/) const override { return {}; }
    int offsetAtPoint(const QPoint& /*point*/) const override { return -1; }
    void scrollToSubstring(int /*startIndex*/, int /*endIndex*/) override {}

  private:
    const QMessageBox* box() const { return static_cast<const QMessageBox*>(widget()); }
};

void showBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text) {
    // For every message box, which are all the program's own: Qt asks for a box's face while
    // it constructs the box, before its CentredMessageBox part exists.
    accessible_face::install<QMessageBox, AccessibleMessageBox>();
    CentredMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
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
