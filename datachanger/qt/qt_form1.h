#pragma once

#include <QWidget>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "form_controls.h"
#include "tform1.h"

class Announcer;
class Gauge;
class MessageBoxes;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class ShareColumns;

// The window in Qt Widgets: builds the controls of the design, passes clicks and changes to
// TForm1, and shows what it asks for.
class QtForm1 : public QWidget, private FormControls {
    Q_OBJECT

  public:
    // `folder` is where the data files are: the working directory in the program, a scratch
    // folder in tests.
    explicit QtForm1(MessageBoxes& boxes, std::filesystem::path folder = ".");
    ~QtForm1() override;

    // How long typing has to pause before a waiting announcement is spoken (shorter in tests).
    void setTypingPause(std::chrono::milliseconds pause) { form_.setTypingPause(pause); }

  protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void readDecimalSymbol();

    // FormControls
    void clearLog() override;
    void appendLog(std::string_view line) override;
    void setGaugeVisible(bool visible) override;
    void paintGauge(int percent) override;
    void tellGaugeValue(int percent) override;
    void setButtonEnabled(Button button, bool enabled) override;
    void stayResponsive() override;
    void closeWindow() override;
    std::string shareText(ShareColumn column, int party) override;
    void setShareText(ShareColumn column, int party, std::string_view text) override;
    void setTotalText(ShareColumn column, std::string_view text) override;
    bool hasFocus(ShareColumn column, int party) override;
    void showBox(BoxKind kind, std::string_view caption, std::string_view text) override;
    void speak(const announcements::Announcement& what, std::string_view text) override;
    void startTypingPause(std::chrono::milliseconds pause) override;

    MessageBoxes& boxes_;
    TForm1 form_;

    QPlainTextEdit* Memo1;
    QWidget* Panel1;
    QWidget* Panel2;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    Gauge* Gauge1;
    std::unique_ptr<ShareColumns> shareColumns_;
    Announcer* announcer_;
    QTimer* typingPause_;
};
