// The DXF reader on any bytes: no crash, no hang; reading twice gives the same result, lengths
// are finite and not negative, and the drawing's entities in another order give the same answer.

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
    }
    return 0;
}
