/*
 * Two separate readings of the command line: the arguments split into words by the shell's parser,
 * and the unsplit text behind the program's name.
 */
#include "command_line_words.h"

#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <string>

std::vector<std::filesystem::path> commandLineArguments() {
    int count = 0;
    LPWSTR* words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::filesystem::path> arguments;
    if (words != nullptr) {
        // Word 0 is the program's name; if the split fails, the list stays empty.
        for (int i = 1; i < count; ++i) {
            arguments.emplace_back(words[i]);
        }
        ::LocalFree(static_cast<HLOCAL>(words));
    }
    return arguments;
}

std::wstring argumentsAfterProgramName(std::wstring_view commandLine) {
    std::size_t end = 0;
    if (commandLine.starts_with(L'"')) {
        const std::size_t closingQuote = commandLine.find(L'"', 1);
        // A quote that is never closed makes the whole line the name.
        end = closingQuote == std::wstring_view::npos ? commandLine.size() : closingQuote + 1;
    } else {
        // Without a space or tab the search gives npos, which substr would reject by throwing.
        end = std::min(commandLine.find_first_of(L" \t"), commandLine.size());
    }
    const std::wstring_view rest = commandLine.substr(end);
    if (rest.find_first_not_of(L" \t") == std::wstring_view::npos) {
        return {};
    }
    return rest.starts_with(L' ') || rest.starts_with(L'\t') ? std::wstring(rest)
                                                             : L" " + std::wstring(rest);
}
