#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

#include "form_controls.h"

// Has the operator's screen reader speak short texts, with nothing shown. It is a widget that is
// never shown, present only to assistive technology as a notification: with Qt 6.8 and later it
// sends Qt's announcement event, which AT-SPI passes on as an announcement; with older Qt it
// names itself with the text and reports itself shown, the event on which Orca speaks a
// notification ("Notification, Shares calculated. Total 10000.").
class Announcer : public QWidget {
    Q_OBJECT

  public:
    explicit Announcer(QWidget* parent);

    void announce(const QString& text, Announcement when);
    // Drops an announcement still waiting for typing to pause.
    void drop();

    // How long typing has to pause for a waiting announcement to be spoken.
    static constexpr int kTypingPauseMilliseconds = 1000;

  private:
    void speak(const QString& text);

    QTimer typingPause_;
    QString waiting_;
};
