// The start-up file reader on any bytes: every entry and caption is a token of 1 to 59 bytes
// without white space, nothing after the first end key or the first 0x1A byte counts, and how
// the tokens are separated does not matter.

#include "FuzzCheck.h"
#include "StartupFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsToken(const std::string& text) {
    return !text.empty() && text.size() <= kio::kMaxTokenBytes &&
           std::none_of(text.begin(), text.end(), [](char c) { return IsSpace(c) || c == '\x1A'; });
}

// The tokens of the text up to its first 0x1A byte, each with the offset just past its end.
struct Token {
    std::string_view text;
    std::size_t end;
};

std::vector<Token> Tokens(std::string_view text) {
    text = text.substr(0, text.find('\x1A'));
    std::vector<Token> tokens;
    std::size_t pos = 0;
    while (true) {
        while (pos < text.size() && IsSpace(text[pos]))
            ++pos;
        if (pos == text.size())
            return tokens;
        const std::size_t start = pos;
        while (pos < text.size() && !IsSpace(text[pos]))
            ++pos;
        tokens.push_back({text.substr(start, pos - start), pos});
    }
}

// Just enough of a key to tell an end key, a key with a value and a lone key apart: the sign and
// the leading digits of the token's first 59 bytes, with the size capped.
long long KeyOf(std::string_view token) {
    token = token.substr(0, kio::kMaxTokenBytes);
    std::size_t i = 0;
    const bool negative = !token.empty() && token[0] == '-';
    if (!token.empty() && (token[0] == '-' || token[0] == '+'))
        ++i;
    long long magnitude = 0;
    for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i)
        magnitude = std::min(magnitude * 10 + (token[i] - '0'), 1000LL);
    return negative ? -magnitude : magnitude;
}

// Where reading has to stop: just past the first token that stands where a key is expected and
// is an end key; otherwise the whole text.
std::size_t ReadingEnd(const std::vector<Token>& tokens, std::size_t textSize) {
    bool valueNext = false;
    for (const Token& token : tokens) {
        if (valueNext) {
            valueNext = false;
            continue;
        }
        const long long key = KeyOf(token.text);
        if (key >= kio::kFirstEndKey)
            return token.end;
        valueNext = key >= 0 && key < kio::kFirstCaptionKey + kio::kCaptionKeyCount;
    }
    return textSize;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const kio::StartupSettings settings = kio::ParseStartupText(text);

    for (const auto& list : settings.lists)
        KIO_FUZZ_REQUIRE(std::all_of(list.begin(), list.end(), IsToken));
    for (const auto& caption : settings.captions)
        KIO_FUZZ_REQUIRE(!caption || IsToken(*caption));

    const std::vector<Token> tokens = Tokens(text);
    const std::size_t end = ReadingEnd(tokens, text.size());
    KIO_FUZZ_REQUIRE(kio::ParseStartupText(text.substr(0, end)) == settings);

    // The same tokens laid out afresh: other white space before the first (but not before a
    // byte-order mark, which must stay at the start to count), CR LF after each.
    std::string relaid = text.starts_with("\xEF\xBB\xBF") ? "" : "\t\v ";
    for (const Token& token : tokens) {
        if (token.end > end)
            break;
        relaid.append(token.text);
        relaid += "\r\n";
    }
    KIO_FUZZ_REQUIRE(kio::ParseStartupText(relaid) == settings);
    return 0;
}
