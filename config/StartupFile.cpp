#include "StartupFile.h"

#include "ReadFile.h"
#include "TableFile.h"

#include <algorithm>

namespace kio {

std::string StartupSettings::TableFileName(const std::string& machine, const std::string& wire,
                                           const std::string& material) const {
#ifdef _WIN32
    return DataFileName(Text(machine), Text(wire), Text(material));
#else
    return DataFileName(machine, wire, material);
#endif
}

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
        // One byte beyond the limit is kept to see, once the file's encoding is known, whether
        // the cut falls inside a character.
        std::string token;
        for (; byte != kEndOfText && !IsSpace(byte); byte = Get()) {
            if (token.size() <= kMaxTokenBytes) {
                token.push_back(static_cast<char>(byte));
            }
        }
        return token;
    }

    TextEncoding Encoding() const { return m_encoding.Decision(); }

private:
    int Get() {
        if (m_ended) {
            return kEndOfText;
        }
        const int byte = m_nextByte();
        m_ended = byte == kEndOfText || byte == kTextEndByte;
        if (m_ended) {
            return kEndOfText;
        }
        const char c = static_cast<char>(byte);
        m_encoding.Add(std::string_view(&c, 1));
        return byte;
    }

    NextByte& m_nextByte;
    bool m_ended = false;
    TextEncodingCheck m_encoding;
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
    settings.encoding = reader.Encoding();
    const bool utf8 = settings.encoding == TextEncoding::Utf8;
    const auto cut = [utf8](std::string& token) {
        if (token.size() > kMaxTokenBytes) {
            // A file marked UTF-8 may still hold a run of stray bytes: cut as GBK pairs then.
            const std::size_t length = CutLength(token, utf8);
            token.resize(length > 0 ? length : CutLength(token, false));
        }
    };
    for (auto& list : settings.lists) {
        std::for_each(list.begin(), list.end(), cut);
    }
    for (auto& caption : settings.captions) {
        if (caption) {
            cut(*caption);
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
