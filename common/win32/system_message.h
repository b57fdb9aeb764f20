#pragma once

#include <string>

// What Windows says of one of its error codes, in the user's language, as one line of UTF-8
// ("The pipe is being closed."); the code itself where Windows has no text for it.
std::string systemMessage(unsigned long error);
