/*
 * Checks how a speed table is saved to and loaded from a file named relative to a folder, by
 * default the current one. LoadTable fills a table and SaveTable writes one; both report a result,
 * and a failure of the system comes with its error code. A save also gives a stamp of the file,
 * which SaveTableIfUnchanged takes later to tell whether the file is still the one the caller saw.
 * The tests compare whole byte images and list the folder afterwards, so that leftovers of a save
 * are noticed too.
 */
#include "TableFile.h"

#include "TableFileFixture.h"

#include "support/CorePrinters.h"
#include "support/FileNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kio {
namespace {

namespace fs = std::filesystem;

// Tests compare these tables through ImageBytes rather than ==, since they contain a NaN, which is
// unequal even to itself.
class TableFileTest : public TableFileFixture {
protected:
    // A table whose values all differ, including bit patterns that a lossy copy would change.
    static SpeedTable Numbered(double start) {
        SpeedTable table;
        for (int t = 0; t < kTrimCount; ++t)
            for (int o = 0; o < kOpeningCount; ++o)
                for (int h = 0; h < kThicknessCount; ++h) {
                    // Records are nine values apart and only six numbers follow from the base, so
                    // these never repeat within a table. The last three passes are the same in
                    // each record.
                    const double base = start + static_cast<double>(SpeedTable::RecordOffset(t, o, h));
                    table.SetRecord(t, o, h,
                                    PassSpeeds{base, base + 1, base + 2, base + 3, base + 4, base + 5, -0.0,
                                               std::bit_cast<double>(std::uint64_t{0x7FF800000000BEEF}), 5e-324});
                }
        return table;
    }
};

// The wire is the second argument but comes last in the name, after the material.
TEST_F(TableFileTest, NameJoinsMachineMaterialAndWire) {
    EXPECT_EQ(DataFileName("A-1", "0.18", "steel"), "A-1steel0.18.dat");
    EXPECT_EQ(DataFileName("M", "W", "S"), "MSW.dat");
}

TEST_F(TableFileTest, SavedTableLoadsBackBitForBit) {
    const SpeedTable saved = Numbered(1);
    ASSERT_EQ(SaveTable("t.dat", saved).result, SaveResult::Saved);
    EXPECT_EQ(FileBytes("t.dat"), ImageBytes(saved));
    // The listing shows that neither a temporary nor a lock file outlives the save.
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"t.dat"});

    // Its numbers start far above those of the saved table, so a value that was not loaded could
    // not pass for a loaded one.
    SpeedTable loaded = Numbered(100000);
    const LoadOutcome outcome = LoadTable("t.dat", loaded);
    EXPECT_EQ(outcome.result, LoadResult::Loaded);
    EXPECT_EQ(outcome.bytesRead, kImageSize);
    EXPECT_EQ(ImageBytes(loaded), ImageBytes(saved));
}

// The data folder is given, not changed into: nothing lands in the current folder.
TEST_F(TableFileTest, SaveStampAndLoadInTheGivenFolder) {
    const testing::TemporaryFolder data("kio-data");
    const std::string folder = Utf8FromPath(data.Path());
    const SpeedTable saved = Numbered(1);
    // The stamp in the outcome must equal one taken from the finished file; otherwise a caller's
    // next conditional save would take its own file for a changed one.
    const SaveOutcome outcome = SaveTable("t.dat", saved, folder);
    ASSERT_EQ(outcome.result, SaveResult::Saved);
    EXPECT_EQ(FolderEntries(data.Path()), std::vector<std::string>{"t.dat"});
    EXPECT_TRUE(FolderEntries().empty());
    EXPECT_EQ(StampTableFile("t.dat", folder), outcome.stamp);

    SpeedTable loaded;
    EXPECT_EQ(LoadTable("t.dat", loaded, MissingFile::Leave, folder).result, LoadResult::Loaded);
    EXPECT_EQ(ImageBytes(loaded), ImageBytes(saved));
}

