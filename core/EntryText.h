#pragma once
// Entry texts (start-up file tokens, table file names) as people read them. The bytes stay
// what they are on every data path; only what is shown is decoded, the same way in the window
// and in the command-line tools.

#include <cstdint>
#include <string>
#include <string_view>

namespace kio {

// How the bytes of one text file (or one name standing alone) are to be read. Decided once for
// the whole file, never entry by entry: GBK text that happens to be valid UTF-8 (铜 is CD AD)
// would otherwise change its reading from one entry to the next.
enum class TextEncoding : std::uint8_t { Utf8, Gb18030 };

// The rule: a UTF-8 byte-order mark means UTF-8. Otherwise text that is not valid UTF-8 is
// GB18030; valid UTF-8 is UTF-8 unless every non-ASCII character in it takes two bytes, since
// Chinese takes three in UTF-8 and a GBK text of a few characters is often valid UTF-8 of two.
// Plain ASCII is UTF-8.
TextEncoding DecideTextEncoding(std::string_view bytes);

// The same decision fed piece by piece, for a file read as a stream or in two passes.
class TextEncodingCheck {
public:
    void Add(std::string_view bytes);
    TextEncoding Decision() const;

private:
    std::uint64_t m_seen = 0;
    int m_pending = 0; // continuation bytes still expected
    unsigned char m_low = 0x80;
    unsigned char m_high = 0xBF;
    bool m_valid = true;
    bool m_bom = false;
    bool m_narrow = false; // a sequence of two bytes
    bool m_wide = false;   // a sequence of three or four bytes
    unsigned char m_head[3] = {};
};

// The bytes as UTF-8 text, read in the given encoding. A byte sequence that GB18030 does not
// map shows as U+FFFD, one for each byte skipped; UTF-8 text is returned as it is.
std::string DecodeText(std::string_view bytes, TextEncoding encoding);

// A name that stands alone (a file name from the disk or a command line) as people read it:
// decoded with the rule above applied to the name itself. On Windows such names are UTF-8.
std::string NameText(std::string_view bytes);

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values beyond
// U+10FFFF).
bool IsUtf8(std::string_view bytes);

// Bytes as the window layer shows any text it is given: valid UTF-8 as it is (a byte-order mark
// included), anything else decoded whole as GB18030, a superset of the GBK and GB2312 that older installations wrote.
// A byte sequence that GB18030 does not map shows as U+FFFD, one for each byte skipped.
std::string EntryDisplayText(std::string_view bytes);

} // namespace kio
