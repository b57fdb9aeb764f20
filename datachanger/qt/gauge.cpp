/*
 * Paints a progress bar and offers its value to assistive technology. The value lives in
 * progress_, which both the painting and the accessible face read. setProgress stores and repaints
 * but sends no accessibility event; tellValue sends one with the stored value, so a caller that
 * wants both sets first and tells after.
 */
#include "gauge.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

#include "accessible_face.h"
#include "gauge_face.h"
#include "qt_text.h"

namespace {

QColor colour(gauge_face::Colour colour) {
    return {colour.red, colour.green, colour.blue};
}

gauge_face::Colour colour(const QColor& colour) {
    return {colour.red(), colour.green(), colour.blue()};
}

// Qt says nothing of high contrast: a palette with its contrast stands for it.
gauge_face::Colours coloursFor(const QPalette& palette) {
    // Contrast is judged on Window and WindowText, while the bar is then drawn with Base and Text.
    // Black on white gives (1 + 0.05) / (0 + 0.05) = 21, which passes the limit of 19.
    const bool highContrast = gauge_face::isHighContrast(
        colour(palette.color(QPalette::Window)), colour(palette.color(QPalette::WindowText)));
    return gauge_face::colours(highContrast, {colour(palette.color(QPalette::Highlight)),
                                              colour(palette.color(QPalette::Base)),
                                              colour(palette.color(QPalette::Text))});
}

// The gauge as assistive technology sees it: a progress bar named by its accessible name,
// whose value runs from 0 to 100.
class AccessibleGauge : public QAccessibleWidget, public QAccessibleValueInterface {
  public:
    explicit AccessibleGauge(Gauge* gauge) : QAccessibleWidget(gauge, QAccessible::ProgressBar) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) {
            // The value interface is a second base at its own address, so the cast has to come
            // before the pointer becomes void*.
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Value ? QString::number(gauge()->progress())
                                          : QAccessibleWidget::text(kind);
    }

    QVariant currentValue() const override { return gauge()->progress(); }
    void setCurrentValue(const QVariant& /*value*/) override {}  // only the passes move it
    QVariant maximumValue() const override { return 100; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

  private:
    // The cast holds because the factory makes this face only for widgets whose class name is
    // exactly Gauge's.
    const Gauge* gauge() const { return static_cast<const Gauge*>(widget()); }
};

}  // namespace

Gauge::Gauge(QWidget* parent) : QWidget(parent) {
    accessible_face::install<Gauge, AccessibleGauge>();
}

void Gauge::setProgress(int value) {
    progress_ = value;
    // A hidden gauge just keeps the value and is painted with it when it is next shown.
    if (isVisible()) {
        repaint();
    }
}

void Gauge::tellValue() {
    QAccessibleValueChangeEvent changed(this, progress_);
    QAccessible::updateAccessibility(&changed);
}

void Gauge::paintEvent(QPaintEvent* /*event*/) {
    const gauge_face::Colours colours = coloursFor(palette());
    QPainter painter(this);
    // One pixel less on each side: the frame is what stays visible of the full fill below.
    const QRect inside = rect().adjusted(1, 1, -1, -1);
    painter.fillRect(rect(), colour(colours.frame));
    painter.fillRect(inside, colour(colours.toDo));
    QRect done = inside;
    // Integer division rounds down: with 198 pixels inside, 50 percent gives 99 and 99 percent
    // gives 196, so the bar is full only at 100. The value is used as stored, which is why it has
    // to lie within 0 to 100.
    done.setWidth(gauge_face::doneWidth(inside.width(), progress_));
    painter.fillRect(done, colour(colours.done));
    painter.setPen(colour(colours.text));
    painter.drawText(inside, Qt::AlignCenter, fromUtf8(gauge_face::text(progress_)));
}
