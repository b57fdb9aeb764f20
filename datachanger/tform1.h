#pragma once

#include <QWidget>
#include <filesystem>
#include <memory>
#include <string>

#include "processing/window_operations.h"

class Gauge;
class MessageBoxes;
class QPlainTextEdit;
class QPushButton;
class ShareColumns;

// The program's one window: the buttons Load, Convert/Save and Calculate with the progress gauge
// along the top, the log filling the left, and the share columns on the right. Each button runs
// one pass over the data files in the working folder; every failure of a handler ends in the
// error report and the window goes on as before.
class TForm1 : public QWidget, private processing::WindowOperations {
    Q_OBJECT

  public:
    // `folder` is where the data files are: the working directory in the program, a scratch
    // folder in tests.
    explicit TForm1(MessageBoxes& boxes, std::filesystem::path folder = ".");
    ~TForm1() override;

  private slots:
    void Button1Click();  // Load
    void Button3Click();  // Calculate
    void Button2Click();  // Convert/Save
    void LibChange();     // any old share changed
    void NLibChange();    // any new share changed

  protected:
    void changeEvent(QEvent* event) override;

  private:
    template <typename Handler>
    void runHandler(Handler&& handler);
    void reportError(const char* message);
    void updateTotal(processing::ShareColumn column);
    void readDecimalSeparator();

    // processing::WindowOperations
    void clearLog() override;
    void appendLog(std::string_view line) override;
    void showGauge() override;
    void hideGauge() override;
    void setGaugeProgress(int percent) override;
    void showMessage(std::string_view text) override;
    void enableButton(processing::Button button) override;
    std::string shareText(processing::ShareColumn column, int party) override;
    void setShareText(processing::ShareColumn column, int party, std::string_view text) override;

    MessageBoxes& boxes_;
    const std::filesystem::path folder_;
    const QString title_;
    std::string decimalSeparator_;

    QPlainTextEdit* Memo1;
    QWidget* Panel1;
    QWidget* Panel2;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    Gauge* Gauge1;
    std::unique_ptr<ShareColumns> shareColumns_;
};
