#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "message_boxes.h"

// Stands in for the window's message boxes: holds the boxes a test expects, in order, checks
// each one as the window asks for it, and remembers every difference for the test to report.
class ExpectedBoxes final : public MessageBoxes {
  public:
    enum class Kind { Information, Error };

    // `whileShown` runs while the box is "open", as the operator could act then.
    void expect(Kind kind, const QString& text, std::function<void()> whileShown = {});

    void information(QWidget* parent, const QString& caption, const QString& text) override;
    void error(QWidget* parent, const QString& caption, const QString& text) override;

    // Every box that differed from the expected one, came unexpected, or did not come.
    QStringList problems() const;
    void reset();

    QString caption;  // the caption every box must carry

  private:
    struct Box {
        Kind kind;
        QString text;
        std::function<void()> whileShown;
    };
    void shown(Kind kind, const QString& shownCaption, const QString& text);

    QList<Box> expected_;
    QStringList problems_;
};
