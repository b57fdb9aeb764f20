/*
 * Builds the window's controls and carries traffic both ways between them and form_. Clicks,
 * edits, the typing timer and close requests reach form_ through the connections and event
 * overrides; form_ answers through the FormControls overrides, which act on the controls. Those
 * overrides dereference pointers that the constructor fills in, so they may run only once it has
 * built the controls.
 */
#include "qt_form1.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "accessible_names.h"
#include "announcer.h"
#include "application_title.h"
#include "form_design.h"
#include "gauge.h"
#include "message_boxes.h"
#include "qt_text.h"
#include "share_columns.h"
#include "window_font.h"

namespace {

void place(QWidget* control, const form_design::Rect& rect) {
    control->setGeometry(rect.left, rect.top, rect.width, rect.height);
}

QPushButton* addButton(QWidget* panel, const form_design::ButtonDesign& design,
                       const form_design::Rect& rect) {
    auto* button = new QPushButton(fromUtf8(form_design::buttonCaption(design)), panel);
    button->setObjectName(latin1(design.name));
    place(button, rect);
    return button;
}

QWidget* addPanel(QWidget* window, const char* name) {
    auto* panel = new QWidget(window);
    panel->setObjectName(QLatin1String(name));
    return panel;
}

}  // namespace

// form_ receives this window as its FormControls before any control exists, so its own constructor
// must not call back through it. FormCreate() runs near the end, when the controls are there.
QtForm1::QtForm1(MessageBoxes& boxes, std::filesystem::path folder)
    : boxes_(boxes),
      form_(*this, applicationTitle(QCoreApplication::applicationFilePath().toStdU16String()),
            std::move(folder)) {
    using namespace form_design;
    setObjectName(latin1(kCaption));
    setWindowTitle(latin1(kCaption));
    // Qt scales from its device-independent pixels to the screen's by itself; the layout
    // follows the font.
    const int dpi = logicalDpiY();
    const QFont font = windowFont(dpi);
    // Set before the children are created, so that they inherit the same font their places are
    // computed from.
    setFont(font);
    const form_layout::Layout design = form_layout::layOut(fontMeasures(font, dpi, *this));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAccessibleName(fromUtf8(accessible_names::logName()));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setTabChangesFocus(true);  // Tab goes on to the share fields, as in a dialog
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    Panel1 = addPanel(this, "Panel1");
    Panel1->setFixedWidth(design.panel1Width);
    shareColumns_ = std::make_unique<ShareColumns>(Panel1, design);

    Panel2 = addPanel(this, "Panel2");
    Panel2->setFixedHeight(design.panel2Height);
    // The design lists the buttons in the opposite order to their numbers: entry 0 is Button3,
    // entry 2 is Button1.
    Button3 = addButton(Panel2, kButtons[0], design.buttons[0]);
    Button2 = addButton(Panel2, kButtons[1], design.buttons[1]);
    Button1 = addButton(Panel2, kButtons[2], design.buttons[2]);
    Gauge1 = new Gauge(Panel2);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setAccessibleName(fromUtf8(accessible_names::gaugeName()));
    place(Gauge1, design.gauge);
    Gauge1->hide();
    announcer_ = new Announcer(this);
    typingPause_ = new QTimer(this);
    typingPause_->setObjectName(QStringLiteral("TypingPause"));
    // One start gives at most one call of typingPaused(), and a start while the timer runs begins
    // the wait again: with a pause of 500 ms, starts at 0 and 300 ms give a single call at about
    // 800 ms.
    typingPause_->setSingleShot(true);
    connect(typingPause_, &QTimer::timeout, this, [this] { form_.typingPaused(); });

    // Panel2 along the top; below it the log fills what Panel1 on the right leaves over.
    auto* below = new QHBoxLayout;
    below->setContentsMargins(0, 0, 0, 0);
    below->setSpacing(0);
    below->addWidget(Memo1, 1);
    below->addWidget(Panel1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(Panel2);
    column->addLayout(below, 1);

    // ShareColumns has already chained its own fields, from the first current share to the wanted
    // total; these calls put the log before that chain and the buttons after it.
    QWidget::setTabOrder(Memo1, shareColumns_->field(ShareColumn::Current, 0));
    QWidget::setTabOrder(shareColumns_->total(ShareColumn::Wanted), Button3);
    QWidget::setTabOrder(Button3, Button2);
    QWidget::setTabOrder(Button2, Button1);

    // The design's client area, or larger where the font needs more room.
    resize(design.clientWidth, design.clientHeight);
    move(kWindow.left, kWindow.top);

    // The form knows the decimal symbol before FormCreate() runs, and the signals are connected
    // only afterwards, so changes made during FormCreate() do not come back as edits.
    readDecimalSymbol();
    form_.FormCreate();

    connect(Button1, &QPushButton::clicked, this, [this] { form_.Button1Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { form_.Button3Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { form_.Button2Click(); });
    // One handler serves a whole column: the form learns which column changed, not which party.
    // The totals are left unconnected.
    for (int party = 0; party < processing::kPartyCount; ++party) {
        connect(shareColumns_->field(ShareColumn::Current, party), &QLineEdit::textChanged, this,
                [this] { form_.LibChange(); });
        connect(shareColumns_->field(ShareColumn::Wanted, party), &QLineEdit::textChanged, this,
                [this] { form_.NLibChange(); });
    }
}

// Defined here because the header only declares ShareColumns, and unique_ptr needs the complete
// type to delete it. The fields themselves belong to Panel1.
QtForm1::~QtForm1() = default;

void QtForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) {
        readDecimalSymbol();
    }
    QWidget::changeEvent(event);
}

void QtForm1::closeEvent(QCloseEvent* event) {
    if (!form_.mayClose()) {
        event->ignore();  // closed when the pass ends
        return;
    }
    QWidget::closeEvent(event);
}

// Asks the system locale, not the default one, which translateQtTexts() may set to the language of
// the texts. Runs at construction and again on each LocaleChange.
void QtForm1::readDecimalSymbol() {
    form_.setDecimalSymbol(QLocale::system().decimalPoint().toStdString());
}

void QtForm1::clearLog() {
    Memo1->clear();
}

void QtForm1::appendLog(std::string_view line) {
    Memo1->appendPlainText(fromUtf8(line));
    // Appending alone follows the text only if the view is already at the bottom; this shows the
    // newest line wherever the operator had scrolled.
    Memo1->verticalScrollBar()->setValue(Memo1->verticalScrollBar()->maximum());
}

void QtForm1::setGaugeVisible(bool visible) {
    Gauge1->setVisible(visible);
}

void QtForm1::paintGauge(int percent) {
    Gauge1->setProgress(percent);
}

// The percentage is not passed on: the gauge tells the value it last got from paintGauge(), so
// that call has to come first.
void QtForm1::tellGaugeValue(int /*percent*/) {
    Gauge1->tellValue();
}

void QtForm1::stayResponsive() {
    // Answers the window manager, which marks a window that does not answer its pings as not
    // responding, and repaints; clicks and keys stay queued until the pass ends.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// close() comes back through closeEvent(), so it has no effect unless mayClose() already answers
// true.
void QtForm1::closeWindow() {
    close();
}

// Any value other than Calculate means Button2; Button1 cannot be disabled from here.
void QtForm1::setButtonEnabled(Button button, bool enabled) {
    (button == Button::Calculate ? Button3 : Button2)->setEnabled(enabled);
}

std::string QtForm1::shareText(ShareColumn column, int party) {
    return shareColumns_->field(column, party)->text().toStdString();
}

void QtForm1::setShareText(ShareColumn column, int party, std::string_view text) {
    // The line edit reports every change of its text: the program's write reports none. (Its
    // accessibility events are sent by its text control, which the blocker leaves alone.)
    QLineEdit* field = shareColumns_->field(column, party);
    const QSignalBlocker quiet(field);
    field->setText(fromUtf8(text));
}

// Needs no signal blocker, since nothing is connected to the totals.
void QtForm1::setTotalText(ShareColumn column, std::string_view text) {
    shareColumns_->total(column)->setText(fromUtf8(text));
}

bool QtForm1::hasFocus(ShareColumn column, int party) {
    return shareColumns_->field(column, party)->hasFocus();
}

// The real boxes run an event loop of their own, so the typing timer can still call the form
// before this returns.
void QtForm1::showBox(BoxKind kind, std::string_view caption, std::string_view text) {
    if (kind == BoxKind::Information) {
        boxes_.information(this, fromUtf8(caption), fromUtf8(text));
    } else {
        boxes_.error(this, fromUtf8(caption), fromUtf8(text));
    }
}

void QtForm1::speak(const announcements::Announcement& what, std::string_view text) {
    announcer_->speak(what, fromUtf8(text));
}

void QtForm1::startTypingPause(std::chrono::milliseconds pause) {
    typingPause_->start(pause);  // again, when it runs
}
