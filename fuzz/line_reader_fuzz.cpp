// The streaming line reader reads every byte sequence as the plain reading in memory does, also
// after starting again from the top, and counts as many lines as it reads.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "processing/text/line_reader.h"
#include "reference_format.h"
#include "scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto path = fuzzing::scratchFolder() / "lines";
    fuzzing::writeFile(path, bytes);
    const std::vector<std::string> expected = reference::lines(bytes);

    processing::LineReader reader(path);
    for (int round = 0; round < 2; ++round) {
        std::vector<std::string> read;
        while (!reader.atEnd()) {
            read.emplace_back(reader.readLine());
        }
        if (read != expected || !reader.readLine().empty()) {
            std::abort();
        }
        reader.rewind();
    }
    if (reader.skipAndCountLines() != expected.size() || !reader.atEnd()) {
        std::abort();
    }
    reader.close();
    return 0;
}
