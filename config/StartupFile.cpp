#include "StartupFile.h"

#include "ReadFile.h"

#include <algorithm>

namespace kio {
namespace {

constexpr int kEndOfText = -1;
constexpr int kTextEndByte = 0x1A;

bool IsSpace(int byte) {
    return byte == 0x20 || (byte >= 0x09 && byte <= 0x0D);
}

// Like atoi, but a number beyond the 32-bit range saturates instead of being undefined.
int StartupKey(std::string_view token) {
    std::size_t i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
        negative = token[i] == '-';
        ++i;
    }
    constexpr long long kLimit = 1LL << 31;
    long long magnitude = 0;
    for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
        magnitude = std::min(magnitude * 10 + (token[i] - '0'), kLimit);
    }
    return static_cast<int>(negative ? -magnitude : std::min(magnitude, kLimit - 1));
}

// Follows a byte sequence and tells whether it is well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF) without keeping the bytes.
class Utf8Check {
public:
    void Add(unsigned char byte) {
        if (!m_valid) {
            return;
        }
        if (m_pending > 0) {
            m_valid = byte >= m_low && byte <= m_high;
            m_low = 0x80;
            m_high = 0xBF;
            --m_pending;
            return;
        }
        if (byte < 0x80) {
            return;
        }
        if (byte >= 0xC2 && byte <= 0xDF) {
            m_pending = 1;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            m_pending = 2;
            m_low = byte == 0xE0 ? 0xA0 : 0x80;
            m_high = byte == 0xED ? 0x9F : 0xBF;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            m_pending = 3;
            m_low = byte == 0xF0 ? 0x90 : 0x80;
            m_high = byte == 0xF4 ? 0x8F : 0xBF;
        } else {
            m_valid = false;
        }
    }
    bool Valid() const { return m_valid && m_pending == 0; }

private:
    bool m_valid = true;
    int m_pending = 0;
    unsigned char m_low = 0x80;
    unsigned char m_high = 0xBF;
};

bool IsGbkLead(unsigned char byte) {
    return byte >= 0x81 && byte <= 0xFE;
}
bool IsGbkTrail(unsigned char byte) {
    return byte >= 0x40 && byte <= 0xFE && byte != 0x7F;
}

// The length of the longest run of whole characters within kMaxTokenBytes, given at least the
// first kMaxTokenBytes + 1 bytes of a longer token, so that a cut never splits a character.
std::size_t CutLength(std::string_view head, bool utf8) {
    std::size_t length = 0;
    if (utf8) {
        length = kMaxTokenBytes;
        while (length > 0 && (static_cast<unsigned char>(head[length]) & 0xC0) == 0x80) {
            --length;
        }
        return length;
    }
    while (length < kMaxTokenBytes) {
        const bool pair = IsGbkLead(static_cast<unsigned char>(head[length])) &&
                          IsGbkTrail(static_cast<unsigned char>(head[length + 1]));
        const std::size_t next = length + (pair ? 2 : 1);
        if (next > kMaxTokenBytes) {
            break;
        }
        length = next;
    }
    return length;
}

// Splits the bytes of a source into tokens; the text ends at the source's end or at its
// first 0x1A byte. NextByte() returns a byte 0-255 or kEndOfText.
template <class NextByte> class TokenReader {
public:
    explicit TokenReader(NextByte& nextByte) : m_nextByte(nextByte) {}

    std::optional<std::string> Next() {
        int byte = Get();
        while (IsSpace(byte)) {
            byte = Get();
        }
        if (byte == kEndOfText) {
            return std::nullopt;
        }
        // One byte beyond the limit is kept to see whether the cut falls inside a character.
        std::string token;
        Utf8Check utf8;
        for (; byte != kEndOfText && !IsSpace(byte); byte = Get()) {
            utf8.Add(static_cast<unsigned char>(byte));
            if (token.size() <= kMaxTokenBytes) {
                token.push_back(static_cast<char>(byte));
            }
        }
        if (token.size() > kMaxTokenBytes) {
            token.resize(CutLength(token, utf8.Valid()));
        }
        return token;
    }

private:
    int Get() {
        if (m_ended) {
            return kEndOfText;
        }
        const int byte = m_nextByte();
        m_ended = byte == kEndOfText || byte == kTextEndByte;
        return m_ended ? kEndOfText : byte;
    }

    NextByte& m_nextByte;
    bool m_ended = false;
};

template <class NextByte> StartupSettings ReadSettings(NextByte& nextByte) {
    TokenReader<NextByte> reader(nextByte);
    StartupSettings settings;
    while (const auto keyToken = reader.Next()) {
        const int key = StartupKey(*keyToken);
        if (key >= kFirstEndKey) {
            break;
        }
        if (key < 0 || key >= kFirstCaptionKey + kCaptionKeyCount) {
            continue;
        }
        auto value = reader.Next();
        if (!value) {
            break;
        }
        if (key < kListKeyCount) {
            settings.lists[key].push_back(std::move(*value));
        } else {
            settings.captions[key - kFirstCaptionKey] = std::move(*value);
        }
    }
    return settings;
}

} // namespace

StartupSettings ParseStartupText(std::string_view bytes) {
    std::size_t position = 0;
    auto nextByte = [&]() -> int {
        return position < bytes.size() ? static_cast<unsigned char>(bytes[position++]) : kEndOfText;
    };
    return ReadSettings(nextByte);
}

std::variant<StartupSettings, Finding> LoadStartupFile(const std::string& path) {
    const auto bytes = ReadFile(path, kMaxStartupFileBytes);
    if (const auto* error = std::get_if<ReadError>(&bytes)) {
        return ReadErrorFinding(*error, path, kMaxStartupFileBytes);
    }
    return ParseStartupText(std::get<std::string>(bytes));
}

std::optional<StartupSettings> ReadStartupFile(const std::string& path) {
    auto read = LoadStartupFile(path);
    if (auto* settings = std::get_if<StartupSettings>(&read)) {
        return std::move(*settings);
    }
    return std::nullopt;
}

} // namespace kio
