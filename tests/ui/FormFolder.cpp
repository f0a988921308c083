/*
 * Builds a disposable data folder, makes it the process's current folder and undoes both on
 * destruction. Speed is the one source of the numbers: the constructor saves tables filled from
 * it, and tests compute their expected values with it. The current folder is shared by the whole
 * process, so overlapping instances must end in reverse order.
 */
#include "FormFolder.h"

#include "AdminPassword.h"
#include "TableFile.h"
#include "Utf8Path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace {

// A fresh folder under the temporary folder; empty when none could be made.
std::string MakeTemporaryFolder() {
#ifdef _WIN32
    // No mkdtemp: a random name, made only if nobody has it yet.
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path name = fs::temp_directory_path() / ("kio-form-" + std::to_string(random()));
        std::error_code error;
        // False both for a name already taken and for an error, so a folder made by someone else
        // is not adopted.
        if (fs::create_directory(name, error))
            return name.string();
    }
    return {};
#else
    // mkdtemp overwrites the X's in place, so the string must be writable.
    std::string pattern = (fs::temp_directory_path() / "kio-form-XXXXXX").string();
    return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
#endif
}

} // namespace

FormFolder::FormFolder() : m_previous(fs::current_path()) {
    const std::string made = MakeTemporaryFolder();
    // m_dir stays empty, which tells the destructor to remove nothing.
    if (made.empty()) {
        ADD_FAILURE() << "cannot make a temporary folder";
        return;
    }
    m_dir = made;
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
    // Leave first: Windows does not remove a current folder.
    fs::current_path(m_previous);
    if (!m_dir.empty()) {
        fs::remove_all(m_dir);
    }
}

// Speed(0, 2, 1, 5, 2) = 200 + 30 + 5 + 0.3 = 235.3. Thickness stays below 30 and the tenths below
// 1, so terms do not run into each other within a table.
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

// ASSERT_EQ needs a void function.
void FormFolder::WriteAdminPassword(const char* password) const {
    ASSERT_EQ(kio::WriteAdminPasswordSetting(kio::kAdminPasswordFileName, kio::HashAdminPassword(password).value()), 0);
}

// A file that cannot be opened reads as empty.
std::string FormFolder::ReadFile(const std::string& name) const {
    std::ifstream in(m_dir / kio::PathFromUtf8(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
