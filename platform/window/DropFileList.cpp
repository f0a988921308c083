// The paths of one drop, as DragQueryFile hands them out on every system.

#include "DropFiles.h"

#include "internal/DropFilesInfo.h"

#include <algorithm>
#include <cstring>

UINT DragQueryFile(HDROP hDrop, UINT index, char* buffer, UINT size) {
    if (!hDrop)
        return 0;
    if (index == 0xFFFFFFFF)
        return static_cast<UINT>(hDrop->paths.size());
    if (index >= hDrop->paths.size())
        return 0;
    const std::string& path = hDrop->paths[index];
    if (!buffer)
        return static_cast<UINT>(path.size());
    // size is unsigned: 0 - 1 below would wrap around and let the copy overrun the buffer.
    if (size == 0)
        return 0;
    // One byte is kept for the null: a 10-byte path with size 5 copies 4 bytes and returns 4.
    const std::size_t copied = std::min<std::size_t>(path.size(), size - 1);
    std::memcpy(buffer, path.data(), copied);
    buffer[copied] = '\0';
    return static_cast<UINT>(copied);
}
