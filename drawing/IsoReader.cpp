/*
 * Interprets a G-code program into cut pieces. Each line is split into words, and the words are
 * applied as one block to a running state of position, motion, plane, units and absolute or
 * incremental mode. That state carries over from block to block, so blocks must run in file order.
 * Straight and circular cuts become pieces numbered by path, while rapid moves only shift the
 * position. A malformed line throws, and ReadIso turns the exception into its error result;
 * oddities that can be survived are collected and reported as warnings at the end.
 */
#include "IsoReader.h"

#include "TextLines.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <numbers>
#include <variant>
#include <vector>

namespace kio::drawing {

namespace {

// Carries an error out of the nested parsing calls to ReadIso, the one place that catches it.
// Pieces read up to then are dropped.
struct Failure {
    IsoError error;
};

struct Word {
    char letter = 0;
    double value = 0;
    bool point = false; // written with a decimal point
};

// The words of one block, comments removed.
std::vector<Word> ReadWords(std::string_view text, std::size_t line) {
    std::vector<Word> words;
    // The found text goes last among the values; empty for the line's end.
    const auto fail = [&](std::size_t pos, FindingCode expected, std::vector<std::string> values = {}) {
        // Quotes at most 12 characters from the failing place; the column in the position counts
        // from 1.
        values.emplace_back(pos < text.size() ? text.substr(pos, 12) : std::string_view());
        throw Failure{{expected, std::move(values), LinePosition(line, pos + 1)}};
    };
    std::size_t i = 0;
    const auto blanks = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r'))
            ++i;
    };
    blanks();
    // Only a slash at the start of the block is passed over; anywhere else it is reported as a bad
    // word.
    if (i < text.size() && text[i] == '/')
        ++i;
    while (true) {
        blanks();
        if (i >= text.size() || text[i] == ';')
            break;
        if (text[i] == '(') {
            // A comment has to close on its own line, because the text handed in is a single line.
            const std::size_t close = text.find(')', i);
            if (close == std::string_view::npos)
                fail(i, FindingCode::IsoCommentOpen);
            i = close + 1;
            continue;
        }
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
        if (letter < 'A' || letter > 'Z')
            fail(i, FindingCode::IsoWord);
        // Remembers the letter's place so that a bad number is reported at its word. Blanks
        // between letter and number are accepted, as in "X 10".
        const std::size_t at = i++;
        blanks();
        std::size_t end = i;
        if (end < text.size() && (text[end] == '+' || text[end] == '-'))
            ++end;
        std::size_t digits = 0;
        bool point = false;
        // Takes at most one decimal point. In "1.2.3" the number ends after 1.2, and the second
        // point then fails as a word.
        while (end < text.size() &&
               (std::isdigit(static_cast<unsigned char>(text[end])) || (text[end] == '.' && !point))) {
            point = point || text[end] == '.';
            digits += text[end] != '.';
            ++end;
        }
        // More than 15 digits could not be held reliably in a double. This check also guarantees
        // at least one digit, so the text below is not empty, even once a final point is removed.
        if (digits == 0 || digits > 15)
            fail(at, FindingCode::IsoNumber, {std::string(1, letter)});
        std::string_view number = text.substr(i, end - i);
        // std::from_chars does not accept a leading plus sign.
        if (number.front() == '+')
            number.remove_prefix(1);
        double value = 0;
        if (number.back() == '.') // "10." is ten
            number.remove_suffix(1);
        // Puts a zero before a leading point: ".5" is read as "0.5" and "-.5" as "-0.5".
        if (number.front() == '.' || (number.size() > 1 && number[0] == '-' && number[1] == '.')) {
            std::string fixed(number);
            fixed.insert(fixed.find('.'), 1, '0');
            std::from_chars(fixed.data(), fixed.data() + fixed.size(), value);
        } else {
            std::from_chars(number.data(), number.data() + number.size(), value);
        }
        words.push_back({letter, value, point});
        i = end;
    }
    return words;
}

// Holds the machine state for one run. Run moves the model out at the end, so an instance serves
// for one program.
class Program {
public:
    Model Run(std::string_view bytes) {
        TextLines lines(bytes);
        std::string_view text;
        while (!m_ended && lines.Next(text)) {
            const std::size_t line = lines.Number();
            // Lines starting with '%' are passed over before the words are read, since '%' is not
            // a letter and would be reported as an error.
            const std::size_t first = text.find_first_not_of(" \t\r");
            if (first != std::string_view::npos && text[first] == '%')
                continue;
            Block(ReadWords(text, line), line);
        }
        // These conditions are only noted while reading, so each gives one warning however many
        // blocks cause it.
        if (m_otherPlane)
            m_model.warnings.push_back({FindingCode::IsoOtherPlane, {}, {}});
        if (m_taper)
            m_model.warnings.push_back({FindingCode::IsoTaper, {}, {}});
        if (m_arcOff > 0)
            m_model.warnings.push_back({FindingCode::IsoArcsOffCircle, {std::to_string(m_arcOff)}, {}});
        return std::move(m_model);
    }

private:
    // Result in mm. "X1000" is 1 mm and "X1.5" is 1.5 mm; after G20, "X10000" is one inch, 25.4
    // mm.
    double Length(const Word& w) const {
        const double unit = m_inch ? 25.4 : 1.0;
        return w.point ? w.value * unit : w.value * (m_inch ? 0.0001 : 0.001) * unit;
    }

