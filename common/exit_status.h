#pragma once

// The exit status of every program of Data Changer, the window's and the commands'.
inline constexpr int kDone = 0;
inline constexpr int kPassFailed = 1;  // a pass, or a write to standard output, failed
inline constexpr int kRefused = 2;     // the command line asks for what cannot be done
