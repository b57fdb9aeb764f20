#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>
#include <utility>

#include "announcer.h"
#include "application_title.h"
#include "expected_boxes.h"
#include "gauge.h"
#include "message_boxes.h"
#include "processing/files/system_calls.h"
#include "processing/roster.h"
#include "processing/text/text_encoding.h"
#include "qt_form1.h"

using Kind = ExpectedBoxes::Kind;

namespace {

const QStringList kOldFields{"Lib", "Con", "NDP", "Bloc",      "Green",       "Marijuana", "CHP",
                             "MLP", "CAP", "PCP", "Communist", "Libertarian", "Ind"};

QByteArray crlfLines(const QList<QByteArray>& lines) {
    QByteArray bytes;
    for (const QByteArray& line : lines) {
        bytes += line + "\r\n";
    }
    return bytes;
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Three parties: Liberal 1, Conservative 3, Independent 4 (shares 1250, 3750, 5000).
const QByteArray kSource = crlfLines({"/// three parties", "", "Liberal", "1", "Conservative",
                                      "/incumbent", "3", "Independent", "4"});

// Every accessibility event Qt sends while it lives, as a screen reader's bridge receives them
// (Qt's own accessibility tests listen the same way).
class HeardEvents {
  public:
    HeardEvents() {
        current = this;
        QAccessible::installUpdateHandler(&HeardEvents::hear);
        // As a screen reader turns it on; the offscreen platform has no bridge of its own.
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
    }
    ~HeardEvents() {
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
        QAccessible::installUpdateHandler(nullptr);
        current = nullptr;
    }
    HeardEvents(const HeardEvents&) = delete;
    HeardEvents& operator=(const HeardEvents&) = delete;

    // What the notification said, in order: an announcement event (Qt 6.8), or the notification
    // shown with the text as its name (before).
    QStringList announcements() const { return announcements_; }
    // The gauge's values as told, in order.
    QList<int> gaugeValues() const { return gaugeValues_; }

  private:
    static void hear(QAccessibleEvent* event) {
        const QObject* object = event->object();
        if (current == nullptr || object == nullptr) {
            return;
        }
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        if (event->type() == QAccessible::Announcement) {
            current->announcements_ << static_cast<QAccessibleAnnouncementEvent*>(event)->message();
        }
#else
        if (event->type() == QAccessible::ObjectShow &&
            qobject_cast<const Announcer*>(object) != nullptr) {
            current->announcements_ << static_cast<const QWidget*>(object)->accessibleName();
        }
#endif
        if (event->type() == QAccessible::ValueChanged &&
            qobject_cast<const Gauge*>(object) != nullptr) {
            current->gaugeValues_
                << static_cast<QAccessibleValueChangeEvent*>(event)->value().toInt();
        }
    }

    static inline HeardEvents* current = nullptr;
    QStringList announcements_;
    QList<int> gaugeValues_;
};

}  // namespace

class TForm1Test : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void startsWithOnlyLoadAvailable();
    void laysOutTheDesign();
    void loadMakesTheWorkingCopyAndEnablesCalculate();
    void failedLoadReportsTheErrorAndEnablesNothing();
    void secondLoadKeepsTheColumns();
    void totalsFollowTyping_data();
    void totalsFollowTyping();
    void longFieldKeepsEveryCharacter_data();
    void longFieldKeepsEveryCharacter();
    void invalidFieldReportsTheErrorAndKeepsTheTotal();
    void totalFieldsRunNothing();
    void calculateFillsBothColumnsAndEnablesConvertSave();
    void calculateWritesOverAnInvalidField();
    void failedCalculateChangesNoField();
    void convertSaveWritesTheRescaledFile();
    void ratioLogUsesTheRegionalDecimalSymbol();
    void realBoxesAreModalAndCaptioned();
    void gaugeDrawsItsValue();
    void passAnswersTheSystemAndClosesTheWindowAfterIt();
    void controlsHaveTheNamesAScreenReaderSpeaks();
    void shareFieldsAnswerAScreenReadersTextQuestions();
    void screenReaderHearsCalculateAndEachTypedTotalOnce();
    void nothingIsCutOff();

