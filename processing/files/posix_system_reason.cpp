// What the C library says of an error, in the language the program speaks.
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "processing/files/file_errors.h"
#include "processing/files/locale_charset.h"

namespace processing {

namespace {

// A language the program speaks: its code and the variant its texts are written in.
struct ReasonLanguage {
    std::string code;
    std::string localeOfTexts;
};

// The locale whose messages a language's C library translations are read with, its text in
// UTF-8; none where the system has no locale of that language. The user's own locale where it is
// of that language (fr_FR for a user in France), else the variant of the program's texts
// (fr_CA), else the language's own country's (fr_FR).
locale_t localeOfLanguage(const ReasonLanguage& language) {
    const std::string& code = language.code;
    std::vector<std::string> names;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            const std::string_view name = value;
            if (name.starts_with(code) &&
                (name.size() == code.size() ||
                 std::string_view("_.@").find(name[code.size()]) != std::string_view::npos)) {
                names.emplace_back(name);
            }
            break;  // the first that is set is the user's locale for messages
        }
    }
    std::string country = code + '_';
    for (const char letter : code) {
        country += static_cast<char>(letter - 'a' + 'A');
    }
    for (const std::string& name : {language.localeOfTexts, country}) {
        names.push_back(name + ".UTF-8");
        names.push_back(name);
    }
    for (const std::string& name : names) {
        if (locale_t messages = ::newlocale(LC_MESSAGES_MASK, name.c_str(), nullptr)) {
            if (locale_t both = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", messages)) {
                return both;
            }
            ::freelocale(messages);
        }
    }
    return nullptr;
}

// The locale made for each language asked for, kept while the program runs: English is the C
// library's own words, in the C locale; another language's, in a locale of that language where
// the system has one (and its translations), else English too.
class ReasonLocales {
  public:
    ReasonLocales() = default;
    ReasonLocales(const ReasonLocales&) = delete;
    ReasonLocales& operator=(const ReasonLocales&) = delete;
    ~ReasonLocales() {
        for (const auto& [language, locale] : made_) {
            ::freelocale(locale);
        }
    }

    locale_t of(const ReasonLanguage& language) {
        auto found = made_.find(language.code);
        if (found == made_.end()) {
            locale_t locale = language.code == "en" ? nullptr : localeOfLanguage(language);
            if (locale == nullptr) {
                locale = ::newlocale(LC_ALL_MASK, "C", nullptr);
            }
            found = made_.emplace(language.code, locale).first;
        }
        return found->second;
    }

  private:
    std::map<std::string, locale_t> made_;  // by the language's code
};

// The language set, and its locales.
std::mutex gReasonLock;
ReasonLanguage gReasonLanguage{"en", "en_CA"};
ReasonLocales gReasonLocales;

}  // namespace

void setSystemReasonLanguage(std::string_view code, std::string_view localeOfTexts) {
    const std::lock_guard lock(gReasonLock);
    gReasonLanguage = {std::string(code), std::string(localeOfTexts)};
}

std::string systemReason(SystemError error) {
    const std::lock_guard lock(gReasonLock);
    return inSpokenCharset(::strerror_l(error, gReasonLocales.of(gReasonLanguage)));
}

}  // namespace processing
