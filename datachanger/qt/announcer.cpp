/*
 * Makes a text audible through a hidden widget: the constructor registers the notification face
 * before speak() can raise an event, and each speak() renames the widget and sends one event, its
 * kind chosen by the Qt version at compile time.
 */
#include "announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QtGlobal>

#include "accessible_face.h"

namespace {

// The announcer as assistive technology sees it: a notification.
class AccessibleAnnouncer : public QAccessibleWidget {
  public:
    explicit AccessibleAnnouncer(Announcer* announcer)
        : QAccessibleWidget(announcer, QAccessible::Notification) {}
};

}  // namespace

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
    accessible_face::install<Announcer, AccessibleAnnouncer>();
    setObjectName(QStringLiteral("Announcer"));
    // Hidden explicitly, so that showing the parent window does not show this child with it.
    hide();
}

void Announcer::speak([[maybe_unused]] const announcements::Announcement& what,
                      const QString& text) {
    // Set before the event goes out, because ObjectShow carries no text of its own: a listener has
    // to read the name.
    setAccessibleName(text);  // the last one, for a screen reader's review too
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent announcement(this, text);
    announcement.setPoliteness(what.endsAnAction ? QAccessible::AnnouncementPoliteness::Assertive
                                                 : QAccessible::AnnouncementPoliteness::Polite);
    QAccessible::updateAccessibility(&announcement);
#else
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
#endif
}