  private:
    template <typename T>
    T* widget(const QString& name) const {
        T* found = form_->findChild<T*>(name);
        if (found == nullptr) {
            qFatal("no widget %s", qPrintable(name));
        }
        return found;
    }
    QLineEdit* field(const QString& name) const { return widget<QLineEdit>(name); }
    QPushButton* button(const QString& name) const { return widget<QPushButton>(name); }
    QStringList log() const {
        const QString text = widget<QPlainTextEdit>("Memo1")->toPlainText();
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }
    QString file(const char* name) const { return folder_->filePath(QLatin1String(name)); }
    void type(const QString& fieldName, const QString& text);
    void click(const QString& buttonName) { QTest::mouseClick(button(buttonName), Qt::LeftButton); }
    void loadAndCalculate();

    std::unique_ptr<QTemporaryDir> folder_;
    ExpectedBoxes boxes_;
    std::unique_ptr<QtForm1> form_;
};

void TForm1Test::init() {
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    boxes_.reset();
    boxes_.caption = QString::fromStdString(
        ::applicationTitle(QCoreApplication::applicationFilePath().toStdU16String()));
    form_ = std::make_unique<QtForm1>(boxes_, folder_->path().toStdString());
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void TForm1Test::cleanup() {
    form_.reset();
    const QStringList problems = boxes_.problems();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
}

void TForm1Test::type(const QString& fieldName, const QString& text) {
    QLineEdit* edit = field(fieldName);
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty()) {
        QTest::keyClick(edit, Qt::Key_Backspace);
    } else {
        QTest::keyClicks(edit, text);
    }
}

void TForm1Test::loadAndCalculate() {
    writeBytes(file("backup/ridings_data.vtq"), kSource);
    boxes_.expect(Kind::Information, "File Loaded");
    click("Button1");
    click("Button3");
}

void TForm1Test::startsWithOnlyLoadAvailable() {
    QVERIFY(button("Button1")->isEnabled());
    QVERIFY(!button("Button3")->isEnabled());
    QVERIFY(!button("Button2")->isEnabled());
    for (const QString& name : kOldFields) {
        QCOMPARE(field(name)->text(), "0");
        QCOMPARE(field("N" + name)->text(), "0");
    }
    QCOMPARE(field("Tot")->text(), "0");
    QCOMPARE(field("NTot")->text(), "0");
    QVERIFY(log().isEmpty());
    QVERIFY(!widget<Gauge>("Gauge1")->isVisible());
    QCOMPARE(form_->windowTitle(), "Form1");
}

void TForm1Test::laysOutTheDesign() {
    // Panel2 along the top, Panel1 on the right below it, the log filling the rest.
    const QRect client = form_->rect();
    const QRect panel2 = widget<QWidget>("Panel2")->geometry();
    const QRect panel1 = widget<QWidget>("Panel1")->geometry();
    QCOMPARE(panel2, QRect(0, 0, client.width(), panel2.height()));
    QCOMPARE(panel1, QRect(client.width() - panel1.width(), panel2.height(), panel1.width(),
                           client.height() - panel2.height()));
    QCOMPARE(widget<QWidget>("Memo1")->geometry(),
             QRect(0, panel2.height(), panel1.left(), panel1.height()));
    QVERIFY(client.width() >= 760 && client.height() >= 453);  // the design's size at least
    // Load, Convert/Save and Calculate from the left, the gauge under them.
    QCOMPARE(button("Button1")->x(), 0);
    QVERIFY(button("Button2")->x() > button("Button1")->geometry().right());
    QVERIFY(button("Button3")->x() > button("Button2")->geometry().right());
    QVERIFY(widget<Gauge>("Gauge1")->y() > button("Button1")->geometry().bottom());
    // A row per party in the roster's order, each caption on its fields' line, the totals
    // set apart below.
    for (int party = 1; party < processing::kPartyCount; ++party) {
        const QRect above = field(kOldFields[party - 1])->geometry();
        const QRect row = field(kOldFields[party])->geometry();
        QVERIFY(row.top() > above.bottom());
        QCOMPARE(field("N" + kOldFields[party])->y(), row.y());
        QCOMPARE(widget<QLabel>(QStringLiteral("Label%1").arg(party + 1))->geometry().bottom(),
                 row.bottom());
    }
    QVERIFY(field("Tot")->y() - field("Ind")->y() > 2 * field("Ind")->height());
    QCOMPARE(widget<QLabel>("Label16")->x(), field("Lib")->x());
    QCOMPARE(button("Button1")->text(), "&Load");  // Alt+L
    QCOMPARE(button("Button2")->text(), "Convert/&Save");
    QCOMPARE(button("Button3")->text(), "&Calculate");
    QCOMPARE(widget<QLabel>("Label16")->text(), "Votes per 10,000");
    QCOMPARE(widget<QLabel>("Label4")->text(), QString::fromUtf8("Bloc Qu\xC3\xA9"
                                                                 "b\xC3\xA9"
                                                                 "cois"));
    QCOMPARE(widget<QLabel>("Label15")->text(), "Total");

    // Tab order: the log, down the old column and its total, down the new column, the buttons.
    QStringList order;
    auto* current = widget<QWidget>("Memo1");
    for (int step = 0; step < 32; ++step) {
        order.append(current->objectName());
        current = current->nextInFocusChain();
        while (current->focusPolicy() == Qt::NoFocus) {
            current = current->nextInFocusChain();
        }
    }
    QStringList expected{"Memo1"};
    expected += kOldFields;
    expected += "Tot";
    for (const QString& name : kOldFields) {
        expected += "N" + name;
    }
    expected += {"NTot", "Button3", "Button2", "Button1"};
    QCOMPARE(order, expected);
}

