// Saving speed tables when things go wrong: the shared cases of every writer, a name the file
// system refuses, and two processes saving the same table over each other.
// A write that fails midway, a folder that vanished and names that leave the folder are tested
// with the rest of the table file in TableFileTest.

#include "TableFile.h"

#include "SaveFaultSuite.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace kio {
namespace {

// Every value differs from the value at the same place of a table with another start.
SpeedTable Numbered(double start) {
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

SpeedTable Version(int version) {
    return Numbered(version == 0 ? 1 : 100000);
}

int SaveTableVersion(const std::string& folder, const std::string& name, int version) {
    const SaveOutcome outcome = SaveTable(name, Version(version), folder);
    if (outcome.result == SaveResult::Saved)
        return 0;
    return outcome.error != 0 ? outcome.error : -1;
}

INSTANTIATE_TEST_SUITE_P(Table, SaveFaultTest,
                         ::testing::Values(SaveWriter{"table", SaveTableVersion, [](int version) {
                                                          const TableImage image = Version(version).Image();
                                                          return std::vector<std::uint8_t>(image.begin(), image.end());
                                                      }}));

using TableSaveTest = TableFileFixture;

TEST_F(TableSaveTest, NameTooLongForTheFileSystemWritesNothing) {
    const std::string name = std::string(256 - 4, 'n') + ".dat";
    ASSERT_TRUE(IsValidDataFileName(name));
    WriteFile("t.dat", ImageBytes(Numbered(1)));

    const SaveOutcome outcome = SaveTable(name, Numbered(100000));
    EXPECT_EQ(outcome.result, SaveResult::OpenFailed);
    EXPECT_EQ(outcome.error, ENAMETOOLONG);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"t.dat"});
    EXPECT_EQ(FileBytes("t.dat"), ImageBytes(Numbered(1)));
}

// Two estimators add one to the same speed over and over, each saving only over what it read
// and reading again when someone else saved first. With the check and the write one locked
// step, no addition is lost.
TEST_F(TableSaveTest, SavesOverEachOtherLoseNothing) {
    constexpr int kProcesses = 2;
    constexpr int kAdditions = 60;
    ASSERT_EQ(SaveTable("t.dat", SpeedTable()).result, SaveResult::Saved);
    pid_t children[kProcesses];
    for (pid_t& child : children) {
        child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int added = 0; added < kAdditions;) {
                SpeedTable table;
                const LoadOutcome loaded = LoadTable("t.dat", table, MissingFile::Leave);
                PassSpeeds speeds = table.Record(0, 0, 0).value();
                speeds[0] += 1;
                table.SetRecord(0, 0, 0, speeds);
                const SaveOutcome saved = SaveTableIfUnchanged("t.dat", table, loaded.stamp);
                if (saved.result == SaveResult::Saved)
                    ++added;
                else if (saved.result != SaveResult::Changed && saved.result != SaveResult::Locked)
                    ::_exit(1);
            }
            ::_exit(0);
        }
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    SpeedTable table;
    ASSERT_EQ(LoadTable("t.dat", table, MissingFile::Leave).result, LoadResult::Loaded);
    EXPECT_EQ(table.Record(0, 0, 0).value()[0], kProcesses * kAdditions);
}

} // namespace
} // namespace kio