    void Block(const std::vector<Word>& words, std::size_t line) {
        const Word *x = nullptr, *y = nullptr, *i = nullptr, *j = nullptr, *r = nullptr;
        bool setPosition = false, dwell = false;
        // Coordinates are only noted here and converted after the loop, so a G20 or G91 counts for
        // the whole block even if it stands behind the X. When a letter is repeated, the last one
        // wins.
        for (const Word& w : words) {
            switch (w.letter) {
            case 'G':
                Code(w.value, setPosition, dwell);
                break;
            case 'M':
                Machine(w.value);
                break;
            case 'X':
                x = &w;
                break;
            case 'Y':
                y = &w;
                break;
            case 'I':
                i = &w;
                break;
            case 'J':
                j = &w;
                break;
            case 'R':
                r = &w;
                break;
            case 'U':
            case 'V':
                // U and V do not change the geometry; a value other than zero only raises the
                // taper warning.
                m_taper = m_taper || w.value != 0;
                break;
            default:
                break;
            }
        }
        // In a dwell block X is a time and not a position, so it must not move anything. A block
        // that ends the program makes no cut either.
        if (m_ended || dwell)
            return;
        if (setPosition) {
            // Renames the current position without moving. The values are taken as they are even
            // in incremental mode, and a missing axis keeps its value.
            m_pos = {x ? Length(*x) : m_pos.x, y ? Length(*y) : m_pos.y};
            m_newPath = true;
            return;
        }
        const bool arcWords = i || j || r;
        // The motion code stays in force, so a block with only X or Y repeats the last motion. An
        // arc may also come without X and Y: "G03 I5." is a full circle back to the current
        // position.
        if (!x && !y && !(arcWords && m_motion >= 2))
            return;
        Vec2 target = m_pos;
        if (x)
            target.x = m_absolute ? Length(*x) : m_pos.x + Length(*x);
        if (y)
            target.y = m_absolute ? Length(*y) : m_pos.y + Length(*y);
        // A rapid move makes no piece; the next cut starts a new path.
        if (m_motion == 0) {
            m_newPath = true;
        } else if (m_motion == 1 || m_plane != 17) {
            // An arc outside the XY plane is replaced by the straight line between its ends, and a
            // warning is noted.
            m_otherPlane = m_otherPlane || m_motion != 1;
            Cut(Line{m_pos, target}, line);
        } else {
            Cut(ArcTo(target, i, j, r, line), line);
        }
        // Must come last: the line and the arc above both start from the old position.
        m_pos = target;
    }

    Arc ArcTo(Vec2 target, const Word* i, const Word* j, const Word* r, std::size_t line) {
        const bool ccw = m_motion == 3;
        Vec2 center;
        if (i || j) {
            center = m_pos + Vec2{i ? Length(*i) : 0, j ? Length(*j) : 0};
        } else if (!r) {
            throw Failure{{FindingCode::IsoArcCentreOrRadius, {}, LinePosition(line, 1)}};
        } else {
            const double radius = Length(*r);
            const double chord = Distance(m_pos, target);
            if (radius == 0 || chord == 0)
                throw Failure{{FindingCode::IsoArcRadiusZero, {}, LinePosition(line, 1)}};
            const double h2 = radius * radius - chord * chord / 4;
            // Half the chord may exceed the radius by 0.01 mm for rounded coordinates. Radius 5
            // with chord 10.01 passes, and the centre is put in the middle of the chord; chord
            // 10.03 is an error.
            if (h2 < 0 && chord / 2 - std::abs(radius) > 0.01)
                throw Failure{{FindingCode::IsoArcRadiusShort, {}, LinePosition(line, 1)}};
            // Two circles fit a radius and a chord. A positive R picks the arc of up to half a
            // turn, a negative R the longer one. From (0, 0) to (10, 0) counter-clockwise, R10
            // puts the centre at about (5, 8.66) and turns 60 degrees; R-10 puts it at (5, -8.66)
            // and turns 300.
            const double side = (ccw ? 1 : -1) * (radius > 0 ? 1 : -1);
            const Vec2 left{-(target.y - m_pos.y) / chord, (target.x - m_pos.x) / chord};
            center = 0.5 * (m_pos + target) + side * std::sqrt(std::max(h2, 0.0)) * left;
        }
        const double radius = Distance(m_pos, center);
        if (radius == 0)
            throw Failure{{FindingCode::IsoArcCentreAtStart, {}, LinePosition(line, 1)}};
        // The radius is measured at the start. If the target is more than 0.01 mm off that circle,
        // the arc is kept and counted for a warning; its own end then misses the target by that
        // difference.
        if (std::abs(Distance(target, center) - radius) > 0.01)
            ++m_arcOff;
        const double a0 = std::atan2(m_pos.y - center.y, m_pos.x - center.x);
        const double a1 = std::atan2(target.y - center.y, target.x - center.x);
        const double full = 2 * std::numbers::pi;
        double sweep = ccw ? a1 - a0 : a0 - a1; // the turn in the arc's own direction
        // Brings the turn into one positive revolution: from 170 to -170 degrees counter-clockwise
        // is -340, which becomes 20.
        sweep -= full * std::floor(sweep / full);
        // Coinciding ends mean a full circle. Their angles alone would give a sweep near zero or
        // near a full turn, depending on rounding.
        if (Distance(m_pos, target) <= 1e-6)
            sweep = full;
        return Arc{center, radius, a0, ccw ? sweep : -sweep};
    }