void TForm1Test::loadMakesTheWorkingCopyAndEnablesCalculate() {
    writeBytes(file("backup/ridings_data.vtq"), kSource);
    auto* gauge = widget<Gauge>("Gauge1");
    bool gaugeShownAtBox = true;
    int gaugeAtBox = -1;
    boxes_.expect(Kind::Information, "File Loaded", [&] {
        gaugeShownAtBox = gauge->isVisible();
        gaugeAtBox = gauge->progress();
        QVERIFY(!button("Button3")->isEnabled());  // enabled only once the box is closed
    });
    click("Button1");
    QCOMPARE(log(), QStringList({"Reading ridings_data.vtq...", "Done.",
                                 "Compressing data and copying to new.txt...", "Done."}));
    QVERIFY(!gaugeShownAtBox);
    QCOMPARE(gaugeAtBox, 100);
    QVERIFY(button("Button3")->isEnabled());
    QVERIFY(!button("Button2")->isEnabled());
    QCOMPARE(readBytes(file("new.txt")),
             crlfLines({"Liberal", "1", "Conservative", "/incumbent", "3", "Independent", "4"}));
}

void TForm1Test::failedLoadReportsTheErrorAndEnablesNothing() {
    widget<QPlainTextEdit>("Memo1")->setPlainText("typed by the operator");
    boxes_.expect(Kind::Error, "Invalid filename.");
    click("Button1");
    QVERIFY(log().isEmpty());
    QVERIFY(!button("Button3")->isEnabled());

    QDir(folder_->path()).mkdir("backup");
    boxes_.expect(Kind::Error, "File not found.");
    click("Button1");
    QVERIFY(!button("Button3")->isEnabled());

    writeBytes(file("backup/ridings_data.vtq"), kSource);
    boxes_.expect(Kind::Information, "File Loaded");
    click("Button1");
    QVERIFY(button("Button3")->isEnabled());

    // A later failure leaves Calculate as an earlier success left it.
    QFile::remove(file("backup/ridings_data.vtq"));
    boxes_.expect(Kind::Error, "File not found.");
    click("Button1");
    QVERIFY(button("Button3")->isEnabled());
}

void TForm1Test::secondLoadKeepsTheColumns() {
    loadAndCalculate();
    QCOMPARE(field("Lib")->text(), "1250");
    writeBytes(file("backup/ridings_data.vtq"), crlfLines({"Green", "5"}));
    boxes_.expect(Kind::Information, "File Loaded");
    click("Button1");
    QCOMPARE(log().size(), 4);
    QCOMPARE(field("Lib")->text(), "1250");
    QCOMPARE(field("NTot")->text(), "10000");
    QVERIFY(button("Button2")->isEnabled());
    QCOMPARE(readBytes(file("new.txt")), crlfLines({"Green", "5"}));
}

void TForm1Test::totalsFollowTyping_data() {
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("otherTotal");
    QTest::addColumn<QStringList>("partialTexts");  // invalid on the way, each reported
    QTest::newRow("new share") << "NLib"
                               << "5"
                               << "5"
                               << "0" << QStringList();
    QTest::newRow("old share") << "Ind"
                               << "7"
                               << "7"
                               << "0" << QStringList();
    QTest::newRow("hexadecimal") << "NCHP"
                                 << "$A"
                                 << "10"
                                 << "0" << QStringList{"$"};
    QTest::newRow("leading spaces and sign") << "NGreen"
                                             << "  -3"
                                             << "-3"
                                             << "0" << QStringList{" ", "  ", "  -"};
    QTest::newRow("largest value") << "NLib"
                                   << "2147483647"
                                   << "2147483647"
                                   << "0" << QStringList();
}

