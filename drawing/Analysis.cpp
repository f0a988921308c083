#include "Analysis.h"

#include "LargeBuffers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <numbers>
#include <span>
#include <tuple>
#include <type_traits>
#include <variant>

namespace kio::drawing {

namespace {

// What the analysis needs of a piece, worked out once. The pieces themselves stay where they are:
// items are small, so sorting and chaining a million of them moves little memory.
struct Item {
    Vec2 start, end, mid;
    double length = 0;
    std::uint32_t piece = 0; // index into the pieces
    std::uint32_t kind = 0;  // which shape
};

constexpr std::uint32_t kLineKind = 0;
static_assert(std::is_same_v<std::variant_alternative_t<kLineKind, decltype(Piece::shape)>, Line>);

// A value of a finding, as the words of every language show it.
std::string Number(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

Finding Count(FindingCode code, std::size_t n) {
    return {code, {std::to_string(n)}, {}};
}

// Rounding in the last digits of a coordinate does not decide: a distance or a length within a
// ten-millionth of the tolerance (a nanometre at 0.01 mm) counts as equal to it.
constexpr double kSlack = 1e-7;

// An open-addressed table of grid cells, each slot holding a 32-bit key of its cell and the head of
// its list of ids (8 bytes: one cache line to look a cell up), so a million entries cost no
// allocation each. Cells whose keys collide share a list; the callers check distances anyway.
class CellTable {
public:
    explicit CellTable(std::size_t entries) {
        std::size_t size = 16;
        while (size < 2 * entries)
            size *= 2;
        ReserveLarge(m_slots, size);
        ReserveLarge(m_next, entries);
        m_slots.assign(size, Slot{});
        m_next.assign(entries, kNone);
    }

    void Add(std::uint32_t key, std::uint32_t id) {
        Slot& slot = m_slots[Find(key)];
        slot.key = key;
        m_next[id] = slot.head;
        slot.head = id;
    }
    template <class F> void ForCell(std::uint32_t key, const F& f) const {
        for (std::uint32_t id = m_slots[Find(key)].head; id != kNone; id = m_next[id])
            f(id);
    }

    // Never 0, which marks a free slot.
    template <std::size_t N> static std::uint32_t Key(const std::array<std::int64_t, N>& cells) {
        static constexpr std::uint64_t kMix[] = {0x9E3779B97F4A7C15ULL, 0xC2B2AE3D27D4EB4FULL, 0x165667B19E3779F9ULL,
                                                 0x27D4EB2F165667C5ULL};
        std::uint64_t k = 0;
        for (std::size_t i = 0; i < N; ++i)
            k ^= static_cast<std::uint64_t>(cells[i]) * kMix[i];
        k ^= k >> 32;
        k *= 0xD6E8FEB86659FD93ULL;
        const auto key = static_cast<std::uint32_t>(k >> 32);
        return key == 0 ? 1 : key;
    }

private:
    static constexpr std::uint32_t kNone = UINT32_MAX;

    struct Slot {
        std::uint32_t key = 0; // 0: free
        std::uint32_t head = kNone;
    };

    std::size_t Find(std::uint32_t key) const {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = (key * std::size_t{0x9E3779B1}) & mask;; i = (i + 1) & mask) {
            if (m_slots[i].key == key || m_slots[i].key == 0)
                return i;
        }
    }

    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_next;
};

// The cells of a grid `scale` times as big as the search radius along one axis: a coordinate's
// neighbours within the radius lie in the one or two cells its search interval touches.
struct CellAxis {
    double radius, cell;
    std::int64_t Of(double v) const { return static_cast<std::int64_t>(std::floor(std::clamp(v / cell, -1e15, 1e15))); }
    std::int64_t Low(double v) const { return Of(v - radius); }
    std::int64_t High(double v) const { return Of(v + radius); }
};

// Points by cells four times as big as the search radius: a point's neighbours within the radius
// lie in the one to four cells its search box touches, on average two and a quarter.
class PointGrid {
public:
    PointGrid(double radius, std::size_t points) : m_axis{radius, 4 * radius}, m_table(points) {}

    void Add(Vec2 p, std::uint32_t id) { m_table.Add(CellTable::Key<2>({m_axis.Of(p.x), m_axis.Of(p.y)}), id); }