    void Cut(std::variant<Line, Arc> shape, std::size_t line) {
        // A number is used up only when something is cut, so several rapid moves or stops in a row
        // start a single path. The first path is 0.
        if (m_newPath) {
            ++m_path;
            m_newPath = false;
        }
        Piece piece;
        // Moves the shape from the two-type variant into the wider one a piece holds.
        std::visit([&piece](const auto& s) { piece.shape = s; }, shape);
        piece.source = line;
        piece.path = m_path;
        m_model.pieces.push_back(std::move(piece));
    }

    void Code(double value, bool& setPosition, bool& dwell) {
        // Ten times the code keeps one decimal apart: G92 is 920, while G92.1 is 921 and falls to
        // the default. Codes not listed are ignored.
        const auto code = static_cast<int>(std::lround(value * 10));
        switch (code) {
        case 0:
            m_motion = 0;
            break;
        case 10:
            m_motion = 1;
            break;
        case 20:
            m_motion = 2;
            break;
        case 30:
            m_motion = 3;
            break;
        case 40:
            dwell = true;
            break;
        case 170:
            m_plane = 17;
            break;
        case 180:
            m_plane = 18;
            break;
        case 190:
            m_plane = 19;
            break;
        case 200:
            m_inch = true;
            break;
        case 210:
            m_inch = false;
            break;
        case 900:
            m_absolute = true;
            break;
        case 910:
            m_absolute = false;
            break;
        case 920:
            setPosition = true;
            break;
        default:
            break;
        }
    }

    void Machine(double value) {
        const auto code = static_cast<int>(std::lround(value));
        if (code == 2 || code == 30)
            m_ended = true;
        else if (code == 0 || code == 1 || code == 50) // a stop or a wire cut: the wire is threaded again
            m_newPath = true;
    }

    Model m_model;
    // Kept in mm whatever the input unit, so G20 and G21 can change in mid-program.
    Vec2 m_pos;
    // Last of G00 to G03, as 0 to 3; a program that names none starts with rapid moves.
    int m_motion = 0;
    int m_plane = 17;
    int m_path = -1;
    bool m_newPath = true;
    bool m_absolute = true;
    bool m_inch = false;
    bool m_ended = false;
    bool m_otherPlane = false;
    bool m_taper = false;
    std::size_t m_arcOff = 0;
};

} // namespace

// The first line that is not blank decides, searched for among the first 50 or so. "N10" and "G
// 01" pass, "HEADER" does not, as no number follows its first letter.
bool LooksLikeIso(std::string_view bytes) {
    TextLines lines(bytes);
    std::string_view text;
    while (lines.Number() < 50 && lines.Next(text)) {
        std::size_t first = text.find_first_not_of(" \t\r");
        if (first == std::string_view::npos)
            continue;
        if (text[first] == '%' || text[first] == '(' || text[first] == ';')
            return true;
        if (text[first] == '/')
            ++first;
        // The length check covers a line that is only a slash.
        if (first >= text.size() || !std::isalpha(static_cast<unsigned char>(text[first])))
            return false;
        const std::size_t number = text.find_first_not_of(" \t", first + 1);
        return number != std::string_view::npos && (std::isdigit(static_cast<unsigned char>(text[number])) ||
                                                    text[number] == '-' || text[number] == '+' || text[number] == '.');
    }
    return false;
}

std::variant<Model, IsoError> ReadIso(std::string_view bytes) {
    try {
        return Program().Run(bytes);
    } catch (const Failure& failure) {
        return failure.error;
    }
}

} // namespace kio::drawing