void TForm1Test::totalsFollowTyping() {
    QFETCH(QString, fieldName);
    QFETCH(QString, text);
    QFETCH(QString, total);
    QFETCH(QString, otherTotal);
    QFETCH(QStringList, partialTexts);
    for (const QString& partial : partialTexts) {
        boxes_.expect(Kind::Error, "'" + partial + "' is not a valid integer value.");
    }
    type(fieldName, text);
    const bool newColumn = fieldName.startsWith('N') && fieldName != "NDP";
    QCOMPARE(field(newColumn ? "NTot" : "Tot")->text(), total);
    QCOMPARE(field(newColumn ? "Tot" : "NTot")->text(), otherTotal);
}

void TForm1Test::longFieldKeepsEveryCharacter_data() {
    const QString spaces(40000, QLatin1Char(' '));
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("typedAtTheEnd");
    QTest::newRow("pasted") << spaces + "5" << QString();
    QTest::newRow("typed at the end") << spaces << "5";
}

// A field has no length limit: 40,000 leading spaces and then a digit are a valid share.
void TForm1Test::longFieldKeepsEveryCharacter() {
    QFETCH(QString, pasted);
    QFETCH(QString, typedAtTheEnd);
    QLineEdit* edit = field("NLib");
    edit->setFocus();
    edit->selectAll();
    if (!typedAtTheEnd.isEmpty()) {  // the spaces alone: shown cut after 256 characters
        boxes_.expect(Kind::Error,
                      "'" + pasted.left(256) + QChar(0x2026) + "' is not a valid integer value.");
    }
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClicks(edit, typedAtTheEnd);
    QCOMPARE(edit->text().size(), 40001);
    QCOMPARE(field("NTot")->text(), "5");
}

void TForm1Test::invalidFieldReportsTheErrorAndKeepsTheTotal() {
    type("NLib", "12");
    QCOMPARE(field("NTot")->text(), "12");
    boxes_.expect(Kind::Error, "'x' is not a valid integer value.");
    type("NCon", "x");
    QCOMPARE(field("NCon")->text(), "x");
    QCOMPARE(field("NTot")->text(), "12");

    // Every further change of the column reports the first invalid field again.
    boxes_.expect(Kind::Error, "'x' is not a valid integer value.");
    type("NInd", "3");
    QCOMPARE(field("NTot")->text(), "12");

    // Emptying a field to type a number reports the empty text; the digits bring the total back.
    boxes_.expect(Kind::Error, "'' is not a valid integer value.");
    type("NCon", "");
    type("NCon", "40");
    QCOMPARE(field("NTot")->text(), "55");
    QCOMPARE(field("Tot")->text(), "0");

    // A letter outside Windows-1252 is named as typed.
    boxes_.expect(Kind::Error, QString::fromUtf8("'\xE2\x82\xAC\xE4\xB8\xAD' is not a valid "
                                                 "integer value."));
    field("NCon")->setText(QString::fromUtf8("\xE2\x82\xAC\xE4\xB8\xAD"));
}

void TForm1Test::totalFieldsRunNothing() {
    type("NLib", "2");
    type("NTot", "999");
    QCOMPARE(field("Tot")->text(), "0");
    QCOMPARE(field("NTot")->text(), "999");
    type("NLib", "4");
    QCOMPARE(field("NTot")->text(), "4");
}

void TForm1Test::calculateFillsBothColumnsAndEnablesConvertSave() {
    loadAndCalculate();
    const QStringList shares{"1250", "3750", "0", "0", "0", "0",   "0",
                             "0",    "0",    "0", "0", "0", "5000"};
    for (int party = 0; party < processing::kPartyCount; ++party) {
        QCOMPARE(field(kOldFields[party])->text(), shares[party]);
        QCOMPARE(field("N" + kOldFields[party])->text(), shares[party]);
    }
    QCOMPARE(field("Tot")->text(), "10000");
    QCOMPARE(field("NTot")->text(), "10000");
    QCOMPARE(log(), QStringList({"Reading ridings_data.vtq...", "Done.",
                                 "Compressing data and copying to new.txt...", "Done.",
                                 "Calculating party totals...", "Done.",
                                 "Calculating votes per 10,000...", "Done."}));
    QVERIFY(button("Button2")->isEnabled());
}