TEST_F(TableFileTest, FileSizeDecidesWhatIsReplaced) {
    struct Case {
        std::size_t size;
        LoadResult result;
    };
    // Anything less than a full image is Short, even an empty file; a longer file counts as Loaded
    // and its surplus is ignored.
    const Case cases[] = {{0, LoadResult::Short},           {80, LoadResult::Short},
                          {85, LoadResult::Short},          {kImageSize - 1, LoadResult::Short},
                          {kImageSize, LoadResult::Loaded}, {kImageSize + 1, LoadResult::Loaded}};
    // One byte longer than an image, so that each case, the oversized one included, can be cut
    // from the front of it.
    const Bytes file = [] {
        Bytes bytes = ImageBytes(Numbered(50000));
        bytes.push_back(0xFF);
        return bytes;
    }();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        WriteFile("t.dat", Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(c.size)));
        SpeedTable table = Numbered(1);
        const Bytes before = ImageBytes(table);
        const LoadOutcome outcome = LoadTable("t.dat", table);
        EXPECT_EQ(outcome.result, c.result);
        // With 85 bytes all 85 are reported as read, though only 80 of them replace values. The
        // byte past a full image is not counted.
        EXPECT_EQ(outcome.bytesRead, std::min(c.size, kImageSize));
        // Whole values come from the file; a value cut short keeps all of its old bytes.
        const std::size_t replaced = std::min(c.size, kImageSize) / 8 * 8;
        Bytes expected(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(replaced));
        expected.insert(expected.end(), before.begin() + static_cast<std::ptrdiff_t>(replaced), before.end());
        EXPECT_EQ(ImageBytes(table), expected);
    }
}

TEST_F(TableFileTest, MissingFileIsCreatedEmptyOnlyWhenAsked) {
#ifndef _WIN32
    // A new file gets 0666 less the mask, so the mask is fixed at 022 to make 0644 certain
    // wherever the test runs. It belongs to the whole process and is put back at the end.
    const mode_t previousMask = ::umask(022);
#endif
    SpeedTable table = Numbered(1);
    const SpeedTable before = table;

    EXPECT_EQ(LoadTable("new.dat", table, MissingFile::Leave).result, LoadResult::Missing);
    EXPECT_FALSE(fs::exists("new.dat"));

    // Creating the file is the default; only MissingFile::Leave prevents it. The table keeps its
    // values either way.
    EXPECT_EQ(LoadTable("new.dat", table).result, LoadResult::CreatedEmpty);
    EXPECT_EQ(fs::file_size("new.dat"), 0u);
#ifndef _WIN32 // Windows gives a new file the folder's permissions
    EXPECT_EQ(fs::status("new.dat").permissions(), fs::perms(0644));
#endif
    EXPECT_EQ(ImageBytes(table), ImageBytes(before));

    // The file made by the call before now exists with no bytes, so the same call finds it short
    // instead of creating it again.
    EXPECT_EQ(LoadTable("new.dat", table).result, LoadResult::Short);
#ifndef _WIN32
    ::umask(previousMask);
#endif
}

TEST_F(TableFileTest, NamesThatLeaveTheFolderTouchNothing) {
    // With this folder present, "a/b.dat" could really be written, so its refusal is due to the
    // name and not to a missing folder.
    fs::create_directory("a");
    // The length 6 keeps the zero byte inside the string; without it the name would end after the
    // b. A system call would stop there as well and reach a file other than the one named.
    for (const std::string& name :
         {std::string(), std::string("a/b.dat"), std::string("b\0.dat", 6), Utf8FromPath(m_folder / "c.dat")}) {
        SCOPED_TRACE(name);
        SpeedTable table = Numbered(1);
        EXPECT_EQ(LoadTable(name, table).result, LoadResult::InvalidName);
        EXPECT_EQ(SaveTable(name, table).result, SaveResult::InvalidName);
        EXPECT_EQ(ImageBytes(table), ImageBytes(Numbered(1)));
    }
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"a"});
    EXPECT_TRUE(FolderEntries("a").empty());
}

