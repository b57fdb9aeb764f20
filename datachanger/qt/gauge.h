#pragma once

#include <QWidget>

// A horizontal progress bar from 0 to 100: a black frame, the done part in orange from the left,
// the rest in white, and the value as a percentage in the middle; in the palette's colours when
// the palette has the contrast of a high-contrast scheme. Assistive technology sees a progress
// bar with its value, and hears of it when it is told.
class Gauge : public QWidget {
    Q_OBJECT

  public:
    explicit Gauge(QWidget* parent = nullptr);

    int progress() const { return progress_; }

    // Paints the bar with the value (0 to 100) at once, even while a long pass keeps the event
    // loop from running.
    void setProgress(int value);
    // Tells assistive technology the value.
    void tellValue();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int progress_ = 0;
};