void TForm1Test::calculateWritesOverAnInvalidField() {
    writeBytes(file("backup/ridings_data.vtq"), kSource);
    boxes_.expect(Kind::Information, "File Loaded");
    click("Button1");
    for (const char* partial : {"'b'", "'ba'", "'bad'"}) {
        boxes_.expect(Kind::Error, partial + QStringLiteral(" is not a valid integer value."));
    }
    type("NCon", "bad");
    // Writing NLib recomputes the column while NCon is still invalid: reported, and the pass
    // goes on; writing NCon then makes the column whole again.
    boxes_.expect(Kind::Error, "'bad' is not a valid integer value.");
    click("Button3");
    QCOMPARE(field("NCon")->text(), "3750");
    QCOMPARE(field("NTot")->text(), "10000");
    QVERIFY(button("Button2")->isEnabled());
}

void TForm1Test::failedCalculateChangesNoField() {
    writeBytes(file("backup/ridings_data.vtq"), crlfLines({"Liberal", "0"}));
    boxes_.expect(Kind::Information, "File Loaded");
    click("Button1");
    type("NLib", "9");
    boxes_.expect(Kind::Error, "Invalid floating point operation.");
    click("Button3");
    QCOMPARE(field("NLib")->text(), "9");
    QCOMPARE(field("Lib")->text(), "0");
    QVERIFY(!button("Button2")->isEnabled());

    QFile::remove(file("new.txt"));
    boxes_.expect(Kind::Error, "File not found.");
    click("Button3");
}

void TForm1Test::convertSaveWritesTheRescaledFile() {
    loadAndCalculate();
    type("NLib", "2500");  // twice the share: ratio 2
    type("NInd", "2500");  // half the share: ratio 0.5
    QCOMPARE(field("NTot")->text(), "8750");
    boxes_.expect(Kind::Information, "Done.");
    click("Button2");
    QCOMPARE(readBytes(file("ridings_data.vtq")),
             crlfLines({"Liberal", "2", "Conservative", "/incumbent", "3", "Independent", "2"}));
    const QStringList lines = log();
    const QString separator = QLocale::system().decimalPoint();
    QCOMPARE(lines.mid(8, 3), QStringList({"Calculating ratios...", "Ratio 0: 2", "Ratio 1: 1"}));
    QCOMPARE(lines.at(21), "Ratio 12: 0" + separator + "5");
    QCOMPARE(lines.mid(22), QStringList({"Done.", "Creating new ridings_data.vtq...", "Done."}));

    // Straight after Calculate nothing changes: the file equals the working copy.
    click("Button3");
    boxes_.expect(Kind::Information, "Done.");
    click("Button2");
    QCOMPARE(readBytes(file("ridings_data.vtq")), readBytes(file("new.txt")));
}

void TForm1Test::ratioLogUsesTheRegionalDecimalSymbol() {
    // Run once in a locale with a decimal comma (see CMakeLists.txt) and once without.
    loadAndCalculate();
    type("NLib", "1500");
    boxes_.expect(Kind::Information, "Done.");
    click("Button2");
    QCOMPARE(log().at(9), "Ratio 0: 1" + QLocale::system().decimalPoint() + "2");
}

