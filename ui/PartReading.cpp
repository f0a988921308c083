/*
 * Loads a part file once and measures the same bytes again for each set of choices. Open is the
 * way in: it keeps the path, the bytes, the first result, the format, the unit scale and the
 * layers. The other methods are const and work from that state, so they can be called repeatedly
 * and in any order. An index into m_layers means the same layer in the choices.
 */
#include "PartReading.h"

#include <cmath>

namespace kio {
namespace {

drawing::PartOptions Options(drawing::PartLinetypes linetypes) {
    drawing::PartOptions options;
    options.picture = true;
    options.linetypes = linetypes;
    return options;
}

} // namespace

std::variant<PartReading, drawing::PartError> PartReading::Open(const std::string& path) {
    auto loaded = drawing::LoadPartFile(path);
    if (auto* error = std::get_if<drawing::PartError>(&loaded))
        return std::move(*error);
    PartReading reading;
    reading.m_path = path;
    reading.m_bytes = std::get<std::string>(std::move(loaded));

    drawing::PartOptions first = Options(drawing::PartLinetypes::Solid);
    first.layerLengths = true;
    reading.m_first = drawing::ReadPartBytes(path, reading.m_bytes, first);
    const drawing::PartSummary* opened = std::get_if<drawing::PartSummary>(&reading.m_first);
    std::variant<drawing::PartSummary, drawing::PartError> allLines;
    // Nothing to cut may only mean that there are no solid lines. A second reading with all
    // linetypes then supplies the format, unit and layers, while m_first keeps its error, so the
    // dialog opens without a part and the user can switch the linetypes. If that reading fails
    // too, the first error is the one returned.
    if (const auto* error = std::get_if<drawing::PartError>(&reading.m_first)) {
        if (error->code != drawing::PartErrorCode::NothingToCut)
            return *error;
        first.linetypes = drawing::PartLinetypes::All;
        allLines = drawing::ReadPartBytes(path, reading.m_bytes, first);
        opened = std::get_if<drawing::PartSummary>(&allLines);
        if (opened == nullptr)
            return *error;
    }
    reading.m_format = opened->format;
    reading.m_unitScale = opened->unitScale;
    reading.m_layers = opened->layers;
    return reading;
}

PartChoices PartReading::Defaults() const {
    PartChoices choices;
    choices.layers.assign(m_layers.size(), true);
    return choices;
}

double PartReading::UnitScale(const PartChoices& choices) const {
    // Choice 0, and any number outside the list, stands for the drawing's own scale; choice 1 is
    // kPartUnits[0].
    if (choices.unit <= 0 || choices.unit > static_cast<int>(kPartUnits.size()))
        return m_unitScale;
    return drawing::UnitScaleFromName(kPartUnits[static_cast<std::size_t>(choices.unit - 1)].name).value_or(1);
}

double PartReading::LayerLength(std::size_t layer, const PartChoices& choices) const {
    if (layer >= m_layers.size())
        return 0;
    const drawing::PartLayer& drawn = m_layers[layer];
    const double length = drawn.solid + (choices.linetypes == drawing::PartLinetypes::All ? drawn.gapped : 0);
    // The stored lengths already include m_unitScale, so only the ratio is applied: 254 mm
    // measured at scale 25.4 becomes 254 * 1 / 25.4 = 10 mm at scale 1. A scale of 0 cannot be
    // divided by and gives 0, and abs keeps a negative scale from giving a negative length.
    return m_unitScale == 0 ? 0 : length * std::abs(UnitScale(choices) / m_unitScale);
}

std::variant<drawing::PartSummary, drawing::PartError> PartReading::Read(const PartChoices& choices) const {
    drawing::PartOptions options = Options(choices.linetypes);
    // Set only for a unit picked from the list; otherwise the drawing's own unit is left to the
    // reader.
    if (choices.unit > 0)
        options.unitScale = UnitScale(choices);
    bool every = true;
    for (std::size_t i = 0; i < m_layers.size(); ++i) {
        // A layer beyond the end of choices.layers counts as not ticked.
        if (i < choices.layers.size() && choices.layers[i])
            options.layers.push_back(m_layers[i].name);
        else
            every = false;
    }
    // An empty list means all layers to the reader, so having none ticked must be answered here,
    // or everything would be cut. A part without layers passes on to the reader.
    if (!m_layers.empty() && options.layers.empty()) {
        Finding finding{FindingCode::PartNothingToCut, {}, {}};
        finding.position.file = m_path;
        return drawing::PartError{drawing::PartErrorCode::NothingToCut, finding};
    }
    // Every layer is what the reader takes without a list, layers without pieces too.
    if (every)
        options.layers.clear();
    return drawing::ReadPartBytes(m_path, m_bytes, options);
}

} // namespace kio
