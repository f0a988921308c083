#pragma once
// Saving into a shared data folder when things go wrong, for every writer of the folder's
// files: a save keeps what the file is (a link, its other names, its owner and group), works
// where the folder takes no new file but the file takes writes, stops while another process
// holds the file's lock, leaves the old content whole when a write fails, and a process killed
// while it saves leaves a whole file (or, written in place, a whole NAME.bak beside it).
// Each writer's test program includes this once and instantiates the suite with its writer.

#include "TableFileFixture.h"

#include "support/CorePrinters.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <new>
#include <ostream>
#include <random>
#include <thread>

#include <fcntl.h>
#include <grp.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kio {

struct SaveWriter {
    const char* name;
    // Saves version v (0 or 1) as the file name in folder: 0, or the errno of the failure
    // (EWOULDBLOCK while another saver holds the file).
    std::function<int(const std::string& folder, const std::string& name, int version)> save;
    // The two versions' bytes: the same length, every word different.
    std::function<std::vector<std::uint8_t>(int version)> content;
};

inline void PrintTo(const SaveWriter& writer, std::ostream* out) {
    *out << writer.name;
}

struct Credentials {
    uid_t uid;
    gid_t gid;
    std::vector<gid_t> groups;
};

constexpr uid_t kNobody = 65534;
inline const Credentials kNobodyUser{kNobody, kNobody, {}};

// Runs work in a child process, as the given user when the test runs as root (for whom
// permissions do not count); work's result, or -1000 when the child could not report it.
inline int RunAs(const Credentials& user, const std::function<int()>& work) {
    int channel[2];
    if (::pipe(channel) != 0)
        return -1000;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        int result = -1001;
        if (::geteuid() != 0 ||
            (::setgroups(user.groups.size(), user.groups.data()) == 0 &&
             ::setresgid(user.gid, user.gid, user.gid) == 0 && ::setresuid(user.uid, user.uid, user.uid) == 0))
            result = work();
        const bool sent = ::write(channel[1], &result, sizeof result) == sizeof result;
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    int result = -1000;
    if (::read(channel[0], &result, sizeof result) != sizeof result)
        result = -1000;
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    return result;
}

class SaveFaultTest : public TableFileFixture, public ::testing::WithParamInterface<SaveWriter> {
protected:
    int Save(const std::string& name, int version, const std::string& folder = {}) const {
        return GetParam().save(folder.empty() ? m_folder.string() : (m_folder / folder).string(), name, version);
    }
    Bytes Content(int version) const { return GetParam().content(version); }

    static struct stat Status(const std::string& path) {
        struct stat info {};
        EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
        return info;
    }
};

TEST_P(SaveFaultTest, LinkIsKeptAndItsTargetSaved) {
    namespace fs = std::filesystem;
    fs::create_directory("data");
    fs::create_directory("shared");
    WriteFile("shared/real.dat", Content(0));
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links; // name, what it points to
        std::string target;
    };
    const Case cases[] = {
        {"into another folder", {{"data/t.dat", "../shared/real.dat"}}, "shared/real.dat"},
        {"a link to a link",
         {{"data/t.dat", "chain.dat"}, {"data/chain.dat", (m_folder / "shared/real.dat").string()}},
         "shared/real.dat"},
        {"to a file not yet there", {{"data/t.dat", "../shared/new.dat"}}, "shared/new.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [name, target] : c.links)
            fs::create_symlink(target, name);

        ASSERT_EQ(Save("t.dat", 1, "data"), 0);
        for (const auto& [name, target] : c.links) {
            EXPECT_TRUE(fs::is_symlink(name)) << name;
            EXPECT_EQ(fs::read_symlink(name), target) << name;
        }
        EXPECT_EQ(FileBytes(c.target), Content(1));
        std::vector<std::string> names;
        for (const auto& [name, target] : c.links)
            names.push_back(fs::path(name).filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(FolderEntries("data"), names);
        EXPECT_EQ(FolderEntries("shared").size(), 1 + (c.target == "shared/new.dat" ? 1 : 0));

        for (const auto& [name, target] : c.links)
            fs::remove(name);
        WriteFile("shared/real.dat", Content(0));
        fs::remove("shared/new.dat");
    }
}

TEST_P(SaveFaultTest, HardLinkedFileKeepsItsNames) {
    WriteFile("t.dat", Content(0));
    ASSERT_EQ(::link("t.dat", "other.dat"), 0);
    const ino_t inode = Status("t.dat").st_ino;

    ASSERT_EQ(Save("t.dat", 1), 0);
    EXPECT_EQ(FileBytes("t.dat"), Content(1));
    EXPECT_EQ(FileBytes("other.dat"), Content(1));
    EXPECT_EQ(Status("t.dat").st_ino, inode);
    EXPECT_EQ(Status("t.dat").st_nlink, 2U);
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"other.dat", "t.dat"}));
}

