#include "standard_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>

#include "processing/files/file_errors.h"
#include "processing/text/translation.h"
#include "scripted_run.h"

namespace {

bool isClosed(int descriptor) {
    return ::fcntl(descriptor, F_GETFD) == -1 && errno == EBADF;
}

}  // namespace

StandardOutput::StandardOutput() {
    for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (isClosed(descriptor)) {
            if (descriptor == STDOUT_FILENO) {
                error_ = EBADF;  // what writing to it would have said
            }
            // It takes the lowest free number, which is this one: the ones below it are open.
            // NOLINTNEXTLINE(android-cloexec-open): inherited as a standard stream is
            ::open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        }
    }
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

bool StandardOutput::writeBuffered() {
    const char* text = pbase();
    auto left = static_cast<std::size_t>(pptr() - pbase());
    while (error_ == 0 && left > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, text, left);
        if (written < 0) {
            if (errno != EINTR) {
                error_ = errno;
            }
            continue;
        }
        text += written;
        left -= static_cast<std::size_t>(written);
    }
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return error_ == 0;
}

StandardOutput::int_type StandardOutput::overflow(int_type character) {
    if (!writeBuffered()) {
        return traits_type::eof();
    }
    if (!traits_type::eq_int_type(character, traits_type::eof())) {
        sputc(traits_type::to_char_type(character));
    }
    return traits_type::not_eof(character);
}

int StandardOutput::sync() {
    return writeBuffered() ? 0 : -1;
}

int StandardOutput::closed(int status, const std::string& title) {
    writeBuffered();
    if (::close(STDOUT_FILENO) != 0 && error_ == 0) {
        error_ = errno;  // a file system that reports a failed write only now
    }
    if (error_ == 0) {
        return status;
    }
    std::cerr << title << ": "
              << processing::filled(
                     // TRANSLATORS: as GNU tools say it; {1} is the system's reason, "No space
                     // left on device".
                     processing::translated("write error: {1}"), {processing::systemReason(error_)})
              << '\n';
    return kPassFailed;
}
