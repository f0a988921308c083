#include "EntryText.h"

#include <cstdint>
#include <cstring>

#ifdef _WIN32
#include "Utf8Path.h"

#include <windows.h>
#else
#include <cerrno>
#include <iconv.h>
#endif

namespace kio {
namespace {

bool InRange(unsigned char byte, unsigned char low, unsigned char high) {
    return byte >= low && byte <= high;
}

// Length of the well-formed UTF-8 sequence at the start of the bytes, 0 if there is none.
std::size_t Utf8SequenceLength(std::string_view bytes) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = at(0);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    if (InRange(lead, 0xC2, 0xDF)) {
        length = 2;
    } else if (InRange(lead, 0xE0, 0xEF)) {
        length = 3;
        secondLow = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        secondHigh = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (InRange(lead, 0xF0, 0xF4)) {
        length = 4;
        secondLow = lead == 0xF0 ? 0x90 : 0x80;
        secondHigh = lead == 0xF4 ? 0x8F : 0xBF; // nothing beyond U+10FFFF
    } else {
        return 0;
    }
    if (bytes.size() < length || !InRange(at(1), secondLow, secondHigh)) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (!InRange(at(i), 0x80, 0xBF)) {
            return 0;
        }
    }
    return length;
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

#ifdef _WIN32

// Length of the GB18030 sequence at the start of the bytes by its shape alone (one byte 00-7F;
// a lead 81-FE with a trail 40-7E or 80-FE; or lead, 30-39, 81-FE, 30-39), 0 if it has none.
std::size_t Gb18030SequenceLength(std::string_view bytes) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (at(0) < 0x80)
        return 1;
    if (!InRange(at(0), 0x81, 0xFE) || bytes.size() < 2)
        return 0;
    if (InRange(at(1), 0x40, 0x7E) || InRange(at(1), 0x80, 0xFE))
        return 2;
    if (InRange(at(1), 0x30, 0x39) && bytes.size() >= 4 && InRange(at(2), 0x81, 0xFE) && InRange(at(3), 0x30, 0x39))
        return 4;
    return 0;
}

// Windows' GB18030 code page where the system has it; otherwise GBK (936), which reads the
// same two-byte sequences but no four-byte ones (Wine has no 54936).
unsigned Gb18030CodePage() {
    static const unsigned page = ::IsValidCodePage(54936) ? 54936 : 936;
    return page;
}

// Sequence by sequence, so that an unmapped or cut one shows as U+FFFD and the reading goes on
// after its first byte, as the iconv reading elsewhere does; runs of ASCII are copied as they are.
std::string FromGb18030(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 2);
    wchar_t wide[2];
    while (!bytes.empty()) {
        const std::size_t length = Gb18030SequenceLength(bytes);
        if (length == 1) {
            text += bytes.front();
            bytes.remove_prefix(1);
            continue;
        }
        const int count = length == 0 ? 0
                                      : ::MultiByteToWideChar(Gb18030CodePage(), MB_ERR_INVALID_CHARS, bytes.data(),
                                                              static_cast<int>(length), wide, 2);
        if (count <= 0) {
            text += kReplacement;
            bytes.remove_prefix(1);
            continue;
        }
        text += Utf8FromWide(std::wstring_view(wide, static_cast<std::size_t>(count)));
        bytes.remove_prefix(length);
    }
    return text;
}

#else

// One conversion descriptor per thread: opening one costs far more than a short text's
// conversion, and the window decodes every cell it paints.
class Gb18030Decoder {
public:
    Gb18030Decoder() : m_cd(iconv_open("UTF-8", "GB18030")) {}
    ~Gb18030Decoder() {
        if (Usable()) {
            iconv_close(m_cd);
        }
    }
    Gb18030Decoder(const Gb18030Decoder&) = delete;
    Gb18030Decoder& operator=(const Gb18030Decoder&) = delete;

    // (iconv_t)-1 is iconv_open's failure value.
    bool Usable() const { return m_cd != reinterpret_cast<iconv_t>(-1); } // NOLINT(performance-no-int-to-ptr)

    std::string Decode(std::string_view bytes) {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        std::string text;
        char buffer[256];
        char* in = const_cast<char*>(bytes.data()); // iconv's signature; the input is not written
        std::size_t inLeft = bytes.size();
        while (inLeft > 0) {
            char* out = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t done = iconv(m_cd, &in, &inLeft, &out, &outLeft);
            text.append(buffer, static_cast<std::size_t>(out - buffer));
            if (done != static_cast<std::size_t>(-1) || errno == E2BIG) {
                continue;
            }
            // An unmapped or cut sequence: show it and go on after its first byte.
            text += kReplacement;
            ++in;
            --inLeft;
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        }
        return text;
    }

private:
    iconv_t m_cd;
};