TEST_P(SaveFaultTest, OwnerAndGroupAreKept) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "setting up other users' files needs root";
    constexpr uid_t kOwner = 4343;
    constexpr gid_t kShop = 4242;
    struct Case {
        const char* name;
        Credentials saver;
        uid_t owner;
        gid_t group;
    };
    const Case cases[] = {
        {"root saves another user's file", {0, 0, {}}, kNobody, kNobody},
        {"a group member saves another user's file", {kNobody, kNobody, {kShop}}, kOwner, kShop},
        {"the owner saves into a group of theirs", {kOwner, kOwner, {kShop}}, kOwner, kShop},
    };
    ASSERT_EQ(::chmod(".", 0777), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("t.dat", Content(0));
        ASSERT_EQ(::chown("t.dat", c.owner, c.group), 0);
        ASSERT_EQ(::chmod("t.dat", 0664), 0);

        EXPECT_EQ(RunAs(c.saver, [&] { return Save("t.dat", 1); }), 0);
        EXPECT_EQ(FileBytes("t.dat"), Content(1));
        EXPECT_EQ(Status("t.dat").st_uid, c.owner);
        EXPECT_EQ(Status("t.dat").st_gid, c.group);
        EXPECT_EQ(FolderEntries(), std::vector<std::string>{"t.dat"});
    }
}

// A common set-up for shared tables: users may write the files but not add any.
TEST_P(SaveFaultTest, FolderThatTakesNoNewFile) {
    struct Case {
        const char* name;
        mode_t fileMode;
        int error;
    };
    const Case cases[] = {{"the file takes writes", 0644, 0}, {"the file is write-protected", 0444, EACCES}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::chmod(".", 0755);
        WriteFile("t.dat", Content(0));
        ASSERT_EQ(::chmod("t.dat", c.fileMode), 0);
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(".", kNobody, kNobody), 0);
            ASSERT_EQ(::chown("t.dat", kNobody, kNobody), 0);
        }
        ASSERT_EQ(::chmod(".", 0555), 0);

        EXPECT_EQ(RunAs(kNobodyUser, [&] { return Save("t.dat", 1); }), c.error);
        EXPECT_EQ(FileBytes("t.dat"), Content(c.error == 0 ? 1 : 0));
        EXPECT_EQ(FolderEntries(), std::vector<std::string>{"t.dat"});
    }
}

TEST_P(SaveFaultTest, FileLockedByAnotherProcessIsNotWritten) {
    WriteFile("t.dat", Content(0));
    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        // Another kio in the middle of its save: holds the lock until told to go.
        ::close(ready[0]);
        ::close(release[1]);
        const int fd = ::open("t.dat", O_RDWR);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        const char locked = ::fcntl(fd, F_OFD_SETLK, &lock) == 0 ? 'y' : 'n';
        if (::write(ready[1], &locked, 1) != 1)
            ::_exit(1);
        char ignored = 0;
        while (::read(release[0], &ignored, 1) > 0) {
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    char locked = 0;
    ASSERT_EQ(::read(ready[0], &locked, 1), 1);
    ASSERT_EQ(locked, 'y');

    EXPECT_EQ(Save("t.dat", 1), EWOULDBLOCK);
    EXPECT_EQ(FileBytes("t.dat"), Content(0));
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"t.dat"});

    ::close(release[1]);
    ::waitpid(holder, nullptr, 0);
    ::close(ready[0]);
    EXPECT_EQ(Save("t.dat", 1), 0);
    EXPECT_EQ(FileBytes("t.dat"), Content(1));
}

