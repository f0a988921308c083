#pragma once
// Room for the large arrays of a big drawing. A fresh 4 KB page costs a page fault, and a drawing
// of a million pieces touches a few hundred thousand of them; where the kernel offers huge pages
// on request (Linux's transparent huge pages), the arrays ask for them.

#include <cstddef>
#include <vector>

namespace kio::drawing {

// A hint only: a range too small for a huge page, or a kernel that refuses, changes nothing.
void AdviseHugePages(void* data, std::size_t bytes);

template <class T> void ReserveLarge(std::vector<T>& v, std::size_t count) {
    v.reserve(count);
    AdviseHugePages(v.data(), v.capacity() * sizeof(T));
}

} // namespace kio::drawing