    template <class F> void ForNear(Vec2 p, const F& f) const {
        const std::int64_t x0 = m_axis.Low(p.x), x1 = m_axis.High(p.x);
        const std::int64_t y0 = m_axis.Low(p.y), y1 = m_axis.High(p.y);
        for (std::int64_t x = x0; x <= x1; ++x)
            for (std::int64_t y = y0; y <= y1; ++y)
                m_table.ForCell(CellTable::Key<2>({x, y}), f);
    }

private:
    CellAxis m_axis;
    CellTable m_table;
};

// Pieces by the cells of both their ends, sixteen times as big as the search radius: a piece whose
// ends are both near another's lies in one cell pair of the few that the two search boxes touch,
// so pieces that merely share one end (a fan of lines from a centre) never meet in a lookup.
class EndPairGrid {
public:
    EndPairGrid(double radius, std::size_t pieces) : m_axis{radius, 16 * radius}, m_table(pieces) {}

    void Add(Vec2 a, Vec2 b, std::uint32_t id) {
        m_table.Add(CellTable::Key<4>({m_axis.Of(a.x), m_axis.Of(a.y), m_axis.Of(b.x), m_axis.Of(b.y)}), id);
    }

    template <class F> void ForNear(Vec2 a, Vec2 b, const F& f) const {
        const std::int64_t ax0 = m_axis.Low(a.x), ax1 = m_axis.High(a.x), ay0 = m_axis.Low(a.y), ay1 = m_axis.High(a.y);
        const std::int64_t bx0 = m_axis.Low(b.x), bx1 = m_axis.High(b.x), by0 = m_axis.Low(b.y), by1 = m_axis.High(b.y);
        for (std::int64_t ax = ax0; ax <= ax1; ++ax)
            for (std::int64_t ay = ay0; ay <= ay1; ++ay)
                for (std::int64_t bx = bx0; bx <= bx1; ++bx)
                    for (std::int64_t by = by0; by <= by1; ++by)
                        m_table.ForCell(CellTable::Key<4>({ax, ay, bx, by}), f);
    }

private:
    CellAxis m_axis;
    CellTable m_table;
};

// Squared distances where only a comparison is needed: no square root per candidate.
double Distance2(Vec2 a, Vec2 b) {
    const Vec2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

double TurnDegrees(Vec2 from, Vec2 to) {
    const double dot = std::clamp(from.x * to.x + from.y * to.y, -1.0, 1.0);
    return std::acos(dot) * 180.0 / std::numbers::pi;
}

// With a picture, the contour is drawn into it: its line, its corners and its start.
Contour Measure(const std::vector<Item>& items, const std::vector<Piece>& pieces, std::span<const std::uint32_t> order,
                bool closed, double cornerAngle, PartPicture* picture) {
    Contour c;
    c.closed = closed;
    c.start = items[order.front()].start;
    c.pieces = order.size();
    for (std::size_t i = 0; i < order.size(); ++i) {
        c.length += items[order[i]].length;
        if (i + 1 < order.size() || closed) {
            const Piece& next = pieces[items[order[(i + 1) % order.size()]].piece];
            if (TurnDegrees(EndDirection(pieces[items[order[i]].piece]), StartDirection(next)) > cornerAngle) {
                ++c.corners;
                if (picture)
                    picture->corners.push_back(items[order[i]].end);
            }
        }
    }
    if (picture) {
        PictureStroke stroke{closed ? StrokeKind::Closed : StrokeKind::Open, {}};
        for (const std::uint32_t i : order)
            AddSamplePoints(pieces[items[i].piece], stroke.points, true);
        picture->strokes.push_back(std::move(stroke));
        picture->starts.push_back(c.start);
    }
    return c;
}

// Loose pieces in one order whatever order they came in, so the answer does not hang on it.
void SortCanonically(std::vector<Item>& items, std::vector<Piece>& pieces) {
    for (Item& item : items) {
        if (std::tie(item.end.x, item.end.y) < std::tie(item.start.x, item.start.y)) {
            pieces[item.piece] = Reversed(std::move(pieces[item.piece]));
            std::swap(item.start, item.end);
        }
    }
    // Sorted in place. Equal keys fall back to the file's order, so the order is total and the
    // same on every run.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return std::tie(a.start.x, a.start.y, a.end.x, a.end.y, a.mid.x, a.mid.y, a.length, a.kind, a.piece) <
               std::tie(b.start.x, b.start.y, b.end.x, b.end.y, b.mid.x, b.mid.y, b.length, b.kind, b.piece);
    });
}

// Pieces of one kind whose ends (either way round) and middles lie within the tolerance of each
// other's, and whose lengths differ by no more than it, are one; of such pieces the first in the
// canonical order is kept. Distances, not a grid, decide, so where the drawing sits does not
// change which pieces are one.
std::size_t DropDuplicates(std::vector<Item>& items, double tolerance) {
    const double reach = tolerance * (1 + kSlack);
    const double reach2 = reach * reach;
    EndPairGrid grid(reach, items.size());
    const auto near = [reach2](Vec2 a, Vec2 b) { return Distance2(a, b) <= reach2; };
    std::uint32_t kept = 0;
    for (const Item& item : items) {
        bool duplicate = false;
        const auto check = [&](Vec2 from, Vec2 to) {
            grid.ForNear(from, to, [&](std::uint32_t id) {
                const Item& other = items[id];
                // The lengths too: two whole ellipses on one major axis share their ends and middles.
                duplicate = duplicate || (other.kind == item.kind && near(other.start, from) && near(other.end, to) &&
                                          near(other.mid, item.mid) && std::abs(other.length - item.length) <= reach);
            });
        };
        check(item.start, item.end);
        // Canonical order puts the lower x first: a duplicate the other way round has both ends
        // within two tolerances in x.
        if (!duplicate && std::abs(item.start.x - item.end.x) <= 2 * reach)
            check(item.end, item.start);
        if (duplicate)
            continue;
        items[kept] = item;
        grid.Add(item.start, item.end, kept++);
    }
    const std::size_t dropped = items.size() - kept;
    items.resize(kept);
    return dropped;
}

// Three or more piece ends within the tolerance of one point: the chaining pairs the nearest, and
// the user should look at which.
struct Junction {
    Vec2 at;
    std::vector<std::uint32_t> items; // the pieces whose ends meet there, in canonical order
};

class Chainer {
public:
    Chainer(const std::vector<Item>& items, double tolerance)
        : m_items(items), m_tolerance(tolerance), m_reach(tolerance * (1 + kSlack)), m_used(items.size(), false),
          m_reversed(items.size(), false), m_ends(m_reach, items.size() * 2) {
        for (std::uint32_t i = 0; i < items.size(); ++i) {
            m_ends.Add(items[i].start, 2 * i);
            m_ends.Add(items[i].end, 2 * i + 1);
        }
    }

