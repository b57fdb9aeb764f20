// A pass looks at the window with every block it reads, so that the window can stay responsive
// however long the file.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "processing/files/io_block.h"
#include "processing/passes.h"
#include "test_support.h"

using processing::kIoBlockSize;
using test_support::RecordingWindow;
using test_support::ScratchFolder;
using test_support::writeFile;

namespace {

// Party blocks filling about five blocks.
std::string largeDataFile() {
    const std::string block = "Liberal\r\n12345\r\nGreen\r\n678\r\n";
    std::string data;
    while (data.size() < 5 * kIoBlockSize) {
        data += block;
    }
    return data;
}

TEST(ResponsivePasses, EachPassLooksAtTheWindowWithEveryBlockItReads) {
    ScratchFolder folder;
    const std::string data = largeDataFile();
    const int blocks = static_cast<int>(data.size() / kIoBlockSize);
    writeFile(folder / "backup/ridings_data.vtq", data);

    RecordingWindow window;
    processing::compactSource(window, folder.path());  // reads the source twice
    EXPECT_GE(window.responsiveCalls, 2 * blocks);

    window.responsiveCalls = 0;
    // The window's thread reads one half.
    const processing::PartyShares shares = processing::tallyShares(window, folder.path());
    EXPECT_GE(window.responsiveCalls, blocks / 2);

    window.responsiveCalls = 0;
    processing::PartyShares wanted = shares;
    wanted[0] = 9000;  // Liberal, from the 9479 that Calculate found
    test_support::rescale(window, folder.path(), shares, wanted);
    EXPECT_GE(window.responsiveCalls, blocks);
}

}  // namespace
