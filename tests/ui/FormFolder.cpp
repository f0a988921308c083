#include "FormFolder.h"

#include "AdminPassword.h"
#include "TableFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

FormFolder::FormFolder() : m_previous(fs::current_path()) {
    std::string pattern = (fs::temp_directory_path() / "kio-form-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot make a temporary folder";
        return;
    }
    m_dir = pattern;
    fs::current_path(m_dir);

    std::ofstream ini("kio.ini");
    ini << "0 M1 0 M2\n1 0.12 1 0.15 1 0.18 1 0.20\n2 钢 2 铝\n";
    for (int trim = 1; trim <= kio::kTrimCount; ++trim) {
        ini << "3 " << trim << '\n';
    }
    for (int h = 0; h < kio::kThicknessCount; ++h) {
        ini << "4 " << Thickness(h) << '\n';
    }
    ini << "6 丝径\n99\n";
    ini.close();

    EXPECT_EQ(kio::SaveTable(kDefaultTable, Table(0)).result, kio::SaveResult::Saved);
    EXPECT_EQ(kio::SaveTable(kAluminiumTable, Table(kAluminiumBase)).result, kio::SaveResult::Saved);
}

FormFolder::~FormFolder() {
    fs::current_path(m_previous);
    if (!m_dir.empty()) {
        fs::remove_all(m_dir);
    }
}

double FormFolder::Speed(double base, int trim, int opening, int thickness, int pass) {
    return base + trim * 100 + opening * 30 + thickness + (pass + 1) / 10.0;
}

kio::SpeedTable FormFolder::Table(double base) {
    kio::SpeedTable table;
    for (int t = 0; t < kio::kTrimCount; ++t) {
        for (int o = 0; o < kio::kOpeningCount; ++o) {
            for (int h = 0; h < kio::kThicknessCount; ++h) {
                kio::PassSpeeds speeds{};
                for (int p = 0; p < kio::kPassCount; ++p) {
                    speeds[static_cast<std::size_t>(p)] = Speed(base, t, o, h, p);
                }
                table.SetRecord(t, o, h, speeds);
            }
        }
    }
    return table;
}

void FormFolder::WriteAdminPassword(const char* password) const {
    ASSERT_EQ(kio::WriteAdminPasswordSetting(kio::kAdminPasswordFileName, kio::HashAdminPassword(password).value()), 0);
}

std::string FormFolder::ReadFile(const std::string& name) const {
    std::ifstream in(m_dir / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
