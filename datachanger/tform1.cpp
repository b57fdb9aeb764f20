#include "tform1.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cstdint>
#include <exception>
#include <utility>

#include "application_title.h"
#include "gauge.h"
#include "message_boxes.h"
#include "processing/errors.h"
#include "processing/integer_text.h"
#include "processing/passes.h"
#include "processing/roster.h"
#include "share_columns.h"

using processing::ShareColumn;

namespace {

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QPushButton* addButton(QWidget* panel, const char* name, const QString& caption, int left) {
    auto* button = new QPushButton(caption, panel);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(left, 0, 75, 25);
    return button;
}

QWidget* addPanel(QWidget* window, const char* name) {
    auto* panel = new QWidget(window);
    panel->setObjectName(QLatin1String(name));
    return panel;
}

}  // namespace

TForm1::TForm1(MessageBoxes& boxes, std::filesystem::path folder)
    : boxes_(boxes),
      folder_(std::move(folder)),
      title_(applicationTitle(QCoreApplication::applicationFilePath())) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    QFont windowFont;
    windowFont.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                            QStringLiteral("DejaVu Sans")});
    windowFont.setPixelSize(11);
    setFont(windowFont);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    Panel1 = addPanel(this, "Panel1");
    Panel1->setFixedWidth(232);
    shareColumns_ = std::make_unique<ShareColumns>(Panel1);

    Panel2 = addPanel(this, "Panel2");
    Panel2->setFixedHeight(57);
    Button3 = addButton(Panel2, "Button3", QStringLiteral("Calculate"), 160);
    Button2 = addButton(Panel2, "Button2", QStringLiteral("Convert/Save"), 80);
    Button1 = addButton(Panel2, "Button1", QStringLiteral("Load"), 0);
    Button3->setEnabled(false);
    Button2->setEnabled(false);
    Gauge1 = new Gauge(Panel2);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setGeometry(0, 32, 265, 17);
    Gauge1->hide();

    // Panel2 along the top; below it the log fills what Panel1 on the right leaves over.
    auto* below = new QHBoxLayout;
    below->setContentsMargins(0, 0, 0, 0);
    below->setSpacing(0);
    below->addWidget(Memo1, 1);
    below->addWidget(Panel1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel2);
    layout->addLayout(below, 1);

    QWidget::setTabOrder(Memo1, shareColumns_->field(ShareColumn::Old, 0));
    QWidget::setTabOrder(shareColumns_->total(ShareColumn::New), Button3);
    QWidget::setTabOrder(Button3, Button2);
    QWidget::setTabOrder(Button2, Button1);

    // The client area of a 768 × 480 window with its frame, at the designed place.
    resize(760, 453);
    move(192, 107);

    readDecimalSeparator();

    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    for (int party = 0; party < processing::kPartyCount; ++party) {
        connect(shareColumns_->field(ShareColumn::Old, party), &QLineEdit::textChanged, this,
                &TForm1::LibChange);
        connect(shareColumns_->field(ShareColumn::New, party), &QLineEdit::textChanged, this,
                &TForm1::NLibChange);
    }
}

TForm1::~TForm1() = default;

void TForm1::Button1Click() {
    runHandler([this] { processing::compactSource(*this, folder_); });
}

void TForm1::Button3Click() {
    runHandler([this] { processing::tallyShares(*this, folder_); });
}

void TForm1::Button2Click() {
    runHandler([this] { processing::rescaleCounts(*this, folder_, decimalSeparator_); });
}

void TForm1::LibChange() {
    runHandler([this] { updateTotal(ShareColumn::Old); });
}

void TForm1::NLibChange() {
    runHandler([this] { updateTotal(ShareColumn::New); });
}

// The one place where every handler's failure is caught and reported.
template <typename Handler>
void TForm1::runHandler(Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        reportError(error.what());
    }
}

void TForm1::reportError(const char* message) {
    boxes_.error(this, title_, fromUtf8(processing::errorReportText(message)));
}

void TForm1::updateTotal(ShareColumn column) {
    std::int64_t sum = 0;
    for (int party = 0; party < processing::kPartyCount; ++party) {
        sum += processing::shareValue(shareText(column, party));
    }
    shareColumns_->total(column)->setText(QString::number(sum));
}

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) {
        readDecimalSeparator();
    }
    QWidget::changeEvent(event);
}

void TForm1::readDecimalSeparator() {
    QString symbol = QLocale::system().decimalPoint();
    if (symbol.isEmpty()) {
        symbol = QStringLiteral(".");
    }
    // The first character, kept whole when it is a surrogate pair.
    const qsizetype length = symbol.at(0).isHighSurrogate() && symbol.size() > 1 ? 2 : 1;
    decimalSeparator_ = symbol.left(length).toStdString();
}

void TForm1::clearLog() {
    Memo1->clear();
}

void TForm1::appendLog(std::string_view line) {
    Memo1->appendPlainText(fromUtf8(line));
    Memo1->verticalScrollBar()->setValue(Memo1->verticalScrollBar()->maximum());
}

void TForm1::showGauge() {
    Gauge1->show();
}

void TForm1::hideGauge() {
    Gauge1->hide();
}

void TForm1::setGaugeProgress(int percent) {
    Gauge1->setProgress(percent);
}

void TForm1::showMessage(std::string_view text) {
    boxes_.information(this, title_, fromUtf8(text));
}

void TForm1::enableButton(processing::Button button) {
    (button == processing::Button::Calculate ? Button3 : Button2)->setEnabled(true);
}

std::string TForm1::shareText(ShareColumn column, int party) {
    return shareColumns_->field(column, party)->text().toStdString();
}

void TForm1::setShareText(ShareColumn column, int party, std::string_view text) {
    shareColumns_->field(column, party)->setText(fromUtf8(text));
}
