#include "gauge.h"

#include <QPainter>

#include "gauge_face.h"
#include "qt_text.h"

namespace {

QColor colour(gauge_face::Colour colour) {
    return {colour.red, colour.green, colour.blue};
}

}  // namespace

Gauge::Gauge(QWidget* parent) : QWidget(parent) {}

void Gauge::setProgress(int value) {
    value = gauge_face::clamped(value);
    if (value == progress_) {
        return;
    }
    progress_ = value;
    if (isVisible()) {
        repaint();
    }
}

void Gauge::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QRect inside = rect().adjusted(1, 1, -1, -1);
    painter.fillRect(rect(), colour(gauge_face::kFrame));
    painter.fillRect(inside, colour(gauge_face::kToDo));
    QRect done = inside;
    done.setWidth(gauge_face::doneWidth(inside.width(), progress_));
    painter.fillRect(done, colour(gauge_face::kDone));
    painter.setPen(colour(gauge_face::kText));
    painter.drawText(inside, Qt::AlignCenter, fromUtf8(gauge_face::text(progress_)));
}
