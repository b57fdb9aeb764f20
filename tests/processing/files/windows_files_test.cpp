// What only Windows has: files that another program holds open, and the sharing the passes
// grant while they hold a file, and wide (UTF-16) folder names.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "processing/passes.h"
#include "processing/text/line_reader.h"
#include "test_support.h"

using namespace test_support;

namespace {

// A handle another program would hold on a file, closed at the end of the scope.
class OtherProgramsHandle {
  public:
    OtherProgramsHandle(const std::filesystem::path& path, DWORD access, DWORD sharing)
        : handle_(::CreateFileW(path.c_str(), access, sharing, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~OtherProgramsHandle() {
        if (handle_ != INVALID_HANDLE_VALUE) {
            ::CloseHandle(handle_);
        }
    }
    OtherProgramsHandle(const OtherProgramsHandle&) = delete;
    OtherProgramsHandle& operator=(const OtherProgramsHandle&) = delete;

    bool isOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

  private:
    HANDLE handle_;
};

const std::string kSource = crlfLines({"Liberal", "5", "Green", "3"});

TEST(WindowsFiles, SourceThatAnotherProgramWritesIsASharingViolation) {
    ScratchFolder folder;
    writeFile(folder / "backup/ridings_data.vtq", kSource);
    OtherProgramsHandle writer(folder / "backup/ridings_data.vtq", GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_TRUE(writer.isOpen());
    RecordingWindow window;
    EXPECT_EQ(errorMessage([&] { processing::compactSource(window, folder.path()); }),
              "I/O error 32");
    EXPECT_FALSE(std::filesystem::exists(folder / "new.txt"));
}

TEST(WindowsFiles, TargetThatAnotherProgramHoldsOpenFailsBeforeAnythingIsWritten) {
    ScratchFolder folder;
    writeFile(folder / "new.txt", kSource);
    writeFile(folder / "ridings_data.vtq", "earlier\r\n");
    OtherProgramsHandle holder(folder / "ridings_data.vtq", GENERIC_READ | GENERIC_WRITE, 0);
    ASSERT_TRUE(holder.isOpen());
    RecordingWindow window;
    EXPECT_EQ(
        errorMessage([&] { test_support::calculateThenSave(window, folder.path(), 0, 2500); }),
        "I/O error 32");
    EXPECT_EQ(window.log.back(), "Creating new ridings_data.vtq...");
    EXPECT_EQ(folder.fileNames(), (std::vector<std::string>{"new.txt", "ridings_data.vtq"}));
}

TEST(WindowsFiles, FileBeingReadCanBeReadButNotWrittenByOthers) {
    ScratchFolder folder;
    writeFile(folder / "new.txt", kSource);
    processing::LineReader reader(folder / "new.txt");
    EXPECT_TRUE(
        OtherProgramsHandle(folder / "new.txt", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE)
            .isOpen());
    EXPECT_FALSE(
        OtherProgramsHandle(folder / "new.txt", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE)
            .isOpen());
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(reader.readLine(), "Liberal");
}

TEST(WindowsFiles, FolderWithAccentsInItsName) {
    ScratchFolder scratch;
    const std::filesystem::path folder = scratch.path() / L"Zo\u00eb" / L"Donn\u00e9es";
    writeFile(folder / "backup/ridings_data.vtq", kSource);
    RecordingWindow window;
    processing::compactSource(window, folder);
    test_support::calculateThenSave(window, folder, 0, 2500);
    EXPECT_EQ(readFile(folder / "ridings_data.vtq"), crlfLines({"Liberal", "2", "Green", "3"}));
}

}  // namespace
