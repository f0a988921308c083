// Saving when things go wrong: whatever fails, the old file stays whole and no temporary file is
// left; a process killed while it saves leaves the old or the new image, never a mix.
// A write that fails midway, a folder that vanished and names that leave the folder are tested
// with the rest of the table file in TableFileTest.

#include "TableFile.h"

#include "TableFileFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <random>
#include <thread>
#include <vector>

#include <grp.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kio {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

class SaveFaultTest : public TableFileFixture {
protected:
    // Every value differs from the value at the same place of a table with another start.
    static SpeedTable Numbered(double start) {
        SpeedTable table;
        TableImage image{};
        for (std::size_t i = 0; i < kValueCount; ++i) {
            const auto bits = std::bit_cast<std::uint64_t>(start + static_cast<double>(i));
            for (std::size_t b = 0; b < 8; ++b)
                image[i * 8 + b] = static_cast<std::uint8_t>(bits >> (8 * b));
        }
        table.FromImage(image);
        return table;
    }
};

// Saves in a child process that runs as an ordinary user when the test runs as root, for whom
// folder permissions do not count.
SaveOutcome SaveAsOrdinaryUser(const std::string& name, const SpeedTable& table) {
    int channel[2];
    if (::pipe(channel) != 0)
        return {SaveResult::OpenFailed, -1};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        SaveOutcome outcome{SaveResult::OpenFailed, -1};
        if (::geteuid() != 0 || (::setgroups(0, nullptr) == 0 && ::setresgid(kNobody, kNobody, kNobody) == 0 &&
                                 ::setresuid(kNobody, kNobody, kNobody) == 0))
            outcome = SaveTable(name, table);
        const bool sent = ::write(channel[1], &outcome, sizeof outcome) == sizeof outcome;
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    SaveOutcome outcome{SaveResult::OpenFailed, -1};
    if (::read(channel[0], &outcome, sizeof outcome) != sizeof outcome)
        outcome = {SaveResult::OpenFailed, -2};
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    return outcome;
}

TEST_F(SaveFaultTest, ReadOnlyFolderKeepsTheOldFile) {
    const Bytes old = ImageBytes(Numbered(1));
    WriteFile("t.dat", old);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(".", kNobody, kNobody), 0);
        ASSERT_EQ(::chown("t.dat", kNobody, kNobody), 0);
    }
    // The file itself may be written; only a temporary file next to it cannot be made.
    fs::permissions(".", fs::perms::owner_read | fs::perms::owner_exec);

    const SaveOutcome outcome = SaveAsOrdinaryUser("t.dat", Numbered(100000));
    EXPECT_EQ(outcome.result, SaveResult::OpenFailed);
    EXPECT_EQ(outcome.error, EACCES);
    EXPECT_EQ(FileBytes("t.dat"), old);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"t.dat"});
}

TEST_F(SaveFaultTest, NameTooLongForTheFileSystemWritesNothing) {
    const std::string name = std::string(256 - 4, 'n') + ".dat";
    ASSERT_TRUE(IsValidDataFileName(name));
    WriteFile("t.dat", ImageBytes(Numbered(1)));

    const SaveOutcome outcome = SaveTable(name, Numbered(100000));
    EXPECT_EQ(outcome.result, SaveResult::OpenFailed);
    EXPECT_EQ(outcome.error, ENAMETOOLONG);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"t.dat"});
    EXPECT_EQ(FileBytes("t.dat"), ImageBytes(Numbered(1)));
}

// A child saves two tables in turn into one file until it is killed at a random moment; the
// file must then hold one of the two images whole. A save cut short by SIGKILL leaves its
// temporary file behind (nothing can remove it); those are the only other files allowed.
TEST_F(SaveFaultTest, KilledWhileSavingLeavesTheOldOrTheNewImage) {
    constexpr int kKills = 300;
    const SpeedTable tables[2] = {Numbered(1), Numbered(100000)};
    const Bytes images[2] = {ImageBytes(tables[0]), ImageBytes(tables[1])};
    WriteFile("t.dat", images[0]);
    int onDisk = 0;

    // Completed saves of the current child, shared with it.
    void* shared = ::mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto* saves = new (shared) std::atomic<int>(0);

    std::mt19937 random(20240501);
    std::uniform_int_distribution<int> delay(0, 3000); // microseconds
    int newImages = 0;
    int leftovers = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        saves->store(0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int n = 1;; ++n) {
                SaveTable("t.dat", tables[(onDisk + n) % 2]);
                saves->fetch_add(1);
            }
        }
        // Kill only once the child has replaced the file: the old image is then its first save's.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (saves->load() == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ASSERT_GT(saves->load(), 0) << "the child never finished a save";

        const Bytes now = FileBytes("t.dat");
        ASSERT_TRUE(now == images[0] || now == images[1]) << "kill " << kill << ": " << now.size() << " bytes";
        const int found = now == images[1] ? 1 : 0;
        newImages += found == onDisk ? 1 : 0; // the first save wrote the other table
        onDisk = found;
        for (const std::string& entry : FolderEntries()) {
            if (entry == "t.dat")
                continue;
            ASSERT_TRUE(entry.size() == std::string("t.dat.XXXXXX").size() && entry.starts_with("t.dat.")) << entry;
            fs::remove(entry);
            ++leftovers;
        }
    }
    ::munmap(shared, sizeof(std::atomic<int>));
    std::printf("%d kills: %d after a later save, %d temporary files left behind\n", kKills, newImages, leftovers);
}

} // namespace
} // namespace kio
