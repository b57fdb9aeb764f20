// Makes every open, read, write, seek, size, flush, close, check and replace of each pass fail in
// turn, one at a time, and so the hold on a temporary file, the listing of the folder and the
// removal of the temporary files an earlier run left, which must not stop the pass; and checks
// what the operator is left with: the right error box, the buttons as a failed pass leaves them,
// no file left open, no temporary file left behind, the source untouched, and every file either
// as it was before the pass or complete and right, as the reference model writes it
// (tests/reference/sweep_files.py puts its files in the folder DATACHANGER_SWEEP_FILES names).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "failing_call.h"
#include "native_errors.h"
#include "open_files.h"
#include "recording_controls.h"
#include "scratch_files.h"
#include "tform1.h"

using test_support::FailingCall;

namespace {

enum class Pass { Load, Calculate, ConvertSave };
const char* const kPassNames[] = {"Load", "Calculate", "ConvertSave"};
const char* const kTitle = "Datachanger";

struct Fault {
    const char* name;
    FailingCall::Kind kind;
    processing::SystemError error;
    std::string message;           // empty: the pass must succeed all the same
    bool leftTemporaries = false;  // the folder holds temporary files an earlier run left
};

using namespace native_error;
const Fault kFaults[] = {
    {"OpenDenied", FailingCall::Kind::Open, kAccessDenied, "File access denied."},
    {"OpenTooMany", FailingCall::Kind::Open, kTooManyOpenFiles, "Too many open files."},
    {"OpenShared", FailingCall::Kind::Open, kSharingViolation, "I/O error 32."},
    {"Read", FailingCall::Kind::Read, kReadFault, "I/O error 30."},
    {"Write", FailingCall::Kind::Write, kDiskFull, "I/O error 112."},
    {"WriteFault", FailingCall::Kind::Write, kWriteFault, "I/O error 29."},
    {"ShortWrite", FailingCall::Kind::Write, FailingCall::kShortWrite, ""},
    {"Seek", FailingCall::Kind::Seek, kReadFault, "I/O error 30."},
    {"Size", FailingCall::Kind::Size, kReadFault, "I/O error 30."},
    {"Flush", FailingCall::Kind::Flush, kWriteFault, "I/O error 29."},
    {"Close", FailingCall::Kind::Close, kDiskFull, "I/O error 112."},
    {"Check", FailingCall::Kind::Check, kAccessDenied, "File access denied."},
    {"Attributes", FailingCall::Kind::Attributes, kAccessDenied, "File access denied."},
    {"Replace", FailingCall::Kind::Replace, kSharingViolation, "I/O error 32."},
    {"ReplaceDenied", FailingCall::Kind::Replace, kAccessDenied, "File access denied."},
    {"Unlisted", FailingCall::Kind::Write, kUnlisted, std::string(kUnlistedMessage) + "."},
    {"ListDenied", FailingCall::Kind::List, kAccessDenied, "", true},
    {"RemoveLeftShared", FailingCall::Kind::RemoveUnheld, kSharingViolation, "", true},
    {"RemoveLeftDenied", FailingCall::Kind::RemoveUnheld, kAccessDenied, "", true},
#ifndef _WIN32
    {"ReadOnlyFileSystem", FailingCall::Kind::Open, EROFS, "File access denied."},
    {"QuotaExceeded", FailingCall::Kind::Write, EDQUOT, "I/O error 112."},
    {"HoldNoLocks", FailingCall::Kind::Hold, ENOLCK, "", true},
#endif
};

// The files the reference model wrote for the sweep.
std::string sweepFile(const char* name) {
    const char* folder = std::getenv("DATACHANGER_SWEEP_FILES");
    if (folder == nullptr) {
        ADD_FAILURE() << "DATACHANGER_SWEEP_FILES names no folder of the reference model's files";
        return {};
    }
    return test_support::readFile(std::filesystem::path(folder) / name);
}

// What the files held after a pass.
struct Outcome {
    std::string workingCopy;
    std::string newDataFile;
};

std::string contentOrMissing(const std::filesystem::path& path) {
    return std::filesystem::exists(path) ? test_support::readFile(path) : "<missing>";
}

class FaultSweep : public testing::TestWithParam<std::tuple<Pass, Fault>> {
  protected:
    static void SetUpTestSuite() {
        source_ = new std::string(sweepFile("source.vtq"));
        const std::string workingCopy = sweepFile("new.txt");
        const std::string earlier = "earlier\r\n";
        complete_[static_cast<int>(Pass::Load)] = {workingCopy, earlier};
        complete_[static_cast<int>(Pass::Calculate)] = {workingCopy, earlier};
        complete_[static_cast<int>(Pass::ConvertSave)] = {workingCopy,
                                                          sweepFile("ridings_data.vtq")};
    }
    static void TearDownTestSuite() { delete source_; }

    // Runs the pass in a fresh folder and form, with `calls` in force during its click only.
    // `failsWith` is the error box the pass must end in, or empty when it must succeed and write
    // the reference model's files. With `leftTemporaries` the folder also holds temporary files
    // of both targets that an earlier run left.
    static Outcome run(Pass pass, FailingCall* calls, const std::string& failsWith,
                       bool leftTemporaries);

