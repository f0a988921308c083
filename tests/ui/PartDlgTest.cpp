// The drawing dialog: the picture, the layers with their check boxes, the unit and the linetypes;
// every choice works out 线长, 转角 and 孔数 again, and a choice that leaves nothing to cut says
// so and keeps OK from filling the form.

#include "PartDlg.h"
#include "FormTest.h"
#include "PartPicture.h"
#include "Utf8Path.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace form_test {
namespace {

std::string Layer(const std::string& name, const std::string& linetype) {
    return "0\nLAYER\n2\n" + name + "\n70\n0\n62\n7\n6\n" + linetype + "\n";
}

std::string Line(const std::string& layer, double x1, double y1, double x2, double y2) {
    return "0\nLINE\n8\n" + layer + "\n10\n" + std::to_string(x1) + "\n20\n" + std::to_string(y1) + "\n11\n" +
           std::to_string(x2) + "\n21\n" + std::to_string(y2) + "\n";
}

std::string Circle(const std::string& layer, double x, double y, double r) {
    return "0\nCIRCLE\n8\n" + layer + "\n10\n" + std::to_string(x) + "\n20\n" + std::to_string(y) + "\n40\n" +
           std::to_string(r) + "\n";
}

// An 80 x 50 plate (260 mm, 4 corners) with two holes of radius 8 and 6 (87.965 mm), their centre
// lines on a layer drawn with CENTER (57 + 24 + 20 mm, not cut by default), and a start-hole
// marker of radius 0.5 in each hole on a layer of its own (6.283 mm, two more holes).
std::string PlateWithLayers() {
    return "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n" + Layer("OUTLINE", "CONTINUOUS") +
           Layer("HOLES", "CONTINUOUS") + Layer("CENTRE", "CENTER") + Layer("MARKS", "CONTINUOUS") +
           "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + Line("OUTLINE", 0, 0, 80, 0) +
           Line("OUTLINE", 80, 0, 80, 50) + Line("OUTLINE", 80, 50, 0, 50) + Line("OUTLINE", 0, 50, 0, 0) +
           Circle("HOLES", 25, 25, 8) + Circle("HOLES", 58, 25, 6) + Line("CENTRE", 13, 25, 70, 25) +
           Line("CENTRE", 25, 13, 25, 37) + Line("CENTRE", 58, 15, 58, 35) + Circle("MARKS", 25, 25, 0.5) +
           Circle("MARKS", 58, 25, 0.5) + "0\nENDSEC\n0\nEOF\n";
}

class PartDlgTest : public FormTest {
protected:
    std::string Write(const std::string& name, const std::string& content) const {
        const std::filesystem::path path = m_folder.Path() / kio::PathFromUtf8(name);
        std::ofstream(path, std::ios::binary) << content;
        return kio::Utf8FromPath(path);
    }

