#include "LargeBuffers.h"

#ifndef _WIN32
#include <sys/mman.h>
#endif

#include <cstdint>

namespace kio::drawing {

void AdviseHugePages(void* data, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
    // Fewer than two huge pages: not worth a system call.
    if (data == nullptr || bytes < 2 * kHuge)
        return;
    // The whole huge pages inside the range, found by stepping the pointer itself.
    const auto address = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t lead = (kHuge - address % kHuge) % kHuge;
    madvise(static_cast<char*>(data) + lead, (bytes - lead) / kHuge * kHuge, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

} // namespace kio::drawing
