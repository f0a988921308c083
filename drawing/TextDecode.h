#pragma once
// Names and texts of outside files: UTF-8, or GBK (GB18030) as Chinese CAD programs save them.

#include "EntryText.h"

#include <optional>
#include <string>
#include <string_view>

namespace kio::drawing {

// How a DXF file's names read, decided once for the file: files of AutoCAD 2007 ($ACADVER
// AC1021) and later are UTF-8; older ones are in the code page $DWGCODEPAGE names, of which
// ANSI_936 (Simplified Chinese) is GBK. Without either, or for another code page, the rule
// for any text file decides on the whole file's bytes.
class DxfTextEncoding {
public:
    explicit DxfTextEncoding(std::string_view wholeFile) : m_file(wholeFile) {}
    void SetVersion(std::string_view acadver) { m_version = std::string(acadver); }
    void SetCodePage(std::string_view page) { m_codePage = std::string(page); }
    TextEncoding Get() const;

private:
    std::string_view m_file;
    std::string m_version;
    std::string m_codePage;
    mutable std::optional<TextEncoding> m_decided; // decided when a name first needs it
};

// DXF's \U+XXXX escapes become UTF-8, the rest is read in the file's encoding.
std::string DecodeDxfText(std::string_view text, TextEncoding encoding);

} // namespace kio::drawing