    // Each piece in exactly one contour: the contours' pieces one after the other in `order`, each
    // contour ending where `ends` says; the flags tell closed ones. Returns which pieces run
    // backwards in their contour.
    std::vector<bool> Run(std::vector<std::uint32_t>& order, std::vector<std::size_t>& ends,
                          std::vector<bool>& closed) {
        order.reserve(m_items.size());
        std::vector<std::uint32_t> tail, head;
        for (std::uint32_t seed = 0; seed < m_items.size(); ++seed) {
            if (m_used[seed])
                continue;
            m_used[seed] = true;
            tail.assign(1, seed);
            head.clear();
            bool isClosed = Closes(seed, seed, m_items[seed].length);
            double length = m_items[seed].length;
            while (!isClosed && Extend(tail.back(), true, tail, length))
                isClosed = Closes(head.empty() ? seed : head.back(), tail.back(), length);
            while (!isClosed && Extend(head.empty() ? seed : head.back(), false, head, length))
                isClosed = Closes(head.back(), tail.back(), length);
            order.insert(order.end(), head.rbegin(), head.rend());
            order.insert(order.end(), tail.begin(), tail.end());
            ends.push_back(order.size());
            closed.push_back(isClosed);
        }
        return m_reversed;
    }

    // Every point where three or more ends met, once, in canonical order. Each end of every piece
    // was looked at once while chaining: where a contour was extended, ended or closed.
    std::vector<Junction> Junctions() const {
        std::vector<std::pair<std::uint32_t, Junction>> found;
        for (std::uint32_t end : m_junctions) {
            // Named by the lowest end near the point, whichever side the chaining came from.
            std::uint32_t lowest = end;
            m_ends.ForNear(EndAt(end), [&](std::uint32_t id) {
                if (Distance(EndAt(end), EndAt(id)) <= m_reach)
                    lowest = std::min(lowest, id);
            });
            Junction j{EndAt(lowest), {}};
            m_ends.ForNear(j.at, [&](std::uint32_t id) {
                if (Distance(j.at, EndAt(id)) <= m_reach)
                    j.items.push_back(id / 2);
            });
            std::sort(j.items.begin(), j.items.end());
            found.emplace_back(lowest, std::move(j));
        }
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<Junction> out;
        for (std::size_t i = 0; i < found.size(); ++i)
            if (i == 0 || found[i].first != found[i - 1].first)
                out.push_back(std::move(found[i].second));
        return out;
    }

private:
    Vec2 From(std::uint32_t i) const { return m_reversed[i] ? m_items[i].end : m_items[i].start; }
    Vec2 To(std::uint32_t i) const { return m_reversed[i] ? m_items[i].start : m_items[i].end; }
    // An end by its id in the grid: twice the piece, plus one for its end.
    Vec2 EndAt(std::uint32_t id) const { return (id % 2) != 0 ? m_items[id / 2].end : m_items[id / 2].start; }

