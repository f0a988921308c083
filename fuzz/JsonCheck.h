/*
 * Recursive-descent validator that accepts or refuses a text without building a tree. IsObject
 * starts Value at depth 0; Value picks a reader from the next byte, and Object and Array call back
 * into Value one level deeper. They share the cursor m_pos, which is not restored on failure, so a
 * false result ends the whole read. TopNames is meaningful once IsObject has returned true.
 */
#pragma once
// A strict check of JSON text (RFC 8259, UTF-8) for the estimator's harness.

#include <cstddef>
#include <set>
#include <string>
#include <string_view>

namespace kio::fuzz {

// Reads one JSON value; records the member names of the outermost object.
class JsonCheck {
public:
    explicit JsonCheck(std::string_view text) : m_text(text) {}

    // True when the whole text is one JSON object, white space around it allowed.
    bool IsObject() {
        // The cursor is never rewound, so an instance serves one call: after a success, a second
        // call starts at the end of the text and returns false.
        SkipSpace();
        if (Peek() != '{' || !Value(0))
            return false;
        // Value stops right after the closing brace, so "{} x" leaves the cursor on x and is
        // refused below.
        SkipSpace();
        return m_pos == m_text.size();
    }

    const std::set<std::string>& TopNames() const { return m_topNames; }

private:
    // Bounds the recursion, and so the stack, on deeply nested input. The outermost object is
    // depth 0 and depth 32 is still read, so 33 containers can nest if the innermost is empty.
    static constexpr int kMaxDepth = 32;

    // A NUL byte in the text looks the same as its end here; AtEnd tells them apart.
    char Peek() const { return m_pos < m_text.size() ? m_text[m_pos] : '\0'; }
    bool AtEnd() const { return m_pos >= m_text.size(); }
    bool Take(char c) {
        if (AtEnd() || m_text[m_pos] != c)
            return false;
        ++m_pos;
        return true;
    }
    void SkipSpace() {
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r'))
            ++m_pos;
    }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    bool Digits() {
        const std::size_t start = m_pos;
        while (!AtEnd() && IsDigit(Peek()))
            ++m_pos;
        return m_pos > start;
    }
    bool Word(std::string_view word) {
        // Near the end substr returns fewer characters, so a cut-off "tru" simply compares
        // unequal.
        if (m_text.substr(m_pos, word.size()) != word)
            return false;
        m_pos += word.size();
        return true;
    }

    bool Value(int depth) {
        if (depth > kMaxDepth)
            return false;
        SkipSpace();
        switch (Peek()) {
        case '{':
            return Object(depth);
        case '[':
            return Array(depth);
        case '"':
            return String(nullptr);
        case 't':
            return Word("true");
        case 'f':
            return Word("false");
        case 'n':
            return Word("null");
        default:
            // Any other byte, or the end of the text, fails in Number for lack of a digit.
            return Number();
        }
    }

    bool Object(int depth) {
        Take('{');
        SkipSpace();
        if (Take('}'))
            return true;
        do {
            SkipSpace();
            std::string name;
            if (!String(&name))
                return false;
            if (depth == 0)
                m_topNames.insert(name);
            SkipSpace();
            if (!Take(':') || !Value(depth + 1))
                return false;
            SkipSpace();
        } while (Take(','));
        return Take('}');
    }

    bool Array(int depth) {
        Take('[');
        SkipSpace();
        if (Take(']'))
            return true;
        do {
            // After a comma a value is required, so "[1,]" fails here on the bracket.
            if (!Value(depth + 1))
                return false;
            SkipSpace();
        } while (Take(','));
        return Take(']');
    }

    bool Number() {
        Take('-');
        // A leading zero stands alone: for "01" the cursor stops on 1, which the caller then
        // refuses.
        if (!Take('0') && !Digits())
            return false;
        if (Take('.') && !Digits())
            return false;
        if (Take('e') || Take('E')) {
            if (!Take('+'))
                Take('-');
            if (!Digits())
                return false;
        }
        return true;
    }

    // The raw bytes of the string go to name when given; escapes are checked, not decoded.
    bool String(std::string* name) {
        if (!Take('"'))
            return false;
        while (!AtEnd()) {
            const auto byte = static_cast<unsigned char>(m_text[m_pos]);
            if (byte == '"') {
                ++m_pos;
                return true;
            }
            if (byte < 0x20)
                return false;
            const std::size_t start = m_pos;
            if (byte == '\\') {
                ++m_pos;
                if (!Escape())
                    return false;
            } else if (!Utf8Sequence()) {
                return false;
            }
            if (name)
                name->append(m_text.substr(start, m_pos - start));
        }
        return false;
    }

    bool Escape() {
        if (Take('u')) {
            for (int i = 0; i < 4; ++i) {
                const char c = Peek();
                if (!IsDigit(c) && !(c >= 'a' && c <= 'f') && !(c >= 'A' && c <= 'F'))
                    return false;
                ++m_pos;
            }
            return true;
        }
        if (AtEnd() || std::string_view("\"\\/bfnrt").find(Peek()) == std::string_view::npos)
            return false;
        ++m_pos;
        return true;
    }

    // One well-formed UTF-8 sequence: no overlong forms, no surrogates, nothing beyond U+10FFFF.
    bool Utf8Sequence() {
        const auto at = [&](std::size_t i) {
            // Past the end this gives 0, which is below every continuation byte's range, so a
            // truncated sequence is refused without reading outside the text.
            return m_pos + i < m_text.size() ? static_cast<unsigned char>(m_text[m_pos + i]) : 0;
        };
        const unsigned char lead = at(0);
        std::size_t length = 1;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead < 0x80) {
            length = 1;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // The lead byte narrows only the second byte: E0 80 would be overlong, ED A0 would
            // begin a surrogate, and F4 90 would exceed U+10FFFF.
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        for (std::size_t i = 1; i < length; ++i) {
            const unsigned char byte = at(i);
            if (byte < (i == 1 ? low : 0x80) || byte > (i == 1 ? high : 0xBF))
                return false;
        }
        m_pos += length;
        return true;
    }

    // A view, not a copy: the caller's buffer must outlive the reading.
    std::string_view m_text;
    std::size_t m_pos = 0;
    std::set<std::string> m_topNames;
};

} // namespace kio::fuzz
