#include "ThreeBReader.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <numbers>

namespace kio::drawing {

namespace {

struct Failure {
    ThreeBError error;
};

constexpr double kQuarter = std::numbers::pi / 2;

// Quadrant signs: 1 (+,+), 2 (-,+), 3 (-,-), 4 (+,-).
Vec2 InQuadrant(double x, double y, int quadrant) {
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
    void Expect(char c, const char* what) {
        if (Peek() != c)
            Fail(what);
        ++m_pos;
    }
    // Up to 12 digits, blanks allowed between them as some CAM programs write them; none means 0.
    double Digits() {
        double value = 0;
        int count = 0;
        while (std::isdigit(static_cast<unsigned char>(Peek()))) {
            if (++count > 12)
                Fail("a number of at most 12 digits");
            value = value * 10 + (m_text[m_pos++] - '0');
        }
        return value;
    }
    [[noreturn]] void Fail(const std::string& expected) {
        SkipBlanks();
        std::string found =
            m_pos < m_text.size() ? "\"" + std::string(m_text.substr(m_pos, 12)) + "\"" : "the line's end";
        throw Failure{{m_line, m_pos + 1, expected + ", found " + found}};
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
        std::size_t line = 0;
        for (std::size_t pos = 0; pos <= bytes.size() && !m_ended;) {
            const std::size_t nl = bytes.find('\n', pos);
            const std::size_t end = nl == std::string_view::npos ? bytes.size() : nl;
            ReadLine(bytes.substr(pos, end - pos), ++line);
            pos = end + 1;
        }
        if (!m_ended)
            m_model.warnings.emplace_back("the program has no end mark DD (it may be cut short)");
        if (!m_cutting)
            m_model.warnings.emplace_back("moves after the last stop D were taken as a jump (not cut)");
        return std::move(m_model);
    }

private:
    void ReadLine(std::string_view text, std::size_t line) {
        LineScanner s(text, line);
        const char first = s.Peek();
        if (first == '\0' || first == ';' || first == '#' || first == '(' || first == '/' || first == '%')
            return;
        if (first == 'N' && std::isdigit(static_cast<unsigned char>(s.Peek(1)))) {
            s.Expect('N', "N");
            s.Digits();
            if (s.Peek() == ':')
                s.Expect(':', ":");
        }
        while (!s.AtEnd() && !m_ended) {
            if (s.Peek() == 'D') {
                s.Expect('D', "D");
                if (s.Peek() == 'D') {
                    s.Expect('D', "D");
                    m_ended = true;
                } else {
                    m_cutting = !m_cutting;
                    ++m_path;
                }
                continue;
            }
            Command(s, line);
        }
    }

    void Command(LineScanner& s, std::size_t line) {
        const std::size_t column = s.Column();
        s.Expect('B', "B (a 3B command), D or DD");
        const double x = s.Digits();
        s.Expect('B', "the second B word");
        const double y = s.Digits();
        s.Expect('B', "the third B word (the count length J)");
        const double count = s.Digits();
        s.Expect('G', "the count direction GX or GY");
        const char axis = s.Peek();
        if (axis != 'X' && axis != 'Y')
            s.Fail("the count direction GX or GY");
        s.Expect(axis, "X or Y");
        const char kind = s.Peek();
        bool arc = false, ccw = false;
        if (kind == 'L') {
            s.Expect('L', "L");
        } else if ((kind == 'S' || kind == 'N') && s.Peek(1) == 'R') {
            s.Expect(kind, "SR or NR");
            s.Expect('R', "R");
            arc = true;
            ccw = kind == 'N';
        } else {
            s.Fail("L1-L4, SR1-SR4 or NR1-NR4");
        }
        const char q = s.Peek();
        if (q < '1' || q > '4')
            s.Fail("a quadrant 1 to 4");
        s.Expect(q, "a quadrant");
        const int quadrant = q - '0';
        const bool countX = axis == 'X';
        Piece piece;
        piece.source = line;
        piece.path = m_path;
        Vec2 end;
        if (!arc) {
            Vec2 d = InQuadrant(x, y, quadrant);
            if (x == 0 && y == 0) {
                static constexpr Vec2 kAxis[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
                d = count * kAxis[quadrant - 1];
            } else {
                const double along = countX ? x : y;
                if (along == 0)
                    throw Failure{{line, column, "a line counted along the axis it moves on (B x or B y is 0)"}};
                d = (count / along) * d;
            }
            end = m_pos + d;
            piece.shape = Line{m_pos, end};
        } else {
            const Vec2 start = InQuadrant(x, y, quadrant);
            const double radius = Norm(start);
            if (radius == 0)
                throw Failure{{line, column, "an arc whose start point is away from its centre (B x, B y not both 0)"}};
            const double sweep = ThreeBArcSweep(start, ccw, countX, count);
            if (std::isinf(sweep))
                throw Failure{{line, column, "a count length J no longer than the whole circle (4 x radius)"}};
            const Vec2 center = m_pos - start;
            const double a0 = std::atan2(start.y, start.x);
            piece.shape = Arc{center, radius, a0, sweep};
            end = center + radius * Vec2{std::cos(a0 + sweep), std::sin(a0 + sweep)};
        }
        if (m_cutting && count > 0)
            m_model.pieces.push_back(std::move(piece));
        m_pos = end;
    }

    Model m_model;
    Vec2 m_pos;
    int m_path = 0;
    bool m_cutting = true;
    bool m_ended = false;
};

} // namespace

double ThreeBArcSweep(Vec2 start, bool counterClockwise, bool countX, double count) {
    const double radius = Norm(start);
    const auto coord = [&](double a) { return radius * (countX ? std::cos(a) : std::sin(a)); };
    const double a0 = std::atan2(start.y, start.x);
    double a = a0;
    double remaining = count;
    // Inside a quarter the count coordinate is monotonic: find the quarter where the count ends,
    // then the angle inside it.
    const double limit = a0 + (counterClockwise ? 2 : -2) * std::numbers::pi;
    for (int step = 0; step < 5; ++step) {
        const double k = a / kQuarter;
        double next = (counterClockwise ? std::floor(k + 1e-9) + 1 : std::ceil(k - 1e-9) - 1) * kQuarter;
        if (counterClockwise ? next > limit : next < limit)
            next = limit;
        const double c0 = coord(a), c1 = coord(next);
        const double change = std::abs(c1 - c0);
        // Near a quarter's end the count coordinate hardly moves: an end there is the boundary.
        if (std::abs(remaining - change) <= 1e-9 * radius)
            return next - a0;
        if (remaining < change) {
            const double target = c0 + (c1 > c0 ? 1 : -1) * remaining;
            double lo = a, hi = next;
            for (int i = 0; i < 200; ++i) {
                const double mid = 0.5 * (lo + hi);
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
    return -std::numeric_limits<double>::infinity();
}

bool LooksLikeThreeB(std::string_view bytes) {
    for (std::size_t pos = 0, lines = 0; pos < bytes.size() && lines < 50; ++lines) {
        const std::size_t nl = bytes.find('\n', pos);
        LineScanner s(bytes.substr(pos, (nl == std::string_view::npos ? bytes.size() : nl) - pos), lines + 1);
        pos = nl == std::string_view::npos ? bytes.size() : nl + 1;
        char first = s.Peek();
        if (first == '\0' || first == ';' || first == '#' || first == '(' || first == '%')
            continue;
        if (first == 'N' && std::isdigit(static_cast<unsigned char>(s.Peek(1)))) {
            s.Expect('N', "N");
            try {
                s.Digits();
            } catch (const Failure&) {
                return false;
            }
            if (s.Peek() == ':')
                s.Expect(':', ":");
            first = s.Peek();
        }
        return first == 'B';
    }
    return false;
}

std::variant<Model, ThreeBError> ReadThreeB(std::string_view bytes) {
    try {
        return Program().Run(bytes);
    } catch (const Failure& failure) {
        return failure.error;
    }
}

} // namespace kio::drawing
