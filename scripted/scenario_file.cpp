/*
 * Turns the bytes of a CSV file into scenarios, one for each row below the header that is not
 * blank. scenariosOf() converts the bytes to UTF-8, guesses the separator from the header, cuts
 * the text into records, and maps each header column to the output name or to a party before it
 * reads the rows through that map. The first problem found ends the work with a StartupError that
 * names the file and, once there is a header, the row. scenarioFileText() only reads a file and
 * returns its bytes unconverted.
 */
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
    // recordsOf() gives an empty line one empty cell. A line holding just a separator has two
    // cells, so it is not blank and goes through the checks of a full row.
    return record.size() == 1 && record.front().empty();
}

// The separator the header uses: the first comma, semicolon or tab outside quotes on its first
// line that is not blank; a comma where it has none (a header of one column).
char separatorOf(std::string_view text) {
    bool quoted = false;
    bool blank = true;
    for (const char c : text) {
        // A doubled quote inside a quoted cell flips the state twice and so leaves it as it was.
        // In the header "Lib, list";output the comma is skipped and the semicolon is found.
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
        // A string or vector that has been moved from holds an unspecified value, so both are
        // cleared before they are used again.
        record.push_back(std::move(cell));
        records.push_back(std::move(record));
        cell.clear();
        record.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Inside quotes, separators and line ends are part of the cell, so one record can span
        // several lines of the file. Row numbers therefore count records, not lines.
        if (quoted) {
            if (c != '"') {
                cell += c;
            } else if (i + 1 < text.size() && text[i + 1] == '"') {
                // Two quotes in a row stand for one: "a ""b""" is read as a "b".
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
            // Steps over the CR so that CR LF ends one record, not two. A CR with no LF after it
            // stays in the cell.
            i += c == '\r' ? 1 : 0;
            endRecord();
        } else {
            cell += c;
        }
    }
    // The last record may have no line end. After a final line end both are empty, and no extra
    // record is added.
    if (!cell.empty() || !record.empty()) {
        endRecord();
    }
    return records;
}

// A row of the scenarios, for a message, as GNU tools name a line: "forecasts.csv:3".
std::string rowOf(std::string_view file, int row) {
    return std::string(file) + ':' + std::to_string(row);
}

// "output", in any case.
bool isOutputColumn(std::string_view name) {
    constexpr std::string_view kOutput = "output";
    // The sizes must be compared first: std::equal() reads as many characters of kOutput as the
    // name has.
    return name.size() == kOutput.size() &&
           std::equal(name.begin(), name.end(), kOutput.begin(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b;
           });
}

}  // namespace