void TForm1Test::realBoxesAreModalAndCaptioned() {
    QtMessageBoxes realBoxes;
    QtForm1 form(realBoxes, folder_->path().toStdString());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QString shownText;
    QString shownCaption;
    QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
    bool shownModal = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box != nullptr) {
            shownText = box->text();
            shownCaption = box->windowTitle();
            shownIcon = box->icon();
            shownModal = box->isModal();
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    QTest::mouseClick(form.findChild<QPushButton*>("Button1"), Qt::LeftButton);
    QCOMPARE(shownText, "Invalid filename.");
    QCOMPARE(shownCaption, boxes_.caption);
    QCOMPARE(shownIcon, QMessageBox::Critical);
    QVERIFY(shownModal);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void TForm1Test::gaugeDrawsItsValue() {
    Gauge gauge;
    gauge.resize(265, 17);
    gauge.setProgress(40);
    const QImage image = gauge.grab().toImage();
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::black));
    QCOMPARE(image.pixelColor(264, 16), QColor(Qt::black));
    QCOMPARE(image.pixelColor(10, 8), QColor(255, 153, 0));  // done, from the left
    QCOMPARE(image.pixelColor(250, 8), QColor(Qt::white));   // still to do
    QCOMPARE(image.pixelColor(106, 3), QColor(Qt::white));   // 40% of the inside ends at 105
    // In a high-contrast palette: the highlight and the palette's own background and text.
    QPalette highContrast;
    highContrast.setColor(QPalette::Window, Qt::black);
    highContrast.setColor(QPalette::WindowText, Qt::white);
    highContrast.setColor(QPalette::Base, Qt::black);
    highContrast.setColor(QPalette::Text, Qt::white);
    highContrast.setColor(QPalette::Highlight, Qt::cyan);
    gauge.setPalette(highContrast);
    const QImage inHighContrast = gauge.grab().toImage();
    QCOMPARE(inHighContrast.pixelColor(0, 0), QColor(Qt::white));
    QCOMPARE(inHighContrast.pixelColor(10, 8), QColor(Qt::cyan));
    QCOMPARE(inHighContrast.pixelColor(250, 8), QColor(Qt::black));
}

QTEST_MAIN(TForm1Test)
namespace {

// The real calls, with something to do while the first block is read.
class FirstRead : public processing::SystemCalls {
  public:
    explicit FirstRead(std::function<void()> action) : action_(std::move(action)) {}
    processing::SystemError read(processing::FileHandle file, void* buffer, std::size_t size,
                                 std::size_t& count) override {
        if (action_) {
            std::exchange(action_, nullptr)();
        }
        return SystemCalls::read(file, buffer, size, count);
    }

  private:
    std::function<void()> action_;
};

}  // namespace

void TForm1Test::passAnswersTheSystemAndClosesTheWindowAfterIt() {
    writeBytes(file("backup/ridings_data.vtq"), kSource);
    bool passRunning = false;
    bool answeredDuringPass = false;
    // While Load reads, the window is asked to close (by a queued call, as the window system
    // asks): the pass handles it, but closes the window only when it is done.
    FirstRead calls([&] {
        QMetaObject::invokeMethod(
            form_.get(),
            [&] {
                answeredDuringPass = passRunning;
                form_->close();
                QVERIFY(form_->isVisible());
            },
            Qt::QueuedConnection);
    });
    processing::ScopedSystemCalls installed(calls);
    boxes_.expect(Kind::Information, "File Loaded");
    passRunning = true;
    click("Button1");
    passRunning = false;
    QVERIFY(answeredDuringPass);
    QVERIFY(!form_->isVisible());
    QCOMPARE(readBytes(file("new.txt")),
             crlfLines({"Liberal", "1", "Conservative", "/incumbent", "3", "Independent", "4"}));
}

void TForm1Test::controlsHaveTheNamesAScreenReaderSpeaks() {
    const auto accessible = [this](const QString& name) {
        return QAccessible::queryAccessibleInterface(form_->findChild<QWidget*>(name));
    };
    const struct {
        const char* control;
        QAccessible::Role role;
        const char* name;
        const char* description;
    } cases[] = {
        {"Button1", QAccessible::Button, "Load", ""},
        {"Button3", QAccessible::Button, "Calculate", ""},
        {"Button2", QAccessible::Button, "Convert/Save", ""},
        {"Lib", QAccessible::EditableText, "Liberal, current share", "votes per 10,000"},
        {"NLib", QAccessible::EditableText, "Liberal, wanted share", "votes per 10,000"},
        {"NBloc", QAccessible::EditableText, "Bloc Qu\u00e9b\u00e9cois, wanted share",
         "votes per 10,000"},
        {"Ind", QAccessible::EditableText, "Independent, current share", "votes per 10,000"},
        {"Tot", QAccessible::EditableText, "Total, current share", "votes per 10,000"},
        {"NTot", QAccessible::EditableText, "Total, wanted share", "votes per 10,000"},
        {"Memo1", QAccessible::EditableText, "Log", ""},
        {"Gauge1", QAccessible::ProgressBar, "Progress", ""},
    };
    for (const auto& c : cases) {
        QAccessibleInterface* control = accessible(QLatin1String(c.control));
        QVERIFY2(control != nullptr, c.control);
        QCOMPARE(control->role(), c.role);
        QCOMPARE(control->text(QAccessible::Name), QString::fromUtf8(c.name));
        QCOMPARE(control->text(QAccessible::Description), QString::fromUtf8(c.description));
    }

    writeBytes(file("backup/ridings_data.vtq"), kSource);
    boxes_.expect(Kind::Information, "File Loaded");
    click("Button1");
    QAccessibleValueInterface* gauge = accessible(QStringLiteral("Gauge1"))->valueInterface();
    QVERIFY(gauge != nullptr);
    QCOMPARE(gauge->currentValue().toInt(), 100);
    QCOMPARE(gauge->minimumValue().toInt(), 0);
    QCOMPARE(gauge->maximumValue().toInt(), 100);
}

