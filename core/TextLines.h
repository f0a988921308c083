#pragma once
// The one line splitter of the text readers: lines end with LF or CR LF, the last may end
// without one, and an empty text has no lines. Views into the text, never copies.

#include <cstddef>
#include <string_view>

namespace kio {

class TextLines {
public:
    explicit TextLines(std::string_view text) : m_rest(text) {}

    // The next line without its line end; false after the last.
    bool Next(std::string_view& line) {
        if (m_rest.empty())
            return false;
        const std::size_t end = m_rest.find('\n');
        line = m_rest.substr(0, end);
        m_rest.remove_prefix(end == std::string_view::npos ? m_rest.size() : end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        ++m_number;
        return true;
    }
    // The number of the line Next gave last, counted from 1.
    std::size_t Number() const { return m_number; }

private:
    std::string_view m_rest;
    std::size_t m_number = 0;
};

} // namespace kio
