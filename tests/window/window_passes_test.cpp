// The Qt window's buttons and fields at work: each pass with real widgets and clicks, the
// totals following the operator's typing, errors in the boxes, and a pass that keeps the window
// answering.
#include <QApplication>
#include <QClipboard>
#include <QtTest>
#include <functional>
#include <utility>

#include "processing/files/system_calls.h"
#include "processing/text/text_encoding.h"
#include "window_test.h"

// Drives the form through the fixture's clicks and typing, with files in a temporary folder, and
// checks fields, log, buttons and written files after each pass. The passes build on each other:
// Load turns backup/ridings_data.vtq into new.txt, Calculate fills both columns from that copy,
// and Convert/Save rescales it into a new ridings_data.vtq by the ratio of wanted to current
// share. Each message box has to be announced to the fixture's boxes before the action that raises
// it, in the order in which they appear. The last test swaps in its own system calls to act in the
// middle of a pass.
class WindowPassesTest : public WindowTest {
    Q_OBJECT

  private slots:
    void loadMakesTheWorkingCopyAndEnablesCalculate();
    void failedLoadReportsTheErrorAndEnablesNothing();
    void secondLoadKeepsTheColumns();
    void totalsFollowTyping_data();
    void totalsFollowTyping();
    void invalidFieldReportsTheErrorAndKeepsTheTotal();
    void totalFieldsRunNothing();
    void calculateFillsBothColumnsAndEnablesConvertSave();
    void calculateWritesOverAnInvalidField();
    void failedCalculateChangesNoField();
    void convertSaveWritesTheRescaledFile();
    void ratioLogUsesTheRegionalDecimalSymbol();
    void passAnswersTheSystemAndClosesTheWindowAfterIt();
};

namespace {

// The real calls, with something to do while the first block is read.
class FirstRead : public processing::SystemCalls {
  public:
    explicit FirstRead(std::function<void()> action) : action_(std::move(action)) {}
    processing::SystemError read(processing::FileHandle file, void* buffer, std::size_t size,
                                 std::size_t& count) override {
        // The exchange empties the member before the action is called, so the action runs once,
        // even if it should lead to another read. Later reads go straight to the real call.
        if (action_) {
            std::exchange(action_, nullptr)();
        }
        return SystemCalls::read(file, buffer, size, count);
    }

  private:
    std::function<void()> action_;
};

}  // namespace

void WindowPassesTest::loadMakesTheWorkingCopyAndEnablesCalculate() {
    writeBytes(file("backup/ridings_data.vtq"), kSource);
    auto* gauge = widget<Gauge>("Gauge1");
    // Both start at values the checks below reject, so a callback that never ran is noticed.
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
    // The gauge is already hidden when the box appears, but it keeps its final progress of 100.
    QVERIFY(!gaugeShownAtBox);
    QCOMPARE(gaugeAtBox, 100);
    QVERIFY(button("Button3")->isEnabled());
    QVERIFY(!button("Button2")->isEnabled());
    QCOMPARE(readBytes(file("new.txt")),
             crlfLines({"Liberal", "1", "Conservative", "/incumbent", "3", "Independent", "4"}));
}

