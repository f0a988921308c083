// Writes the data folder of the end-to-end test: a kio.ini and the speed table its default
// selection names, in which the record shown first (trim 2, "open U", thickness 5) has the
// speeds 10 and 20 for passes 1 and 2 and 0 for the others, and the next thickness's record
// 20 and 40. Machine E2 has no table file.
#include "SpeedTable.h"
#include "TableFile.h"

#include <filesystem>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: kio-e2e-fixture DIR\n";
        return 2;
    }
    std::filesystem::create_directories(argv[1]);
    std::filesystem::current_path(argv[1]);

    std::ofstream ini("kio.ini");
    ini << "0 E1\n0 E2\n1 0.10\n1 0.15\n1 0.20\n2 钢\n";
    for (int trim = 0; trim < kio::kTrimCount; ++trim) {
        ini << "3 " << trim << '\n';
    }
    for (int thickness = 1; thickness <= kio::kThicknessCount; ++thickness) {
        ini << "4 " << thickness * 10 << '\n';
    }
    ini << "99\n";
    if (!ini.flush()) {
        std::cerr << "kio-e2e-fixture: cannot write kio.ini\n";
        return 1;
    }

    kio::SpeedTable table;
    table.SetRecord(2, 1, 5, kio::PassSpeeds{10, 20});
    table.SetRecord(2, 1, 6, kio::PassSpeeds{20, 40});
    const kio::SaveOutcome saved = kio::SaveTable(kio::DataFileName("E1", "0.20", "钢"), table);
    if (saved.result != kio::SaveResult::Saved) {
        std::cerr << "kio-e2e-fixture: " << kio::Describe(saved) << '\n';
        return 1;
    }
    return 0;
}
