// kio-estimate with --part: the drawing's length, corners and holes go into the same estimate
// as typed values would, each typed value overrides its one count, and reader problems are
// data errors that name the file.

#include "EstimateToolFolder.h"
#include "SpeedTable.h"
#include "support/Occurrences.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace kio {
namespace {

namespace fs = std::filesystem;

// A 10 x 10 square as a wire program: 40 mm, four corners, one hole.
constexpr const char* kSquareIso = "G92X0Y0\nG90G01X10.Y0\nX10.Y10.\nX0Y10.\nX0Y0\nM02\n";

// Writes one LINE entity as six pairs of group code and value, which is twelve lines of text. The
// line numbers expected from --contours count on that size, so a pair added here moves them. No
// linetype is written; tests that need one spell out their own entity.
std::string DxfLine(const std::string& layer, double x1, double y1, double x2, double y2) {
    std::ostringstream text;
    text << "0\nLINE\n8\n" << layer << "\n10\n" << x1 << "\n20\n" << y1 << "\n11\n" << x2 << "\n21\n" << y2 << '\n';
    return text.str();
}

// Two squares without a unit: 10 x 10 on layer A, 5 x 5 on layer B away from it.
std::string TwoSquaresDxf() {
    std::string body;
    // The four edges run round the square from (x, 0), each starting where the one before ended,
    // so the reader can join them into one closed path. Layer A comes first in the file and is
    // contour 1 in the list of contours.
    for (const auto& [layer, x, side] : {std::tuple{"A", 0.0, 10.0}, std::tuple{"B", 20.0, 5.0}}) {
        body += DxfLine(layer, x, 0, x + side, 0) + DxfLine(layer, x + side, 0, x + side, side) +
                DxfLine(layer, x + side, side, x, side) + DxfLine(layer, x, side, x, 0);
    }
    return "0\nSECTION\n2\nENTITIES\n" + body + "0\nENDSEC\n0\nEOF\n";
}

class EstimatePartTest : public EstimateToolFolder {
protected:
    EstimatePartTest() : EstimateToolFolder("kio-estimate-part") {}

    void SetUp() override {
        // The table name MS0.3.dat below goes with these entries: machine M, material S and the
        // wire's last value, 0.3. Changing one of them needs a table file of the matching name.
        std::string ini = "0 M\n1 0.1 1 0.2 1 0.3\n2 S\n3 t0\n3 t1\n3 t2\n";
        for (int row = 0; row < 6; ++row) {
            ini += "4 h" + std::to_string(row) + "\n";
        }
        WriteFile("kio.ini", ini + "99\n");
        SpeedTable table;
        // The runs below pick no machine, wire or thickness and land on this record: 10 mm/min on
        // the first pass, 20 on the second. The 40 mm square thus takes 40 / 10 + 4 * 0.5 + 2 = 8
        // minutes and then 40 / 20 = 2.
        table.SetRecord(2, 1, 5, {10, 20});
        const auto image = table.Image();
        WriteFile("MS0.3.dat", std::string(image.begin(), image.end()));
        WriteFile("square.nc", kSquareIso);
        WriteFile("squares.dxf", TwoSquaresDxf());
    }

