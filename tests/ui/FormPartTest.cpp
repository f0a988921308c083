// A part file dropped on the form, or named on kio's command line, opens the drawing dialog,
// whose OK fills 线长, 转角 and 孔数 and nothing else; Cancel changes nothing, and so does a file
// that cannot be used, which says why.

#include "DropDriver.h"
#include "FormTest.h"
#include "Utf8Path.h"

#include <fstream>

namespace form_test {
namespace {

// One part in three forms: a hole cut from its centre (lead-in, circle of radius 10, lead-out
// back along the lead-in) and a three-quarter disc. Length 40 + 35 pi = 149.956 mm; the circle
// gives 3 corners (its two ends and the turn back), the disc 3 right angles; both are closed.
const char* const kThreeB = "B10000B0B10000GXL1\n"
                            "B10000 B0 B40000 GY NR1\n"
                            "B 10000 B 0 B 10000 GX L3\n"
                            "D\n"
                            "B50000B0B50000GXL1\n"
                            "D\n"
                            "B8000 B6000 B8000 GX L1 B8000 B6000 B34000 GX NR1\n"
                            "B6000 B8000 B8000 GY L2\n"
                            "DD\n";
const char* const kIso = "G92 X0 Y0\n"
                         "G91 G01 X10. Y0.\n"
                         "G03 I-10. J0\n"
                         "G01 X-10. Y0\n"
                         "G00 X50. Y0\n"
                         "G01 X6. Y-8.\n"
                         "G02 X2. Y14. R-10.\n"
                         "G01 X-8. Y-6.\n"
                         "M30\n";

std::string DxfLine(int x1, int y1, int x2, int y2) {
    return "0\nLINE\n8\n0\n10\n" + std::to_string(x1) + "\n20\n" + std::to_string(y1) + "\n11\n" + std::to_string(x2) +
           "\n21\n" + std::to_string(y2) + "\n";
}

// A 40 x 20 plate with a hole of radius 5; its top edge is drawn twice.
std::string PlateDxf() {
    return "0\nSECTION\n2\nENTITIES\n" + DxfLine(0, 0, 40, 0) + DxfLine(40, 0, 40, 20) + DxfLine(40, 20, 0, 20) +
           DxfLine(40, 20, 0, 20) + DxfLine(0, 20, 0, 0) +
           "0\nCIRCLE\n8\n0\n10\n20\n20\n10\n40\n5\n0\nENDSEC\n0\nEOF\n";
}

class FormPartTest : public FormTest {
protected:
    std::string Write(const std::string& name, const std::string& content) const {
        const std::filesystem::path path = m_folder.Path() / kio::PathFromUtf8(name);
        std::ofstream(path, std::ios::binary) << content;
        return kio::Utf8FromPath(path);
    }
};

// Everything the form shows but the three fields the part fills.
std::vector<std::string> OtherFields() {
    std::vector<std::string> shown = SpeedTexts();
    for (const std::string& time : TimeTexts()) {
        shown.push_back(time);
    }
    for (const int id :
         {IDC_TOTAL, IDC_MACHINE, IDC_WIRE, IDC_MATERIAL, IDC_TRIM, IDC_THICKNESS, IDC_DATA_FILE_LABEL}) {
        shown.push_back(DisplayedText(id));
    }
    shown.push_back(std::to_string(CheckState(IDC_HOURS)));
    for (const int checked : OpeningChecks()) {
        shown.push_back(std::to_string(checked));
    }
    for (int row = 0; row < kio::kThicknessCount; ++row) {
        for (const std::string& cell : ListRow(row)) {
            shown.push_back(cell);
        }
    }
    return shown;
}

std::vector<std::string> PartFields() {
    return {DisplayedText(IDC_LENGTH), DisplayedText(IDC_CORNERS), DisplayedText(IDC_HOLES)};
}

// Drops the file and answers the drawing dialog with the button; what the dialog showed as the
// three figures, or nothing when no dialog opened.
std::vector<std::string> DropAndAnswer(const std::string& path, int button, POINT at = {2, 2}) {
    std::vector<std::string> shown;
    OnNextDialog([&shown, button](CDialog& dialog) {
        EXPECT_EQ(dialog.GetTemplateId(), IDD_PART_DIALOG);
        shown = {DisplayedText(IDC_PART_LENGTH), DisplayedText(IDC_PART_CORNERS), DisplayedText(IDC_PART_HOLES)};
        Click(button);
    });
    EXPECT_TRUE(DropFiles(at, {path}));
    return shown;
}

// A computed job, then a speed typed but not yet read: none of it may change.
void PrepareJob() {
    TypeText(IDC_LENGTH, "250");
    TypeText(IDC_CORNERS, "4");
    Click(IDC_COMPUTE);
    TypeText(IDC_SPEED2, "12.5 typed");
    // The focus leaves the speed edit: when the drawing dialog closes it comes back to where it
    // was, and a speed edit that gains the focus reads the screen, as it always does.
    TypeText(IDC_CORNERS, "4");
}

TEST_F(FormPartTest, DropFillsLengthCornersAndHolesOnly) {
    struct Case {
        const char* name;
        std::string content;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"part.3b", kThreeB, {"149.956", "6", "2"}},
        {"part.nc", kIso, {"149.956", "6", "2"}},
        {"plate.dxf", PlateDxf(), {"151.416", "4", "2"}},
    };
    RunForm([&] {
        PrepareJob();
        const std::vector<std::string> others = OtherFields();
        for (const Case& c : cases) {
            const std::string path = Write(c.name, c.content);
            MessageBoxRecorder messages;
            EXPECT_EQ(DropAndAnswer(path, IDOK), c.fields) << c.name;
            EXPECT_EQ(PartFields(), c.fields) << c.name;
            EXPECT_EQ(OtherFields(), others) << c.name;
            EXPECT_TRUE(messages.Messages().empty()) << c.name; // the dialog said it all
        }
    });
}

// A quote names the drawing while 线长 still holds the length read from it; a length typed
// since is a job of the user's own.
TEST_F(FormPartTest, QuoteNamesTheDrawingWhileItsLengthStands) {
    RunForm([this] {
        DropAndAnswer(Write("凸模.dxf", PlateDxf()), IDOK);
        const auto quotedPart = [] {
            std::string part = "not opened";
            OnNextDialog([&part](CDialog&) {
                part = DisplayedText(IDC_QUOTE_PART);
                Click(IDCANCEL);
            });
            PressKey(Key::CtrlP);
            return part;
        };
        EXPECT_EQ(quotedPart(), "凸模.dxf");
        TypeText(IDC_LENGTH, "200");
        EXPECT_EQ(quotedPart(), "");
    });
}

TEST_F(FormPartTest, CancelChangesNothing) {
    const std::string path = Write("plate.dxf", PlateDxf());
    RunForm([&] {
        PrepareJob();
        const std::vector<std::string> others = OtherFields();
        const std::vector<std::string> fields = PartFields();
        MessageBoxRecorder messages;
        // Dropped on an edit: the path is not typed into it.
        const RECT speed = ControlRect(IDC_SPEED3);
        EXPECT_EQ(DropAndAnswer(path, IDCANCEL, {(speed.left + speed.right) / 2, (speed.top + speed.bottom) / 2}),
                  (std::vector<std::string>{"151.416", "4", "2"}));
        EXPECT_EQ(PartFields(), fields);
        EXPECT_EQ(OtherFields(), others);
        EXPECT_TRUE(messages.Messages().empty());
    });
}

// The dialog's note says what was read and warns; the form's fields follow its OK.
TEST_F(FormPartTest, DialogSaysWhatWasReadAndWarns) {
    const std::string path = Write("plate.dxf", PlateDxf());
    RunForm([&] {
        OnNextDialog([](CDialog&) {
            EXPECT_EQ(DisplayedText(IDC_PART_STATUS),
                      "轮廓：2 个，其中闭合 2 个。按 确定 填入线长、转角和孔数，工时要按 计算 才会重新算出。\n"
                      "注意：1 个重复的图元只计一次");
            PressKey(Key::Enter);
        });
        EXPECT_TRUE(DropFiles({2, 2}, {path}));
        EXPECT_EQ(PartFields(), (std::vector<std::string>{"151.416", "4", "2"}));
    });
}

TEST_F(FormPartTest, FileThatCannotBeUsedChangesNothing) {
    struct Case {
        const char* name;
        std::vector<std::string> files;
        std::string message;
    };
    const std::string garbage = Write("garbage.3b", "B1000 B0 B1000 GX L1\nhello\n");
    const std::string rapidOnly = Write("rapid.nc", "G00 X10. Y10.\nM30\n");
    const std::string missing = (m_folder.Path() / "missing.dxf").string();
    const Case cases[] = {
        {"garbage",
         {garbage},
         "无法读取零件图 “garbage.3b”，线长、转角和孔数未改动。\n\n"
         "第 2 行第 1 列：应为 B（3B 指令）、D 或 DD，实为“hello”"},
        {"missing", {missing}, "无法读取零件图 “missing.dxf”，线长、转角和孔数未改动。\n\n文件不存在"},
        {"nothing to cut", {rapidOnly}, "无法读取零件图 “rapid.nc”，线长、转角和孔数未改动。\n\n没有找到要切割的轮廓"},
        {"two files",
         {garbage, rapidOnly},
         "一次只能读入一个零件图，拖入的是 2 个文件；线长、转角和孔数未改动。\n请只拖入一个 DXF、3B 或 ISO 文件。"},
    };
    RunForm([&] {
        PrepareJob();
        const std::vector<std::string> others = OtherFields();
        const std::vector<std::string> fields = PartFields();
        for (const Case& c : cases) {
            MessageBoxRecorder messages;
            EXPECT_TRUE(DropFiles({2, 2}, c.files)) << c.name;
            ASSERT_EQ(messages.Messages().size(), 1u) << c.name;
            EXPECT_EQ(messages.Messages()[0].text, c.message) << c.name;
            EXPECT_EQ(PartFields(), fields) << c.name;
            EXPECT_EQ(OtherFields(), others) << c.name;
        }
    });
}

TEST_F(FormPartTest, PartNamedWhenTheFormOpens) {
    const std::string part = Write("part.nc", kIso);
    const std::string garbage = Write("garbage.nc", "G01 X1. Y\n");
    for (const std::string& file : {part, garbage}) {
        const bool readable = file == part;
        MessageBoxRecorder messages;
        // The drawing dialog opens before the form shows, and the form opens with its answer.
        bool dialogOpened = false;
        if (readable) {
            OnNextDialog([&dialogOpened](CDialog& dialog) {
                dialogOpened = dialog.GetTemplateId() == IDD_PART_DIALOG;
                Click(IDOK);
            });
        }
        CKioDlg dlg(nullptr, {}, file);
        RunModal(dlg, [&] {
            const std::vector<std::string> expected =
                readable ? std::vector<std::string>{"149.956", "6", "2"} : std::vector<std::string>{"0", "0", "0"};
            EXPECT_EQ(PartFields(), expected);
            EXPECT_EQ(dialogOpened, readable);
            ASSERT_EQ(messages.Messages().size(), readable ? 0u : 1u);
            if (!readable) {
                EXPECT_EQ(messages.Messages()[0].text.rfind("无法读取零件图", 0), 0u) << messages.Messages()[0].text;
            }
            EXPECT_EQ(DisplayedText(IDC_DATA_FILE_LABEL), FormFolder::kDefaultTable); // the form opened as usual
        });
    }
}

} // namespace
} // namespace form_test
