#pragma once
// Entry texts (start-up file tokens, table file names) as people read them. The bytes stay
// what they are on every data path; only what is shown is decoded, the same way in the window
// and in the command-line tools.

#include <string>
#include <string_view>

namespace kio {

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values beyond
// U+10FFFF).
bool IsUtf8(std::string_view bytes);

// The bytes as UTF-8 text: valid UTF-8 as it is (a byte-order mark included), anything else
// decoded whole as GB18030, a superset of the GBK and GB2312 that older installations wrote.
// A byte sequence that GB18030 does not map shows as U+FFFD, one for each byte skipped.
std::string EntryDisplayText(std::string_view bytes);

} // namespace kio