    bool Closes(std::uint32_t first, std::uint32_t last, double length) {
        const bool closes = length > 2 * m_tolerance && Distance(To(last), From(first)) <= m_reach;
        if (closes) {
            std::uint32_t count = 0, lowest = UINT32_MAX;
            const Vec2 p = To(last);
            const double reach2 = m_reach * m_reach;
            m_ends.ForNear(p, [&](std::uint32_t id) {
                if (Distance2(p, EndAt(id)) <= reach2) {
                    ++count;
                    lowest = std::min(lowest, id);
                }
            });
            if (count >= 3)
                m_junctions.push_back(lowest);
        }
        return closes;
    }

    // Adds the nearest unused piece at the free end of `at` (forward: its end, else its start).
    bool Extend(std::uint32_t at, bool forward, std::vector<std::uint32_t>& into, double& length) {
        const Vec2 p = forward ? To(at) : From(at);
        std::uint32_t best = UINT32_MAX;
        double bestDistance = 0;
        // The end at p and the unused ends near it: the first time a chain comes to a point, the
        // other pieces that end there are all unused (a used one would have come to it already).
        std::uint32_t count = 1;
        const double reach2 = m_reach * m_reach;
        m_ends.ForNear(p, [&](std::uint32_t id) {
            if (m_used[id / 2])
                return;
            const double d = Distance2(p, EndAt(id)); // squared: the nearest is the same
            if (d > reach2)
                return;
            ++count;
            if (best == UINT32_MAX || d < bestDistance || (d == bestDistance && id < best)) {
                best = id;
                bestDistance = d;
            }
        });
        if (count >= 3)
            m_junctions.push_back(forward ? 2 * at + (m_reversed[at] ? 0 : 1) : 2 * at + (m_reversed[at] ? 1 : 0));
        if (best == UINT32_MAX)
            return false;
        const std::uint32_t piece = best / 2;
        const bool matchedEnd = (best % 2) == 1;
        // Walking forward the new piece must start at p; walking back it must end there.
        m_reversed[piece] = forward ? matchedEnd : !matchedEnd;
        m_used[piece] = true;
        into.push_back(piece);
        length += m_items[piece].length;
        return true;
    }

