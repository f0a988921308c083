// The form on its data folder: files named within the folder it is given, what it says when
// the folder has no usable kio.ini, and the units its number fields give as hints.
#include "FormTest.h"

#include "Clipboard.h"
#include "TableFile.h"
#include "Utf8Path.h"
#include "support/TemporaryFolder.h"

#include <filesystem>
#include <fstream>

namespace form_test {
namespace {

namespace fs = std::filesystem;

using StartupFormTest = FormTest;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST_F(StartupFormTest, FilesAreNamedWithinTheGivenFolderNotTheCurrentOne) {
    m_folder.WriteAdminPassword(FormFolder::kAdminPassword);
    const kio::testing::TemporaryFolder elsewhere("kio-elsewhere");
    const kio::testing::CurrentFolder away(elsewhere.Path());

    CKioDlg dlg(nullptr, m_folder.Path().string());
    RunModal(dlg, [] {
        MessageBoxRecorder messages;
        EXPECT_EQ(Combo(IDC_WIRE).GetCount(), 4); // kio.ini of the folder
        EXPECT_EQ(SpeedTexts(), RecordTexts(0, 2, 1, 5));
        TypeText(IDC_SPEED3, "77");
        Click(IDC_STORE);
        OnNextDialog([](CDialog&) {
            TypeText(IDC_PASSWORD, FormFolder::kAdminPassword); // the folder's password setting
            Click(IDOK);
        });
        ChooseMenuCommand(ID_FILE_SAVE_TABLE);
        ProcessEvents();
        ChooseComboEntry(IDC_MACHINE, 1); // a table file that does not exist yet is made there
        // The only word is the notice of the new empty table file.
        ASSERT_EQ(messages.Messages().size(), 1U);
        EXPECT_TRUE(Contains(messages.Messages()[0].text, "“M2钢0.18.dat” 不存在")) << messages.Messages()[0].text;
    });

    EXPECT_TRUE(fs::is_empty(elsewhere.Path()));
    EXPECT_TRUE(fs::exists(m_folder.Path() / kio::PathFromUtf8("M2钢0.18.dat")));
    kio::SpeedTable saved;
    ASSERT_EQ(
        kio::LoadTable(FormFolder::kDefaultTable, saved, kio::MissingFile::Leave, m_folder.Path().string()).result,
        kio::LoadResult::Loaded);
    EXPECT_EQ(saved.Record(2, 1, 5).value()[2], 77);
}

TEST_F(StartupFormTest, FolderWithoutUsableStartupFileIsNamed) {
    struct Case {
        const char* name;
        bool asFolder; // kio.ini is a folder: it exists but cannot be read
        const char* says;
    };
    for (const Case& c :
         {Case{"missing", false, "中没有 kio.ini"}, Case{"unreadable", true, "中的 kio.ini（这是文件夹，不是文件）"}}) {
        fs::remove_all(m_folder.Path() / "kio.ini");
        if (c.asFolder) {
            fs::create_directory(m_folder.Path() / "kio.ini");
        }
        MessageBoxRecorder messages;
        CKioDlg dlg(nullptr, m_folder.Path().string());
        RunModal(dlg, [] {
            EXPECT_EQ(Combo(IDC_MACHINE).GetCount(), 0);
            EXPECT_EQ(Combo(IDC_THICKNESS).GetCount(), 0);
        });
        ASSERT_EQ(messages.Messages().size(), 1U) << c.name;
        const std::string& text = messages.Messages()[0].text;
        EXPECT_TRUE(Contains(text, "“" + m_folder.Path().string() + "”")) << text;
        EXPECT_TRUE(Contains(text, c.says)) << text;
        EXPECT_EQ(messages.Messages()[0].type, MB_OK | MB_ICONEXCLAMATION);
    }
}

// A data folder carried over from an older Windows installation: kio.ini in GBK with CR LF,
// machines 沙迪克 and 三光, one wire diameter, materials 钢 and 铜 (铜 is CD AD in GBK, which is
// also UTF-8 of a combining mark), and a table file under its GBK name.
TEST_F(StartupFormTest, GbkFolderShowsItsEntriesAndNamesItsFiles) {
    const std::string machine = "\xC9\xB3\xB5\xCF\xBF\xCB"; // 沙迪克
    const std::string steel = "\xB8\xD6";
    const std::string copper = "\xCD\xAD";
    std::string ini = "0 " + machine + "\r\n0 \xC8\xFD\xB9\xE2\r\n1 0.25\r\n2 " + steel + "\r\n2 " + copper +
                      "\r\n3 1\r\n3 2\r\n3 3\r\n";
    for (int h = 0; h < 19; ++h) {
        ini += "4 " + FormFolder::Thickness(h) + "\r\n";
    }
    ini += "4 \xB6\xFE\xB0\xD9\r\n"; // 二百
    std::ofstream(m_folder.Path() / "kio.ini", std::ios::binary) << ini << "99\r\n";
    const std::string steelTable = machine + steel + "0.25.dat";
    ASSERT_EQ(kio::SaveTable(steelTable, FormFolder::Table(0), m_folder.Path().string()).result,
              kio::SaveResult::Saved);

    MessageBoxRecorder messages(IDCANCEL);
    CKioDlg dlg(nullptr, m_folder.Path().string());
    RunModal(dlg, [&] {
        EXPECT_EQ(DisplayedComboEntry(IDC_MACHINE, 1), "三光");
        EXPECT_EQ(DisplayedComboEntry(IDC_MATERIAL, 1), "铜");
        // One wire diameter: the list starts on its only entry, and the table is loaded.
        EXPECT_EQ(DisplayedText(IDC_WIRE), "0.25");
        EXPECT_EQ(DisplayedText(IDC_DATA_FILE_LABEL), "沙迪克钢0.25.dat");
        EXPECT_EQ(SpeedTexts(), RecordTexts(0, 2, 1, 5));
        EXPECT_TRUE(messages.Messages().empty());
        EXPECT_EQ(ListRow(19)[0], "二百");
        ListDriver(SpeedList()).ClickRow(0);
        PressKey(Key::CtrlC);
        EXPECT_TRUE(Contains(GetClipboardFormat("text/plain").value_or(""), "\n二百\t")); // for a spreadsheet

        TypeIntoCombo(IDC_MATERIAL, "铜");
        PressKey(Key::Enter);
        ProcessEvents();
        ASSERT_EQ(messages.Messages().size(), 1U);
        EXPECT_TRUE(Contains(messages.Messages()[0].text, "“沙迪克铜0.25.dat” 不存在")) << messages.Messages()[0].text;

        TypeText(IDC_SPEED3, "77");
        Click(IDC_STORE);
        ClickCloseBox(); // answered 取消: the form stays
        ASSERT_EQ(messages.Messages().size(), 2U);
        EXPECT_TRUE(Contains(messages.Messages()[1].text, "沙迪克铜0.25.dat")) << messages.Messages()[1].text;
    });
    // The new table file carries the entries' bytes, as older installations named it.
    EXPECT_TRUE(fs::exists(m_folder.Path() / kio::PathFromUtf8(machine + copper + "0.25.dat")));
}

TEST_F(StartupFormTest, NumberFieldsGiveTheirUnits) {
    RunForm([] {
        EXPECT_TRUE(Contains(ToolTipText(IDC_LENGTH), "mm（毫米）"));
        for (int pass = 0; pass < kio::kPassCount; ++pass) {
            EXPECT_TRUE(Contains(ToolTipText(IDC_SPEED1 + pass), "mm/min")) << pass;
            EXPECT_TRUE(Contains(ToolTipText(IDC_TIME1 + pass), "min（分钟）")) << pass;
        }
        const auto totalUnit = [] { return ToolTipText(IDC_TOTAL).substr(0, ToolTipText(IDC_TOTAL).find("。")); };
        EXPECT_EQ(totalUnit(), "单位：min（分钟）");
        Click(IDC_HOURS);
        EXPECT_EQ(totalUnit(), "单位：min（分钟）") << "the total shown is still in minutes";
        Click(IDC_COMPUTE);
        EXPECT_EQ(totalUnit(), "单位：h（小时）");
        Click(IDC_HOURS);
        Click(IDC_COMPUTE);
        EXPECT_EQ(totalUnit(), "单位：min（分钟）");
    });
}

} // namespace
} // namespace form_test
