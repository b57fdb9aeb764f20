#pragma once

#include <QString>

class QWidget;

// The window's two modal boxes. Both are captioned with the application title, carry one OK
// button and return once the operator has closed them. Tests put a fake in their place.
class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;
    // The information box: no icon.
    virtual void information(QWidget* parent, const QString& caption, const QString& text) = 0;
    // The error report: the stop icon.
    virtual void error(QWidget* parent, const QString& caption, const QString& text) = 0;

  protected:
    MessageBoxes() = default;
    MessageBoxes(const MessageBoxes&) = default;
    MessageBoxes& operator=(const MessageBoxes&) = default;
};

// The real boxes, centred on the screen.
class QtMessageBoxes final : public MessageBoxes {
  public:
    void information(QWidget* parent, const QString& caption, const QString& text) override;
    void error(QWidget* parent, const QString& caption, const QString& text) override;
};