    const std::vector<Item>& m_items;
    double m_tolerance;
    double m_reach;
    std::vector<bool> m_used;
    std::vector<bool> m_reversed;
    PointGrid m_ends;
    std::vector<std::uint32_t> m_junctions; // an end at each, possibly repeated
};

// The file lines of a contour's pieces, in its order.
void AddSources(const std::vector<Item>& items, const std::vector<Piece>& pieces, std::span<const std::uint32_t> order,
                Analysis& result) {
    result.contours.back().firstPiece = result.pieceSources.size();
    for (std::uint32_t i : order)
        result.pieceSources.push_back(pieces[items[i].piece].source);
}

void WarnJunctions(const std::vector<Junction>& junctions, const std::vector<Item>& items,
                   const std::vector<Piece>& pieces, std::vector<Finding>& warnings) {
    std::size_t reported = 0;
    for (const Junction& j : junctions) {
        if (reported++ == 20)
            break;
        std::vector<std::size_t> sources;
        for (std::uint32_t i : j.items)
            sources.push_back(pieces[items[i].piece].source);
        std::sort(sources.begin(), sources.end());
        std::string lines;
        for (std::size_t source : sources)
            lines += (lines.empty() ? "" : ", ") + std::to_string(source);
        // Rounded first: a point a hair below zero reads 0.000, not -0.000.
        const auto coordinate = [](double v) { return Number("%.3f", std::round(v * 1000) / 1000 + 0.0); };
        warnings.push_back({FindingCode::EndsMeet,
                            {std::to_string(j.items.size()), coordinate(j.at.x), coordinate(j.at.y), lines},
                            {}});
    }
    if (junctions.size() > 20)
        warnings.push_back(Count(FindingCode::MoreEndsMeet, junctions.size() - 20));
}

void WarnGaps(const std::vector<Vec2>& ends, double tolerance, std::vector<Finding>& warnings) {
    const double radius = 100 * tolerance;
    PointGrid grid(radius, ends.size());
    for (std::uint32_t i = 0; i < ends.size(); ++i)
        grid.Add(ends[i], i);
    std::size_t reported = 0, more = 0;
    for (std::uint32_t i = 0; i < ends.size(); ++i) {
        std::uint32_t best = UINT32_MAX;
        double bestDistance = radius;
        grid.ForNear(ends[i], [&](std::uint32_t j) {
            const double d = Distance(ends[i], ends[j]);
            if (j != i && d > tolerance * (1 + kSlack) && d <= bestDistance) {
                best = j;
                bestDistance = d;
            }
        });
        if (best == UINT32_MAX || best < i)
            continue;
        if (reported++ < 20)
            warnings.push_back({FindingCode::GapNotClosed,
                                {Number("%.3f", bestDistance), Number("%.3f", ends[i].x), Number("%.3f", ends[i].y)},
                                {}});
        else
            ++more;
    }
    if (more > 0)
        warnings.push_back(Count(FindingCode::MoreGapsNotClosed, more));
}

// An arc's samples lie within its circle's box; one inside the extents so far cannot widen them.
bool InsideExtents(const Piece& piece, Vec2 lo, Vec2 hi) {
    const auto* a = std::get_if<Arc>(&piece.shape);
    return a != nullptr && a->center.x - a->radius >= lo.x && a->center.x + a->radius <= hi.x &&
           a->center.y - a->radius >= lo.y && a->center.y + a->radius <= hi.y;
}

void WarnExtents(const std::vector<Item>& loose, const std::vector<Item>& paths, const std::vector<Piece>& pieces,
                 std::vector<Finding>& warnings) {
    if (loose.empty() && paths.empty())
        return;
    constexpr double kInf = std::numeric_limits<double>::infinity();
    Vec2 lo{kInf, kInf}, hi{-kInf, -kInf};
    const auto widen = [&lo, &hi](Vec2 p) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    };
    // Lines first, from their items (a line's samples are its ends): most arcs then lie inside and
    // need no samples. A box of minima and maxima does not hang on the order it is built in.
    for (const std::vector<Item>* items : {&loose, &paths})
        for (const Item& item : *items)
            if (item.kind == kLineKind) {
                widen(item.start);
                widen(item.end);
            }
    std::vector<Vec2> points;
    for (const std::vector<Item>* items : {&loose, &paths})
        for (const Item& item : *items) {
            if (item.kind == kLineKind || InsideExtents(pieces[item.piece], lo, hi))
                continue;
            points.clear();
            AddSamplePoints(pieces[item.piece], points);
            for (Vec2 p : points)
                widen(p);
        }
    const double size = std::max(hi.x - lo.x, hi.y - lo.y);
    if (size > 2000 || size < 0.1)
        warnings.push_back(
            {FindingCode::ImplausibleExtents, {Number("%.4g", hi.x - lo.x), Number("%.4g", hi.y - lo.y)}, {}});
}

} // namespace

