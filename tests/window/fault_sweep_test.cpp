// Makes every open, read, write, seek, flush, close and rename of each pass fail in turn, one at
// a time, and checks what the operator is left with: the right error box, the buttons as a
// failed pass leaves them, no file descriptor left open, no temporary file left behind, the source
// untouched, and every file either as it was before the pass or complete and right.
#include <dirent.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <optional>

#include "application_title.h"
#include "expected_boxes.h"
#include "failing_call.h"
#include "tform1.h"

using test_support::FailingCall;
using Kind = ExpectedBoxes::Kind;

namespace {

enum class Pass { Load, Calculate, ConvertSave };

struct Fault {
    const char* call;
    FailingCall::Kind kind;
    int errorNumber;
    const char* message;
};

const Fault kFaults[] = {
    {"open", FailingCall::Kind::Open, EACCES, "File access denied."},
    {"open", FailingCall::Kind::Open, EMFILE, "Too many open files."},
    {"read", FailingCall::Kind::Read, EIO, "I/O error 30."},
    {"write", FailingCall::Kind::Write, ENOSPC, "I/O error 112."},
    {"seek", FailingCall::Kind::Seek, EIO, "I/O error 30."},
    {"flush to disk", FailingCall::Kind::Fsync, EIO, "I/O error 29."},
    {"close", FailingCall::Kind::Close, ENOSPC, "I/O error 112."},
    {"rename", FailingCall::Kind::Rename, EACCES, "File access denied."},
};

// Over 2 MiB even without its comments, so that reading and writing take several blocks.
QByteArray sourceBytes() {
    QByteArray bytes = "/// source for the fault sweep\r\n\r\n";
    for (int district = 0; bytes.size() < 3'000'000; ++district) {
        bytes += "// district " + QByteArray::number(district) + "\r\n" +
                 QByteArray::number(10000 + district) + "\r\nLiberal\r\n" +
                 QByteArray::number(100 + district % 900) + "\r\nGreen\r\n/marker\r\n" +
                 QByteArray::number(district % 77) + "\r\nIndependent\r\n" +
                 QByteArray::number(district % 13) + "\r\n\r\n";
    }
    return bytes;
}

int openDescriptors() {
    int count = 0;
    if (DIR* folder = opendir("/proc/self/fd")) {
        while (readdir(folder) != nullptr) {
            ++count;
        }
        closedir(folder);
    }
    return count;
}

QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// What the files held after a pass, and whether it succeeded.
struct Outcome {
    QByteArray workingCopy;
    QByteArray newDataFile;
};

}  // namespace

class FaultSweepTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void sweep_data();
    void sweep();

  private:
    // Runs the pass in a fresh folder and window, with `calls` in force during its click only.
    // `failsWith` is the error box the pass must end in, or empty when it must succeed.
    Outcome run(Pass pass, FailingCall* calls, const QString& failsWith);

    QByteArray source_;
    Outcome expected_[3];
};

void FaultSweepTest::initTestCase() {
    source_ = sourceBytes();
    for (Pass pass : {Pass::Load, Pass::Calculate, Pass::ConvertSave}) {
        expected_[static_cast<int>(pass)] = run(pass, nullptr, {});
    }
    QVERIFY(expected_[0].workingCopy.size() > 2 * (1 << 20));
    QVERIFY(expected_[2].newDataFile.startsWith("10000\r\nLiberal\r\n"));
}