std::string FromGb18030(std::string_view bytes) {
    thread_local Gb18030Decoder decoder;
    if (decoder.Usable()) {
        return decoder.Decode(bytes);
    }
    // Without the C library's GB18030 module, each byte that is not ASCII shows as U+FFFD.
    std::string text;
    for (const char byte : bytes) {
        text += static_cast<unsigned char>(byte) < 0x80 ? std::string_view(&byte, 1) : kReplacement;
    }
    return text;
}

#endif

} // namespace

bool IsUtf8(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t length = Utf8SequenceLength(bytes);
        if (length == 0) {
            return false;
        }
        bytes.remove_prefix(length);
    }
    return true;
}

void TextEncodingCheck::Add(std::string_view bytes) {
    constexpr std::size_t kWord = 8;
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    for (std::size_t at = 0; at < bytes.size();) {
        // Past the head, nothing but the count changes for the rest once the text is no UTF-8,
        // nor for ASCII between sequences: that is taken eight bytes a step.
        if (m_seen >= 3 && !m_valid) {
            m_seen += bytes.size() - at;
            return;
        }
        if (m_seen >= 3 && m_pending == 0 && bytes.size() - at >= kWord) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes.data() + at, kWord);
            if ((word & kHighBits) == 0) {
                m_seen += kWord;
                at += kWord;
                continue;
            }
        }
        const auto byte = static_cast<unsigned char>(bytes[at++]);
        if (m_seen < 3) {
            m_head[m_seen] = byte;
            m_bom = m_seen == 2 && m_head[0] == 0xEF && m_head[1] == 0xBB && m_head[2] == 0xBF;
        }
        ++m_seen;
        if (!m_valid) {
            continue;
        }
        if (m_pending > 0) {
            m_valid = InRange(byte, m_low, m_high);
            m_low = 0x80;
            m_high = 0xBF;
            --m_pending;
            continue;
        }
        if (byte < 0x80) {
            continue;
        }
        if (InRange(byte, 0xC2, 0xDF)) {
            m_pending = 1;
            m_narrow = true;
        } else if (InRange(byte, 0xE0, 0xEF)) {
            m_pending = 2;
            m_low = byte == 0xE0 ? 0xA0 : 0x80;
            m_high = byte == 0xED ? 0x9F : 0xBF;
            m_wide = true;
        } else if (InRange(byte, 0xF0, 0xF4)) {
            m_pending = 3;
            m_low = byte == 0xF0 ? 0x90 : 0x80;
            m_high = byte == 0xF4 ? 0x8F : 0xBF;
            m_wide = true;
        } else {
            m_valid = false;
        }
    }
}

TextEncoding TextEncodingCheck::Decision() const {
    if (m_bom) {
        return TextEncoding::Utf8;
    }
    const bool utf8 = m_valid && m_pending == 0;
    // Two-byte sequences only: the non-ASCII text is GBK pairs that happen to look like UTF-8.
    const bool onlyTwoByte = utf8 && !m_wide && m_narrow;
    return utf8 && !onlyTwoByte ? TextEncoding::Utf8 : TextEncoding::Gb18030;
}

TextEncoding DecideTextEncoding(std::string_view bytes) {
    TextEncodingCheck check;
    check.Add(bytes);
    return check.Decision();
}

std::string DecodeText(std::string_view bytes, TextEncoding encoding) {
    if (encoding == TextEncoding::Gb18030) {
        return FromGb18030(bytes);
    }
    // A file marked UTF-8 may still hold a stray byte: it shows as U+FFFD, so what comes out is
    // always UTF-8.
    std::string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::size_t length = Utf8SequenceLength(bytes);
        if (length == 0) {
            text += kReplacement;
            bytes.remove_prefix(1);
        } else {
            text.append(bytes.substr(0, length));
            bytes.remove_prefix(length);
        }
    }
    return text;
}

std::string NameText(std::string_view bytes) {
#ifdef _WIN32
    // Names on Windows are UTF-16 and reach kio as UTF-8; a name of two-byte characters only
    // ("café") is no GBK there.
    return DecodeText(bytes, TextEncoding::Utf8);
#else
    return DecodeText(bytes, DecideTextEncoding(bytes));
#endif
}

std::string EntryDisplayText(std::string_view bytes) {
    if (IsUtf8(bytes)) {
        return std::string(bytes);
    }
    return FromGb18030(bytes);
}

} // namespace kio