TEST_F(TableFileTest, NamesAreTakenByteForByte) {
    // GBK text whose trail byte is 0x5C, the byte of a backslash; on Windows, where names are
    // Unicode, the text it reads as.
    const std::string name = testing::GbkFileName("A1\xB8\xD6\x95\x5C"
                                                  "0.18.dat");
    ASSERT_TRUE(IsValidDataFileName(name));
    ASSERT_EQ(SaveTable(name, Numbered(1)).result, SaveResult::Saved);
    // Exactly one entry under the full name shows that the 0x5C byte was not taken for a
    // separator.
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{name});
    SpeedTable table;
    EXPECT_EQ(LoadTable(name, table).result, LoadResult::Loaded);
    EXPECT_EQ(ImageBytes(table), ImageBytes(Numbered(1)));
}

TEST_F(TableFileTest, SaveReplacesTheOldFileAndKeepsItsPermissions) {
#ifdef _WIN32
    GTEST_SKIP() << "POSIX permission bits";
#else
    WriteFile("t.dat", Bytes(10, 0xAB));
    // Under the usual mask of 022 a new file would get 0644, so 0640 afterwards must have been
    // carried over from the old file.
    ASSERT_EQ(::chmod("t.dat", 0640), 0);
    ASSERT_EQ(SaveTable("t.dat", Numbered(1)).result, SaveResult::Saved);
    EXPECT_EQ(FileBytes("t.dat"), ImageBytes(Numbered(1)));
    EXPECT_EQ(fs::status("t.dat").permissions(), fs::perms(0640));
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"t.dat"});
#endif
}

// A save that must not go over someone else's: it tells what became of the file since the
// caller saw it, and with the stamp it gives, the caller may save over that.
TEST_F(TableFileTest, SaveIfUnchangedTellsWhatBecameOfTheFile) {
    // Sets up the file and at once returns the stamp its saver got, as a caller would keep it.
    const auto savedStamp = [] { return SaveTable("t.dat", Numbered(1)).stamp; };
    struct Case {
        const char* name;
        std::function<std::optional<FileStamp>()> seen; // what the caller saw
        std::function<void()> meanwhile;
        SaveResult result;
    };
    // In the last case the caller saw no file, so it passes an empty stamp; a file that has
    // appeared since counts as Changed, just like one that was overwritten.
    const Case cases[] = {
        {"untouched", savedStamp, [] {}, SaveResult::Saved},
        {"saved by someone else", savedStamp, [] { SaveTable("t.dat", Numbered(7)); }, SaveResult::Changed},
        {"removed", savedStamp, [] { fs::remove("t.dat"); }, SaveResult::Deleted},
        {"made where there was none", [] { return std::optional<FileStamp>(); },
         [] { SaveTable("t.dat", Numbered(7)); }, SaveResult::Changed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one name, so each has to start without the file the previous one left.
        fs::remove("t.dat");
        const std::optional<FileStamp> seen = c.seen();
        c.meanwhile();
        // Reading a missing file gives no bytes, so for the removed file the check after the
        // refusal expects it to be still absent or empty.
        const Bytes found = FileBytes("t.dat");

        SaveOutcome outcome = SaveTableIfUnchanged("t.dat", Numbered(2), seen);
        EXPECT_EQ(outcome.result, c.result);
        if (outcome.result != SaveResult::Saved) {
            EXPECT_EQ(FileBytes("t.dat"), found);
            // A refusal hands back a stamp of what is there now, which makes the second attempt
            // succeed as long as nothing changes in between.
            EXPECT_EQ(outcome.stamp, StampTableFile("t.dat"));
            outcome = SaveTableIfUnchanged("t.dat", Numbered(2), outcome.stamp);
            EXPECT_EQ(outcome.result, SaveResult::Saved);
        }
        EXPECT_EQ(FileBytes("t.dat"), ImageBytes(Numbered(2)));
        EXPECT_EQ(outcome.stamp, StampTableFile("t.dat"));
        EXPECT_EQ(FolderEntries(), std::vector<std::string>{"t.dat"});
    }
}

TEST_F(TableFileTest, FailedWriteLeavesTheOldFileAndNoTemporary) {
#ifdef _WIN32
    GTEST_SKIP() << "no file-size limit to make a write fail on Windows";
#else
    const Bytes old = ImageBytes(Numbered(50000));
    WriteFile("t.dat", old);
    // The write fails at once, midway, and on the very last byte.
    for (const rlim_t bytes : {rlim_t{0}, rlim_t{10000}, rlim_t{kImageSize - 1}}) {
        SCOPED_TRACE(bytes);
        SaveOutcome outcome;
        {
            // The limit holds for the whole process, so the inner block lifts it before the checks
            // run. The outcome is declared outside to outlive it.
            const FileSizeLimit limit(bytes);
            outcome = SaveTable("t.dat", Numbered(1));
        }
        EXPECT_EQ(outcome.result, SaveResult::WriteFailed);
        // EFBIG arrives as an error only because FileSizeLimit ignores the signal that would
        // otherwise end the process.
        EXPECT_EQ(outcome.error, EFBIG);
        EXPECT_EQ(FileBytes("t.dat"), old);
        EXPECT_EQ(FolderEntries(), std::vector<std::string>{"t.dat"});
    }
#endif
}

// A folder opens for neither reading nor replacing. Loading stops at the open, while saving gets
// as far as the rename, which cannot put a file over a folder; the temporary must then be gone, as
// the listing shows.
TEST_F(TableFileTest, FolderInTheWayOfTheName) {
    fs::create_directory("t.dat");
    SpeedTable table = Numbered(1);
    const LoadOutcome loaded = LoadTable("t.dat", table);
    EXPECT_EQ(loaded.result, LoadResult::OpenFailed);
    EXPECT_EQ(loaded.error, EISDIR);
    EXPECT_EQ(ImageBytes(table), ImageBytes(Numbered(1)));

    const SaveOutcome saved = SaveTable("t.dat", table);
    EXPECT_EQ(saved.result, SaveResult::RenameFailed);
    EXPECT_EQ(saved.error, EISDIR);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"t.dat"});
}

