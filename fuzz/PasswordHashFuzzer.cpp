// The administrator password setting's hash string on any bytes: only canonical strings are
// taken, so whatever is taken is written back byte for byte, and its cost stays affordable.
// Nothing is hashed here: the cost check is what keeps a planted string from hanging a check.

#include "FuzzCheck.h"
#include "PasswordHash.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = kio::ParsePasswordHash(text);
    if (!parsed)
        return 0;
    KIO_FUZZ_REQUIRE(kio::FormatPasswordHash(*parsed) == text);
    const kio::Argon2idCost& cost = parsed->cost;
    KIO_FUZZ_REQUIRE(cost.memoryKiB <= kio::kMaxHashMemoryKiB && cost.lanes >= 1 && cost.passes >= 1);
    KIO_FUZZ_REQUIRE(std::uint64_t{cost.passes} * cost.memoryKiB <= kio::kMaxHashWorkKiB);
    return 0;
}
