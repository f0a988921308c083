// Whole files read with a limit and a coded error, and text split into lines.

#include "ReadFile.h"
#include "FindingText.h"
#include "TextLines.h"

#include "support/CorePrinters.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <variant>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace kio {
namespace {

TEST(ReadFile, GivesTheBytesOrACodedError) {
    const testing::TemporaryFolder folder("kio-read-file");
    const std::string path = (folder.Path() / "text.ini").string();
    // The explicit length keeps the zero byte and the "c" after it, which a plain C string would
    // cut off.
    const std::string bytes("a\r\nb\0c", 6);
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the first read. Binary mode keeps CR LF unchanged.
    std::ofstream(path, std::ios::binary) << bytes;
#ifdef _WIN32
    const std::string fifo = "NUL"; // a device
#else
    // Nothing opens the pipe for writing, so an ordinary blocking open for reading would hang here
    // instead of returning an error.
    const std::string fifo = (folder.Path() / "pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
#endif

    // The limit is inclusive: six bytes pass with a limit of 6, while the table below expects
    // TooLarge with 5.
    EXPECT_EQ(std::get<std::string>(ReadFile(path, 6)), bytes);
    struct Case {
        std::string path;
        std::size_t limit;
        ReadErrorCode code;
        std::string english;
    };
    const std::string missing = (folder.Path() / "missing.ini").string();
    const Case cases[] = {
        {missing, 100, ReadErrorCode::Missing, missing + ": cannot open: No such file or directory"},
        {missing + "/below", 100, ReadErrorCode::Missing, missing + "/below: cannot open: No such file or directory"},
        {folder.Path().string(), 100, ReadErrorCode::Folder,
         folder.Path().string() + ": cannot read: not a regular file"},
        {fifo, 100, ReadErrorCode::NotRegular, fifo + ": cannot read: not a regular file"},
        {path, 5, ReadErrorCode::TooLarge, path + ": expected a file of at most 0 MB"},
    };
    for (const Case& c : cases) {
        const auto read = ReadFile(c.path, c.limit);
        ASSERT_TRUE(std::holds_alternative<ReadError>(read)) << c.path;
        const ReadError error = std::get<ReadError>(read);
        EXPECT_EQ(error.code, c.code) << c.path;
        EXPECT_EQ(FindingLine(ReadErrorFinding(error, c.path, c.limit)), c.english);
    }
    // The message counts in whole megabytes: 16 << 20 bytes read as 16 MB, and the limit of 5
    // bytes above as 0 MB.
    EXPECT_EQ(FindingText(ReadErrorFinding({ReadErrorCode::TooLarge, 0}, path, 16u << 20)),
              "expected a file of at most 16 MB");
}

TEST(TextLines, SplitsAtLfAndCrLfCountingFromOne) {
    struct Case {
        std::string_view text;
        std::vector<std::string_view> lines;
    };
    // A line end closes a line without opening another, so "\n" is one empty line and a final CR
    // LF adds none. Only the CR directly before an LF is dropped.
    const Case cases[] = {
        {"", {}},
        {"\n", {""}},
        {"a", {"a"}},
        {"a\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\n\r\n\nb", {"a", "", "", "b"}},
        {"a\rb\r\r\n", {"a\rb\r"}}, // a lone CR is no line end
    };
    for (const Case& c : cases) {
        TextLines lines(c.text);
        std::vector<std::string_view> got;
        std::string_view line;
        while (lines.Next(line)) {
            got.push_back(line);
            // After each line is stored, the count of lines so far equals its number, which
            // therefore starts at 1.
            EXPECT_EQ(lines.Number(), got.size());
        }
        EXPECT_EQ(got, c.lines) << c.text;
    }
}

} // namespace
} // namespace kio
