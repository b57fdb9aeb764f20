// What a screen reader gets of the Qt window: each control's name, role and description, the
// share fields' answers to its text questions, and what it is told after Calculate and typing,
// read from the accessibility events Qt sends.
#include <QAccessible>
#include <QTimer>
#include <QtTest>

#include "processing/roster.h"
#include "processing/text/text_encoding.h"
#include "window_test.h"

class WindowAccessibilityTest : public WindowTest {
    Q_OBJECT

  private slots:
    void controlsHaveTheNamesAScreenReaderSpeaks();
    void shareFieldsAnswerAScreenReadersTextQuestions();
    void screenReaderHearsCalculateAndEachTypedTotalOnce();
};

void WindowAccessibilityTest::controlsHaveTheNamesAScreenReaderSpeaks() {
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

void WindowAccessibilityTest::shareFieldsAnswerAScreenReadersTextQuestions() {
    loadAndCalculate();
    QStringList names = kCurrentFields;
    for (const QString& name : kCurrentFields) {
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

void WindowAccessibilityTest::screenReaderHearsCalculateAndEachTypedTotalOnce() {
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

QTEST_MAIN(WindowAccessibilityTest)
#include "window_accessibility_test.moc"
