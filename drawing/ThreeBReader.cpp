/*
 * Reads a 3B program into a Model of line and arc pieces. ReadThreeB runs a fresh Program, which
 * takes the text line by line and lets a LineScanner split each line into commands. The wire's
 * position, the path number and the cutting state carry over from one command to the next, so
 * commands must be handled in file order. A syntax error is thrown as a Failure from any depth and
 * becomes ReadThreeB's return value.
 */
#include "ThreeBReader.h"

#include "TextLines.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <numbers>

namespace kio::drawing {

namespace {

// Wraps the finding so that it can be thrown and caught as a type of its own; ReadThreeB and
// LooksLikeThreeB catch it.
struct Failure {
    ThreeBError error;
};

constexpr double kQuarter = std::numbers::pi / 2;

// Quadrant signs: 1 (+,+), 2 (-,+), 3 (-,-), 4 (+,-).
Vec2 InQuadrant(double x, double y, int quadrant) {
    // x and y come as sizes without a sign, and the quadrant supplies it: (3, 4) in quadrant 2 is
    // (-3, 4).
    const double sx = quadrant == 1 || quadrant == 4 ? 1 : -1;
    const double sy = quadrant == 1 || quadrant == 2 ? 1 : -1;
    return {sx * x, sy * y};
}

class LineScanner {
public:
    LineScanner(std::string_view text, std::size_t line) : m_text(text), m_line(line) {}

    void SkipBlanks() {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t' || m_text[m_pos] == '\r'))
            ++m_pos;
    }
    bool AtEnd() {
        SkipBlanks();
        return m_pos >= m_text.size();
    }
    // Moves past blanks before it looks, so afterwards m_pos stands on the character returned and
    // the callers can step over it with one increment. Letters come back in upper case, and the
    // line's end as '\0'. `ahead` counts characters that are not blank: at "n r2", Peek(1) is 'R'.
    char Peek(std::size_t ahead = 0) {
        SkipBlanks();
        std::size_t p = m_pos;
        for (std::size_t i = 0; i < ahead && p < m_text.size(); ++i) {
            ++p;
            while (p < m_text.size() && (m_text[p] == ' ' || m_text[p] == '\t'))
                ++p;
        }
        return p < m_text.size() ? static_cast<char>(std::toupper(static_cast<unsigned char>(m_text[p]))) : '\0';
    }
    void Expect(char c, FindingCode what) {
        if (Peek() != c)
            Fail(what);
        ++m_pos;
    }
    // A symbol that Peek has seen already.
    void Take(char c) {
        if (Peek() != c)
            Fail(FindingCode::ThreeBSymbol, {std::string(1, c)});
        ++m_pos;
    }
    // Up to 12 digits, blanks allowed between them as some CAM programs write them; none means 0.
    double Digits() {
        double value = 0;
        int count = 0;
        while (std::isdigit(static_cast<unsigned char>(Peek()))) {
            // Twelve digits stay far below 2^53, so the double holds the number exactly. Leading
            // zeros count as digits too.
            if (++count > 12)
                Fail(FindingCode::ThreeBDigits);
            value = value * 10 + (m_text[m_pos++] - '0');
        }
        return value;
    }
    // The found text goes last among the values; empty for the line's end.
    [[noreturn]] void Fail(FindingCode expected, std::vector<std::string> values = {}) {
        // Blanks go first so that the column, counted from 1, points at the text that was not
        // expected.
        SkipBlanks();
        values.emplace_back(m_pos < m_text.size() ? m_text.substr(m_pos, 12) : std::string_view());
        throw Failure{{expected, std::move(values), LinePosition(m_line, m_pos + 1)}};
    }
    std::size_t Column() const { return m_pos + 1; }

private:
    std::string_view m_text;
    std::size_t m_line;
    std::size_t m_pos = 0;
};

class Program {
public:
    Model Run(std::string_view bytes) {
        m_model.unitScale = 0.001;
        TextLines lines(bytes);
        std::string_view text;
        // After DD no further line is read, so whatever follows the end is not checked.
        while (!m_ended && lines.Next(text))
            ReadLine(text, lines.Number());
        if (!m_ended)
            m_model.warnings.push_back({FindingCode::ThreeBNoEnd, {}, {}});
        if (!m_cutting)
            m_model.warnings.push_back({FindingCode::ThreeBJumpAtEnd, {}, {}});
        // Moves the model out, so a Program serves for one run only.
        return std::move(m_model);
    }

private:
    void ReadLine(std::string_view text, std::size_t line) {
        LineScanner s(text, line);
        const char first = s.Peek();
        if (first == '\0' || first == ';' || first == '#' || first == '(' || first == '/' || first == '%')
            return;
        // The digit after N tells a block number from other text starting with N, which is left
        // for Command to reject.
        if (first == 'N' && std::isdigit(static_cast<unsigned char>(s.Peek(1)))) {
            s.Take('N');
            s.Digits();
            if (s.Peek() == ':')
                s.Take(':');
        }
        while (!s.AtEnd() && !m_ended) {
            if (s.Peek() == 'D') {
                s.Take('D');
                // Peek passes over blanks, so "D D" on one line also ends the program.
                if (s.Peek() == 'D') {
                    s.Take('D');
                    m_ended = true;
                } else {
                    // Each stop switches between cutting and jumping and starts a new number: cut
                    // paths get 0, 2, 4 and the jumps between them 1, 3, 5.
                    m_cutting = !m_cutting;
                    ++m_path;
                }
                continue;
            }
            Command(s, line);
        }
    }

