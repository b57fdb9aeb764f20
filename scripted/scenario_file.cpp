#include "scenario_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "data_folder.h"
#include "party_names.h"
#include "processing/text/translation.h"
#include "scenario_text.h"

namespace {

using processing::filled;
using processing::translated;
using processing::translatedPlural;

using Record = std::vector<std::string>;

// Whether a record is a blank line.
bool isBlank(const Record& record) {
    return record.size() == 1 && record.front().empty();
}

// The separator the header uses: the first comma, semicolon or tab outside quotes on its first
// line that is not blank; a comma where it has none (a header of one column).
char separatorOf(std::string_view text) {
    bool quoted = false;
    bool blank = true;
    for (const char c : text) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == ',' || c == ';' || c == '\t')) {
            return c;
        } else if (!quoted && (c == '\r' || c == '\n')) {
            if (!blank) {
                break;
            }
            continue;
        }
        blank = false;
    }
    return ',';
}

// The file's records (RFC 4180), blank lines among them.
std::vector<Record> recordsOf(std::string_view text, char separator) {
    std::vector<Record> records;
    Record record;
    std::string cell;
    bool quoted = false;
    const auto endRecord = [&] {
        record.push_back(std::move(cell));
        records.push_back(std::move(record));
        cell.clear();
        record.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c != '"') {
                cell += c;
            } else if (i + 1 < text.size() && text[i + 1] == '"') {
                cell += '"';
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == separator) {
            record.push_back(std::move(cell));
            cell.clear();
        } else if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            i += c == '\r' ? 1 : 0;
            endRecord();
        } else {
            cell += c;
        }
    }
    if (!cell.empty() || !record.empty()) {
        endRecord();
    }
    return records;
}

// A cell of the scenarios, for a message: 'row 3, column "Lib"'.
std::string where(int row, const std::string& column) {
    return filled(translated("row {1}, column \"{2}\""), {std::to_string(row), column});
}

// "output", in any case.
bool isOutputColumn(std::string_view name) {
    constexpr std::string_view kOutput = "output";
    return name.size() == kOutput.size() &&
           std::equal(name.begin(), name.end(), kOutput.begin(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b;
           });
}

}  // namespace

std::vector<Scenario> scenariosOf(std::string_view bytes) {
    const std::string text = scenarioTextAsUtf8(bytes);
    const std::vector<Record> records = recordsOf(text, separatorOf(text));
    // Rows as a spreadsheet numbers them: a blank line is a row, which names no scenario.
    const auto first = std::ranges::find_if_not(records, isBlank);
    if (first == records.end()) {
        throw StartupError(std::string(
            translated("The scenarios have no header: its first row names an output column and the "
                       "parties.")));
    }
    const Record& header = *first;
    const int headerRow = static_cast<int>(first - records.begin()) + 1;
    std::optional<std::size_t> outputColumn;
    std::vector<std::optional<int>> partyOf(header.size());
    std::array<std::optional<std::size_t>, processing::kPartyCount> columnOf;
    for (std::size_t column = 0; column < header.size(); ++column) {
        const std::string& name = header[column];
        if (isOutputColumn(name)) {
            if (outputColumn) {
                throw StartupError(
                    filled(translated("The scenarios' header has an output column twice: {1}."),
                           {where(headerRow, name)}));
            }
            outputColumn = column;
            continue;
        }
        int party = 0;
        try {
            party = partyNamed(name);
        } catch (const StartupError& unknown) {
            throw StartupError(filled(translated("The scenarios' header, {1}: {2}"),
                                      {where(headerRow, name), unknown.what()}));
        }
        if (columnOf[party]) {
            throw StartupError(filled(translated("The scenarios' header names a party twice: "
                                                 "columns \"{1}\" and \"{2}\"."),
                                      {header[*columnOf[party]], name}));
        }
        columnOf[party] = column;
        partyOf[column] = party;
    }
    if (!outputColumn) {
        throw StartupError(std::string(
            translated("The scenarios' header has no output column: name one \"output\", for "
                       "the file each row writes.")));
    }

    std::vector<Scenario> scenarios;
    for (auto next = std::next(first); next != records.end(); ++next) {
        const Record& record = *next;
        const int row = static_cast<int>(next - records.begin()) + 1;
        if (isBlank(record)) {
            continue;
        }
        if (record.size() != header.size()) {
            throw StartupError(filled(
                translatedPlural("Row {1} of the scenarios has {2} cell where the header has {3}.",
                                 "Row {1} of the scenarios has {2} cells where the header has {3}.",
                                 record.size()),
                {std::to_string(row), std::to_string(record.size()),
                 std::to_string(header.size())}));
        }
        Scenario scenario;
        scenario.row = row;
        scenario.output = record[*outputColumn];
        if (scenario.output.empty()) {
            throw StartupError(filled(
                translated("The scenarios' {1} is empty: each row names the file it writes."),
                {where(row, header[*outputColumn])}));
        }
        for (std::size_t column = 0; column < record.size(); ++column) {
            if (!partyOf[column] || record[column].empty()) {
                continue;
            }
            scenario.wanted[*partyOf[column]] =
                wantedShare(record[column],
                            filled(translated("The scenarios' {1}"), {where(row, header[column])}));
        }
        scenarios.push_back(std::move(scenario));
    }
    return scenarios;
}

std::string scenarioFileText(const std::filesystem::path& file) {
    const auto cannotRead = [&](std::string_view sentence) {
        return StartupError(filled(sentence, {quotedPath(file)}));
    };
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        throw cannotRead(
            translated("Data Changer cannot read the scenarios {1}: there is no such file."));
    }
    if (!std::filesystem::is_regular_file(file, error)) {
        throw cannotRead(
            translated("Data Changer cannot read the scenarios {1}: it is not a file."));
    }
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad() || !in.is_open()) {
        throw cannotRead(
            translated("Data Changer cannot read the scenarios {1}: it cannot be opened or read."));
    }
    return text;
}
