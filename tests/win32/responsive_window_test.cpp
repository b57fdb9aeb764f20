// The real Win32 window through a pass that takes longer than the five seconds after which
// Windows marks a window "Not Responding": it keeps answering, and a click made meanwhile waits
// for the pass to end.
#include <windows.h>

#include <commctrl.h>  // after windows.h, which it needs
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "control_ids.h"
#include "processing/files/system_calls.h"
#include "scratch_files.h"
#include "win32_form1.h"

namespace {

// The real calls, with each read taking long while `slow` is set; notes how many passes had the
// working copy open at once.
class SlowReads : public processing::SystemCalls {
  public:
    processing::SystemError openForReading(const std::filesystem::path& path,
                                           processing::FileHandle& file) override {
        const processing::SystemError error = SystemCalls::openForReading(path, file);
        if (error == 0 && path.filename() == "new.txt") {
            mostOpenAtOnce = std::max(mostOpenAtOnce.load(), ++open);
            ++opens;
        }
        return error;
    }
    processing::SystemError read(processing::FileHandle file, void* buffer, std::size_t size,
                                 std::size_t& count) override {
        ++reads;
        if (slow) {
            ::Sleep(450);
        }
        return SystemCalls::read(file, buffer, size, count);
    }
    processing::SystemError close(processing::FileHandle file) override {
        --open;  // Calculate opens nothing but the working copy, once for each half
        return SystemCalls::close(file);
    }

    std::atomic<bool> slow{true};
    std::atomic<int> reads{0};
    std::atomic<int> open{0};
    std::atomic<int> opens{0};
    std::atomic<int> mostOpenAtOnce{0};
};

TEST(ResponsiveWindow, AnswersThroughALongPassAndHandlesAClickAfterIt) {
    test_support::ScratchFolder folder;
    std::string workingCopy;
    while (workingCopy.size() < (24U << 20U)) {  // 24 blocks: at least 12 reads for each half
        workingCopy += "Liberal\r\n12345\r\nGreen\r\n678\r\n";
    }
    test_support::writeFile(folder / "new.txt", workingCopy);
    wchar_t previous[MAX_PATH]{};
    ::GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(::SetCurrentDirectoryW(folder.path().c_str()));

    SlowReads calls;
    processing::ScopedSystemCalls installed(calls);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    Win32Form1 form;
    ::ShowWindow(form.handle(), SW_SHOWNORMAL);
    const HWND window = form.handle();
    const WPARAM calculateClick = MAKEWPARAM(control_id::kButton3, BN_CLICKED);

    int answered = 0;
    int unanswered = 0;
    bool markedHung = false;
    std::thread observer([&] {
        const auto clicked = std::chrono::steady_clock::now();
        while (calls.reads == 0) {
            if (std::chrono::steady_clock::now() - clicked > std::chrono::seconds(10)) {
                ::PostMessageW(window, WM_CLOSE, 0, 0);  // Calculate never started
                return;
            }
            ::Sleep(10);
        }
        // A second click on Calculate while the first Calculate runs.
        ::PostMessageW(window, WM_COMMAND, calculateClick, 0);
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(6000)) {
            DWORD_PTR result = 0;
            const bool ok =
                ::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1500, &result) != 0;
            ok ? ++answered : ++unanswered;
            markedHung = markedHung || ::IsHungAppWindow(window);
            ::Sleep(500);
        }
        calls.slow = false;
        ::PostMessageW(window, WM_CLOSE, 0, 0);  // handled after the second click
    });

    const auto start = std::chrono::steady_clock::now();
    ::PostMessageW(window, WM_COMMAND, calculateClick, 0);
    MSG message{};
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!::IsDialogMessageW(window, &message)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
    observer.join();
    ::SetCurrentDirectoryW(previous);
    ASSERT_GT(calls.reads, 0) << "the click on Calculate was not handled within 10 s";

    EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_GE(answered, 5);
    EXPECT_EQ(unanswered, 0);
    EXPECT_FALSE(markedHung);
    EXPECT_EQ(calls.opens, 4);           // two Calculates, each reading two halves
    EXPECT_EQ(calls.mostOpenAtOnce, 2);  // the second after the first, not inside it
}

}  // namespace
