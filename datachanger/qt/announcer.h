#pragma once

#include <QString>
#include <QWidget>

#include "announcements.h"

// Has the operator's screen reader speak short texts, with nothing shown. It is a widget that is
// never shown, present only to assistive technology as a notification: with Qt 6.8 and later it
// sends Qt's announcement event, which AT-SPI passes on as an announcement, assertive for the
// end of an action and polite otherwise; with older Qt it names itself with the text and reports
// itself shown, the event on which Orca speaks a notification ("Notification, Shares calculated.
// Total 10000.").
class Announcer : public QWidget {
    Q_OBJECT

  public:
    explicit Announcer(QWidget* parent);

    void speak(const announcements::Announcement& what, const QString& text);
};
