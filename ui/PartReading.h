#pragma once
// What the drawing dialog reads: a part file held in memory and read again from there as the
// user changes the layers, the unit and the linetypes, so every choice answers at once.

#include "Part.h"

#include <array>
#include <string>
#include <variant>
#include <vector>

namespace kio {

// The units the dialog offers after the drawing's own: UnitScaleFromName's names and their words.
struct PartUnitChoice {
    const char* name;
    const char* words;
};
inline constexpr std::array<PartUnitChoice, 5> kPartUnits = {{
    {"mm", "毫米 (mm)"},
    {"cm", "厘米 (cm)"},
    {"m", "米 (m)"},
    {"in", "英寸 (in)"},
    {"ft", "英尺 (ft)"},
}};

struct PartChoices {
    std::vector<bool> layers; // one per PartReading::Layers(): taken when true
    int unit = 0;             // 0: the drawing's own; n: kPartUnits[n - 1]
    drawing::PartLinetypes linetypes = drawing::PartLinetypes::Solid;
};

class PartReading {
public:
    // Reads the file with every visible layer, its own unit and solid linetypes. A file that
    // cannot be read whatever the choices (missing, not a part, broken, cut short, nothing drawn
    // to cut) gives its error; one whose solid lines leave nothing to cut opens with that error
    // as its reading, since cutting every linetype may help.
    static std::variant<PartReading, drawing::PartError> Open(const std::string& path);

    const std::string& Path() const { return m_path; }
    drawing::PartFormat Format() const { return m_format; }
    double DrawingUnitScale() const { return m_unitScale; } // mm per unit, as the drawing says
    // DXF: the layers that draw pieces, lengths in mm of the drawing's own unit.
    const std::vector<drawing::PartLayer>& Layers() const { return m_layers; }
    PartChoices Defaults() const;
    // The layer's pieces in mm with the choices' unit and linetypes.
    double LayerLength(std::size_t layer, const PartChoices& choices) const;
    // mm per unit with the choices.
    double UnitScale(const PartChoices& choices) const;

    // The reading with the default choices, made by Open.
    const std::variant<drawing::PartSummary, drawing::PartError>& First() const { return m_first; }
    // The part as the choices take it; no layer taken gives NothingToCut.
    std::variant<drawing::PartSummary, drawing::PartError> Read(const PartChoices& choices) const;

private:
    PartReading() = default;

    std::string m_path;
    std::string m_bytes;
    drawing::PartFormat m_format = drawing::PartFormat::Dxf;
    double m_unitScale = 1;
    std::vector<drawing::PartLayer> m_layers;
    std::variant<drawing::PartSummary, drawing::PartError> m_first;
};

} // namespace kio
