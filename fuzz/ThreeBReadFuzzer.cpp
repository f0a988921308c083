// The 3B reader on any bytes: no crash, no hang; reading twice gives the same result, lengths are
// finite and not negative.

#include "PartCheck.h"
#include "ThreeBReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    kio::fuzz::ReadChecked<kio::drawing::ThreeBError>([](std::string_view b) { return kio::drawing::ReadThreeB(b); },
                                                      bytes);
    return 0;
}
