// Files that are not what the passes expect in their place: a target that cannot be replaced,
// a source that is no regular file, a target whose permissions the user set.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "processing/passes.h"
#include "test_support.h"

#ifndef _WIN32
#include <grp.h>  // setgroups
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using test_support::crlfLines;
using test_support::errorMessage;
using test_support::readFile;
using test_support::RecordingWindow;
using test_support::ScratchFolder;
using test_support::writeFile;

namespace {

enum class Pass { Load, Calculate, ConvertSave };

const std::string kSource = crlfLines({"/// two parties", "Liberal", "5", "Green", "3"});

class FileTargets : public testing::Test {
  protected:
    FileTargets() {
        writeFile(folder / "backup/ridings_data.vtq", kSource);
        writeFile(folder / "new.txt", crlfLines({"Liberal", "5", "Green", "3"}));
        writeFile(folder / "ridings_data.vtq", "earlier\r\n");
    }

    // Runs the pass (Convert/Save after a tally that sets a wanted share) and returns the message
    // of the error that stopped it.
    std::string run(Pass pass) {
        return errorMessage([&] {
            switch (pass) {
                case Pass::Load:
                    processing::compactSource(window, folder.path());
                    break;
                case Pass::Calculate:
                    processing::tallyShares(window, folder.path());
                    break;
                case Pass::ConvertSave:
                    test_support::calculateThenSave(window, folder.path(), 0, 5000);
                    break;
            }
        });
    }

    ScratchFolder folder;
    RecordingWindow window;
};

struct UnreplaceableTarget {
    const char* name;
    Pass pass;
    const char* target;
    bool folderInItsPlace;  // else a write-protected file
    const char* lastLogLine;
};

class UnreplaceableTargets : public FileTargets,
                             public testing::WithParamInterface<UnreplaceableTarget> {};

// A target that the final replace could not replace fails where creating the file would have
// failed: before a line is copied, with the gauge and the log as they are at that step.
TEST_P(UnreplaceableTargets, FailWhereTheFileIsCreated) {
    const UnreplaceableTarget& c = GetParam();
    const auto target = folder / c.target;
    std::filesystem::remove(target);
    if (c.folderInItsPlace) {
        std::filesystem::create_directories(target / "inside");
    } else {
        writeFile(target, "protected\r\n");
        std::filesystem::permissions(target, std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::group_read |
                                                 std::filesystem::perms::others_read);
    }
    EXPECT_EQ(run(c.pass), "File access denied");
    EXPECT_EQ(window.log.back(), c.lastLogLine);
    EXPECT_TRUE(window.eventsOfKind("gauge: ").empty());
    EXPECT_TRUE(window.eventsOfKind("message: ").empty());
    if (c.folderInItsPlace) {
        EXPECT_TRUE(std::filesystem::is_directory(target / "inside"));
    } else {
        EXPECT_EQ(readFile(target), "protected\r\n");
        std::filesystem::permissions(target, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
    }
    EXPECT_EQ(folder.fileNames().size(), c.folderInItsPlace ? 2U : 3U) << "a file was left";
}

INSTANTIATE_TEST_SUITE_P(
    Targets, UnreplaceableTargets,
    testing::Values(UnreplaceableTarget{"LoadOverAFolder", Pass::Load, "new.txt", true,
                                        "Compressing data and copying to new.txt..."},
                    UnreplaceableTarget{"LoadOverAWriteProtectedFile", Pass::Load, "new.txt", false,
                                        "Compressing data and copying to new.txt..."},
                    UnreplaceableTarget{"ConvertSaveOverAFolder", Pass::ConvertSave,
                                        "ridings_data.vtq", true,
                                        "Creating new ridings_data.vtq..."},
                    UnreplaceableTarget{"ConvertSaveOverAWriteProtectedFile", Pass::ConvertSave,
                                        "ridings_data.vtq", false,
                                        "Creating new ridings_data.vtq..."}),
    test_support::CaseName());

#ifndef _WIN32

struct NotAFile {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
};

void makePipe(const std::filesystem::path& path) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
}

void makeSocket(const std::filesystem::path& path) {
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.native().size(), sizeof address.sun_path);
    path.native().copy(address.sun_path, path.native().size());
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(listener);  // the socket file stays
}

void makeDevice(const std::filesystem::path& path) {
    std::filesystem::create_symlink("/dev/zero", path);
}

class NotAFileToRead : public FileTargets, public testing::WithParamInterface<NotAFile> {};

