// The DXF reader on any bytes: no crash, no hang; reading twice gives the same result, lengths
// are finite and not negative, the drawing's entities in another order give the same answer, and
// so does the drawing moved by a vector.

#include "DxfReader.h"
#include "PartCheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kio;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto read = fuzz::ReadChecked<drawing::DxfError>([](std::string_view b) { return drawing::ReadDxf(b); }, bytes);
    if (auto* model = std::get_if<drawing::Model>(&read)) {
        const drawing::Analysis before = fuzz::AnalyseModel(*model);
        std::shuffle(model->pieces.begin(), model->pieces.end(), std::mt19937(static_cast<unsigned>(size)));
        KIO_FUZZ_REQUIRE(fuzz::Same(before, fuzz::AnalyseModel(*model)));
        // Moved by a vector: distances decide, not where the drawing sits. Only for drawings within
        // 10 m of the origin, where a shift rounds a coordinate by well under the tolerance's slack,
        // and without a junction of three or more ends: which of those ends are paired is a guess
        // the user is warned of, and rounding may tip it.
        if (fuzz::WithinOfOrigin(*model, 1e4) && !fuzz::HasJunction(before)) {
            for (const drawing::Vec2 shift : {drawing::Vec2{1000.5 + static_cast<double>(size % 7) / 1000, -0.0037},
                                              drawing::Vec2{-0.0061, 2345.678}}) {
                const drawing::Analysis moved = fuzz::AnalyseModel(*model, shift);
                KIO_FUZZ_REQUIRE(moved.contours.size() == before.contours.size() && moved.corners == before.corners &&
                                 moved.holes == before.holes);
                KIO_FUZZ_REQUIRE(std::abs(moved.length - before.length) <= 1e-6 * std::max(1.0, before.length));
            }
        }
    }
    return 0;
}
