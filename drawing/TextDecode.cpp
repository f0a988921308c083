/*
 * Picks the encoding of a DXF file's names and turns their bytes into UTF-8. The version and code
 * page must be set before the first Get, which keeps its answer for all later calls. DecodeDxfText
 * then takes that encoding for each text.
 */
#include "TextDecode.h"

namespace kio::drawing {

namespace {

// Handles values up to 0xFFFF, all that four hex digits can give. 0x94A2 takes the last branch and
// becomes E9 92 A2.
void AppendUtf8(std::string& out, unsigned long c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

TextEncoding DxfTextEncoding::Get() const {
    if (!m_decided) {
        // Compared as text, which orders codes of this form by their number: "AC1015" < "AC1021".
        // An unset version is empty and sorts below.
        if (m_version >= "AC1021")
            m_decided = TextEncoding::Utf8;
        else if (m_codePage == "ANSI_936")
            m_decided = TextEncoding::Gb18030;
        else
            m_decided = DecideTextEncoding(m_file);
    }
    return *m_decided;
}

std::string DecodeDxfText(std::string_view bytes, TextEncoding encoding) {
    // The escapes are ASCII, so the bytes are read first and the escapes expanded after.
    const std::string text = DecodeText(bytes, encoding);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 7 <= text.size() && text.substr(i + 1, 2) == "U+") {
            unsigned long c = 0;
            bool hex = true;
            for (std::size_t k = 3; k < 7; ++k) {
                const int d = HexDigit(text[i + k]);
                hex = hex && d >= 0;
                // A wrong digit counts as 0 so that -1 is not cast to a huge value; hex already
                // rules the result out.
                c = c * 16 + static_cast<unsigned long>(d < 0 ? 0 : d);
            }
            if (hex) {
                AppendUtf8(out, c);
                // The escape is 7 characters long; the loop's own step adds the last one.
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

} // namespace kio::drawing
