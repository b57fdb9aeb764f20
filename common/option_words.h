#pragma once

#include <string>
#include <string_view>

#include "processing/text/translation.h"

// The words of a command line as options: one that starts with "-" is an option, other than
// "-" alone (a name some programs give standard input, a path here like any other). UTF-8.
inline bool isOption(std::string_view word) {
    return word.size() > 1 && word.front() == '-';
}

// The refusal of an option that `program` ("datachanger", "datachanger rescale") does not have.
inline std::string unknownOptionMessage(std::string_view program, std::string_view option) {
    return processing::filled(
        processing::translated(
            // TRANSLATORS: {1} is the program or its command as typed, "datachanger rescale".
            "{1} has no option \"{2}\"; datachanger --help lists what it takes."),
        {program, option});
}
