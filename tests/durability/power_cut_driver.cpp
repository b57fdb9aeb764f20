// Runs Load or Convert/Save on the data files in a folder, without a window, for the power-cut
// test: with the real system calls, or with one fault planted in them that loses a file at a
// power cut, which the test must then find:
//
//   power_cut_driver load|save FOLDER [FIELD=SHARE ...] [--plant no-file-flush|...]
//
//   no-file-flush    the new file is not flushed before it is renamed over the target;
//   no-folder-flush  the folder is not flushed after the rename;
//   in-place         the target itself is written over from its start, instead of a new file,
//                    and cut to its new length before it is flushed;
//   source-opened-for-writing
//                    the source is opened for reading and writing, which loses nothing but
//                    must not happen: it fails for a user who may only read it.
//
// "save" runs the tally first and then asks for the shares given ("Lib=4000"), the others kept.
// Exits with 0 when the pass is done, 1 when it fails (its message on standard error), 2 on
// wrong words.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string_view>

#include "bench/share_words.h"
#include "processing/files/system_calls.h"
#include "processing/passes.h"

namespace {

using processing::FileHandle;
using processing::SystemError;
using Path = std::filesystem::path;

enum class Fault { NoFileFlush, NoFolderFlush, InPlace, SourceOpenedForWriting };

// The real calls but for the planted fault.
class PlantedFault final : public processing::SystemCalls {
  public:
    explicit PlantedFault(Fault fault) : fault_(fault) {}

    SystemError openForReading(const Path& path, FileHandle& file) override {
        if (fault_ != Fault::SourceOpenedForWriting) {
            return SystemCalls::openForReading(path, file);
        }
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            return errno;
        }
        file = fd;
        return 0;
    }

    SystemError flush(FileHandle file) override {
        if (fault_ == Fault::NoFileFlush) {
            return 0;
        }
        if (inPlace_ && file == inPlaceFile_) {
            const off_t written = ::lseek(static_cast<int>(file), 0, SEEK_CUR);
            if (written < 0 || ::ftruncate(static_cast<int>(file), written) != 0) {
                return errno;
            }
        }
        return SystemCalls::flush(file);
    }
    SystemError flushFolder(const Path& file) override {
        return fault_ == Fault::NoFolderFlush ? 0 : SystemCalls::flushFolder(file);
    }

    // In place: the writer checks its target first, then creates its temporary file, which
    // here is the target, opened as it is; the replace has nothing left to do.
    SystemError checkReplaceable(const Path& target) override {
        target_ = target;
        return SystemCalls::checkReplaceable(target);
    }
    SystemError createNew(const Path& path, FileHandle& file) override {
        if (fault_ != Fault::InPlace) {
            return SystemCalls::createNew(path, file);
        }
        const int fd = ::open(target_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) {
            return errno;
        }
        file = inPlaceFile_ = fd;
        inPlace_ = path;
        return 0;
    }
    SystemError keepAttributes(const Path& target, FileHandle file) override {
        return inPlace_ ? 0 : SystemCalls::keepAttributes(target, file);
    }
    SystemError replace(const Path& from, const Path& to) override {
        return from == inPlace_ ? 0 : SystemCalls::replace(from, to);
    }
    SystemError remove(const Path& path) override {
        return path == inPlace_ ? 0 : SystemCalls::remove(path);
    }

  private:
    Fault fault_;
    Path target_;
    std::optional<Path> inPlace_;
    FileHandle inPlaceFile_ = processing::kNoFile;
};

std::optional<Fault> faultNamed(std::string_view name) {
    if (name == "no-file-flush") {
        return Fault::NoFileFlush;
    }
    if (name == "no-folder-flush") {
        return Fault::NoFolderFlush;
    }
    if (name == "in-place") {
        return Fault::InPlace;
    }
    if (name == "source-opened-for-writing") {
        return Fault::SourceOpenedForWriting;
    }
    return std::nullopt;
}

int usage() {
    std::fputs(
        "usage: power_cut_driver load|save FOLDER [FIELD=SHARE ...] "
        "[--plant no-file-flush|no-folder-flush|in-place|source-opened-for-writing]\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        return usage();
    }
    const std::string_view pass = argv[1];
    const Path folder = argv[2];
    if (pass != "load" && pass != "save") {
        return usage();
    }
    int shareWords = argc - 3;
    std::optional<PlantedFault> planted;
    if (argc >= 5 && std::string_view(argv[argc - 2]) == "--plant") {
        const std::optional<Fault> fault = faultNamed(argv[argc - 1]);
        if (!fault) {
            return usage();
        }
        planted.emplace(*fault);
        shareWords -= 2;
    }
    std::optional<processing::ScopedSystemCalls> installed;
    if (planted) {
        installed.emplace(*planted);
    }
    processing::NoWindow window;
    try {
        if (pass == "load") {
            processing::compactSource(window, folder);
        } else {
            const processing::PartyShares current = processing::tallyShares(window, folder);
            const std::optional<processing::PartyShares> wanted =
                bench::withShareWords(current, argv + 3, shareWords);
            if (!wanted) {
                return usage();
            }
            processing::rescaleCounts(window, folder, processing::givenShares(current, *wanted),
                                      ".");
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
