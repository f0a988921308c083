// Saving on Windows, where a file held open cannot be replaced: savers lock `NAME.lock` beside
// the table instead, which goes away with the last of them; names are UTF-8 made wide.

#include "FileIo.h"
#include "TableFile.h"
#include "TableFileFixture.h"
#include "Utf8Path.h"

#include "support/CorePrinters.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace kio {
namespace {

// Tables differ in a single value here, which is enough to tell which save a file came from.
class WindowsSaveTest : public TableFileFixture {
protected:
    // Only the first pass of the first record is set, to 1.5 + v; the passes not listed become
    // zero, like the rest of the table.
    static SpeedTable Version(int v) {
        SpeedTable table;
        EXPECT_TRUE(table.SetRecord(0, 0, 0, PassSpeeds{1.5 + v}));
        return table;
    }
    // Reads a file by its UTF-8 name, as the Windows programs name it.
    static Bytes Utf8FileBytes(const std::string& name) {
        // The buffer holds one image, so a longer file is cut to that size. A file that cannot be
        // opened or read gives no bytes, which no comparison with an image accepts.
        TableImage image{};
        const FileDescriptor fd(OpenFile(name, OpenFor::Reading));
        const auto got = fd ? ReadFullyAt(fd.Get(), image, 0) : std::nullopt;
        return got ? Bytes(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(*got)) : Bytes{};
    }
};

TEST_F(WindowsSaveTest, ReplacesTheTableAndLeavesNoLockOrTemporaryBehind) {
    ASSERT_EQ(SaveTable("A.dat", Version(0)).result, SaveResult::Saved);
    // The second save matters: unlike the first, it finds a file in the way and has to replace it.
    const SaveOutcome saved = SaveTable("A.dat", Version(1));
    ASSERT_EQ(saved.result, SaveResult::Saved);
    EXPECT_EQ(FileBytes("A.dat"), ImageBytes(Version(1)));
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"A.dat"});
    EXPECT_EQ(StampTableFile("A.dat"), saved.stamp);
}

TEST_F(WindowsSaveTest, AHeldLockStopsTheSaveAndTheOldTableStays) {
    ASSERT_EQ(SaveTable("A.dat", Version(0)).result, SaveResult::Saved);
    // Stays open to the end of the test, so the lock is held during the save below. SaveTable
    // opens the lock file for itself and is turned away although it runs in the same process.
    const FileDescriptor lock(OpenSaveLock("A.dat"));
    ASSERT_TRUE(lock);
    ASSERT_EQ(TryLockFile(lock.Get()), 0);
    EXPECT_EQ(SaveTable("A.dat", Version(1)).result, SaveResult::Locked);
    EXPECT_EQ(FileBytes("A.dat"), ImageBytes(Version(0)));
}

TEST_F(WindowsSaveTest, ChineseNamesAreMadeFromUtf8) {
    // The literal is split so that the 0 of 0.18 does not become part of the hex escape \xA2.
    const std::string name = "DK-A\xE9\x92\xA2"
                             "0.18.dat"; // DK-A钢0.18.dat
    ASSERT_EQ(SaveTable(name, Version(1)).result, SaveResult::Saved);
    EXPECT_TRUE(std::filesystem::exists(PathFromUtf8(name)));
    // FileBytes passes a narrow name to the stream, which Windows may read in another code page
    // than UTF-8, so the file is opened through OpenFile instead.
    EXPECT_EQ(Utf8FileBytes(name), ImageBytes(Version(1)));
    SpeedTable loaded;
    EXPECT_EQ(LoadTable(name, loaded, MissingFile::Leave).result, LoadResult::Loaded);
    EXPECT_EQ(loaded.Image(), Version(1).Image());
}

// Both names stand for one file. Had the save put a new file under A.dat, B.dat would still show
// version 0; version 1 there proves that the existing file was written.
TEST_F(WindowsSaveTest, AHardLinkedTableIsWrittenInPlace) {
    ASSERT_EQ(SaveTable("A.dat", Version(0)).result, SaveResult::Saved);
    if (!::CreateHardLinkW(L"B.dat", L"A.dat", nullptr))
        GTEST_SKIP() << "this file system makes no hard links";
    ASSERT_EQ(SaveTable("A.dat", Version(1)).result, SaveResult::Saved);
    EXPECT_EQ(FileBytes("B.dat"), ImageBytes(Version(1)));
}

TEST_F(WindowsSaveTest, AReadOnlyTableIsNotReplaced) {
    ASSERT_EQ(SaveTable("A.dat", Version(0)).result, SaveResult::Saved);
    // Windows deletes no read-only file, so each way out of the test below sets the attribute back
    // to normal.
    ASSERT_TRUE(::SetFileAttributesW(L"A.dat", FILE_ATTRIBUTE_READONLY));
    // Tries whether the attribute really stops this user. OPEN_EXISTING leaves the content alone,
    // and the handle is closed before the skip.
    const HANDLE writable = ::CreateFileW(L"A.dat", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (writable != INVALID_HANDLE_VALUE) {
        ::CloseHandle(writable);
        ::SetFileAttributesW(L"A.dat", FILE_ATTRIBUTE_NORMAL);
        GTEST_SKIP() << "this user may write a read-only file (root under Wine)";
    }
    EXPECT_EQ(SaveTable("A.dat", Version(1)).result, SaveResult::OpenFailed);
    EXPECT_EQ(FileBytes("A.dat"), ImageBytes(Version(0)));
    ::SetFileAttributesW(L"A.dat", FILE_ATTRIBUTE_NORMAL);
}

// "C:A.dat" has no separator, yet it means a file in the current folder of drive C. On Windows a
// backslash separates folders, so it is refused here, and the result is InvalidName even though no
// folder "sub" exists.
TEST_F(WindowsSaveTest, NamesWithADriveOrABackslashLeaveTheFolder) {
    for (const char* name : {"..\\A.dat", "C:A.dat", "sub\\A.dat"})
        EXPECT_EQ(SaveTable(name, Version(0)).result, SaveResult::InvalidName) << name;
}

} // namespace
} // namespace kio