TEST_F(TableFileTest, CurrentFolderRemovedFailsToOpen) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows removes no folder that is a current folder";
#else
    fs::create_directory("gone");
    fs::current_path("gone");
    // The full path is needed here: from inside the folder, the relative name "gone" would mean a
    // folder within it.
    fs::remove(m_folder / "gone");

    SpeedTable table;
    const LoadOutcome loaded = LoadTable("t.dat", table);
    // ENOENT alone must not be read as a missing file to be created: the folder itself is gone, so
    // creating fails too and the result is OpenFailed.
    EXPECT_EQ(loaded.result, LoadResult::OpenFailed);
    EXPECT_EQ(loaded.error, ENOENT);
    const SaveOutcome saved = SaveTable("t.dat", table);
    EXPECT_EQ(saved.result, SaveResult::OpenFailed);
    EXPECT_EQ(saved.error, ENOENT);
#endif
}

TEST_F(TableFileTest, WriteProtectedFileIsNotReplaced) {
#ifdef _WIN32
    GTEST_SKIP() << "the read-only attribute is tested in the Windows save test";
#else
    // Root passes the permission check, so the save would succeed and prove nothing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write any file";
    const Bytes old(100, 0x5A);
    WriteFile("t.dat", old);
    ASSERT_EQ(::chmod("t.dat", 0444), 0);
    const SaveOutcome outcome = SaveTable("t.dat", Numbered(1));
    // A rename needs write permission on the folder, not on the file it replaces, and would go
    // through here. The save must therefore find out that the old file is not writable before it
    // gets that far.
    EXPECT_EQ(outcome.result, SaveResult::OpenFailed);
    EXPECT_EQ(outcome.error, EACCES);
    EXPECT_EQ(FileBytes("t.dat"), old);
#endif
}

// A short load is explained by its byte count, 38880 being 4860 values of 8 bytes, and a failure
// by the system's text for its error code. The load outcome takes the byte count before the error.
TEST(TableFileDescribe, SaysWhatHappenedAndWhy) {
    EXPECT_EQ(Describe(LoadOutcome{LoadResult::Short, 80, 0}), "short file: only 80 of 38880 bytes");
    EXPECT_EQ(Describe(LoadOutcome{LoadResult::OpenFailed, 0, EACCES}), "cannot read: Permission denied");
    EXPECT_EQ(Describe(SaveOutcome{SaveResult::WriteFailed, EFBIG}), "cannot write: File too large");
    EXPECT_EQ(Describe(SaveOutcome{SaveResult::Saved, 0}), "saved");
}

} // namespace
} // namespace kio
