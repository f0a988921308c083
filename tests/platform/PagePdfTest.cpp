// The layer's PDF pages read back as a reader sees them: poppler-utils' pdfinfo, pdftotext and
// pdftoppm. The pictures are kept in KIO_TEST_IMAGES for a person to look at.
#include "PrintPage.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

namespace fs = std::filesystem;
using kio::testing::TemporaryFolder;

constexpr double kPointsPerMm = 72.0 / 25.4;

std::string Shell(const std::string& command) {
    std::string output;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return output;
    std::array<char, 4096> buffer{};
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe.get()))
        output.append(buffer.data(), n);
    return output;
}

std::string FileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

PageText Text(double x, double y, std::string text, PageAlign align = PageAlign::Left, double width = 80,
              bool bold = false) {
    return {x, y, width, 10, bold, align, std::move(text)};
}

// Two pages of a quote, the first page's texts listed out of their reading order.
PageDocument Quote() {
    PageLayout first;
    first.title = "报价单 Q-7 𠮷";
    first.texts = {Text(20, 40, "数量：10 件"), Text(20, 20, "精工线切割 & 模具", PageAlign::Left, 80, true),
                   Text(20, 30, "客户：华东模具厂"), Text(20, 50, "GBK \xB8\xD6"), Text(20, 60, "bad \xFF byte")};
    first.rules = {{20, 100, 190, 100}};
    PageLayout second;
    second.texts = {Text(20, 20, "内部页（不发给客户）")};
    return {first, second};
}

// poppler-utils read the pages back on Linux; Windows programs check the files themselves.
#ifdef _WIN32
constexpr bool kPoppler = false;
#else
constexpr bool kPoppler = true;
#endif

class PagePdfTest : public ::testing::Test {
protected:
    fs::path Write(const PageDocument& pages, const std::string& name) {
        fs::path pdf = m_folder.Path() / (name + ".pdf");
        const PageOutput output = WritePagePdf(pages, pdf.string());
        EXPECT_EQ(output.result, PageOutputResult::Done) << output.reason;
        if (const char* images = std::getenv("KIO_TEST_IMAGES")) {
            fs::create_directories(images);
            Shell("pdftoppm -png -r 100 -f 1 -l 1 -singlefile '" + pdf.string() + "' '" + images + "/" + name + "'");
        }
        return pdf;
    }

    TemporaryFolder m_folder{"kio-page-pdf"};
};

TEST_F(PagePdfTest, ReadersSeeA4PagesAndTheTitle) {
    if (!kPoppler)
        GTEST_SKIP() << "poppler-utils are Linux programs";
    const fs::path pdf = Write(Quote(), "quote");
    EXPECT_EQ(Shell("pdfinfo '" + pdf.string() + "' | grep -E '^(Pages|Page size|Title):' | tr -s ' '"),
              "Title: 报价单 Q-7 𠮷\nPages: 2\nPage size: 595 x 842 pts (A4)\n");
    EXPECT_EQ(Shell("pdffonts '" + pdf.string() + "' | tail -n +3 | tr -s ' '"),
              "STSong-Light CID Type 0 UniGB-UTF16-H no no yes 3 0\n");
}

// The fonts' own character maps may be missing where the file is read; the map in the file
// gives the characters back. Bytes that are not UTF-8 read as the windows show them: GBK from
// older installations, and U+FFFD for a byte that means nothing.
TEST_F(PagePdfTest, TextComesBackInReadingOrder) {
    if (!kPoppler)
        GTEST_SKIP() << "poppler-utils are Linux programs";
    const fs::path pdf = Write(Quote(), "quote");
    EXPECT_EQ(
        Shell("pdftotext -enc UTF-8 '" + pdf.string() + "' -"),
        "精工线切割 & 模具\n客户：华东模具厂\n数量：10 件\nGBK 钢\nbad \uFFFD byte\n\n\f内部页（不发给客户）\n\n\f");
}

// Beyond the BMP a character is a surrogate pair, one four-byte code of the encoding, and so
// it is in the map back to Unicode. poppler reads such a code as two and drops it, so this is
// checked in the file itself.
TEST_F(PagePdfTest, CharactersBeyondTheBmpAreSurrogatePairs) {
    PageLayout page;
    page.texts = {Text(20, 20, "吉𠮷")};
    const std::string bytes = FileText(Write({page}, "beyond-bmp"));
    EXPECT_NE(bytes.find("<5409D842DFB7> Tj"), std::string::npos);
    EXPECT_NE(bytes.find("<D800DC00> <DBFFDFFF>"), std::string::npos);
    EXPECT_NE(bytes.find("<D842DFB7> <D842DFB7>"), std::string::npos);
}

