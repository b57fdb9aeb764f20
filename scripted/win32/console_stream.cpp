#include "console_stream.h"

#include <windows.h>

#include <algorithm>

#include "wide_text.h"

namespace {

// Text is written to a console in pieces of this many UTF-16 units: consoles of older Windows
// refuse a single write of much more than 64 KB.
constexpr std::size_t kConsolePiece = 8192;
// Text with no line end is written once this much of it is pending.
constexpr std::size_t kPendingLimit = 1 << 16;

// The end of the last whole UTF-8 character in text: a piece of text cut there converts to
// UTF-16 without a broken character at its end.
std::size_t wholeCharactersEnd(std::string_view text) {
    const auto byte = [text](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    std::size_t last = text.size();  // where the last character starts
    while (last > 0 && text.size() - last < 4 && (byte(last - 1) & 0xC0) == 0x80) {
        --last;
    }
    if (last == 0) {
        return text.size();
    }
    --last;
    const unsigned char lead = byte(last);
    const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return last + length <= text.size() ? text.size() : last;
}

}  // namespace

ConsoleStream::ConsoleStream(unsigned long standardHandle)
    : handle_(::GetStdHandle(standardHandle)) {
    DWORD mode = 0;
    toConsole_ = ::GetConsoleMode(handle_, &mode) != 0;
}

ConsoleStream::~ConsoleStream() {
    sync();
}

ConsoleStream::int_type ConsoleStream::overflow(int_type character) {
    if (traits_type::eq_int_type(character, traits_type::eof())) {
        return traits_type::not_eof(character);
    }
    const char c = traits_type::to_char_type(character);
    append(std::string_view(&c, 1));
    return failed_ ? traits_type::eof() : character;
}

std::streamsize ConsoleStream::xsputn(const char* text, std::streamsize count) {
    append(std::string_view(text, static_cast<std::size_t>(count)));
    return failed_ ? 0 : count;
}

int ConsoleStream::sync() {
    return write(pending_.size()) ? 0 : -1;
}

void ConsoleStream::append(std::string_view text) {
    for (const char c : text) {
        if (c == '\n' && !pending_.ends_with('\r')) {
            pending_ += '\r';
        }
        pending_ += c;
    }
    if (text.find('\n') != std::string_view::npos) {
        write(pending_.rfind('\n') + 1);
    } else if (pending_.size() >= kPendingLimit) {
        write(wholeCharactersEnd(pending_));
    }
}

bool ConsoleStream::write(std::size_t end) {
    if (failed_) {
        pending_.erase(0, end);
        return false;
    }
    const std::string_view text(pending_.data(), end);
    bool written = true;
    if (toConsole_) {
        const std::wstring wide = toWide(text);
        for (std::size_t at = 0; written && at < wide.size();) {
            std::size_t piece = std::min(kConsolePiece, wide.size() - at);
            // A character beyond the first plane stays whole: its two halves in one piece.
            if (at + piece < wide.size() && wide[at + piece - 1] >= 0xD800 &&
                wide[at + piece - 1] <= 0xDBFF) {
                --piece;
            }
            DWORD done = 0;
            written = ::WriteConsoleW(handle_, wide.data() + at, static_cast<DWORD>(piece), &done,
                                      nullptr) != 0;
            at += piece;
        }
    } else {
        for (std::size_t at = 0; written && at < text.size();) {
            const auto piece = static_cast<DWORD>(std::min<std::size_t>(text.size() - at, 1 << 30));
            DWORD done = 0;
            written =
                ::WriteFile(handle_, text.data() + at, piece, &done, nullptr) != 0 && done > 0;
            at += done;
        }
    }
    const DWORD error = written ? 0 : ::GetLastError();
    pending_.erase(0, end);
    if (!written && !failed_) {
        failed_ = true;
        if (onFailure_) {
            onFailure_(error);
        }
    }
    return written;
}