// Run also with QT_SCALE_FACTOR at 1.25, 1.5 and 2: every text the window shows in a real run is
// whole. A line edit that is too narrow scrolls its text to keep the caret in sight, so with the
// widest values it draws the same with the caret at either end only where the text fits.
// With nothing shown and the focus where it is, a screen reader hears that Calculate has put the
// shares in, with the total, and a total that typing changes, once the typing pauses; a box
// speaks for itself and drops a total still waiting; the gauge's value is told once in each
// step of ten. Heard as a screen reader's bridge hears them: the accessibility events Qt sends.
void TForm1Test::screenReaderHearsCalculateAndEachTypedTotalOnce() {
    form_->setTypingPause(std::chrono::milliseconds(50));
    const auto* typingPause = form_->findChild<QTimer*>(QStringLiteral("TypingPause"));
    QVERIFY(typingPause != nullptr);
    QList<QByteArray> source{"Liberal", "1", "Conservative", "3"};
    for (int line = 0; line < 200; ++line) {
        source << "Independent"
               << "1";
    }
    writeBytes(file("backup/ridings_data.vtq"), crlfLines(source));
    const HeardEvents heard;

    boxes_.expect(Kind::Information, "File Loaded");
    click("Button1");
    const QList<int> told = heard.gaugeValues();
    QCOMPARE(told.size(), 10);  // 0 is where it stood
    for (int step = 1; step <= 10; ++step) {
        QCOMPARE(told[step - 1] / 10, step);
    }
    QVERIFY(heard.announcements().isEmpty());

    click("Button3");
    QCOMPARE(heard.announcements(), QStringList{"Shares calculated. Total 10000."});

    type("NLib", "123");
    QCOMPARE(heard.announcements().size(), 1);  // not while typing
    const QString total = "Total, wanted share " + field("NTot")->text();
    QVERIFY(QTest::qWaitFor([&] { return heard.announcements().size() == 2; }));
    QCOMPARE(heard.announcements().last(), total);

    type("NCon", "7");
    boxes_.expect(Kind::Error, "'7x' is not a valid integer value.");
    QTest::keyClicks(field("NCon"), "x");
    QVERIFY(QTest::qWaitFor([&] { return !typingPause->isActive(); }));
    QCOMPARE(heard.announcements().size(), 2);  // dropped by the box
    QVERIFY(!form_->findChild<Announcer*>()->isVisible());
}