// A hard link makes the save write in place; without one the file is replaced.
TEST_P(SaveFaultTest, FailedWriteKeepsTheOldContent) {
    for (const bool inPlace : {false, true}) {
        for (const rlim_t limit : {rlim_t{0}, rlim_t{Content(0).size() / 2}}) {
            SCOPED_TRACE(std::string(inPlace ? "in place, " : "replaced, ") + std::to_string(limit));
            std::filesystem::remove("other.dat");
            WriteFile("t.dat", Content(0));
            if (inPlace) {
                ASSERT_EQ(::link("t.dat", "other.dat"), 0);
            }
            const std::vector<std::string> entries = FolderEntries();
            int error = 0;
            {
                const FileSizeLimit lowered(limit);
                error = Save("t.dat", 1);
            }
            EXPECT_EQ(error, EFBIG);
            EXPECT_EQ(FileBytes("t.dat"), Content(0));
            EXPECT_EQ(FolderEntries(), entries);
        }
    }
}

// A child saves the two versions in turn until it is killed at a random moment. Replaced, the
// file then holds one version whole, and only temporary files (NAME.XXXXXX, never a ".dat"
// name) are left. Written in place, a kill in the middle of the write can tear the file: then
// NAME.bak beside it holds the old version whole. The counts are reported.
TEST_P(SaveFaultTest, KilledWhileSaving) {
    const Bytes versions[2] = {Content(0), Content(1)};
    void* shared = ::mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto* saves = new (shared) std::atomic<int>(0); // completed saves of the current child
    std::mt19937 random(20240501);

    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "replaced");
        const int kills = inPlace ? 150 : 300;
        std::uniform_int_distribution<int> delay(0, inPlace ? 20000 : 3000); // microseconds
        for (const std::string& entry : FolderEntries())
            std::filesystem::remove(entry);
        WriteFile("t.dat", versions[0]);
        if (inPlace) {
            ASSERT_EQ(::link("t.dat", "other.dat"), 0);
        }
        int onDisk = 0;
        int torn = 0;
        int backups = 0; // kills that came while a save was writing in place
        int leftovers = 0;
        for (int kill = 0; kill < kills; ++kill) {
            saves->store(0);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                for (int n = 1;; ++n) {
                    Save("t.dat", (onDisk + n) % 2);
                    saves->fetch_add(1);
                }
            }
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (saves->load() == 0 && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            ASSERT_GT(saves->load(), 0) << "the child never finished a save";

            Bytes now = FileBytes("t.dat");
            if (now != versions[0] && now != versions[1]) {
                ASSERT_TRUE(inPlace) << "kill " << kill << ": a replaced file is torn";
                now = FileBytes("t.dat.bak");
                ASSERT_TRUE(now == versions[0] || now == versions[1]) << "kill " << kill << ": NAME.bak is torn";
                WriteFile("t.dat", now); // as the user would put it back
                ++torn;
            }
            onDisk = now == versions[1] ? 1 : 0;
            for (const std::string& entry : FolderEntries()) {
                if (inPlace && entry == "t.dat.bak")
                    ++backups;
                if (entry == "t.dat" || entry == "other.dat" || (inPlace && entry == "t.dat.bak"))
                    continue;
                ASSERT_TRUE(!inPlace && entry.size() == std::string("t.dat.XXXXXX").size() &&
                            entry.starts_with("t.dat.") && !entry.ends_with(".dat"))
                    << entry;
                std::filesystem::remove(entry);
                ++leftovers;
            }
        }
        std::printf("%s, %d kills: %d left NAME.bak, %d torn files (NAME.bak whole each time), %d temporary files "
                    "left behind\n",
                    inPlace ? "in place" : "replaced", kills, backups, torn, leftovers);
    }
    ::munmap(shared, sizeof(std::atomic<int>));
}

} // namespace kio