    static std::string* source_;
    static Outcome complete_[3];
};

std::string* FaultSweep::source_ = nullptr;
Outcome FaultSweep::complete_[3];

Outcome FaultSweep::run(Pass pass, FailingCall* calls, const std::string& failsWith,
                        bool leftTemporaries) {
    test_support::ScratchFolder folder;
    const auto source = folder / "backup" / "ridings_data.vtq";
    const auto workingCopy = folder / "new.txt";
    const auto newDataFile = folder / "ridings_data.vtq";
    test_support::writeFile(source, *source_);
    test_support::writeFile(newDataFile, "earlier\r\n");
    const std::vector<std::string> left{".new.txt.1-0-0.tmp", ".ridings_data.vtq.1-0-0.tmp"};
    if (leftTemporaries) {
        for (const std::string& name : left) {
            test_support::writeFile(folder / name, "left by an earlier run");
        }
    }

    RecordingControls controls;
    TForm1 form(controls, kTitle, folder.path());
    controls.attach(form);
    form.FormCreate();
    if (pass != Pass::Load) {
        controls.expectBox(BoxKind::Information, kTitle, "File Loaded");
        form.Button1Click();
    }
    if (pass == Pass::ConvertSave) {
        form.Button3Click();
        controls.type(ShareColumn::Wanted, 0, "5000");
    }
    const Outcome before{contentOrMissing(workingCopy), contentOrMissing(newDataFile)};
    const int openBefore = test_support::openFileCount();

    if (!failsWith.empty()) {
        controls.expectBox(BoxKind::Error, kTitle, failsWith);
    } else if (pass == Pass::Load) {
        controls.expectBox(BoxKind::Information, kTitle, "File Loaded");
    } else if (pass == Pass::ConvertSave) {
        controls.expectBox(BoxKind::Information, kTitle, "Done.");
    }
    {
        std::optional<processing::ScopedSystemCalls> scoped;
        if (calls != nullptr) {
            scoped.emplace(*calls);
        }
        switch (pass) {
            case Pass::Load:
                form.Button1Click();
                break;
            case Pass::Calculate:
                form.Button3Click();
                break;
            case Pass::ConvertSave:
                form.Button2Click();
                break;
        }
    }

    Outcome after{contentOrMissing(workingCopy), contentOrMissing(newDataFile)};
    for (const std::string& problem : controls.problems()) {
        ADD_FAILURE() << problem;
    }
    EXPECT_EQ(test_support::openFileCount(), openBefore) << "a file was left open";
    EXPECT_TRUE(test_support::readFile(source) == *source_) << "the source changed";
    const Outcome& complete = complete_[static_cast<int>(pass)];
    const bool failed = !failsWith.empty();
    if (!failed) {
        EXPECT_TRUE(after.workingCopy == complete.workingCopy)
            << "new.txt is not the reference model's";
        EXPECT_TRUE(after.newDataFile == complete.newDataFile)
            << "ridings_data.vtq is not the reference model's";
    } else {
        EXPECT_TRUE(after.workingCopy == before.workingCopy ||
                    after.workingCopy == complete.workingCopy)
            << "new.txt is neither as it was nor complete";
        EXPECT_TRUE(after.newDataFile == before.newDataFile ||
                    after.newDataFile == complete.newDataFile)
            << "ridings_data.vtq is neither as it was nor complete";
    }
    if (pass == Pass::Load) {
        EXPECT_NE(controls.calculateEnabled, failed) << "Calculate is not as the Load left it";
    }
    if (pass == Pass::Calculate) {
        EXPECT_NE(controls.convertSaveEnabled, failed)
            << "Convert/Save is not as the Calculate left it";
    }
    for (const std::string& name : folder.fileNames()) {
        EXPECT_TRUE(name == "new.txt" || name == "ridings_data.vtq" ||
                    name == "backup/ridings_data.vtq" ||
                    (leftTemporaries && std::find(left.begin(), left.end(), name) != left.end()))
            << "left behind: " << name;
    }
    return after;
}

TEST_P(FaultSweep, EveryCallFailingInTurnLeavesFilesWholeAndReportsIt) {
    const auto& [pass, fault] = GetParam();
    // First count the calls of that kind the pass makes, then fail each of them in turn.
    FailingCall counting(fault.kind, 0, fault.error);
    run(pass, &counting, {}, fault.leftTemporaries);
    const int calls = counting.callsSeen(fault.kind);
    if (calls == 0) {
        GTEST_SKIP() << "the pass makes no such call";
    }
    for (int nth = 1; nth <= calls && !HasFailure(); ++nth) {
        SCOPED_TRACE("failing call " + std::to_string(nth) + " of " + std::to_string(calls));
        FailingCall failing(fault.kind, nth, fault.error);
        run(pass, &failing, fault.message, fault.leftTemporaries);
    }
}

INSTANTIATE_TEST_SUITE_P(
    AllPasses, FaultSweep,
    testing::Combine(testing::Values(Pass::Load, Pass::Calculate, Pass::ConvertSave),
                     testing::ValuesIn(kFaults)),
    [](const testing::TestParamInfo<FaultSweep::ParamType>& sweepCase) {
        return std::string(kPassNames[static_cast<int>(std::get<0>(sweepCase.param))]) + "_" +
               std::get<1>(sweepCase.param).name;
    });

}  // namespace
