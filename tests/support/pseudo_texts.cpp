/*
 * Finds the words of a text that no bracket encloses and that are not on a list of exceptions. One
 * pass drops everything in brackets, a second cuts the rest at separators and puts each word to
 * the exception check. What fails it is joined with spaces, so an empty result means nothing was
 * left over.
 */
#include "pseudo_texts.h"

#include <algorithm>

#include "processing/roster.h"

namespace test_support {

namespace {

bool isKept(std::string_view word, std::string_view title) {
    if (word == "Form1" || word == title || word == "Tot" || word == "NTot") {
        return true;
    }
    // Needs a word of at least one character, which the word loop below ensures.
    const std::string_view digits =
        word.front() == '-' || word.front() == '+' ? word.substr(1) : word;
    if (!digits.empty() && digits.front() >= '0' && digits.front() <= '9' &&
        digits.find_first_not_of("0123456789.,%") == std::string_view::npos) {
        return true;  // a number
    }
    const std::size_t dot = word.rfind('.');
    // Text is needed on both sides of the last dot: "data.vtq" is kept, "end." is not.
    if (dot != std::string_view::npos && dot > 0 && dot + 1 < word.size()) {
        return true;  // a file name
    }
    return std::ranges::any_of(processing::kRoster, [word](const processing::Party& party) {
        return word == party.currentShareField || word == party.wantedShareField;
    });
}

// The length of the separator of words the text starts with (a space, a punctuation mark, a
// quotation mark), 0 for none.
std::size_t separatorLength(std::string_view text) {
    // Each of these marks takes two bytes in UTF-8, so they are matched whole, before the
    // single-byte search.
    for (const std::string_view separator : {"\u00ab", "\u00bb"}) {
        if (text.starts_with(separator)) {
            return separator.size();
        }
    }
    return std::string_view(" \t\r\n:;,()\"'&").find(text.front()) != std::string_view::npos ? 1
                                                                                             : 0;
}

}  // namespace

std::string untranslatedWords(std::string_view text, std::string_view title) {
    std::string outside;
    int depth = 0;
    for (const char c : text) {
        if (c == '[') {
            ++depth;
        } else if (c == ']' && depth > 0) {
            --depth;
            // The space keeps neighbours apart: "a[b]c" gives "a c", not "ac".
            outside += ' ';
        } else if (depth == 0) {
            outside += c;
        }
    }
    std::string left;
    std::string_view rest = outside;
    while (!rest.empty()) {
        if (const std::size_t length = separatorLength(rest)) {
            rest.remove_prefix(length);
            continue;
        }
        // No separator starts here, so the word gets at least one byte and the outer loop
        // advances.
        std::size_t end = 0;
        while (end < rest.size() && separatorLength(rest.substr(end)) == 0) {
            ++end;
        }
        if (!isKept(rest.substr(0, end), title)) {
            left += (left.empty() ? "" : " ") + std::string(rest.substr(0, end));
        }
        rest.remove_prefix(end);
    }
    return left;
}

}  // namespace test_support