// What a screen reader asks of a share field's text, after Calculate: every value is one run of
// attributes from its first character to its last (which Orca builds the spoken line from),
// each character where it is drawn, and the selection and editing as the field has them.
void TForm1Test::shareFieldsAnswerAScreenReadersTextQuestions() {
    loadAndCalculate();
    QStringList names = kOldFields;
    for (const QString& name : kOldFields) {
        names << QLatin1Char('N') + name;
    }
    names << QStringLiteral("Tot") << QStringLiteral("NTot");
    for (const QString& name : names) {
        QLineEdit* edit = field(name);
        QAccessibleTextInterface* text =
            QAccessible::queryAccessibleInterface(edit)->textInterface();
        QVERIFY2(text != nullptr, qPrintable(name));
        const int length = static_cast<int>(edit->text().size());
        QCOMPARE(text->characterCount(), length);
        QCOMPARE(text->text(0, length), edit->text());
        for (int offset = 0; offset <= length; ++offset) {
            int start = -1;
            int end = -1;
            QCOMPARE(text->attributes(offset, &start, &end), QString());
            QVERIFY2(
                start == 0 && end == length,
                qPrintable(
                    QStringLiteral("%1 at %2: %3-%4").arg(name).arg(offset).arg(start).arg(end)));
        }
    }

    // "1250": each character inside the field, left to right, and found again at its middle.
    QLineEdit* edit = field(QStringLiteral("Lib"));
    QCOMPARE(edit->text(), QStringLiteral("1250"));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(edit);
    QAccessibleTextInterface* text = accessible->textInterface();
    const QRect fieldOnScreen(edit->mapToGlobal(QPoint(0, 0)), edit->size());
    int previousRight = fieldOnScreen.left();
    for (int offset = 0; offset < 4; ++offset) {
        const QRect character = text->characterRect(offset);
        QVERIFY2(fieldOnScreen.contains(character), qPrintable(QString::number(offset)));
        QVERIFY(character.width() > 0);
        QVERIFY(character.left() >= previousRight - 1);
        previousRight = character.right();
        QCOMPARE(text->offsetAtPoint(character.center() + QPoint(-character.width() / 4, 0)),
                 offset);
    }
    QVERIFY(text->characterRect(4).isEmpty());

    text->setSelection(0, 1, 3);
    QCOMPARE(edit->selectedText(), QStringLiteral("25"));
    QCOMPARE(text->selectionCount(), 1);
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(std::make_pair(start, end), std::make_pair(1, 3));
    text->removeSelection(0);
    QCOMPARE(text->selectionCount(), 0);
    text->setCursorPosition(2);
    QCOMPARE(text->cursorPosition(), 2);

    // An edit made by assistive technology is typing: the total follows it.
    QVERIFY(accessible->state().editable);
    accessible->editableTextInterface()->replaceText(0, 4, QStringLiteral("2250"));
    QCOMPARE(edit->text(), QStringLiteral("2250"));
    QCOMPARE(field(QStringLiteral("Tot"))->text(), QStringLiteral("11000"));
}

void TForm1Test::nothingIsCutOff() {
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    const QList<QLineEdit*> fields = form_->findChildren<QLineEdit*>();
    QCOMPARE(fields.size(), 2 * (processing::kPartyCount + 1));
    for (QLineEdit* edit : fields) {
        for (const QString& text : {QStringLiteral("-10000"), QStringLiteral("100000")}) {
            edit->setText(text);
            edit->setCursorPosition(0);
            const QImage fromTheStart = edit->grab().toImage();
            edit->setCursorPosition(static_cast<int>(text.size()));
            QVERIFY2(edit->grab().toImage() == fromTheStart,
                     qPrintable(edit->objectName() + " cuts off " + text));
        }
        QVERIFY(edit->fontMetrics().height() <= edit->contentsRect().height());
    }

    const QWidget* panel1 = widget<QWidget>("Panel1");
    for (QLabel* label : form_->findChildren<QLabel*>()) {
        const QRect place = label->geometry();
        QVERIFY2(
            label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width(),
            qPrintable(label->objectName()));
        QVERIFY2(panel1->rect().contains(place), qPrintable(label->objectName()));
        // A caption cut off at its right edge leaves part of a letter in its last column.
        const QImage drawn = label->grab().toImage();
        for (int y = 0; y < drawn.height(); ++y) {
            QVERIFY2(drawn.pixel(drawn.width() - 1, y) == drawn.pixel(drawn.width() - 1, 0),
                     qPrintable(label->objectName() + " cut off"));
        }
        for (const QLineEdit* edit : fields) {
            QVERIFY2(!place.intersects(edit->geometry()),
                     qPrintable(label->objectName() + " under " + edit->objectName()));
        }
    }
    for (const QLineEdit* edit : fields) {
        QVERIFY2(panel1->rect().contains(edit->geometry()), qPrintable(edit->objectName()));
    }

    for (const char* name : {"Button1", "Button2", "Button3"}) {
        const QPushButton* control = button(QLatin1String(name));
        QStyleOptionButton option;
        option.initFrom(control);
        const QRect captionArea =
            control->style()->subElementRect(QStyle::SE_PushButtonContents, &option, control);
        const QString caption = control->text().remove(QLatin1Char('&'));
        QVERIFY2(control->fontMetrics().horizontalAdvance(caption) <= captionArea.width(), name);
        QVERIFY(widget<QWidget>("Panel2")->rect().contains(control->geometry()));
    }
    const Gauge* gauge = widget<Gauge>("Gauge1");
    QVERIFY(gauge->fontMetrics().horizontalAdvance("100%") + 2 <= gauge->width());
    QVERIFY(gauge->fontMetrics().height() + 2 <= gauge->height());
    QVERIFY(widget<QWidget>("Panel2")->rect().contains(gauge->geometry()));
}

#include "tform1_test.moc"
