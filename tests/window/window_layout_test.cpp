// The Qt window as it looks: its first state, the design's layout at every scale, fields
// that keep every character, the real message boxes and the gauge.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QStyleOption>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "message_boxes.h"
#include "processing/roster.h"
#include "processing/text/translation.h"
#include "window_test.h"

// Checks how the window looks and is laid out rather than what its passes compute. The slots read
// widgets by object name from the fixture's form, except that the message box check builds a
// second form with real boxes and the gauge check draws a gauge of its own. Geometry is tested
// mostly as relations between widgets, and clipping by comparing rendered images and font
// measurements, so the checks hold at different scales and fonts. Checks that depend on real
// rendering or on a modal box first show the form and wait until it is exposed.
class WindowLayoutTest : public WindowTest {
    Q_OBJECT

  private slots:
    void startsWithOnlyLoadAvailable();
    void laysOutTheDesign();
    // Qt Test calls the slot ending in _data first, then runs the slot of the same name once for
    // each row it added.
    void longFieldKeepsEveryCharacter_data();
    void longFieldKeepsEveryCharacter();
    void realBoxesAreModalAndCaptioned();
    void gaugeDrawsItsValue();
    void nothingIsCutOff();
    void qtsOwnTextsAreInTheProgramsLanguage();
};

// Clicks and types nothing, so it reads the form as the fixture hands it over.
void WindowLayoutTest::startsWithOnlyLoadAvailable() {
    QVERIFY(button("Button1")->isEnabled());
    QVERIFY(!button("Button3")->isEnabled());
    QVERIFY(!button("Button2")->isEnabled());
    for (const QString& name : kCurrentFields) {
        QCOMPARE(field(name)->text(), "0");
        QCOMPARE(field("N" + name)->text(), "0");
    }
    QCOMPARE(field("Tot")->text(), "0");
    QCOMPARE(field("NTot")->text(), "0");
    QVERIFY(log().isEmpty());
    QVERIFY(!widget<Gauge>("Gauge1")->isVisible());
    QCOMPARE(form_->windowTitle(), "Form1");
}

void WindowLayoutTest::laysOutTheDesign() {
    // Panel2 along the top, Panel1 on the right below it, the log filling the rest.
    const QRect client = form_->rect();
    const QRect panel2 = widget<QWidget>("Panel2")->geometry();
    const QRect panel1 = widget<QWidget>("Panel1")->geometry();
    // The expected rectangles take their free sizes from the panels themselves. Only the edges and
    // joins are fixed, so a larger font may make Panel2 higher without failing the check.
    QCOMPARE(panel2, QRect(0, 0, client.width(), panel2.height()));
    QCOMPARE(panel1, QRect(client.width() - panel1.width(), panel2.height(), panel1.width(),
                           client.height() - panel2.height()));
    // The log starts at x 0, so its width equals Panel1's left edge: with a client 760 wide and a
    // Panel1 of 300, both are 460.
    QCOMPARE(widget<QWidget>("Memo1")->geometry(),
             QRect(0, panel2.height(), panel1.left(), panel1.height()));
    QVERIFY(client.width() >= 760 && client.height() >= 453);  // the design's size at least
    // Load, Convert/Save and Calculate from the left, the gauge under them.
    QCOMPARE(button("Button1")->x(), 0);
    // QRect::right() is the last column inside the rectangle, left + width - 1, so buttons that
    // touch without overlapping still pass.
    QVERIFY(button("Button2")->x() > button("Button1")->geometry().right());
    QVERIFY(button("Button3")->x() > button("Button2")->geometry().right());
    QVERIFY(widget<Gauge>("Gauge1")->y() > button("Button1")->geometry().bottom());
    // A row per party in the roster's order, each caption on its fields' line, the totals
    // set apart below.
    for (int party = 1; party < processing::kPartyCount; ++party) {
        // The loop starts at 1 because each row is compared with the one above it. Labels count
        // from 1 and parties from 0, so party 1 pairs with Label2.
        const QRect above = field(kCurrentFields[party - 1])->geometry();
        const QRect row = field(kCurrentFields[party])->geometry();
        QVERIFY(row.top() > above.bottom());
        QCOMPARE(field("N" + kCurrentFields[party])->y(), row.y());
        QCOMPARE(widget<QLabel>(QStringLiteral("Label%1").arg(party + 1))->geometry().bottom(),
                 row.bottom());
    }
    // Tops more than two field heights apart leave more than one height clear between the rows:
    // with fields 20 high and Ind at 300, Tot must lie below 340.
    QVERIFY(field("Tot")->y() - field("Ind")->y() > 2 * field("Ind")->height());
    QCOMPARE(widget<QLabel>("Label16")->x(), field("Lib")->x());
    QCOMPARE(button("Button1")->text(), "&Load");  // Alt+L
    QCOMPARE(button("Button2")->text(), "Convert/&Save");
    QCOMPARE(button("Button3")->text(), "&Calculate");
    QCOMPARE(widget<QLabel>("Label16")->text(), "Votes per 10,000");
    // The literal is split after each \xA9 because a hex escape takes in every hex digit that
    // follows, and the next letters, b and c, are hex digits.
    QCOMPARE(widget<QLabel>("Label4")->text(), QString::fromUtf8("Bloc Qu\xC3\xA9"
                                                                 "b\xC3\xA9"
                                                                 "cois"));
    QCOMPARE(widget<QLabel>("Label15")->text(), "Total");

    // Tab order: the log, down the current column and its total, down the wanted column, the
    // buttons.
    QStringList order;
    auto* current = widget<QWidget>("Memo1");
    // 32 is the number of stops expected below: the log, 13 current shares, their total, 13 wanted
    // shares, their total and three buttons. A field added to the form changes this number too.
    for (int step = 0; step < 32; ++step) {
        order.append(current->objectName());
        current = current->nextInFocusChain();
        // The focus chain is a ring through all the window's widgets, including those that take no
        // focus, such as captions. They are skipped because Tab never stops there.
        while (current->focusPolicy() == Qt::NoFocus) {
            current = current->nextInFocusChain();
        }
    }
    QStringList expected{"Memo1"};
    expected += kCurrentFields;
    expected += "Tot";
    for (const QString& name : kCurrentFields) {
        expected += "N" + name;
    }
    expected += {"NTot", "Button3", "Button2", "Button1"};
    QCOMPARE(order, expected);
}