    std::string PathOf(const std::string& name) const { return Utf8FromPath(m_dir / PathFromUtf8(name)); }
};

// Everything after the part's lines, which is the estimate itself.
std::string EstimateLines(const std::string& out) {
    // A run with typed values prints the table line and then the speeds; a run with --part puts
    // the part's lines between them. Cutting at "speeds:" leaves what both must share. Without
    // that word the whole output comes back, so a failed comparison shows it.
    const auto speeds = out.find("speeds:");
    return speeds == std::string::npos ? out : out.substr(speeds);
}

TEST_F(EstimatePartTest, PartGivesTheSameEstimateAsTypedValues) {
    struct Case {
        std::vector<std::string> extra; // beside --part square.nc
        std::vector<std::string> typed; // the values the estimate must equal
    };
    // Each case after the first overrides one count and keeps the other two from the drawing, as
    // 100 mm with the drawing's 4 corners and 1 hole in the second.
    const Case cases[] = {
        {{}, {"--length", "40", "--corners", "4", "--holes", "1"}},
        {{"--length", "100"}, {"--length", "100", "--corners", "4", "--holes", "1"}},
        {{"--corners=0"}, {"--length", "40", "--corners", "0", "--holes", "1"}},
        {{"--holes", "3", "--hours"}, {"--length", "40", "--corners", "4", "--holes", "3", "--hours"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--part", PathOf("square.nc")};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const auto fromPart = Run(args);
        const auto typed = Run(c.typed);
        EXPECT_EQ(fromPart.status, kExitOk);
        EXPECT_EQ(fromPart.err, "");
        // The part's lines keep the measured 40, 4 and 1 in each case, also where an option
        // replaces a count: overrides reach the estimate, not the report of the drawing. The size
        // of extra differs from case to case and so names the failing one.
        EXPECT_EQ(fromPart.out, "table: MS0.3.dat\npart: " + PathOf("square.nc") +
                                    "\nlength: 40.000\ncorners: 4\nholes: 1\n"
                                    "start holes: one per cut path, at (0.000, 0.000)\n" +
                                    EstimateLines(typed.out))
            << c.extra.size();
    }
}

TEST_F(EstimatePartTest, JsonCarriesThePart) {
    // Layer B is the square with side 5, so its 20 units at 10 mm per cm give a length of 200 and
    // a unit_scale of 10.
    const auto result = Run({"--json", "--part", PathOf("squares.dxf"), "--units", "cm", "--layer", "B"});
    ASSERT_EQ(result.status, kExitOk) << result.err;
    // ordered_json keeps the keys as written, so the comparison below checks their order too;
    // nlohmann::json would sort them.
    const auto json = nlohmann::ordered_json::parse(result.out);
    const auto& part = json.at("part");
    std::vector<std::string> keys;
    for (const auto& item : part.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"file", "format", "unit_scale", "length", "corners", "holes", "contours",
                                              "warnings", "findings", "left_out"}));
    EXPECT_EQ(part["file"], PathOf("squares.dxf"));
    EXPECT_EQ(part["format"], "dxf");
    EXPECT_EQ(part["unit_scale"], 10);
    EXPECT_EQ(part["length"], 200);
    EXPECT_EQ(part["holes"], 1);
    ASSERT_EQ(part["contours"].size(), 1u);
    EXPECT_EQ(part["contours"][0]["closed"], true);
    EXPECT_EQ(part["contours"][0]["corners"], 4);
    EXPECT_EQ(part["warnings"], nlohmann::ordered_json::array());
    EXPECT_EQ(part["findings"], nlohmann::ordered_json::array());
    // The estimate used the part: 200 mm at 10 mm/min on pass 1 and 20 on pass 2, 4 corners, 1 hole.
    EXPECT_EQ(json["times"][0], 20 + 4 * 0.5 + 2.0);
    EXPECT_EQ(json["times"][1], 10);
}

TEST_F(EstimatePartTest, ReadingOptionsReachTheReader) {
    struct Case {
        std::vector<std::string> options;
        std::string summary;
    };
    // Both squares together are 40 + 20 = 60 mm; read as inches that is 60 * 25.4 = 1524. Two
    // --layer options add up rather than the last one winning. A corner counts when it turns by
    // more than the limit, so at 90 the right angles of both squares drop out while the holes
    // stay.
    const Case cases[] = {
        {{}, "length: 60.000\ncorners: 8\nholes: 2\n"},
        {{"--layer", "A"}, "length: 40.000\ncorners: 4\nholes: 1\n"},
        {{"--layer", "A", "--layer=B"}, "length: 60.000\ncorners: 8\nholes: 2\n"},
        {{"--units", "in"}, "length: 1524.000\ncorners: 8\nholes: 2\n"},
        {{"--corner-angle", "90"}, "length: 60.000\ncorners: 0\nholes: 2\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--part", PathOf("squares.dxf")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto result = Run(args);
        EXPECT_EQ(result.status, kExitOk) << result.err;
        EXPECT_NE(result.out.find("part: " + PathOf("squares.dxf") + "\n" + c.summary), std::string::npos)
            << result.out;
    }
}

TEST_F(EstimatePartTest, ContoursListNeedsNoDataFolder) {
    std::ostringstream out;
    std::ostringstream err;
    const std::vector<std::string> args = {"--part", PathOf("squares.dxf"), "--contours"};
    EXPECT_EQ(RunEstimateTool(args, out, err), kExitOk); // the current folder has no kio.ini
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(out.str(), "part: " + PathOf("squares.dxf") +
                             "\nlength: 60.000\ncorners: 8\nholes: 2\n"
                             "contour  closed    length(mm)  corners  start(mm)\n"
                             "      1  yes           40.000        4  0.000, 0.000\n"
                             "         lines: 41 29 17 5\n" // the file lines of its pieces, as joined
                             "      2  yes           20.000        4  20.000, 0.000\n"
                             "         lines: 89 77 65 53\n"
                             "  total  2             60.000        8\n");
}

TEST_F(EstimatePartTest, WarningsGoToStandardErrorAndKeepSuccess) {
    // The 3DSOLID is skipped with a warning, and the LINE that remains is an open path of 10 mm,
    // which has no corner and counts no hole.
    WriteFile("dims.dxf", "0\nSECTION\n2\nENTITIES\n0\n3DSOLID\n8\n0\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n0\n"
                          "0\nENDSEC\n0\nEOF\n");
    const auto result = Run({"--part", PathOf("dims.dxf")});
    EXPECT_EQ(result.status, kExitOk);
    EXPECT_NE(result.out.find("length: 10.000\ncorners: 0\nholes: 0\n"), std::string::npos) << result.out;
    EXPECT_EQ(result.err, "kio-estimate: " + PathOf("dims.dxf") + ": warning: 1 3DSOLID (not supported) skipped\n");
}

TEST_F(EstimatePartTest, LinetypesAllCutsTheCentreLines) {
    // The square's lines come from DxfLine; the centre line is written out because it needs group
    // code 6 for its linetype. It runs from (-2, 5) to (12, 5), which is the 14 mm the cases
    // expect.
    WriteFile("centre.dxf", "0\nSECTION\n2\nENTITIES\n" + DxfLine("A", 0, 0, 10, 0) + DxfLine("A", 10, 0, 10, 10) +
                                DxfLine("A", 10, 10, 0, 10) + DxfLine("A", 0, 10, 0, 0) +
                                "0\nLINE\n8\nA\n6\nCENTER\n10\n-2\n20\n5\n11\n12\n21\n5\n0\nENDSEC\n0\nEOF\n");
    struct Case {
        std::vector<std::string> options;
        std::string summary;
        double length; // in the JSON
    };
    // Cutting the centre line gives 40 + 14 = 54 mm, but corners and holes stay 4 and 1, as this
    // open path adds neither. The first two cases agree because leaving the option out acts as
    // solid.
    const Case cases[] = {
        {{}, "length: 40.000\ncorners: 4\nholes: 1\ngapped linetypes: 1 entity, 14.000 mm, not cut\n", 40},
        {{"--linetypes", "solid"},
         "length: 40.000\ncorners: 4\nholes: 1\ngapped linetypes: 1 entity, 14.000 mm, not cut\n",
         40},
        {{"--linetypes=all"}, "length: 54.000\ncorners: 4\nholes: 1\ngapped linetypes: 1 entity, 14.000 mm, cut\n", 54},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--part", PathOf("centre.dxf")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto text = Run(args);
        EXPECT_EQ(text.status, kExitOk) << text.err;
        EXPECT_NE(text.out.find("part: " + PathOf("centre.dxf") + "\n" + c.summary + "speeds:"), std::string::npos)
            << text.out;
        args.emplace_back("--json");
        const auto json = nlohmann::ordered_json::parse(Run(args).out).at("part");
        EXPECT_EQ(json["length"], c.length);
        EXPECT_EQ(json["left_out"]["gapped_linetypes"], 1);
        EXPECT_EQ(json["left_out"]["gapped_length"], 14);
        // The count and length of gapped linetypes are given whether or not they are cut; this
        // flag tells which. Of the expected lengths 40 and 54, the second alone is above 40.
        EXPECT_EQ(json["left_out"]["gapped_cut"], c.length > 40);
    }
}

// The picture shows what was measured: both squares closed with their corners and starts, the
// centre line grey; the estimate is made as without it.
TEST_F(EstimatePartTest, PictureShowsWhatWasMeasured) {
    WriteFile("centre.dxf", "0\nSECTION\n2\nENTITIES\n" + DxfLine("A", 0, 0, 10, 0) + DxfLine("A", 10, 0, 10, 10) +
                                DxfLine("A", 10, 10, 0, 10) + DxfLine("A", 0, 10, 0, 0) +
                                "0\nLINE\n8\nA\n6\nCENTER\n10\n-2\n20\n5\n11\n12\n21\n5\n0\nENDSEC\n0\nEOF\n");
    const auto plain = Run({"--part", PathOf("centre.dxf")});
    const auto svg = Run({"--part", PathOf("centre.dxf"), "--picture", PathOf("centre.SVG")});
    EXPECT_EQ(svg.status, kExitOk) << svg.err;
    EXPECT_EQ(svg.out, plain.out);
    std::ifstream file(PathOf("centre.SVG"));
    const std::string picture((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto count = [&picture](std::string_view what) { return testing::Occurrences(picture, what); };
    EXPECT_EQ(count("class='closed'"), 1U);
    EXPECT_EQ(count("class='skipped'"), 1U);
    EXPECT_EQ(count("class='corner'"), 4U);
    EXPECT_EQ(count("class='start'"), 1U);
    EXPECT_EQ(Run({"--part", PathOf("square.nc"), "--picture", PathOf("square.png"), "--contours"}).status, kExitOk);
    // Binary mode matters on Windows, where text mode would change the \r\n and stop at the \x1a
    // within the signature. If the file is missing, the eight zero bytes stay and the comparison
    // fails.
    std::ifstream png(PathOf("square.png"), std::ios::binary);
    std::string signature(8, '\0');
    png.read(signature.data(), 8);
    EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n");
}

// A drawing that gives nothing, or may have lost something, never prices a job as length 0.
TEST_F(EstimatePartTest, DrawingsThatGiveNothingAreErrors) {
    // The first two hold nothing to cut: no entities, and a rapid move alone. The other two hold a
    // whole LINE but end too soon, one before ENDSEC and one before EOF, so entities may have been
    // lost.
    const std::pair<std::string, std::string> cases[] = {
        {"empty.dxf", ""},
        {"rapid.nc", "G92X0Y0\nG00X10.Y10.\nM02\n"},
        {"short.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n0\n"},
        {"noeof.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n0\n0\nENDSEC\n"},
    };
    for (const auto& [name, bytes] : cases) {
        WriteFile(name, bytes);
        const auto result = Run({"--part", PathOf(name)});
        EXPECT_EQ(result.status, kExitData) << name;
        EXPECT_EQ(result.out, "") << name;
        EXPECT_TRUE(result.err.starts_with("kio-estimate: " + PathOf(name))) << result.err;
        EXPECT_EQ(result.err.find("warning"), std::string::npos) << result.err;
    }
}

TEST_F(EstimatePartTest, JsonGivesEachWarningsCodeAndValues) {
    WriteFile("tiny.nc", "G92X0Y0\nG01X.05Y0\nG01X.05Y.04\nM02\n");
    const auto result = Run({"--json", "--part", PathOf("tiny.nc")});
    ASSERT_EQ(result.status, kExitOk) << result.err;
    const auto part = nlohmann::ordered_json::parse(result.out).at("part");
    // Entry i of findings belongs to entry i of warnings, so both need the same length; the size
    // checks also guard the access to the first entries below.
    ASSERT_EQ(part["findings"].size(), part["warnings"].size());
    ASSERT_EQ(part["findings"].size(), 1u);
    EXPECT_EQ(part["findings"][0]["code"], "implausible_extents");
    EXPECT_EQ(part["findings"][0]["values"], nlohmann::ordered_json::parse(R"(["0.05", "0.04"])"));
    EXPECT_EQ(part["warnings"][0],
              "part extents 0.05 x 0.04 mm are implausible for wire cutting; check the drawing's unit");
}

TEST_F(EstimatePartTest, ProblemsAreReportedWithTheirStatus) {
    WriteFile("garbage.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nabc\n");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message; // part of standard error
    };
    // The status tells the kinds of problem apart: kExitData for a part file that cannot be used,
    // kExitUsage for arguments that are refused, kExitOutputFailed for a picture that cannot be
    // written. Tolerances of 0 and 5 and a corner angle of 181 fall outside the accepted ranges.
    const Case cases[] = {
        {{"--part", PathOf("missing.nc")}, kExitData, PathOf("missing.nc") + ": cannot open"},
        {{"--part", PathOf("garbage.dxf")}, kExitData, PathOf("garbage.dxf") + ":"},
        {{"--part", PathOf("kio.ini")}, kExitData, "expected a DXF drawing, a 3B program or an ISO"},
        {{"--part", Utf8FromPath(m_dir)}, kExitData, "not a regular file"},
        {{"--part", ""}, kExitUsage, "names no file"},
        {{"--part", PathOf("square.nc"), "--units", "yd"}, kExitUsage, "none of mm, cm, m, in, ft"},
        {{"--part", PathOf("square.nc"), "--tolerance", "0"}, kExitUsage, "--tolerance"},
        {{"--part", PathOf("square.nc"), "--tolerance", "5"}, kExitUsage, "--tolerance"},
        {{"--part", PathOf("square.nc"), "--corner-angle", "181"}, kExitUsage, "--corner-angle"},
        {{"--part", PathOf("square.nc"), "--contours", "--json"}, kExitUsage, "--contours"},
        {{"--contours"}, kExitUsage, "need --part"},
        {{"--layer", "A"}, kExitUsage, "need --part"},
        {{"--linetypes", "all"}, kExitUsage, "need --part"},
        {{"--part", PathOf("square.nc"), "--linetypes", "dashed"}, kExitUsage, "none of solid, all"},
        {{"--picture", PathOf("p.svg")}, kExitUsage, "need --part"},
        {{"--part", PathOf("square.nc"), "--picture", PathOf("p.gif")}, kExitUsage, "does not end in .svg or .png"},
        {{"--part", PathOf("square.nc"), "--picture", PathOf("missing/p.svg")},
         kExitOutputFailed,
         "cannot write the picture '" + PathOf("missing/p.svg") + "'"},
    };
    for (const auto& c : cases) {
        const auto result = Run(c.args);
        EXPECT_EQ(result.status, c.status) << c.message;
        // Even the run whose picture cannot be written prints nothing here, so no estimate goes
        // out beside an error.
        EXPECT_EQ(result.out, "") << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
}

} // namespace
} // namespace kio
