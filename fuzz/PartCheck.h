#pragma once
// Properties every part reader's result must have, whatever the bytes: the same result when read
// again, and lengths, corners and holes that make sense.

#include "Analysis.h"
#include "FuzzCheck.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>

namespace kio::fuzz {

// The model in mm, moved by `shift` (mm) if given.
inline drawing::Analysis AnalyseModel(const drawing::Model& model, drawing::Vec2 shift = {}) {
    std::vector<drawing::Piece> pieces;
    pieces.reserve(model.pieces.size());
    const drawing::Affine toMm = drawing::Affine::Scale(model.unitScale, model.unitScale);
    const drawing::Affine move = drawing::Affine::Translate(shift.x, shift.y);
    for (const drawing::Piece& piece : model.pieces)
        pieces.push_back(shift == drawing::Vec2{} ? drawing::Transformed(piece, toMm)
                                                  : drawing::Transformed(drawing::Transformed(piece, toMm), move));
    return drawing::Analyse(std::move(pieces), {});
}

// Every point of every piece finite and within `mm` of the origin, in mm.
inline bool WithinOfOrigin(const drawing::Model& model, double mm) {
    std::vector<drawing::Vec2> points;
    for (const drawing::Piece& piece : model.pieces) {
        points.clear();
        drawing::AddSamplePoints(piece, points);
        for (const drawing::Vec2 p : points)
            if (!(std::abs(p.x * model.unitScale) <= mm && std::abs(p.y * model.unitScale) <= mm))
                return false;
    }
    return true;
}

// Whether three or more ends meet somewhere: the pairing there is warned of.
inline bool HasJunction(const drawing::Analysis& analysis) {
    return std::any_of(analysis.warnings.begin(), analysis.warnings.end(), [](const Finding& w) {
        return w.code == FindingCode::EndsMeet || w.code == FindingCode::MoreEndsMeet;
    });
}

inline bool Same(const drawing::Analysis& a, const drawing::Analysis& b) {
    if (a.contours.size() != b.contours.size() || a.corners != b.corners || a.holes != b.holes)
        return false;
    return std::abs(a.length - b.length) <= 1e-9 * std::max(1.0, std::abs(a.length));
}

inline void CheckSensible(const drawing::Analysis& a) {
    KIO_FUZZ_REQUIRE(std::isfinite(a.length) && a.length >= 0);
    KIO_FUZZ_REQUIRE(a.corners >= 0 && a.holes >= 0 && static_cast<std::size_t>(a.holes) <= a.contours.size());
    for (const drawing::Contour& c : a.contours)
        KIO_FUZZ_REQUIRE(std::isfinite(c.length) && c.length >= 0 && c.corners >= 0);
}

// Reads twice; checks both reads agree and the result is sensible. Returns the model, if any.
template <class Error, class Reader>
std::variant<drawing::Model, Error> ReadChecked(const Reader& read, std::string_view bytes) {
    auto first = read(bytes);
    const auto second = read(bytes);
    KIO_FUZZ_REQUIRE(first.index() == second.index());
    if (const auto* e = std::get_if<Error>(&first)) {
        const auto& again = std::get<Error>(second);
        KIO_FUZZ_REQUIRE(*e == again);
        return first;
    }
    const drawing::Analysis a = AnalyseModel(std::get<drawing::Model>(first));
    CheckSensible(a);
    KIO_FUZZ_REQUIRE(Same(a, AnalyseModel(std::get<drawing::Model>(second))));
    return first;
}

} // namespace kio::fuzz
