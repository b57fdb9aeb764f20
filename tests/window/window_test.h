#pragma once

// What the Qt window's tests share: a fresh window in a scratch folder for each test, its boxes
// answered by ExpectedBoxes, and the operator's clicks and typing.
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QAccessible>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "announcer.h"
#include "expected_boxes.h"
#include "gauge.h"
#include "processing/roster.h"
#include "qt_form1.h"

using Kind = ExpectedBoxes::Kind;

// The current-share fields' names, in roster order.
inline const QStringList kCurrentFields = [] {
    QStringList names;
    for (const processing::Party& party : processing::kRoster) {
        names << QString::fromUtf8(party.currentShareField.data(),
                                   static_cast<qsizetype>(party.currentShareField.size()));
    }
    return names;
}();

inline QByteArray crlfLines(const QList<QByteArray>& lines) {
    QByteArray bytes;
    for (const QByteArray& line : lines) {
        bytes += line + "\r\n";
    }
    return bytes;
}

inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

inline QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Three parties: Liberal 1, Conservative 3, Independent 4 (shares 1250, 3750, 5000).
inline const QByteArray kSource =
    crlfLines({"/// three parties", "", "Liberal", "1", "Conservative", "/incumbent", "3",
               "Independent", "4"});

// Every accessibility event Qt sends while it lives, as a screen reader's bridge receives them
// (Qt's own accessibility tests listen the same way).
class HeardEvents {
  public:
    HeardEvents() {
        current = this;
        QAccessible::installUpdateHandler(&HeardEvents::hear);
        // As a screen reader turns it on; the offscreen platform has no bridge of its own.
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
    }
    ~HeardEvents() {
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
        QAccessible::installUpdateHandler(nullptr);
        current = nullptr;
    }
    HeardEvents(const HeardEvents&) = delete;
    HeardEvents& operator=(const HeardEvents&) = delete;

    // What the notification said, in order: an announcement event (Qt 6.8), or the notification
    // shown with the text as its name (before).
    QStringList announcements() const { return announcements_; }
    // The gauge's values as told, in order.
    QList<int> gaugeValues() const { return gaugeValues_; }

  private:
    static void hear(QAccessibleEvent* event) {
        const QObject* object = event->object();
        if (current == nullptr || object == nullptr) {
            return;
        }
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        if (event->type() == QAccessible::Announcement) {
            current->announcements_ << static_cast<QAccessibleAnnouncementEvent*>(event)->message();
        }
#else
        if (event->type() == QAccessible::ObjectShow &&
            qobject_cast<const Announcer*>(object) != nullptr) {
            current->announcements_ << static_cast<const QWidget*>(object)->accessibleName();
        }
#endif
        if (event->type() == QAccessible::ValueChanged &&
            qobject_cast<const Gauge*>(object) != nullptr) {
            current->gaugeValues_
                << static_cast<QAccessibleValueChangeEvent*>(event)->value().toInt();
        }
    }

    static inline HeardEvents* current = nullptr;
    QStringList announcements_;
    QList<int> gaugeValues_;
};

// The base of each test object: QtTest runs init and cleanup around each of its tests.
class WindowTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

  protected:
    template <typename T>
    T* widget(const QString& name) const {
        T* found = form_->findChild<T*>(name);
        if (found == nullptr) {
            qFatal("no widget %s", qPrintable(name));
        }
        return found;
    }
    QLineEdit* field(const QString& name) const { return widget<QLineEdit>(name); }
    QPushButton* button(const QString& name) const { return widget<QPushButton>(name); }
    QStringList log() const {
        const QString text = widget<QPlainTextEdit>("Memo1")->toPlainText();
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }
    QString file(const char* name) const { return folder_->filePath(QLatin1String(name)); }
    // Selects what the field holds and types over it (Backspace for an empty text).
    void type(const QString& fieldName, const QString& text);
    void click(const QString& buttonName) { QTest::mouseClick(button(buttonName), Qt::LeftButton); }
    // Load and Calculate on kSource.
    void loadAndCalculate();

    std::unique_ptr<QTemporaryDir> folder_;
    ExpectedBoxes boxes_;
    std::unique_ptr<QtForm1> form_;
};