// Where each word lands, in points from the left, as pdftotext measures it from the font's
// widths: the same widths the writer aligned with.
TEST_F(PagePdfTest, AlignsEachLineInItsBox) {
    if (!kPoppler)
        GTEST_SKIP() << "poppler-utils are Linux programs";
    struct Case {
        PageAlign align;
        bool bold;
        const char* text;
    };
    const Case cases[] = {
        {PageAlign::Left, false, "Q20261216-065012"}, {PageAlign::Centre, false, "855.00元"},
        {PageAlign::Right, false, "约1.0个工作日"},   {PageAlign::Right, true, "W(ij)%,.;"},
        {PageAlign::Centre, true, "精工线切割-模具"},
    };
    constexpr double kLeft = 30;
    constexpr double kWidth = 120;
    PageLayout page;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        page.texts.push_back(
            Text(kLeft, 20 + 10 * static_cast<double>(i), cases[i].text, cases[i].align, kWidth, cases[i].bold));
    const fs::path pdf = Write({page}, "aligned");

    const std::string boxes = Shell("pdftotext -bbox -enc UTF-8 '" + pdf.string() + "' -");
    const std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="[0-9.]+" xMax="([0-9.]+)" yMax="[0-9.]+">([^<]*)</word>)re");
    std::vector<std::smatch> words;
    for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word); it != std::sregex_iterator(); ++it)
        words.push_back(*it);
    ASSERT_EQ(words.size(), std::size(cases)) << boxes;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(words[i][3].str(), c.text);
        const double xMin = std::stod(words[i][1].str()) / kPointsPerMm;
        const double xMax = std::stod(words[i][2].str()) / kPointsPerMm;
        EXPECT_GT(xMax - xMin, 5) << c.text;
        switch (c.align) {
        case PageAlign::Left:
            EXPECT_NEAR(xMin, kLeft, 0.05) << c.text;
            break;
        case PageAlign::Centre:
            EXPECT_NEAR((xMin + xMax) / 2, kLeft + kWidth / 2, 0.05) << c.text;
            break;
        case PageAlign::Right:
            EXPECT_NEAR(xMax, kLeft + kWidth, 0.05) << c.text;
            break;
        }
    }
}

// A rule lies where its millimetres say, measured from the top left corner of the sheet.
TEST_F(PagePdfTest, RulesLieWhereTheirMillimetresSay) {
    if (!kPoppler)
        GTEST_SKIP() << "poppler-utils are Linux programs";
    const fs::path pdf = Write(Quote(), "quote");
    // At 254 dots per inch a dot is a tenth of a millimetre; a plain grey map is easy to read.
    const fs::path picture = m_folder.Path() / "page.pgm";
    Shell("pdftoppm -gray -r 254 -f 1 -l 1 -singlefile '" + pdf.string() + "' '" + (m_folder.Path() / "page").string() +
          "'");
    std::ifstream in(picture, std::ios::binary);
    std::string magic;
    int width = 0;
    int height = 0;
    int maximum = 0;
    in >> magic >> width >> height >> maximum;
    in.get();
    ASSERT_EQ(magic, "P5");
    EXPECT_NEAR(width, 2100, 2);
    EXPECT_NEAR(height, 2970, 2);
    const std::string dots{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_EQ(dots.size(), static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const auto grey = [&](int x, int y) {
        return static_cast<unsigned char>(
            dots[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]);
    };
    for (const int x : {210, 1000, 1890})
        EXPECT_LT(grey(x, 1000), 128) << x;
    for (const auto& [x, y] :
         std::array<std::pair<int, int>, 4>{{{190, 1000}, {1910, 1000}, {1000, 990}, {1000, 1010}}})
        EXPECT_GT(grey(x, y), 200) << x << "," << y;
}

TEST(PagePdfFailureTest, AFailedWriteSaysWhyAndLeavesTheOldFile) {
    TemporaryFolder folder("kio-page-pdf");
    const fs::path missing = folder.Path() / "missing" / "quote.pdf";
    PageOutput output = WritePagePdf(Quote(), missing.string());
    EXPECT_EQ(output.result, PageOutputResult::Failed);
    EXPECT_EQ(output.reason.rfind("无法创建文件：文件夹不存在", 0), 0U) << output.reason;
    EXPECT_FALSE(fs::exists(missing.parent_path()));

#ifndef _WIN32
    // A file-size limit stops the write part-way, as a full disk would; it binds root too.
    const fs::path old = folder.Path() / "quote.pdf";
    std::ofstream(old) << "the old quote";
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit limited = previous;
    limited.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &limited);
    output = WritePagePdf(Quote(), old.string());
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(output.result, PageOutputResult::Failed);
    EXPECT_EQ(output.reason.rfind("写入失败：文件太大", 0), 0U) << output.reason;
    EXPECT_EQ(FileText(old), "the old quote");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), {}), 1) << "no temporary file is left";
#endif
}

} // namespace