    void Command(LineScanner& s, std::size_t line) {
        // ReadLine has already skipped the blanks, so this is the column of the command's first B.
        // Errors about the command as a whole are reported there.
        const std::size_t column = s.Column();
        s.Expect('B', FindingCode::ThreeBCommand);
        const double x = s.Digits();
        s.Expect('B', FindingCode::ThreeBSecondB);
        const double y = s.Digits();
        s.Expect('B', FindingCode::ThreeBThirdB);
        const double count = s.Digits();
        s.Expect('G', FindingCode::ThreeBDirection);
        const char axis = s.Peek();
        if (axis != 'X' && axis != 'Y')
            s.Fail(FindingCode::ThreeBDirection);
        s.Take(axis);
        const char kind = s.Peek();
        bool arc = false, ccw = false;
        if (kind == 'L') {
            s.Take('L');
        } else if ((kind == 'S' || kind == 'N') && s.Peek(1) == 'R') {
            s.Take(kind);
            s.Take('R');
            arc = true;
            ccw = kind == 'N';
        } else {
            s.Fail(FindingCode::ThreeBMoveKind);
        }
        const char q = s.Peek();
        if (q < '1' || q > '4')
            s.Fail(FindingCode::ThreeBQuadrant);
        s.Take(q);
        const int quadrant = q - '0';
        const bool countX = axis == 'X';
        Piece piece;
        piece.source = line;
        piece.path = m_path;
        Vec2 end;
        if (!arc) {
            Vec2 d = InQuadrant(x, y, quadrant);
            if (x == 0 && y == 0) {
                // With x and y both zero the line runs along an axis, the quadrant digit gives its
                // direction and the count its length: L2 with count 5000 moves by (0, 5000).
                static constexpr Vec2 kAxis[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
                d = count * kAxis[quadrant - 1];
            } else {
                // x and y give only the slope; the line is stretched until its count coordinate
                // has moved by count. With x 1, y 2, count 4000 and GX the factor is 4000, giving
                // (4000, 8000). A zero count coordinate would mean dividing by zero, so it is
                // refused.
                const double along = countX ? x : y;
                if (along == 0)
                    throw Failure{{FindingCode::ThreeBLineAxis, {}, LinePosition(line, column)}};
                d = (count / along) * d;
            }
            end = m_pos + d;
            piece.shape = Line{m_pos, end};
        } else {
            // For an arc, x and y are the start point seen from the centre, so the centre is found
            // by stepping back from the present position.
            const Vec2 start = InQuadrant(x, y, quadrant);
            const double radius = Norm(start);
            if (radius == 0)
                throw Failure{{FindingCode::ThreeBArcStart, {}, LinePosition(line, column)}};
            const double sweep = ThreeBArcSweep(start, ccw, countX, count);
            if (std::isinf(sweep))
                throw Failure{{FindingCode::ThreeBArcCount, {}, LinePosition(line, column)}};
            const Vec2 center = m_pos - start;
            const double a0 = std::atan2(start.y, start.x);
            piece.shape = Arc{center, radius, a0, sweep};
            end = center + radius * Vec2{std::cos(a0 + sweep), std::sin(a0 + sweep)};
        }
        // Moves made during a jump and moves with count 0 leave no piece.
        if (m_cutting && count > 0)
            m_model.pieces.push_back(std::move(piece));
        // Updated for jumps as well, or the next path would start in the wrong place.
        m_pos = end;
    }

    Model m_model;
    Vec2 m_pos;
    int m_path = 0;
    bool m_cutting = true;
    bool m_ended = false;
};

} // namespace

// Goes quarter by quarter, taking each quarter's travel off the count until the rest fits into
// one. With start (5000, 0), counter-clockwise, GX and count 15000, three quarters use up 5000
// each and the sweep is 3π/2. The radius must not be zero; Command checks that first.
double ThreeBArcSweep(Vec2 start, bool counterClockwise, bool countX, double count) {
    const double radius = Norm(start);
    const auto coord = [&](double a) { return radius * (countX ? std::cos(a) : std::sin(a)); };
    const double a0 = std::atan2(start.y, start.x);
    double a = a0;
    double remaining = count;
    // Inside a quarter the count coordinate is monotonic: find the quarter where the count ends,
    // then the angle inside it.
    const double limit = a0 + (counterClockwise ? 2 : -2) * std::numbers::pi;
    // A start inside a quarter meets five stretches: the rest of its own quarter, three whole ones
    // and the part before the start.
    for (int step = 0; step < 5; ++step) {
        const double k = a / kQuarter;
        // The 1e-9 treats an angle a rounding error short of a boundary as being on it, so that no
        // step is spent on a sliver.
        double next = (counterClockwise ? std::floor(k + 1e-9) + 1 : std::ceil(k - 1e-9) - 1) * kQuarter;
        if (counterClockwise ? next > limit : next < limit)
            next = limit;
        const double c0 = coord(a), c1 = coord(next);
        const double change = std::abs(c1 - c0);
        // Near a quarter's end the count coordinate hardly moves: an end there is the boundary.
        if (std::abs(remaining - change) <= 1e-9 * radius)
            return next - a0;
        if (remaining < change) {
            // The coordinate may rise or fall in this quarter, so the target lies on the side it
            // moves to. From (5000, 0) with GX and count 2500, counter-clockwise, it is x = 2500,
            // at an angle of π/3.
            const double target = c0 + (c1 > c0 ? 1 : -1) * remaining;
            double lo = a, hi = next;
            for (int i = 0; i < 200; ++i) {
                const double mid = 0.5 * (lo + hi);
                // Stops once no double lies between the two ends. For a clockwise arc hi is below
                // lo, which halving does not mind.
                if (mid == lo || mid == hi)
                    break;
                if (std::abs(coord(mid) - c0) < std::abs(target - c0))
                    lo = mid;
                else
                    hi = mid;
            }
            return 0.5 * (lo + hi) - a0;
        }
        remaining -= change;
        a = next;
        if (a == limit)
            break;
    }
    // Clockwise sweeps are negative too, so callers must test for infinity, not for the sign.
    return -std::numeric_limits<double>::infinity();
}

bool LooksLikeThreeB(std::string_view bytes) {
    TextLines lines(bytes);
    std::string_view text;
    while (lines.Number() < 50 && lines.Next(text)) {
        LineScanner s(text, lines.Number());
        char first = s.Peek();
        if (first == '\0' || first == ';' || first == '#' || first == '(' || first == '%')
            continue;
        if (first == 'N' && std::isdigit(static_cast<unsigned char>(s.Peek(1)))) {
            s.Take('N');
            // A block number with too many digits makes Digits throw, which here just means "not
            // 3B".
            try {
                s.Digits();
            } catch (const Failure&) {
                return false;
            }
            if (s.Peek() == ':')
                s.Take(':');
            first = s.Peek();
        }
        return first == 'B';
    }
    return false;
}

std::variant<Model, ThreeBError> ReadThreeB(std::string_view bytes) {
    // On a failure the pieces read so far are dropped with the Program, so the caller gets a whole
    // model or an error.
    try {
        return Program().Run(bytes);
    } catch (const Failure& failure) {
        return failure.error;
    }
}

} // namespace kio::drawing