Analysis Analyse(std::vector<Piece> pieces, const AnalysisOptions& options) {
    Analysis result;
    const double tolerance = options.tolerance;
    std::vector<Item> loose, paths;
    ReserveLarge(loose, pieces.size());
    std::size_t zero = 0, tiny = 0, broken = 0;
    for (std::uint32_t i = 0; i < pieces.size(); ++i) {
        const Piece& piece = pieces[i];
        const Item item{StartPoint(piece),
                        EndPoint(piece),
                        MidPoint(piece),
                        Length(piece),
                        i,
                        static_cast<std::uint32_t>(piece.shape.index())};
        // The middle counts too: the sort orders by it, and a NaN there would break its order.
        if (!std::isfinite(item.length) ||
            !std::isfinite(item.start.x + item.start.y + item.end.x + item.end.y + item.mid.x + item.mid.y))
            ++broken;
        else if (item.length == 0)
            ++zero;
        else if (item.length < tolerance * (1 - kSlack))
            ++tiny;
        else
            (piece.path < 0 ? loose : paths).push_back(item);
    }
    if (broken > 0)
        result.warnings.push_back(Count(FindingCode::PiecesOutOfRange, broken));
    if (zero > 0)
        result.warnings.push_back(Count(FindingCode::PiecesZeroLength, zero));
    if (tiny > 0)
        result.warnings.push_back(Count(FindingCode::PiecesTooShort, tiny));

    if (!loose.empty()) {
        SortCanonically(loose, pieces);
        if (const std::size_t dropped = DropDuplicates(loose, tolerance); dropped > 0)
            result.warnings.push_back(Count(FindingCode::DuplicateEntities, dropped));
        std::vector<std::uint32_t> order;
        std::vector<std::size_t> ends;
        std::vector<bool> closed;
        Chainer chainer(loose, tolerance);
        const std::vector<bool> reversed = chainer.Run(order, ends, closed);
        WarnJunctions(chainer.Junctions(), loose, pieces, result.warnings);
        for (std::size_t i = 0; i < loose.size(); ++i) {
            if (reversed[i]) {
                pieces[loose[i].piece] = Reversed(std::move(pieces[loose[i].piece]));
                std::swap(loose[i].start, loose[i].end);
            }
        }
        std::vector<Vec2> openEnds;
        result.contours.reserve(ends.size());
        for (std::size_t c = 0, begin = 0; c < ends.size(); begin = ends[c++]) {
            const std::span<const std::uint32_t> contour(order.data() + begin, ends[c] - begin);
            result.contours.push_back(Measure(loose, pieces, contour, closed[c], options.cornerAngle,
                                              options.picture ? &result.picture : nullptr));
            AddSources(loose, pieces, contour, result);
            if (!closed[c]) {
                openEnds.push_back(loose[contour.front()].start);
                openEnds.push_back(loose[contour.back()].end);
            }
        }
        WarnGaps(openEnds, tolerance, result.warnings);
    }
    for (std::size_t i = 0; i < paths.size();) {
        std::size_t j = i;
        std::vector<std::uint32_t> order;
        while (j < paths.size() && pieces[paths[j].piece].path == pieces[paths[i].piece].path)
            order.push_back(static_cast<std::uint32_t>(j++));
        const bool closed = Distance(paths[order.front()].start, paths[order.back()].end) <= tolerance * (1 + kSlack);
        result.contours.push_back(
            Measure(paths, pieces, order, closed, options.cornerAngle, options.picture ? &result.picture : nullptr));
        result.contours.back().cutPath = true;
        AddSources(paths, pieces, order, result);
        i = j;
    }
    // A drawing's holes are its closed contours; a program threads the wire once for every cut
    // path, closed or not.
    for (const Contour& c : result.contours) {
        result.length += c.length;
        result.corners += c.corners;
        result.holes += c.closed || c.cutPath ? 1 : 0;
    }
    WarnExtents(loose, paths, pieces, result.warnings);
    return result;
}

} // namespace kio::drawing