// Both rows end with the same 40,001 characters. They differ in whether the digit arrives with the
// paste or as a key press on a field that is already very long.
void WindowLayoutTest::longFieldKeepsEveryCharacter_data() {
    const QString spaces(40000, QLatin1Char(' '));
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("typedAtTheEnd");
    QTest::newRow("pasted") << spaces + "5" << QString();
    QTest::newRow("typed at the end") << spaces << "5";
}

// A field has no length limit: 40,000 leading spaces and then a digit are a valid share.

void WindowLayoutTest::longFieldKeepsEveryCharacter() {
    QFETCH(QString, pasted);
    QFETCH(QString, typedAtTheEnd);
    QLineEdit* edit = field("NLib");
    edit->setFocus();
    // Selecting everything makes the paste replace the field's initial 0 instead of adding to it.
    edit->selectAll();
    if (!typedAtTheEnd.isEmpty()) {  // the spaces alone: shown cut after 256 characters
        boxes_.expect(Kind::Error,
                      "'" + pasted.left(256) + QChar(0x2026) + "' is not a valid integer value.");
    }
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_End);
    // In the first row this text is empty and no key is sent, so the paste alone has to bring the
    // digit.
    QTest::keyClicks(edit, typedAtTheEnd);
    // QLineEdit's default limit is 32,767 characters. A field left at that limit would drop the
    // end of the text, and the 5 with it.
    QCOMPARE(edit->text().size(), 40001);
    // The other wanted shares are still 0, so a total of 5 shows that the digit behind the spaces
    // was read.
    QCOMPARE(field("NTot")->text(), "5");
}