    // Opens the dialog on the file and runs the script in it; returns its result and, after OK,
    // the part it hands over.
    int RunDialog(const std::string& path, const std::function<void()>& script,
                  kio::drawing::PartSummary* part = nullptr) const {
        auto opened = kio::PartReading::Open(path);
        EXPECT_TRUE(std::holds_alternative<kio::PartReading>(opened));
        CPartDlg dialog(std::get<kio::PartReading>(std::move(opened)));
        const int result = RunModal(dialog, script);
        if (part != nullptr && dialog.GetPart() != nullptr)
            *part = *dialog.GetPart();
        return result;
    }
};

CListCtrl& Layers() {
    return dynamic_cast<CListCtrl&>(*Control(IDC_PART_LAYERS));
}

std::vector<std::string> Figures() {
    return {DisplayedText(IDC_PART_LENGTH), DisplayedText(IDC_PART_CORNERS), DisplayedText(IDC_PART_HOLES)};
}

std::vector<std::string> LayerRows() {
    std::vector<std::string> rows;
    rows.reserve(static_cast<std::size_t>(Layers().GetItemCount()));
    for (int row = 0; row < Layers().GetItemCount(); ++row)
        rows.push_back((Layers().GetCheck(row) ? "[x] " : "[ ] ") + Layers().GetItemText(row, 0).str() + " " +
                       Layers().GetItemText(row, 1).str());
    return rows;
}

// The dialog as it looks, into KIO_TEST_IMAGES (the guide's picture is made so).
void SaveDialogImage(const std::string& name) {
    if (const char* folder = std::getenv("KIO_TEST_IMAGES")) {
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(WindowImage(*ActiveDialog()).SavePng((std::filesystem::path(folder) / name).string()));
    }
}

bool OkEnabled() {
    return Control(IDOK)->IsWindowEnabled() != FALSE;
}

// How many pixels of the picture have the colour (0xRRGGBB).
int PicturePixels(std::uint32_t colour) {
    const RECT at = ControlRect(IDC_PART_PICTURE);
    const WindowImage image(*ActiveDialog());
    const COLORREF wanted =
        RGB(static_cast<BYTE>(colour >> 16), static_cast<BYTE>(colour >> 8), static_cast<BYTE>(colour));
    int count = 0;
    for (int y = at.top; y < at.bottom; ++y)
        for (int x = at.left; x < at.right; ++x)
            count += image.Pixel(x, y) == wanted ? 1 : 0;
    return count;
}

TEST_F(PartDlgTest, ShowsThePartItsLayersAndWhatTheyGive) {
    const std::string path = Write("plate.dxf", PlateWithLayers());
    kio::drawing::PartSummary part;
    EXPECT_EQ(RunDialog(
                  path,
                  [] {
                      EXPECT_EQ(DisplayedText(IDC_PART_FILE), "plate.dxf（DXF 图纸）");
                      EXPECT_EQ(LayerRows(), (std::vector<std::string>{"[x] OUTLINE 260.000", "[x] HOLES 87.965",
                                                                       "[x] CENTRE 0.000", "[x] MARKS 6.283"}));
                      EXPECT_EQ(Figures(), (std::vector<std::string>{"354.248", "4", "5"}));
                      EXPECT_EQ(DisplayedText(IDC_PART_UNIT), "图纸单位（mm）");
                      EXPECT_EQ(DisplayedText(IDC_PART_LINETYPES), "实线（中心线、虚线等不切）");
                      EXPECT_EQ(
                          DisplayedText(IDC_PART_STATUS),
                          "轮廓：5 个，其中闭合 5 个。按 确定 填入线长、转角和孔数，工时要按 计算 才会重新算出。\n"
                          "未切割的中心线、虚线等：3 个（101.000 mm，图中灰色），线型选“全部线型”时切割。");
                      EXPECT_TRUE(OkEnabled());
                      EXPECT_GT(PicturePixels(kio::drawing::kClosedColour), 100);
                      EXPECT_GT(PicturePixels(kio::drawing::kSkippedColour), 50);
                      SaveDialogImage("drawing-dialog.png");

                      // The start-hole markers are no holes to cut.
                      ListDriver(Layers()).ClickCheckBox(3);
                      EXPECT_EQ(Figures(), (std::vector<std::string>{"347.965", "4", "3"}));
                      Click(IDOK);
                  },
                  &part),
              IDOK);
    EXPECT_EQ(part.holes, 3);
    EXPECT_EQ(part.corners, 4);
}

// Each choice on a fresh dialog: what the three figures and the layer list say then.
TEST_F(PartDlgTest, EveryChoiceWorksTheFiguresOutAgain) {
    struct Case {
        const char* name;
        std::function<void()> choose;
        std::vector<std::string> figures;
        std::string outline; // the first layer's row
    };
    const Case cases[] = {
        {"holes left out", [] { ListDriver(Layers()).ClickCheckBox(1); }, {"266.283", "4", "3"}, "[x] OUTLINE 260.000"},
        {"centimetres", [] { ChooseComboEntry(IDC_PART_UNIT, 2); }, {"3542.478", "4", "5"}, "[x] OUTLINE 2600.000"},
        {"inches", [] { ChooseComboEntry(IDC_PART_UNIT, 4); }, {"8997.894", "4", "5"}, "[x] OUTLINE 6604.000"},
        {"every linetype",
         [] { ChooseComboEntry(IDC_PART_LINETYPES, 1); },
         {"455.248", "4", "5"},
         "[x] OUTLINE 260.000"},
    };
    const std::string path = Write("plate.dxf", PlateWithLayers());
    for (const Case& c : cases) {
        RunDialog(path, [&] {
            c.choose();
            EXPECT_EQ(Figures(), c.figures) << c.name;
            EXPECT_EQ(LayerRows().front(), c.outline) << c.name;
            EXPECT_TRUE(OkEnabled()) << c.name;
        });
    }
}

TEST_F(PartDlgTest, NothingLeftToCutSaysSoAndOkFillsNothing) {
    const std::string path = Write("plate.dxf", PlateWithLayers());
    EXPECT_EQ(RunDialog(path,
                        [] {
                            ListDriver list(Layers());
                            for (int row = 0; row < 4; ++row)
                                list.ClickCheckBox(row);
                            EXPECT_EQ(Figures(), (std::vector<std::string>{"", "", ""}));
                            EXPECT_EQ(DisplayedText(IDC_PART_STATUS),
                                      "没有勾选图层，没有要切割的线：线长、转角和孔数不能填入。请至少勾选一个图层。");
                            EXPECT_FALSE(OkEnabled());
                            EXPECT_EQ(PicturePixels(kio::drawing::kClosedColour), 0);
                            SaveDialogImage("drawing-dialog-nothing-to-cut.png");
                            PressKey(Key::Enter); // the default button's command does nothing now
                            EXPECT_TRUE(ActiveDialog() != nullptr);
                            // Only the centre lines: nothing solid; every linetype cuts them.
                            list.ClickCheckBox(2);
                            EXPECT_EQ(DisplayedText(IDC_PART_STATUS), "没有找到要切割的轮廓：线长、转角和孔数不能填入。"
                                                                      "线型可以选“全部线型”。");
                            ChooseComboEntry(IDC_PART_LINETYPES, 1);
                            EXPECT_EQ(Figures(), (std::vector<std::string>{"101", "0", "0"}));
                            EXPECT_TRUE(OkEnabled());
                            Click(IDCANCEL);
                        }),
              IDCANCEL);
}

TEST_F(PartDlgTest, AProgramHasNoLayersUnitsOrLinetypes) {
    const std::string path = Write("square.nc", "G92 X0 Y0\nG90 G01 X40. Y0\nX40. Y20.\nX0 Y20.\nX0 Y0\nM30\n");
    RunDialog(path, [] {
        EXPECT_EQ(DisplayedText(IDC_PART_FILE), "square.nc（ISO 程序）");
        EXPECT_EQ(Layers().GetItemCount(), 0);
        for (const int id : {IDC_PART_LAYERS, IDC_PART_UNIT, IDC_PART_LINETYPES})
            EXPECT_FALSE(Control(id)->IsWindowEnabled()) << id;
        EXPECT_EQ(Figures(), (std::vector<std::string>{"120", "4", "1"}));
        EXPECT_GT(PicturePixels(kio::drawing::kStartColour), 10);
        SaveDialogImage("drawing-dialog-program.png");
    });
}

} // namespace
} // namespace form_test