Outcome FaultSweepTest::run(Pass pass, FailingCall* calls, const QString& failsWith) {
    QTemporaryDir folder;
    QDir(folder.path()).mkdir("backup");
    const QString sourcePath = folder.filePath("backup/ridings_data.vtq");
    const QString workingCopyPath = folder.filePath("new.txt");
    const QString newDataPath = folder.filePath("ridings_data.vtq");
    QFile source(sourcePath);
    source.open(QIODevice::WriteOnly);
    source.write(source_);
    source.close();
    QFile earlier(newDataPath);
    earlier.open(QIODevice::WriteOnly);
    earlier.write("earlier\r\n");
    earlier.close();

    ExpectedBoxes boxes;
    boxes.caption = applicationTitle(QCoreApplication::applicationFilePath());
    Outcome outcome;
    {
        TForm1 form(boxes, folder.path().toStdString());
        auto* calculate = form.findChild<QPushButton*>("Button3");
        auto* convertSave = form.findChild<QPushButton*>("Button2");
        if (pass != Pass::Load) {
            boxes.expect(Kind::Information, "File Loaded");
            QTest::mouseClick(form.findChild<QPushButton*>("Button1"), Qt::LeftButton);
        }
        if (pass == Pass::ConvertSave) {
            QTest::mouseClick(calculate, Qt::LeftButton);
            form.findChild<QLineEdit*>("NLib")->setText("5000");
        }
        const QByteArray workingCopyBefore = readBytes(workingCopyPath);
        const QByteArray newDataBefore = readBytes(newDataPath);
        const int descriptorsBefore = openDescriptors();

        QPushButton* button = pass == Pass::Load        ? form.findChild<QPushButton*>("Button1")
                              : pass == Pass::Calculate ? calculate
                                                        : convertSave;
        if (!failsWith.isEmpty()) {
            boxes.expect(Kind::Error, failsWith);
        } else if (pass == Pass::Load) {
            boxes.expect(Kind::Information, "File Loaded");
        } else if (pass == Pass::ConvertSave) {
            boxes.expect(Kind::Information, "Done.");
        }
        {
            std::optional<processing::ScopedSystemCalls> scoped;
            if (calls != nullptr) {
                scoped.emplace(*calls);
            }
            QTest::mouseClick(button, Qt::LeftButton);
        }

        outcome = {readBytes(workingCopyPath), readBytes(newDataPath)};
        const QStringList problems = boxes.problems();
        if (!problems.isEmpty()) {
            QTest::qFail(qPrintable(problems.join("; ")), __FILE__, __LINE__);
        }
        if (openDescriptors() != descriptorsBefore) {
            QTest::qFail("a file descriptor was left open", __FILE__, __LINE__);
        }
        if (readBytes(sourcePath) != source_) {
            QTest::qFail("the source changed", __FILE__, __LINE__);
        }
        const Outcome& complete = expected_[static_cast<int>(pass)];
        if (calls != nullptr && outcome.workingCopy != workingCopyBefore &&
            outcome.workingCopy != complete.workingCopy) {
            QTest::qFail("new.txt is neither as it was nor complete", __FILE__, __LINE__);
        }
        if (calls != nullptr && outcome.newDataFile != newDataBefore &&
            outcome.newDataFile != complete.newDataFile) {
            QTest::qFail("ridings_data.vtq is neither as it was nor complete", __FILE__, __LINE__);
        }
        const bool failed = !failsWith.isEmpty();
        if (pass == Pass::Load && calculate->isEnabled() == failed) {
            QTest::qFail("Calculate is not as the Load left it", __FILE__, __LINE__);
        }
        if (pass == Pass::Calculate && convertSave->isEnabled() == failed) {
            QTest::qFail("Convert/Save is not as the Calculate left it", __FILE__, __LINE__);
        }
    }
    QStringList names = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    names.removeAll("new.txt");
    names.removeAll("ridings_data.vtq");
    if (!names.isEmpty()) {
        QTest::qFail(qPrintable("left behind: " + names.join(", ")), __FILE__, __LINE__);
    }
    return outcome;
}

void FaultSweepTest::sweep_data() {
    QTest::addColumn<int>("pass");
    QTest::addColumn<int>("fault");
    const char* passNames[] = {"Load", "Calculate", "Convert/Save"};
    for (int pass = 0; pass < 3; ++pass) {
        for (int fault = 0; fault < static_cast<int>(std::size(kFaults)); ++fault) {
            QTest::addRow("%s, %s fails: %s", passNames[pass], kFaults[fault].call,
                          kFaults[fault].message)
                << pass << fault;
        }
    }
}

void FaultSweepTest::sweep() {
    QFETCH(int, pass);
    QFETCH(int, fault);
    const Fault& chosen = kFaults[fault];
    // First count the calls of that kind the pass makes, then fail each of them in turn.
    FailingCall counting(chosen.kind, 0, chosen.errorNumber);
    run(static_cast<Pass>(pass), &counting, {});
    const int calls = counting.callsSeen(chosen.kind);
    if (calls == 0) {
        QSKIP("the pass makes no such call");
    }
    for (int nth = 1; nth <= calls; ++nth) {
        FailingCall failing(chosen.kind, nth, chosen.errorNumber);
        run(static_cast<Pass>(pass), &failing, chosen.message);
        if (QTest::currentTestFailed()) {
            qWarning("failing call %d of %d", nth, calls);
            return;
        }
    }
}

QTEST_MAIN(FaultSweepTest)
#include "fault_sweep_test.moc"
