#pragma once
// File names in tests as each system keeps them.

#include "EntryText.h"

#include <string>

namespace kio::testing {

// The name that an older installation's file, named in GBK, has here: the bytes themselves on
// Linux; on Windows, where names are Unicode, the text they read as (kept as UTF-8 inside kio).
inline std::string GbkFileName(const std::string& bytes) {
#ifdef _WIN32
    return DecodeText(bytes, TextEncoding::Gb18030);
#else
    return bytes;
#endif
}

} // namespace kio::testing
