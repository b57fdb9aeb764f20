#pragma once

#include <QWidget>

// A horizontal progress bar from 0 to 100: a black frame, the done part in orange from the left,
// the rest in white, and the value as a percentage in the middle; in the palette's colours when
// the palette has the contrast of a high-contrast scheme. Assistive technology sees a progress
// bar with its value.
class Gauge : public QWidget {
    Q_OBJECT

  public:
    explicit Gauge(QWidget* parent = nullptr);

    int progress() const { return progress_; }

    // Clamps the value to 0..100 and, when it changed, paints the bar at once, even while a long
    // pass keeps the event loop from running.
    void setProgress(int value);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    static constexpr int kReportedStep = 10;

    int progress_ = 0;
};