std::vector<Scenario> scenariosOf(std::string_view bytes, std::string_view file) {
    const std::string text = scenarioTextAsUtf8(bytes);
    const std::vector<Record> records = recordsOf(text, separatorOf(text));
    // Rows as a spreadsheet numbers them: a blank line is a row, which names no scenario.
    const auto first = std::ranges::find_if_not(records, isBlank);
    if (first == records.end()) {
        throw StartupError(filled(translated("{1}: the file has no header; its first row must name "
                                             "an \"output\" column and the parties."),
                                  {file}));
    }
    const Record& header = *first;
    // Rows count from 1 and include the blank ones: under two blank lines the header is row 3.
    const int headerRow = static_cast<int>(first - records.begin()) + 1;
    std::optional<std::size_t> outputColumn;
    // partyOf leads from a column to its party and is what the rows are read with; the output
    // column has none. columnOf leads back from a party to its column, to catch a party named
    // twice and quote both names.
    std::vector<std::optional<int>> partyOf(header.size());
    std::array<std::optional<std::size_t>, processing::kPartyCount> columnOf;
    for (std::size_t column = 0; column < header.size(); ++column) {
        const std::string& name = header[column];
        if (isOutputColumn(name)) {
            if (outputColumn) {
                throw StartupError(
                    // TRANSLATORS: {1} names the CSV file and its row as GNU tools do,
                    // "series.csv:1"; "output" is the name a column must have in the file, which
                    // stays as it is.
                    filled(translated("{1}: the header has a second output column, \"{2}\"."),
                           {rowOf(file, headerRow), name}));
            }
            outputColumn = column;
            continue;
        }
        int party = 0;
        try {
            // An unknown name makes partyNamed() throw; the error is caught to put the row and
            // column in front of its reason.
            party = partyNamed(name);
        } catch (const StartupError& unknown) {
            // TRANSLATORS: the file and row, then a column of the header and why it is refused.
            throw StartupError(filled(translated("{1}: column \"{2}\": {3}"),
                                      {rowOf(file, headerRow), name, unknown.what()}));
        }
        if (columnOf[party]) {
            throw StartupError(filled(translated("{1}: the header names a party twice, as columns "
                                                 "\"{2}\" and \"{3}\"."),
                                      {rowOf(file, headerRow), header[*columnOf[party]], name}));
        }
        columnOf[party] = column;
        partyOf[column] = party;
    }
    if (!outputColumn) {
        throw StartupError(filled(translated("{1}: the header has no output column: name one "
                                             "\"output\", for the file each row writes."),
                                  {rowOf(file, headerRow)}));
    }

    std::vector<Scenario> scenarios;
    for (auto next = std::next(first); next != records.end(); ++next) {
        const Record& record = *next;
        const int row = static_cast<int>(next - records.begin()) + 1;
        if (isBlank(record)) {
            continue;
        }
        // Past this check a record has a cell for every header column, so the column numbers taken
        // from the header are valid indexes into it.
        if (record.size() != header.size()) {
            throw StartupError(filled(
                translatedPlural("{1}: the row has {2} cell where the header has {3}.",
                                 "{1}: the row has {2} cells where the header has {3}.",
                                 record.size()),
                {rowOf(file, row), std::to_string(record.size()), std::to_string(header.size())}));
        }
        Scenario scenario;
        scenario.row = row;
        scenario.output = record[*outputColumn];
        if (scenario.output.empty()) {
            throw StartupError(filled(translated("{1}: column \"{2}\" is empty: each row names "
                                                 "the file it writes."),
                                      {rowOf(file, row), header[*outputColumn]}));
        }
        for (std::size_t column = 0; column < record.size(); ++column) {
            // An empty cell leaves the party without a wanted share, which differs from a share of
            // 0.
            if (!partyOf[column] || record[column].empty()) {
                continue;
            }
            scenario.wanted[*partyOf[column]] = wantedShare(
                record[column],
                // TRANSLATORS: the file and row, then the column: 'series.csv:3: column "Lib"'.
                filled(translated("{1}: column \"{2}\""), {rowOf(file, row), header[column]}));
        }
        scenarios.push_back(std::move(scenario));
    }
    // A header with no rows below it gives an empty list, not an error.
    return scenarios;
}

std::string scenarioFileText(const std::filesystem::path& file) {
    const auto cannotRead = [&](std::string_view sentence) {
        return StartupError(filled(sentence, {quotedPath(file)}));
    };
    std::error_code error;
    // With an error code to fill, exists() and is_regular_file() return false on failure instead
    // of throwing, so the operator still gets one of these sentences.
    if (!std::filesystem::exists(file, error)) {
        throw cannotRead(translated("cannot read the scenarios {1}: there is no such file."));
    }
    if (!std::filesystem::is_regular_file(file, error)) {
        throw cannotRead(translated("cannot read the scenarios {1}: it is not a file."));
    }
    // Binary mode keeps the bytes as they are, with no translation of line ends, and the stream
    // buffer iterators below do not skip white space.
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that did not open also yields an empty text, so is_open() tells it from a file that
    // is empty, which is returned as it is.
    if (in.bad() || !in.is_open()) {
        throw cannotRead(translated("cannot read the scenarios {1}: it cannot be opened or read."));
    }
    return text;
}
