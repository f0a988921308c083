#pragma once
// A data folder for the main-form tests, made in a temporary directory and made the current
// folder for the test's life: kio.ini with 2 machines, 4 wire diameters, 2 materials, 9 trim
// entries and 20 thicknesses, and two speed tables whose values tell every record apart.

#include "SpeedTable.h"

#include <filesystem>
#include <string>

class FormFolder {
public:
    // The table of the default selection, and the one of material 1 (铝).
    static constexpr const char* kDefaultTable = "M1钢0.18.dat";
    static constexpr const char* kAluminiumTable = "M1铝0.18.dat";
    static constexpr double kAluminiumBase = 0.5;
    static constexpr const char* kAdminPassword = "123";

    FormFolder();
    ~FormFolder();
    FormFolder(const FormFolder&) = delete;
    FormFolder& operator=(const FormFolder&) = delete;

    // Speed of pass p (0 ... 8) of record (t, o, h): base + t*100 + o*30 + h + (p+1)/10, every
    // one below the 1000 mm/min above which a speed is taken for a typing error.
    static double Speed(double base, int trim, int opening, int thickness, int pass);
    static kio::SpeedTable Table(double base);

    // The entry text of thickness index h: 10, 20, ..., 200.
    static std::string Thickness(int h) { return std::to_string((h + 1) * 10); }

    void WriteAdminPassword(const char* password) const;
    std::string ReadFile(const std::string& name) const;
    const std::filesystem::path& Path() const { return m_dir; }
    // Where pictures for a person to look at go: the folder the test was started in.
    std::string ArtifactPath(const std::string& name) const { return (m_previous / name).string(); }

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_dir;
};
