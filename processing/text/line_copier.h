#pragma once

#include <string_view>

#include "processing/text/line_reader.h"
#include "processing/text/line_writer.h"

namespace processing {

// Reads lines from one file and writes them, changed or not, to another. Lines written as they
// were read, already ending with CR LF and following one another in the read buffer, are
// gathered into one run and copied with one block move, so that a long stretch of unchanged
// lines costs little more than a copy of its bytes.
class LineCopier {
  public:
    LineCopier(LineReader& reader, LineWriter& writer) : reader_(reader), writer_(writer) {}

    bool atEnd() {
        if (reader_.mayReadFile()) {
            writeRun();  // reading moves the buffer's bytes, the run's among them
        }
        return reader_.atEnd();
    }

    // The next line; keep() or replace() then says what to write for it, if anything.
    std::string_view readLine() {
        last_ = reader_.readBufferedLine();
        if (last_.text.data() != nullptr) {
            return last_.text;
        }
        writeRun();
        last_ = {};
        return reader_.readLine();
    }

    // Writes the line just read as it was.
    void keep(std::string_view line) {
        const std::string_view raw = last_.withLineEnd;
        if (raw.data() == line.data() && raw.ends_with("\r\n")) {
            keepLines(raw);
        } else {
            writeRun();
            writer_.writeLine(line);
        }
    }

    // Writes whole lines, each ending with CR LF, that the caller took from the reader's
    // bufferedBytes() and skipped.
    void keepLines(std::string_view lines) {
        if (lines.data() != run_.data() + run_.size()) {
            writeRun();
            run_ = {lines.data(), 0};
        }
        run_ = {run_.data(), run_.size() + lines.size()};
    }

    // Writes `text` in the place of the line just read.
    void replace(std::string_view text) {
        writeRun();
        writer_.writeLine(text);
    }

    // Writes what is still gathered; call before committing the writer.
    void finish() { writeRun(); }

  private:
    void writeRun() {
        writer_.writeLines(run_);
        run_ = {};
    }

    LineReader& reader_;
    LineWriter& writer_;
    LineReader::BufferedLine last_;
    std::string_view run_;  // whole lines in the read buffer, not yet written
};

}  // namespace processing