void WindowPassesTest::failedLoadReportsTheErrorAndEnablesNothing() {
    // Gives the log something to lose, so that the empty log below shows that even a failed Load
    // clears it.
    widget<QPlainTextEdit>("Memo1")->setPlainText("typed by the operator");
    boxes_.expect(Kind::Error, "Invalid filename.");
    click("Button1");
    QVERIFY(log().isEmpty());
    QVERIFY(!button("Button3")->isEnabled());

    // With no backup folder the path itself is reported as invalid. Once the folder exists without
    // the file, the error becomes "File not found."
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

void WindowPassesTest::secondLoadKeepsTheColumns() {
    loadAndCalculate();
    QCOMPARE(field("Lib")->text(), "1250");
    // A source with different content: if Load touched the columns, Lib would no longer read 1250.
    writeBytes(file("backup/ridings_data.vtq"), crlfLines({"Green", "5"}));
    boxes_.expect(Kind::Information, "File Loaded");
    click("Button1");
    // Load and Calculate together left eight lines. Four now means that Load cleared the log
    // before writing its own.
    QCOMPARE(log().size(), 4);
    QCOMPARE(field("Lib")->text(), "1250");
    QCOMPARE(field("NTot")->text(), "10000");
    // Convert/Save stays enabled although new.txt now holds other data than the columns were
    // calculated from.
    QVERIFY(button("Button2")->isEnabled());
    QCOMPARE(readBytes(file("new.txt")), crlfLines({"Green", "5"}));
}

void WindowPassesTest::totalsFollowTyping_data() {
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("otherTotal");
    QTest::addColumn<QStringList>("partialTexts");  // invalid on the way, each reported
    QTest::newRow("wanted share") << "NLib"
                                  << "5"
                                  << "5"
                                  << "0" << QStringList();
    QTest::newRow("current share") << "Ind"
                                   << "7"
                                   << "7"
                                   << "0" << QStringList();
    // Text is typed key by key and each key is a change of its own. "$" alone is no number and
    // raises a box; "$A" is then read as hexadecimal 10.
    QTest::newRow("hexadecimal") << "NCHP"
                                 << "$A"
                                 << "10"
                                 << "0" << QStringList{"$"};
    // The spaces and the sign are invalid until the digit arrives, so three boxes come before the
    // total of -3.
    QTest::newRow("leading spaces and sign") << "NGreen"
                                             << "  -3"
                                             << "-3"
                                             << "0" << QStringList{" ", "  ", "  -"};
    // The largest signed 32-bit value. The other shares are 0, so the sum still fits.
    QTest::newRow("largest value") << "NLib"
                                   << "2147483647"
                                   << "2147483647"
                                   << "0" << QStringList();
}

void WindowPassesTest::totalsFollowTyping() {
    QFETCH(QString, fieldName);
    QFETCH(QString, text);
    QFETCH(QString, total);
    QFETCH(QString, otherTotal);
    QFETCH(QStringList, partialTexts);
    // All the boxes are announced before typing starts, in the order in which the growing text
    // will raise them.
    for (const QString& partial : partialTexts) {
        boxes_.expect(Kind::Error, "'" + partial + "' is not a valid integer value.");
    }
    type(fieldName, text);
    // A leading N marks the wanted column, except in NDP, which is itself a current field; its
    // wanted counterpart is NNDP.
    const bool newColumn = fieldName.startsWith('N') && fieldName != "NDP";
    QCOMPARE(field(newColumn ? "NTot" : "Tot")->text(), total);
    QCOMPARE(field(newColumn ? "Tot" : "NTot")->text(), otherTotal);
}

void WindowPassesTest::invalidFieldReportsTheErrorAndKeepsTheTotal() {
    type("NLib", "12");
    QCOMPARE(field("NTot")->text(), "12");
    boxes_.expect(Kind::Error, "'x' is not a valid integer value.");
    type("NCon", "x");
    QCOMPARE(field("NCon")->text(), "x");
    // A column with an invalid field has no new sum, so the total keeps its last valid value
    // instead of counting the field as 0.
    QCOMPARE(field("NTot")->text(), "12");

    // Every further change of the column reports the first invalid field again.
    boxes_.expect(Kind::Error, "'x' is not a valid integer value.");
    type("NInd", "3");
    QCOMPARE(field("NTot")->text(), "12");

    // Emptying a field to type a number reports the empty text; the digits bring the total back.
    boxes_.expect(Kind::Error, "'' is not a valid integer value.");
    type("NCon", "");
    type("NCon", "40");
    // 12 + 40 + 3: the 3 typed into NInd while the column was invalid counts as soon as every
    // field is valid again.
    QCOMPARE(field("NTot")->text(), "55");
    QCOMPARE(field("Tot")->text(), "0");

    // A letter outside Windows-1252 is named as typed.
    boxes_.expect(Kind::Error, QString::fromUtf8("'\xE2\x82\xAC\xE4\xB8\xAD' is not a valid "
                                                 "integer value."));
    // setText() changes the field once and so raises one box with the whole text. Typed by key,
    // the first character alone would already have raised another.
    field("NCon")->setText(QString::fromUtf8("\xE2\x82\xAC\xE4\xB8\xAD"));
}

void WindowPassesTest::totalFieldsRunNothing() {
    type("NLib", "2");
    // No box and no sum follow from typing in a total. The 999 stays only until the next change of
    // a share in that column writes the total again.
    type("NTot", "999");
    QCOMPARE(field("Tot")->text(), "0");
    QCOMPARE(field("NTot")->text(), "999");
    type("NLib", "4");
    QCOMPARE(field("NTot")->text(), "4");
}

void WindowPassesTest::calculateFillsBothColumnsAndEnablesConvertSave() {
    loadAndCalculate();
    // The source holds 1, 3 and 4 votes, 8 in all: 1/8 of 10,000 is 1250, 3/8 is 3750 and 4/8 is
    // 5000. The order is that of kCurrentFields.
    const QStringList shares{"1250", "3750", "0", "0", "0", "0",   "0",
                             "0",    "0",    "0", "0", "0", "5000"};
    for (int party = 0; party < processing::kPartyCount; ++party) {
        QCOMPARE(field(kCurrentFields[party])->text(), shares[party]);
        QCOMPARE(field("N" + kCurrentFields[party])->text(), shares[party]);
    }
    QCOMPARE(field("Tot")->text(), "10000");
    QCOMPARE(field("NTot")->text(), "10000");
    QCOMPARE(log(), QStringList({"Reading ridings_data.vtq...", "Done.",
                                 "Compressing data and copying to new.txt...", "Done.",
                                 "Calculating party totals...", "Done.",
                                 "Calculating votes per 10,000...", "Done."}));
    QVERIFY(button("Button2")->isEnabled());
}

void WindowPassesTest::calculateWritesOverAnInvalidField() {
    writeBytes(file("backup/ridings_data.vtq"), kSource);
    boxes_.expect(Kind::Information, "File Loaded");
    click("Button1");
    // Typing "bad" changes the field three times, and each stage is invalid, so three boxes are
    // expected.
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

void WindowPassesTest::failedCalculateChangesNoField() {
    // The only party has 0 votes, so the total is 0 as well and the share would be 0 divided by 0.
    writeBytes(file("backup/ridings_data.vtq"), crlfLines({"Liberal", "0"}));
    boxes_.expect(Kind::Information, "File Loaded");
    click("Button1");
    // A value Calculate would overwrite. Finding it afterwards shows that the pass failed before
    // writing any field.
    type("NLib", "9");
    boxes_.expect(Kind::Error, "Invalid floating point operation.");
    click("Button3");
    QCOMPARE(field("NLib")->text(), "9");
    QCOMPARE(field("Lib")->text(), "0");
    QVERIFY(!button("Button2")->isEnabled());

    // The source in backup is still there, so this error shows that Calculate reads the working
    // copy. Its button stayed enabled after the failure above.
    QFile::remove(file("new.txt"));
    boxes_.expect(Kind::Error, "File not found.");
    click("Button3");
}

void WindowPassesTest::convertSaveWritesTheRescaledFile() {
    loadAndCalculate();
    type("NLib", "2500");  // twice the share: ratio 2
    type("NInd", "2500");  // half the share: ratio 0.5
    // 2500 + 3750 + 2500. Convert/Save accepts wanted shares that do not add up to 10,000.
    QCOMPARE(field("NTot")->text(), "8750");
    boxes_.expect(Kind::Information, "Done.");
    click("Button2");
    // Each count is multiplied by its party's ratio: 1 * 2 = 2, 3 * 1 = 3 and 4 * 0.5 = 2. The
    // line "/incumbent" passes through unchanged. The result goes beside the backup folder, so the
    // source Load reads is not overwritten.
    QCOMPARE(readBytes(file("ridings_data.vtq")),
             crlfLines({"Liberal", "2", "Conservative", "/incumbent", "3", "Independent", "2"}));
    const QStringList lines = log();
    const QString separator = qEnvironmentVariable("EXPECTED_DECIMAL_SYMBOL");
    QCOMPARE(lines.mid(8, 3), QStringList({"Calculating ratios...", "Ratio 0: 2", "Ratio 1: 1"}));
    QCOMPARE(lines.at(21), "Ratio 12: 0" + separator + "5");
    QCOMPARE(lines.mid(22), QStringList({"Done.", "Creating new ridings_data.vtq...", "Done."}));

    // Straight after Calculate nothing changes: the file equals the working copy.
    click("Button3");
    boxes_.expect(Kind::Information, "Done.");
    click("Button2");
    QCOMPARE(readBytes(file("ridings_data.vtq")), readBytes(file("new.txt")));
}

void WindowPassesTest::ratioLogUsesTheRegionalDecimalSymbol() {
    // Run in a region with a decimal point and in one with a comma (CMakeLists.txt), which names
    // the symbol the region has.
    const QString expected = qEnvironmentVariable("EXPECTED_DECIMAL_SYMBOL");
    // Stops here if the variable is not set; otherwise the log would be compared with "Ratio 0:
    // 12" and the failure would mislead.
    QVERIFY2(!expected.isEmpty(), "EXPECTED_DECIMAL_SYMBOL names no decimal symbol");
    loadAndCalculate();
    // 1500 / 1250 = 1.2, a ratio that needs the decimal symbol.
    type("NLib", "1500");
    boxes_.expect(Kind::Information, "Done.");
    click("Button2");
    QCOMPARE(log().at(9), "Ratio 0: 1" + expected + "2");
}

void WindowPassesTest::passAnswersTheSystemAndClosesTheWindowAfterIt() {
    writeBytes(file("backup/ridings_data.vtq"), kSource);
    bool passRunning = false;
    bool answeredDuringPass = false;
    // While Load reads, the window is asked to close (by a queued call, as the window system
    // asks): the pass handles it, but closes the window only when it is done.
    FirstRead calls([&] {
        // Queued, so the close is not carried out inside the read itself but when the pass next
        // handles events.
        QMetaObject::invokeMethod(
            form_.get(),
            [&] {
                // passRunning is true only while the click below is under way. A request handled
                // after the pass would record false here.
                answeredDuringPass = passRunning;
                form_->close();
                // close() has returned, but the form must still be visible because the pass is not
                // finished.
                QVERIFY(form_->isVisible());
            },
            Qt::QueuedConnection);
    });
    // Declared after calls, so it is destroyed first and never refers to an object that is gone.
    processing::ScopedSystemCalls installed(calls);
    boxes_.expect(Kind::Information, "File Loaded");
    passRunning = true;
    click("Button1");
    passRunning = false;
    QVERIFY(answeredDuringPass);
    // The close asked for during the pass has been carried out by the time the click returns,
    // without being asked for again.
    QVERIFY(!form_->isVisible());
    // The complete working copy shows that the request to close did not cut the pass short.
    QCOMPARE(readBytes(file("new.txt")),
             crlfLines({"Liberal", "1", "Conservative", "/incumbent", "3", "Independent", "4"}));
}

QTEST_MAIN(WindowPassesTest)
#include "window_passes_test.moc"
