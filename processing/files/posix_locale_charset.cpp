// The user's character set, through the C library's iconv.
#include <iconv.h>
#include <langinfo.h>

#include <atomic>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <mutex>
#include <string>

#include "processing/files/locale_charset.h"

namespace processing {

namespace {

std::mutex gCharsetLock;
iconv_t gConverter = reinterpret_cast<iconv_t>(-1);  // NOLINT: iconv's own "none"
std::atomic<bool> gUtf8{true};

bool isUtf8(const char* codeset) {
    return std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0;
}

}  // namespace

void speakLocaleCharset() {
    if (std::setlocale(LC_CTYPE, "") == nullptr) {
        return;  // a locale the system lacks: the C locale, whose texts stay UTF-8
    }
    const char* codeset = ::nl_langinfo(CODESET);
    if (codeset == nullptr || isUtf8(codeset)) {
        return;
    }
    const std::string target = std::string(codeset) + "//TRANSLIT";
    const std::lock_guard lock(gCharsetLock);
    const iconv_t converter = ::iconv_open(target.c_str(), "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) {  // NOLINT: iconv's own "none"
        return;  // a character set iconv cannot write: UTF-8, as before
    }
    gConverter = converter;
    gUtf8 = false;
}

bool speaksUtf8() {
    return gUtf8;
}

std::string inSpokenCharset(std::string_view utf8) {
    if (gUtf8) {
        return std::string(utf8);
    }
    const std::lock_guard lock(gCharsetLock);
    ::iconv(gConverter, nullptr, nullptr, nullptr, nullptr);  // a new text: the initial state
    std::string text;
    char buffer[256];
    // iconv's interface takes a char**; it reads the input only.
    char* in = const_cast<char*>(utf8.data());  // NOLINT(cppcoreguidelines-pro-type-const-cast)
    std::size_t inLeft = utf8.size();
    while (inLeft > 0) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t done = ::iconv(gConverter, &in, &inLeft, &out, &outLeft);
        text.append(buffer, static_cast<std::size_t>(out - buffer));
        if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // Not UTF-8 (EILSEQ, EINVAL), or nothing to put it as even transliterated: the byte
            // as it is, and on.
            text += *in;
            ++in;
            --inLeft;
        }
    }
    char* out = buffer;
    std::size_t outLeft = sizeof buffer;
    ::iconv(gConverter, nullptr, nullptr, &out, &outLeft);
    text.append(buffer, static_cast<std::size_t>(out - buffer));
    return text;
}

}  // namespace processing
