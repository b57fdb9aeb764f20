#pragma once

namespace test_support {

// How many files, folders and other handles the process holds open now, as the operating
// system counts them (descriptors on Linux, handles on Windows).
int openFileCount();

}  // namespace test_support
