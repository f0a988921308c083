// The form on its data folder: files named within the folder it is given, what it says when
// the folder has no usable kio.ini, and the units its number fields give as hints.
#include "FormTest.h"

#include "TableFile.h"
#include "support/TemporaryFolder.h"

#include <filesystem>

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
    EXPECT_TRUE(fs::exists(m_folder.Path() / "M2钢0.18.dat"));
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
