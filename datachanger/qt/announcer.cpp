#include "announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QtGlobal>
#include <utility>

namespace {

QAccessibleInterface* accessibleAnnouncer(const QString& className, QObject* object) {
    if (className == QLatin1String(Announcer::staticMetaObject.className()) &&
        object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    }
    return nullptr;
}

}  // namespace

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleAnnouncer);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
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
