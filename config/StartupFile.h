#pragma once
// The start-up file kio.ini: white-space separated key and value tokens that fill the five
// selection lists and may replace eleven captions.
//
// The text is bytes, taken as they stand (no code page conversion, no byte-order mark handling);
// white space is exactly 0x09-0x0D and 0x20, and the text ends at the first 0x1A byte.
// Keys 0-4 append the next token to a list, 5-15 set a caption (the last one wins), 16-30 and
// negative keys stand alone and are skipped, 31 and above end the reading. A value token is
// never taken as a key.
//
// Where the format leaves the outcome open, the reader does this:
// - A key is the leading integer of its token (optional sign, then digits; none gives 0). A
//   number beyond the 32-bit range saturates: a huge positive key ends the reading, a huge
//   negative one is skipped.
// - A token longer than 59 bytes is kept cut, as key and as value, to the whole characters
//   within its first 59 bytes: UTF-8 characters when the file reads as UTF-8, otherwise GBK
//   ones (a lead byte 0x81-0xFE with a trail byte 0x40-0xFE other than 0x7F makes a pair,
//   any other byte stands alone).
// - A text that ends without an end key keeps everything read until then.
// - A list or caption key that is the last token, with no value after it, is dropped.
// - A file that cannot be opened or read gives no settings at all; the window then starts with
//   empty lists and the layout's captions.
// - The entries stay bytes (they name the table files); what they read as is decided once for
//   the file (see DecideTextEncoding), from the bytes read up to the end key.

#include "EntryText.h"

#include "Finding.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kio {

// Its name in the data folder.
inline constexpr const char* kStartupFileName = "kio.ini";

inline constexpr int kListKeyCount = 5;    // keys 0 ... 4
inline constexpr int kFirstCaptionKey = 5; // keys 5 ... 15
inline constexpr int kCaptionKeyCount = 11;
inline constexpr int kFirstEndKey = 31;
inline constexpr std::size_t kMaxTokenBytes = 59;

enum StartupList { MachineList = 0, WireList = 1, MaterialList = 2, TrimList = 3, ThicknessList = 4 };

struct StartupSettings {
    // Entries of keys 0 ... 4 in file order, byte for byte.
    std::array<std::vector<std::string>, kListKeyCount> lists;
    // Last value of each caption key 5 ... 15, indexed key - 5.
    std::array<std::optional<std::string>, kCaptionKeyCount> captions;
    // How the file's text reads, decided once on every byte the reader took from it.
    TextEncoding encoding = TextEncoding::Utf8;

    // An entry's or caption's bytes as people read them.
    std::string Text(std::string_view bytes) const { return DecodeText(bytes, encoding); }

    // The name of the speed table file these entries select, as the file layer takes names. On
    // Windows, where names are UTF-16, it is made of the entries as they read (UTF-8), so a
    // folder carried over with a GBK kio.ini and a UTF-8 one both find their files; elsewhere
    // it is DataFileName's bytes, as they stand.
    std::string TableFileName(const std::string& machine, const std::string& wire, const std::string& material) const;

    friend bool operator==(const StartupSettings&, const StartupSettings&) = default;
};

// Reads the text as the file reader does (the text ends at the first 0x1A byte).
StartupSettings ParseStartupText(std::string_view bytes);
// A file larger than this is not read: far more than any shop's lists.
inline constexpr std::size_t kMaxStartupFileBytes = 16u << 20;

// The file read whole as ParseStartupText reads text (nothing after the end key counts), or why
// it cannot be read, as a finding at the file.
std::variant<StartupSettings, Finding> LoadStartupFile(const std::string& path);
// Nothing when the file cannot be read.
std::optional<StartupSettings> ReadStartupFile(const std::string& path);

} // namespace kio
