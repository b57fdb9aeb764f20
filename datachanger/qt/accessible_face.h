#pragma once

#include <QAccessible>
#include <QLatin1String>
#include <QObject>
#include <QString>

// How the window's own widgets present themselves to assistive technology.
namespace accessible_face {

// Has Qt give every widget of class `Widget` (exactly that class, not a derived one) the
// accessible face `Face`, constructed from the widget. Installed once, however often asked.
template <typename Widget, typename Face>
void install() {
    static const bool installed = [] {
        QAccessible::installFactory(
            [](const QString& className, QObject* object) -> QAccessibleInterface* {
                if (className == QLatin1String(Widget::staticMetaObject.className()) &&
                    object->isWidgetType()) {
                    return new Face(static_cast<Widget*>(object));
                }
                return nullptr;
            });
        return true;
    }();
    Q_UNUSED(installed);
}

// The run of attributes around `offset` in a plain text of `length` characters: the whole text,
// one run of the default attributes; nothing outside it.
inline void plainTextRun(int offset, int length, int* startOffset, int* endOffset) {
    const bool inside = offset >= 0 && offset <= length;
    *startOffset = inside ? 0 : offset;
    *endOffset = inside ? length : offset;
}

}  // namespace accessible_face
