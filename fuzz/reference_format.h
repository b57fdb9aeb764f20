#pragma once

// A second, plain reading of the data file format, held in memory, against which the fuzz
// targets check what the program's streaming reader and passes produce.

#include <string>
#include <string_view>
#include <vector>

namespace reference {

inline std::vector<std::string> lines(std::string_view data) {
    data = data.substr(0, data.find('\x1A'));
    std::vector<std::string> result;
    std::string current;
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (data[i] == '\r') {
            result.push_back(current);
            current.clear();
            if (i + 1 < data.size() && data[i + 1] == '\n') {
                ++i;
            }
        } else {
            current += data[i];
        }
    }
    if (!current.empty()) {
        result.push_back(current);
    }
    return result;
}

inline std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

inline bool isComment(const std::string& line) {
    return line.size() >= 3 && line[0] == '/' && line[1] == '/' &&
           (line[2] == '/' || line[2] == ' ');
}

inline std::string compacted(std::string_view source) {
    std::vector<std::string> kept;
    for (const std::string& line : lines(source)) {
        if (!line.empty() && !isComment(line)) {
            kept.push_back(line);
        }
    }
    return joined(kept);
}

}  // namespace reference
