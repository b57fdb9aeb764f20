/*
 * A widget that holds a percentage, clamped to 0 to 100, and paints it as a bar with its value in
 * the middle.
 */
#include "gauge.h"

#include <QPainter>
#include <algorithm>

namespace {

const QColor kDoneColour(255, 153, 0);

}  // namespace

Gauge::Gauge(QWidget* parent) : QWidget(parent) {}

void Gauge::setProgress(int value) {
    value = std::clamp(value, 0, 100);
    if (value == progress_) {
        return;
    }
    progress_ = value;
    if (isVisible()) {
        // repaint() draws before it returns, while update() would wait for the event loop, which a
        // running pass can hold up.
        repaint();
    }
}

void Gauge::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QRect inside = rect().adjusted(1, 1, -1, -1);
    painter.fillRect(rect(), Qt::black);
    painter.fillRect(inside, Qt::white);
    QRect done = inside;
    // The division rounds down, so the bar is full only at 100.
    done.setWidth(inside.width() * progress_ / 100);
    painter.fillRect(done, kDoneColour);
    painter.setPen(Qt::black);
    painter.drawText(inside, Qt::AlignCenter, QString::number(progress_) + QLatin1Char('%'));
}
