// kio-make-demo KIO_INI: writes, into the current folder, the speed table file of every
// machine/wire/material combination that KIO_INI lists, made from a simple model of a
// wire-cut machine. The numbers are plausible, not measured: they are for trying kio out.
//
// The model, for a table row of thickness H mm (the thickness entry's number), trim index t
// and opening o:
// - Rough cut (pass 1): speed = area rate / H, in mm/min. The area rate is 120 mm^2/min for
//   steel with 0.18 mm wire on machine DK-A, times a factor for the wire (0.12: 0.55,
//   0.15: 0.75, 0.18: 1.0, 0.20: 1.15), the material (steel 1.0, aluminium 1.6, carbide 0.5)
//   and the machine (DK-A 1.0, DK-B 1.2).
// - Trim index t means t trim passes after the rough cut, so passes 2 ... t + 1 are made:
//   pass k runs at 2 + (k - 2) / 2 times the rough speed, at most 4 times, and never faster
//   than 25 mm/min. Passes beyond t + 1 have speed 0 (not made).
// - Open contours are flushed better: open U cuts 5 % faster, open all 10 %, on every pass.
// - Every speed is rounded to 0.01 mm/min, as a shop would type it in.

#include "ConsoleText.h"
#include "SpeedTable.h"
#include "StartupFile.h"
#include "TableFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr double kBaseAreaRate = 120.0; // mm^2/min: steel, 0.18 mm wire, DK-A
constexpr double kMaxTrimSpeed = 25.0;  // mm/min
constexpr std::array<double, kio::kOpeningCount> kOpeningFactors = {1.0, 1.05, 1.10};

const std::map<std::string, double> kMachineFactors = {{"DK-A", 1.0}, {"DK-B", 1.2}};
const std::map<std::string, double> kWireFactors = {{"0.12", 0.55}, {"0.15", 0.75}, {"0.18", 1.0}, {"0.20", 1.15}};
const std::map<std::string, double> kMaterialFactors = {{"钢", 1.0}, {"铝", 1.6}, {"硬质合金", 0.5}};

double RoundToHundredths(double value) {
    return std::round(value * 100.0) / 100.0;
}

kio::PassSpeeds ModelSpeeds(double areaRate, double thickness, int trims, int opening) {
    const double rough = areaRate / thickness * kOpeningFactors[opening];
    kio::PassSpeeds speeds{};
    speeds[0] = RoundToHundredths(rough);
    for (int pass = 2; pass <= trims + 1; ++pass) {
        const double factor = std::min(2.0 + (pass - 2) / 2.0, 4.0);
        speeds[pass - 1] = RoundToHundredths(std::min(rough * factor, kMaxTrimSpeed));
    }
    return speeds;
}

kio::SpeedTable ModelTable(double areaRate, const std::vector<double>& thicknesses) {
    kio::SpeedTable table;
    for (int trim = 0; trim < kio::kTrimCount; ++trim) {
        for (int opening = 0; opening < kio::kOpeningCount; ++opening) {
            for (int row = 0; row < kio::kThicknessCount; ++row) {
                table.SetRecord(trim, opening, row, ModelSpeeds(areaRate, thicknesses[row], trim, opening));
            }
        }
    }
    return table;
}

std::optional<double> Thickness(const std::string& entry) {
    double value = 0;
    const auto [end, error] = std::from_chars(entry.data(), entry.data() + entry.size(), value);
    if (error != std::errc() || end != entry.data() + entry.size() || !(value > 0)) {
        return std::nullopt;
    }
    return value;
}

double Factor(const std::map<std::string, double>& factors, const std::string& entry, const char* list) {
    const auto found = factors.find(entry);
    if (found == factors.end()) {
        throw std::runtime_error("the model has no " + std::string(list) + " '" + entry + "'");
    }
    return found->second;
}

void MakeDemo(const std::string& iniPath) {
    const auto settings = kio::ReadStartupFile(iniPath);
    if (!settings) {
        throw std::runtime_error("cannot read " + iniPath);
    }
    const auto& lists = settings->lists;
    if (lists[kio::ThicknessList].size() != kio::kThicknessCount) {
        throw std::runtime_error("the thickness list must have exactly 20 entries");
    }
    std::vector<double> thicknesses;
    for (const auto& entry : lists[kio::ThicknessList]) {
        const auto thickness = Thickness(entry);
        if (!thickness) {
            throw std::runtime_error("thickness entry '" + entry + "' is not a number of millimetres");
        }
        thicknesses.push_back(*thickness);
    }
    for (const auto& machine : lists[kio::MachineList]) {
        for (const auto& wire : lists[kio::WireList]) {
            for (const auto& material : lists[kio::MaterialList]) {
                const double areaRate = kBaseAreaRate * Factor(kMachineFactors, machine, "machine") *
                                        Factor(kWireFactors, wire, "wire diameter") *
                                        Factor(kMaterialFactors, material, "material");
                const std::string name = settings->TableFileName(machine, wire, material);
                const auto saved = kio::SaveTable(name, ModelTable(areaRate, thicknesses));
                if (saved.result != kio::SaveResult::Saved) {
                    throw std::runtime_error(name + ": " + kio::Describe(saved));
                }
            }
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    kio::SetUpStandardStreams();
    const std::vector<std::string> args = kio::ProgramArguments(argc, argv);
    if (args.size() != 1) {
        std::cerr << "usage: kio-make-demo KIO_INI (writes the speed tables into the current folder)\n";
        return 2;
    }
    try {
        MakeDemo(args[0]);
    } catch (const std::exception& error) {
        std::cerr << "kio-make-demo: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