// A pipe, a socket or a device in the place of a file to read is refused at once: the pass
// neither waits for a writer nor reads without end.
TEST_P(NotAFileToRead, IsRefusedWithoutWaiting) {
    std::filesystem::remove(folder / "backup/ridings_data.vtq");
    GetParam().make(folder / "backup/ridings_data.vtq");
    EXPECT_EQ(run(Pass::Load), "File access denied");
    EXPECT_EQ(readFile(folder / "new.txt"), crlfLines({"Liberal", "5", "Green", "3"}));

    std::filesystem::remove(folder / "new.txt");
    GetParam().make(folder / "new.txt");
    EXPECT_EQ(run(Pass::Calculate), "File access denied");
    processing::PartyShares shares{};
    shares[0] = 1;
    EXPECT_EQ(errorMessage([&] { test_support::rescale(window, folder.path(), shares, shares); }),
              "File access denied");
    EXPECT_EQ(readFile(folder / "ridings_data.vtq"), "earlier\r\n");
}

INSTANTIATE_TEST_SUITE_P(Kinds, NotAFileToRead,
                         testing::Values(NotAFile{"NamedPipe", makePipe},
                                         NotAFile{"Socket", makeSocket},
                                         NotAFile{"Device", makeDevice}),
                         test_support::CaseName());

mode_t permissionBits(const std::filesystem::path& path) {
    struct stat status {};
    ::stat(path.c_str(), &status);
    return status.st_mode & 07777;
}

// A replaced file keeps what the user set on it: its permission bits and, where the process may
// give them, its owner and group.
TEST_F(FileTargets, ReplacedFilesKeepTheirPermissionsAndOwner) {
    const bool mayGiveAway = ::geteuid() == 0;
    for (const auto* name : {"new.txt", "ridings_data.vtq"}) {
        ASSERT_EQ(::chmod((folder / name).c_str(), 0640), 0);
        if (mayGiveAway) {
            ASSERT_EQ(::chown((folder / name).c_str(), 4321, 4322), 0);
        }
    }
    ASSERT_EQ(run(Pass::Load), "(no error)");
    ASSERT_EQ(run(Pass::ConvertSave), "(no error)");
    for (const auto* name : {"new.txt", "ridings_data.vtq"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(permissionBits(folder / name), 0640U);
        if (mayGiveAway) {
            struct stat status {};
            ::stat((folder / name).c_str(), &status);
            EXPECT_EQ(status.st_uid, 4321U);
            EXPECT_EQ(status.st_gid, 4322U);
        }
    }
    EXPECT_EQ(readFile(folder / "ridings_data.vtq"), crlfLines({"Liberal", "4", "Green", "3"}));
}

struct OrdinaryUserTarget {
    const char* name;
    Pass pass;
    const char* target;
    const char* group;  // the target is root's, of this group
    mode_t mode;
    const char* error;
    const char* contentsAfter;  // nullptr: as it was
};

class AsNobody : public FileTargets {
  protected:
    void SetUp() override {
        if (::geteuid() != 0) {
            GTEST_SKIP() << "needs root to make files of other owners and to become nobody";
        }
        const std::vector<std::string> nobodyEntry = accountEntry("/etc/passwd", "nobody");
        ASSERT_GE(nobodyEntry.size(), 4U);
        nobody = static_cast<uid_t>(std::stoul(nobodyEntry[2]));
        nobodysGroup = static_cast<gid_t>(std::stoul(nobodyEntry[3]));
        users = groupId("users");
        // The data folder and everything in it are nobody's.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
            ASSERT_EQ(::lchown(entry.path().c_str(), nobody, nobodysGroup), 0);
        }
        ASSERT_EQ(::chown(folder.path().c_str(), nobody, nobodysGroup), 0);
    }

    // Runs the pass in a child process that has given up root for the user nobody, in the group
    // "users" besides his own; returns the pass's error message.
    std::string runAsNobody(Pass pass) {
        int channel[2];
        if (::pipe(channel) != 0) {
            return "no pipe";
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(channel[0]);
            const gid_t groups[] = {users};
            std::string message = "could not become nobody";
            if (::setgroups(1, groups) == 0 && ::setgid(nobodysGroup) == 0 &&
                ::setuid(nobody) == 0) {
                message = run(pass);
            }
            static_cast<void>(::write(channel[1], message.data(), message.size()));
            ::_exit(0);
        }
        ::close(channel[1]);
        std::string message;
        char buffer[256];
        for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
            message.append(buffer, static_cast<std::size_t>(got));
        }
        ::close(channel[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        return message;
    }

    // The fields of the line for `name` in a system account file (/etc/passwd, /etc/group), read
    // from the file itself: getpwnam and getgrnam would load the system's name service modules,
    // which a static program (the 32-bit build of these tests) cannot do safely.
    static std::vector<std::string> accountEntry(const char* file, const std::string& name) {
        std::ifstream accounts(file);
        for (std::string line; std::getline(accounts, line);) {
            std::vector<std::string> fields;
            std::istringstream entry(line);
            for (std::string field; std::getline(entry, field, ':');) {
                fields.push_back(field);
            }
            if (!fields.empty() && fields[0] == name) {
                return fields;
            }
        }
        return {};
    }

    static gid_t groupId(const char* name) {
        const std::vector<std::string> entry = accountEntry("/etc/group", name);
        EXPECT_GE(entry.size(), 3U) << name;
        return entry.size() >= 3 ? static_cast<gid_t>(std::stoul(entry[2])) : 0;
    }

    uid_t nobody = 0;
    gid_t nobodysGroup = 0;
    gid_t users = 0;
};

class AsAnOrdinaryUser : public AsNobody, public testing::WithParamInterface<OrdinaryUserTarget> {};

// The checks that only bite for a user without root's privileges: a target the user may not
// write is refused even in a folder of the user's own, where renaming over it would succeed;
// a shared file of a group the user belongs to is replaced and stays that group's.
TEST_P(AsAnOrdinaryUser, TargetsAreRefusedOrReplacedAsTheirPermissionsSay) {
    const OrdinaryUserTarget& c = GetParam();
    const auto target = folder / c.target;
    const std::string before = readFile(target);
    const gid_t ownersGroup = groupId(c.group);
    ASSERT_EQ(::chown(target.c_str(), 0, ownersGroup), 0);
    ASSERT_EQ(::chmod(target.c_str(), c.mode), 0);

    EXPECT_EQ(runAsNobody(c.pass), c.error);
    EXPECT_EQ(readFile(target), c.contentsAfter != nullptr ? c.contentsAfter : before);
    struct stat status {};
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, c.contentsAfter != nullptr ? nobody : 0U);
    EXPECT_EQ(status.st_gid, ownersGroup) << "the file's group was not kept";
    EXPECT_EQ(status.st_mode & 07777, c.mode);
    EXPECT_EQ(folder.fileNames().size(), 3U) << "a file was left";
}

