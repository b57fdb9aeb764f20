#include "announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QtGlobal>
#include <utility>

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
    hide();
    typingPause_.setSingleShot(true);
    typingPause_.setInterval(kTypingPauseMilliseconds);
    connect(&typingPause_, &QTimer::timeout, this, [this] { speak(std::exchange(waiting_, {})); });
}

void Announcer::announce(const QString& text, Announcement when) {
    if (when == Announcement::WhenTypingPauses) {
        waiting_ = text;
        typingPause_.start();  // again, when it was running
        return;
    }
    drop();
    speak(text);
}

void Announcer::drop() {
    typingPause_.stop();
    waiting_.clear();
}

void Announcer::speak(const QString& text) {
    setAccessibleName(text);  // the last one, for a screen reader's review too
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent announcement(this, text);
    QAccessible::updateAccessibility(&announcement);
#else
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
#endif
}