void WindowLayoutTest::realBoxesAreModalAndCaptioned() {
    // Declared before the form, which uses the boxes by reference, so that it is destroyed after
    // the form.
    QtMessageBoxes realBoxes;
    QtForm1 form(realBoxes, folder_->path().toStdString());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QString shownText;
    QString shownCaption;
    QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
    bool shownModal = false;
    // The click below does not return while the modal box is open, so the timer has to be set
    // beforehand; it fires in the event loop that the box runs. The lambda copies what it needs,
    // since the box may be gone after the click.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Without a box the variables keep their starting values, and the comparisons after the
        // click fail instead of a null pointer being used.
        if (box != nullptr) {
            shownText = box->text();
            shownCaption = box->windowTitle();
            shownIcon = box->icon();
            shownModal = box->isModal();
            // Return presses the default button and closes the box. Without it the click would
            // wait forever.
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    QTest::mouseClick(form.findChild<QPushButton*>("Button1"), Qt::LeftButton);
    // Nothing has been put in the folder, not even a backup directory, which is the simplest way
    // to make Load report an error.
    QCOMPARE(shownText, "Invalid filename.");
    QCOMPARE(shownCaption, boxes_.caption);
    QCOMPARE(shownIcon, QMessageBox::Critical);
    QVERIFY(shownModal);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void WindowLayoutTest::gaugeDrawsItsValue() {
    Gauge gauge;
    gauge.resize(265, 17);
    gauge.setProgress(40);
    const QImage image = gauge.grab().toImage();
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::black));
    QCOMPARE(image.pixelColor(264, 16), QColor(Qt::black));
    QCOMPARE(image.pixelColor(10, 8), QColor(255, 153, 0));  // done, from the left
    QCOMPARE(image.pixelColor(250, 8), QColor(Qt::white));   // still to do
    // One border pixel on each side leaves columns 1 to 263 of the 265. 40% of 263 is 105.2, so
    // columns 1 to 105 are filled and 106 is the first still to do.
    QCOMPARE(image.pixelColor(106, 3), QColor(Qt::white));   // 40% of the inside ends at 105
    // In a high-contrast palette: the highlight and the palette's own background and text.
    QPalette highContrast;
    highContrast.setColor(QPalette::Window, Qt::black);
    highContrast.setColor(QPalette::WindowText, Qt::white);
    highContrast.setColor(QPalette::Base, Qt::black);
    highContrast.setColor(QPalette::Text, Qt::white);
    highContrast.setColor(QPalette::Highlight, Qt::cyan);
    gauge.setPalette(highContrast);
    // An image is a snapshot, so the gauge is grabbed again after the palette change. Border, done
    // part and remainder must all change colour, which a fixed colour in any of them would
    // prevent.
    const QImage inHighContrast = gauge.grab().toImage();
    QCOMPARE(inHighContrast.pixelColor(0, 0), QColor(Qt::white));
    QCOMPARE(inHighContrast.pixelColor(10, 8), QColor(Qt::cyan));
    QCOMPARE(inHighContrast.pixelColor(250, 8), QColor(Qt::black));
}

void WindowLayoutTest::nothingIsCutOff() {
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    const QList<QLineEdit*> fields = form_->findChildren<QLineEdit*>();
    // Two columns, each with a field per party and a total: 2 * (13 + 1) = 28.
    QCOMPARE(fields.size(), 2 * (processing::kPartyCount + 1));
    for (QLineEdit* edit : fields) {
        for (const QString& text : {QStringLiteral("-10000"), QStringLiteral("100000")}) {
            // Set just before the grabs, because setting a share also rewrites its column's total.
            edit->setText(text);
            edit->setCursorPosition(0);
            // A line edit scrolls to keep its cursor in view. Text too wide for the field
            // therefore looks different with the cursor at the start and at the end, while text
            // that fits gives two equal images.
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
        // A label's geometry is relative to its parent and rect() to the panel itself, so the
        // comparison needs the labels to be direct children of Panel1.
        QVERIFY2(panel1->rect().contains(place), qPrintable(label->objectName()));
        // A caption cut off at its right edge leaves part of a letter in its last column.
        const QImage drawn = label->grab().toImage();
        // Each pixel of the last column is compared with the topmost one, so the whole column must
        // have one colour, whatever the background is.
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
        // The style decides how much of a button its frame and padding take, so it is asked for
        // the area left for the caption.
        const QRect captionArea =
            control->style()->subElementRect(QStyle::SE_PushButtonContents, &option, control);
        // The ampersand marks the Alt key and is not drawn, so "Convert/&Save" is measured as
        // "Convert/Save". text() returns a copy, and the button keeps its caption.
        const QString caption = control->text().remove(QLatin1Char('&'));
        QVERIFY2(control->fontMetrics().horizontalAdvance(caption) <= captionArea.width(), name);
        QVERIFY(widget<QWidget>("Panel2")->rect().contains(control->geometry()));
    }
    const Gauge* gauge = widget<Gauge>("Gauge1");
    // The 2 leaves room for the one-pixel border on both sides of the widest text.
    QVERIFY(gauge->fontMetrics().horizontalAdvance("100%") + 2 <= gauge->width());
    QVERIFY(gauge->fontMetrics().height() + 2 <= gauge->height());
    QVERIFY(widget<QWidget>("Panel2")->rect().contains(gauge->geometry()));
}

// A field's context menu, which Qt writes, speaks the program's language.
void WindowLayoutTest::qtsOwnTextsAreInTheProgramsLanguage() {
    // createStandardContextMenu() leaves the menu to its caller, so the unique_ptr deletes it.
    const std::unique_ptr<QMenu> menu(field("NLib")->createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        // Qt puts the shortcut after a tab in the action's text: "&Undo\tCtrl+Z" becomes "Undo".
        texts << action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
    }
    const bool french = processing::currentLanguage().code() == "fr";
    QVERIFY2(texts.contains(french ? QString::fromUtf8("Tout s\u00e9lectionner")
                                   : QStringLiteral("Select All")),
             qPrintable(texts.join(", ")));
}

QTEST_MAIN(WindowLayoutTest)
#include "window_layout_test.moc"