INSTANTIATE_TEST_SUITE_P(
    Targets, AsAnOrdinaryUser,
    testing::Values(OrdinaryUserTarget{"LoadOverRootsReadOnlyFile", Pass::Load, "new.txt", "root",
                                       0644, "File access denied", nullptr},
                    OrdinaryUserTarget{"ConvertSaveOverRootsReadOnlyFile", Pass::ConvertSave,
                                       "ridings_data.vtq", "root", 0644, "File access denied",
                                       nullptr},
                    OrdinaryUserTarget{"LoadOverAFileOfTheUsersGroup", Pass::Load, "new.txt",
                                       "users", 0664, "(no error)",
                                       "Liberal\r\n5\r\nGreen\r\n3\r\n"},
                    OrdinaryUserTarget{"ConvertSaveOverAFileOfTheUsersGroup", Pass::ConvertSave,
                                       "ridings_data.vtq", "users", 0664, "(no error)",
                                       "Liberal\r\n4\r\nGreen\r\n3\r\n"}),
    test_support::CaseName());

// The source is only read: every pass succeeds for a user who may not write it, in a backup
// folder the user may not write in, and leaves it as it was.
TEST_F(AsNobody, EveryPassReadsASourceTheUserMayOnlyRead) {
    const auto backup = folder / "backup";
    ASSERT_EQ(::chown((backup / "ridings_data.vtq").c_str(), 0, 0), 0);
    ASSERT_EQ(::chmod((backup / "ridings_data.vtq").c_str(), 0444), 0);
    ASSERT_EQ(::chown(backup.c_str(), 0, 0), 0);
    ASSERT_EQ(::chmod(backup.c_str(), 0555), 0);
    for (const Pass pass : {Pass::Load, Pass::Calculate, Pass::ConvertSave}) {
        EXPECT_EQ(runAsNobody(pass), "(no error)") << static_cast<int>(pass);
    }
    EXPECT_EQ(readFile(backup / "ridings_data.vtq"), kSource);
    struct stat status {};
    ASSERT_EQ(::stat((backup / "ridings_data.vtq").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0444U);
    EXPECT_EQ(status.st_uid, 0U);
}

#endif

}  // namespace
