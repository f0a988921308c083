/*
 * Reads delimited text into rows of cells that know their line and column, and quotes single cells
 * for writing. ReadCsv drops a byte-order mark, then a CsvReader picks the separator from the
 * first line and moves one position forward through the bytes. Reading stops at the first fault,
 * and then only the problem comes back, no rows.
 */
#include "CsvText.h"

#include <array>
#include <optional>

namespace kio {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The separator the first line uses most, quoted text not counted; ',' when it uses none.
char DetectSeparator(std::string_view bytes) {
    constexpr std::array<char, 3> kCandidates = {'\t', ';', ','};
    std::array<int, 3> counts{};
    bool quoted = false;
    for (const char c : bytes) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == '\n' || c == '\r'))
            break;
        for (std::size_t i = 0; i < kCandidates.size(); ++i)
            counts[i] += !quoted && c == kCandidates[i] ? 1 : 0;
    }
    // Starting from the comma with a strict comparison lets the comma win ties; a;b;c,d counts two
    // semicolons to one comma and so picks the semicolon.
    std::size_t best = 2;
    for (std::size_t i = 0; i < kCandidates.size(); ++i)
        if (counts[i] > counts[best])
            best = i;
    return kCandidates[best];
}

class CsvReader {
public:
    explicit CsvReader(std::string_view bytes) : m_bytes(bytes), m_separator(DetectSeparator(bytes)) {}

    std::variant<std::vector<CsvRow>, CsvProblem> Read() {
        std::vector<CsvRow> rows;
        while (m_pos < m_bytes.size()) {
            CsvRow row{m_line, {}};
            for (;;) {
                CsvCell cell{{}, Column()};
                if (Peek() == '"') {
                    if (auto problem = ReadQuoted(cell.text))
                        return *problem;
                } else {
                    while (m_pos < m_bytes.size() && !AtSeparator() && !AtLineEnd())
                        cell.text += m_bytes[m_pos++];
                }
                row.cells.push_back(std::move(cell));
                if (AtSeparator()) {
                    ++m_pos;
                    continue;
                }
                // Only a quoted cell can end here, with text behind its closing quote as in "a"b;
                // an unquoted one runs on to a separator or line end.
                if (m_pos < m_bytes.size() && !AtLineEnd())
                    return CsvProblemAt(m_line, Column(), FindingCode::CsvSeparatorExpected);
                SkipLineEnd();
                break;
            }
            // Drops a line whose single cell is empty, while a line with just a separator has two
            // cells and stays.
            if (row.cells.size() > 1 || !row.cells.front().text.empty())
                rows.push_back(std::move(row));
        }
        return rows;
    }

private:
    // A zero byte in the text looks like the end here, so the loops test m_pos as well.
    char Peek() const { return m_pos < m_bytes.size() ? m_bytes[m_pos] : '\0'; }
    bool AtSeparator() const { return Peek() == m_separator; }
    // A CR counts only before LF or at the very end of the text; elsewhere it is cell text.
    bool AtLineEnd() const {
        return Peek() == '\n' || (Peek() == '\r' && m_pos + 1 < m_bytes.size() && m_bytes[m_pos + 1] == '\n') ||
               (Peek() == '\r' && m_pos + 1 == m_bytes.size());
    }
    int Column() const { return static_cast<int>(m_pos - m_lineStart) + 1; }

    void SkipLineEnd() {
        if (Peek() == '\r')
            ++m_pos;
        if (Peek() == '\n')
            ++m_pos;
        NewLine();
    }
    void NewLine() {
        ++m_line;
        m_lineStart = m_pos;
    }

    // A quoted cell may hold separators, quotes written twice and line ends.
    std::optional<CsvProblem> ReadQuoted(std::string& text) {
        // Kept from the opening quote, because line ends inside the cell move m_line and
        // m_lineStart.
        const int line = m_line;
        const int column = Column();
        ++m_pos;
        for (;;) {
            if (m_pos >= m_bytes.size())
                return CsvProblemAt(line, column, FindingCode::CsvQuoteNotClosed);
            const char c = m_bytes[m_pos++];
            if (c == '"') {
                if (Peek() != '"')
                    return std::nullopt;
                ++m_pos;
            }
            text += c;
            if (c == '\n')
                NewLine();
        }
    }

    std::string_view m_bytes;
    char m_separator;
    std::size_t m_pos = 0;
    std::size_t m_lineStart = 0;
    int m_line = 1;
};

} // namespace

CsvProblem CsvProblemAt(int line, int column, FindingCode code, std::vector<std::string> values, std::string field) {
    CsvProblem problem{code, std::move(values),
                       LinePosition(static_cast<std::size_t>(line), static_cast<std::size_t>(column))};
    problem.position.field = std::move(field);
    return problem;
}

std::variant<std::vector<CsvRow>, CsvProblem> ReadCsv(std::string_view bytes) {
    if (bytes.starts_with(kByteOrderMark))
        bytes.remove_prefix(kByteOrderMark.size());
    return CsvReader(bytes).Read();
}

std::string CsvField(std::string_view text) {
    // Quotes for each separator the reader can detect, not just the comma; 5" becomes "5""".
    const bool plain = text.find_first_of(std::string_view(",;\t\"\r\n")) == std::string_view::npos &&
                       (text.empty() || (text.front() != ' ' && text.back() != ' '));
    if (plain)
        return std::string(text);
    std::string field = "\"";
    for (const char c : text) {
        field += c;
        if (c == '"')
            field += '"';
    }
    return field + '"';
}

} // namespace kio
