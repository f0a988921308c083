// The table loader on a file of any length and content: the load replaces exactly the whole
// values that the file covers, from the first on, with the file's bytes, and leaves every other
// byte of the table as it was; the result says how much was read.

#include "FuzzCheck.h"
#include "SpeedTable.h"
#include "TableFile.h"
#include "support/TemporaryFolder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

const std::string kName = "t.dat";

const std::string& Folder() {
    static const kio::testing::TemporaryFolder folder("kio-fuzz-table");
    static const std::string path = folder.Path().string();
    return path;
}

// No byte of the pattern equals the byte eight places on, so a value moved by a whole value or
// split across two would show.
const kio::TableImage& Pattern() {
    static const kio::TableImage pattern = [] {
        kio::TableImage image;
        for (std::size_t i = 0; i < image.size(); ++i)
            image[i] = static_cast<std::uint8_t>(i * 37 + i / 251);
        return image;
    }();
    return pattern;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream file(Folder() + "/" + kName, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!file.flush())
            std::abort();
    }
    kio::SpeedTable table;
    table.FromImage(Pattern());
    const kio::LoadOutcome outcome = kio::LoadTable(kName, table, kio::MissingFile::Leave, Folder());

    const std::size_t read = std::min(size, kio::kImageSize);
    KIO_FUZZ_REQUIRE(outcome.result == (read == kio::kImageSize ? kio::LoadResult::Loaded : kio::LoadResult::Short));
    KIO_FUZZ_REQUIRE(outcome.bytesRead == read && outcome.error == 0);

    const kio::TableImage image = table.Image();
    const std::size_t replaced = read / 8 * 8;
    KIO_FUZZ_REQUIRE(std::equal(image.begin(), image.begin() + replaced, data));
    KIO_FUZZ_REQUIRE(std::equal(image.begin() + replaced, image.end(), Pattern().begin() + replaced));
    return 0;
}
