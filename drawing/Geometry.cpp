/*
 * Answers geometric questions about a piece: where it starts, ends and heads, how long it is, and
 * what it becomes when reversed or mapped. Lines and arcs are solved in closed form. Ellipses and
 * splines share one route: CurveRange gives the parameter interval and CurvePoint a point in it,
 * and directions, midpoints and samples are built on that pair. Their length is the integral of
 * speed, by Gauss quadrature on intervals that are halved until they settle. The curve helpers
 * expect an ellipse or a spline, so callers test for Line and Arc first.
 */
#include "Geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace kio::drawing {

// Drawings of a million pieces are read, sorted and chained by the piece.
static_assert(sizeof(Piece) <= 64);

double Norm(Vec2 v) {
    return std::hypot(v.x, v.y);
}
double Distance(Vec2 a, Vec2 b) {
    return Norm(a - b);
}

// The matrix columns are the images of the unit axes: they must be equally long and perpendicular.
// The tolerance grows with the squared size, so tiny and huge scales are judged alike. Scale(2, 2)
// compares 4 with 4 and passes; Scale(2, 1) compares 4 with 1 and fails.
bool Affine::IsSimilarity() const {
    const double scale = std::abs(xx * xx + yx * yx) + std::abs(xy * xy + yy * yy);
    const double tolerance = 1e-9 * scale;
    return std::abs((xx * xx + yx * yx) - (xy * xy + yy * yy)) <= tolerance && std::abs(xx * xy + yx * yy) <= tolerance;
}

Affine Affine::Rotate(double radians) {
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    return {c, -s, s, c, 0, 0};
}

Affine operator*(const Affine& first, const Affine& second) {
    // The shift of second must itself go through first. Translate(5, 0) * Scale(2, 2) sends (1, 0)
    // to (7, 0), while the swapped product sends it to (12, 0).
    const Vec2 origin = first.Apply({second.dx, second.dy});
    return {first.xx * second.xx + first.xy * second.yx,
            first.xx * second.xy + first.xy * second.yy,
            first.yx * second.xx + first.yy * second.yx,
            first.yx * second.xy + first.yy * second.yy,
            origin.x,
            origin.y};
}

namespace {

// De Boor's algorithm on homogeneous points; t is clamped into the knot range. With `derivative`,
// also the curve's derivative: the last two points of the second-last level span the tangent.
Vec2 EvaluateSpline(const Spline& s, double t, Vec2* derivative = nullptr) {
    const int p = s.degree;
    const auto n = static_cast<int>(s.points.size());
    // For n points of degree p the curve is defined between knots[p] and knots[n]. The caller must
    // supply non-descending knots, at least n + p of them, more points than the degree, and a
    // degree no higher than kMaxSplineDegree, the size of the work arrays.
    t = std::clamp(t, s.knots[static_cast<std::size_t>(p)], s.knots[static_cast<std::size_t>(n)]);
    // Finds the span k with knots[k] <= t < knots[k + 1]. The search stops before knots[n], so the
    // very end of the range falls into span n - 1. With degree 2, four points and knots 0 0 0 1 2
    // 2 2, both t = 1 and t = 2 give k = 3.
    int k = static_cast<int>(std::upper_bound(s.knots.begin() + p, s.knots.begin() + n, t) - s.knots.begin()) - 1;
    k = std::clamp(k, p, n - 1);
    std::array<double, kMaxSplineDegree + 1> hx{}, hy{}, hw{};
    // Only the p + 1 points from k - p to k influence this span. Multiplying them by their weights
    // lets the rational curve be blended like a plain one, with one division at the end.
    for (int j = 0; j <= p; ++j) {
        const auto i = static_cast<std::size_t>(j + k - p);
        const double w = s.weights.empty() ? 1.0 : s.weights[i];
        hx[static_cast<std::size_t>(j)] = s.points[i].x * w;
        hy[static_cast<std::size_t>(j)] = s.points[i].y * w;
        hw[static_cast<std::size_t>(j)] = w;
    }
    const auto last = static_cast<std::size_t>(p);
    double dx = 0, dy = 0, dw = 0;
    for (int r = 1; r <= p; ++r) {
        // At the last level the arrays still hold the second-last one, so this must run before the
        // loop below overwrites them. An empty knot span gives a zero derivative instead of a
        // division by zero.
        if (r == p && derivative != nullptr) {
            const auto at = static_cast<std::size_t>(k);
            const double span = s.knots[at + 1] - s.knots[at];
            const double f = span > 0 ? p / span : 0.0;
            dx = f * (hx[last] - hx[last - 1]);
            dy = f * (hy[last] - hy[last - 1]);
            dw = f * (hw[last] - hw[last - 1]);
        }
        // Runs downwards because entry j needs entry j - 1 of the previous level, which an upward
        // loop would already have replaced.
        for (int j = p; j >= r; --j) {
            const double left = s.knots[static_cast<std::size_t>(j + k - p)];
            const double right = s.knots[static_cast<std::size_t>(j + 1 + k - r)];
            const double alpha = right > left ? (t - left) / (right - left) : 0.0;
            const auto a = static_cast<std::size_t>(j - 1);
            const auto b = static_cast<std::size_t>(j);
            hx[b] = (1 - alpha) * hx[a] + alpha * hx[b];
            hy[b] = (1 - alpha) * hy[a] + alpha * hy[b];
            hw[b] = (1 - alpha) * hw[a] + alpha * hw[b];
        }
    }
    const Vec2 point{hx[last] / hw[last], hy[last] / hw[last]};
    // (A / w)' = (A' - point w') / w.
    if (derivative != nullptr)
        *derivative = (1 / hw[last]) * (Vec2{dx, dy} - dw * point);
    return point;
}

Vec2 EllipsePoint(const Ellipse& e, double t) {
    return e.center + std::cos(t) * e.u + std::sin(t) * e.v;
}

Vec2 CurvePoint(const Piece& piece, double t) {
    if (const auto* e = std::get_if<Boxed<Ellipse>>(&piece.shape))
        return EllipsePoint(**e, t);
    return EvaluateSpline(*std::get<Boxed<Spline>>(piece.shape), t);
}

// The first value may be larger than the second, since a reversed curve only has its ends swapped.
// Code that needs ascending order has to sort them, as CurveLength does.
std::pair<double, double> CurveRange(const Piece& piece) {
    if (const auto* e = std::get_if<Boxed<Ellipse>>(&piece.shape))
        return {(*e)->t0, (*e)->t1};
    const auto& s = *std::get<Boxed<Spline>>(piece.shape);
    return {s.t0, s.t1};
}

// Nodes and weights of Gauss-Legendre quadrature on [-1, 1], by Newton's method on the Legendre
// polynomial.
struct GaussRule {
    static constexpr int kPoints = 10;
    std::array<double, kPoints> nodes{}, weights{};
    GaussRule() {
        for (int i = 0; i < kPoints; ++i) {
            // A close first guess for root i, so that Newton's method settles on a different root
            // for each i. For i = 0 it gives about 0.9749, and the root is near 0.9739.
            double x = std::cos(std::numbers::pi * (i + 0.75) / (kPoints + 0.5));
            double derivative = 1;
            for (int step = 0; step < 100; ++step) {
                double p0 = 1, p1 = x;
                // The three-term recurrence leaves the polynomial of degree kPoints in p1 and the
                // one below it in p0; the derivative formula needs both.
                for (int k = 2; k <= kPoints; ++k) {
                    const double p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k;
                    p0 = p1;
                    p1 = p2;
                }
                derivative = kPoints * (x * p1 - p0) / (x * x - 1);
                const double dx = p1 / derivative;
                x -= dx;
                // Rounding may keep the step from getting this small; the limit of 100 steps then
                // ends the loop.
                if (std::abs(dx) < 1e-16)
                    break;
            }
            nodes[static_cast<std::size_t>(i)] = x;
            weights[static_cast<std::size_t>(i)] = 2 / ((1 - x * x) * derivative * derivative);
        }
    }
};

// Ten-point estimate of the integral of speed from a to b, exact up to rounding for polynomials up
// to degree 19. The rule is computed on first use and then kept.
template <class Speed> double Gauss(const Speed& speed, double a, double b) {
    static const GaussRule rule;
    const double half = 0.5 * (b - a), middle = 0.5 * (a + b);
    double sum = 0;
    for (std::size_t i = 0; i < rule.nodes.size(); ++i)
        sum += rule.weights[i] * speed(middle + half * rule.nodes[i]);
    return sum * half;
}

// The length to well under a micrometre at any size: each interval is halved until its two halves
// agree with the whole within its share of an absolute bound (0.1 um over the curve) or, for a
// huge curve, a relative one. The guard stops only a pathological curve (wild knots or weights); it
// allows fewer intervals the more a point costs (de Boor's work grows with the degree's square), so
// no curve takes more than a moment.
template <class Speed> double AdaptiveLength(const Speed& speed, const std::vector<double>& cuts, long guard) {
    constexpr double kAbsolute = 1e-7; // mm
    constexpr double kRelative = 1e-12;
    struct Interval {
        double a, b, whole;
        int depth;
    };
    // Needs at least two ascending cuts that span more than zero, because the error shares below
    // are divided by this range. CurveLength returns early for an empty range.
    const double range = cuts.back() - cuts.front();
    std::vector<Interval> stack;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i)
        stack.push_back({cuts[i], cuts[i + 1], Gauss(speed, cuts[i], cuts[i + 1]), 0});
    double total = 0;
    while (!stack.empty()) {
        const Interval in = stack.back();
        stack.pop_back();
        const double m = 0.5 * (in.a + in.b);
        const double left = Gauss(speed, in.a, m);
        const double right = Gauss(speed, m, in.b);
        const double halves = left + right;
        // An interval of length 1 in a range of 4 may be off by 2.5e-8 mm. The relative bound
        // takes over once its length exceeds 25000 mm, where the absolute one would ask for more
        // than doubles can comfortably give.
        const double allowed = std::max(kAbsolute * (in.b - in.a) / range, kRelative * std::abs(halves));
        // The guard counts down only for intervals that would otherwise be split. Once it is used
        // up, the intervals still on the stack are added with their current estimate, so the total
        // still covers the whole curve. The midpoint test stops intervals too narrow for a double
        // to divide.
        if (std::abs(halves - in.whole) <= allowed || !std::isfinite(halves) || in.depth >= 60 || --guard <= 0 ||
            !(in.a < m && m < in.b)) {
            total += halves;
            continue;
        }
        // Each half takes its estimate along as its `whole`, so it is not computed again.
        stack.push_back({in.a, m, left, in.depth + 1});
        stack.push_back({m, in.b, right, in.depth + 1});
    }
    return total;
}

double CurveLength(const Piece& piece) {
    const auto [t0, t1] = CurveRange(piece);
    const double lo = std::min(t0, t1), hi = std::max(t0, t1);
    // Written as a negation so that a NaN parameter also ends here with length 0.
    if (!(lo < hi))
        return 0;
    std::vector<double> cuts{lo};
    if (const auto* e = std::get_if<Boxed<Ellipse>>(&piece.shape)) {
        // Eighth turns at most: no bulge of the speed slips between the nodes.
        const auto parts = static_cast<int>(std::clamp(std::ceil((hi - lo) / (std::numbers::pi / 4)), 1.0, 64.0));
        // Only the inner cuts are computed; lo and hi go in exactly as given. A full turn has 8
        // parts and so 7 inner cuts.
        for (int i = 1; i < parts; ++i)
            cuts.push_back(lo + (hi - lo) * i / parts);
        cuts.push_back(hi);
        const Ellipse& el = **e;
        const auto speed = [&el](double t) { return Norm(-std::sin(t) * el.u + std::cos(t) * el.v); };
        return AdaptiveLength(speed, cuts, 1L << 18);
    }
    // Inside a knot span the curve is one polynomial (or ratio of two): smooth for the quadrature.
    const Spline& s = *std::get<Boxed<Spline>>(piece.shape);
    // Comparing with the last cut drops repeated knots and those at or before lo, and keeps the
    // cuts ascending. Knots 0 0 0 1 1 2 2 2 walked from 0 to 2 give the cuts 0, 1, 2.
    for (double k : s.knots)
        if (k > cuts.back() && k < hi)
            cuts.push_back(k);
    cuts.push_back(hi);
    const auto speed = [&s](double t) {
        Vec2 d;
        EvaluateSpline(s, t, &d);
        return Norm(d);
    };
    // Degree 3 costs 16 units a point and allows 65536 splits. Degree 100 costs 10201 and would
    // allow only 102, so the floor of 64 per cut takes over for curves with many knots.
    const long work = (static_cast<long>(s.degree) + 1) * (s.degree + 1);
    return AdaptiveLength(speed, cuts, std::max<long>(64 * static_cast<long>(cuts.size()), (1L << 20) / work));
}

// A zero vector stays zero, so a piece without length has the direction (0, 0) and callers must
// expect it.
Vec2 Unit(Vec2 v) {
    const double n = Norm(v);
    return n > 0 ? (1 / n) * v : Vec2{};
}

// Takes the chord to a nearby point instead of the derivative, which vanishes where control points
// coincide at an end. The step grows from 1e-7 of the range until the chord is measurable; if none
// is, the result is zero. At the end the step goes backwards into the curve, so the chord is
// negated to point in the walking direction.
Vec2 CurveDirection(const Piece& piece, bool atEnd) {
    const auto [t0, t1] = CurveRange(piece);
    const double from = atEnd ? t1 : t0;
    const double span = atEnd ? t0 - t1 : t1 - t0;
    const Vec2 p = CurvePoint(piece, from);
    for (double h : {1e-7, 1e-5, 1e-3, 1e-1}) {
        const Vec2 d = CurvePoint(piece, from + h * span) - p;
        if (Norm(d) > 1e-12)
            return atEnd ? Unit(Vec2{} - d) : Unit(d);
    }
    return {};
}

Vec2 ArcPoint(const Arc& a, double angle) {
    return a.center + a.radius * Vec2{std::cos(angle), std::sin(angle)};
}

// The tangent is the radius direction turned by a quarter, with its sign taken from the sweep. At
// angle 0 a counter-clockwise arc heads for (0, 1) and a clockwise one for (0, -1).
Vec2 ArcDirection(const Arc& a, double angle) {
    const double s = a.sweep >= 0 ? 1.0 : -1.0;
    return {-s * std::sin(angle), s * std::cos(angle)};
}

} // namespace

Vec2 SplinePoint(const Spline& spline, double t) {
    return EvaluateSpline(spline, t);
}

Vec2 StartPoint(const Piece& piece) {
    if (const auto* l = std::get_if<Line>(&piece.shape))
        return l->a;
    if (const auto* a = std::get_if<Arc>(&piece.shape))
        return ArcPoint(*a, a->start);
    return CurvePoint(piece, CurveRange(piece).first);
}

Vec2 EndPoint(const Piece& piece) {
    if (const auto* l = std::get_if<Line>(&piece.shape))
        return l->b;
    if (const auto* a = std::get_if<Arc>(&piece.shape))
        return ArcPoint(*a, a->start + a->sweep);
    return CurvePoint(piece, CurveRange(piece).second);
}

Vec2 StartDirection(const Piece& piece) {
    if (const auto* l = std::get_if<Line>(&piece.shape))
        return Unit(l->b - l->a);
    if (const auto* a = std::get_if<Arc>(&piece.shape))
        return ArcDirection(*a, a->start);
    return CurveDirection(piece, false);
}

Vec2 EndDirection(const Piece& piece) {
    if (const auto* l = std::get_if<Line>(&piece.shape))
        return Unit(l->b - l->a);
    if (const auto* a = std::get_if<Arc>(&piece.shape))
        return ArcDirection(*a, a->start + a->sweep);
    return CurveDirection(piece, true);
}

double Length(const Piece& piece) {
    if (const auto* l = std::get_if<Line>(&piece.shape))
        return Distance(l->a, l->b);
    // The sweep is negative for clockwise arcs, hence the absolute value.
    if (const auto* a = std::get_if<Arc>(&piece.shape))
        return std::abs(a->radius * a->sweep);
    return CurveLength(piece);
}

// Works on its own copy, so the caller's piece is unchanged. Ellipses and splines only swap their
// parameter ends; axes, knots and points stay as they are.
Piece Reversed(Piece piece) {
    if (auto* l = std::get_if<Line>(&piece.shape)) {
        std::swap(l->a, l->b);
    } else if (auto* a = std::get_if<Arc>(&piece.shape)) {
        // The start must move before the sweep changes sign. Start 0 with sweep -90 degrees
        // becomes start -90 with sweep 90.
        a->start += a->sweep;
        a->sweep = -a->sweep;
    } else if (auto* e = std::get_if<Boxed<Ellipse>>(&piece.shape)) {
        std::swap((*e)->t0, (*e)->t1);
    } else {
        auto& s = *std::get<Boxed<Spline>>(piece.shape);
        std::swap(s.t0, s.t1);
    }
    return piece;
}

Piece Transformed(const Piece& piece, const Affine& xf) {
    Piece out = piece;
    if (auto* l = std::get_if<Line>(&out.shape)) {
        *l = {xf.Apply(l->a), xf.Apply(l->b)};
    } else if (auto* a = std::get_if<Arc>(&out.shape)) {
        if (xf.IsSimilarity()) {
            // The new start angle is read from the mapped start direction, which covers rotation
            // and mirroring alike. A mirror (negative determinant) also flips the sweep: Scale(-1,
            // 1) turns start 0, sweep 90 degrees into start 180, sweep -90.
            const Vec2 d = xf.Linear({std::cos(a->start), std::sin(a->start)});
            *a = {xf.Apply(a->center), a->radius * std::sqrt(std::abs(xf.Det())), std::atan2(d.y, d.x),
                  xf.Det() < 0 ? -a->sweep : a->sweep};
        } else {
            // Any other map makes the circle an ellipse whose parameter is still the old angle, so
            // start and end carry over. Radius 5 under Scale(2, 1) gives u = (10, 0) and v = (0,
            // 5). The ellipse is complete before the assignment destroys the arc that `a` points
            // to.
            out.shape = Ellipse{xf.Apply(a->center), xf.Linear({a->radius, 0}), xf.Linear({0, a->radius}), a->start,
                                a->start + a->sweep};
        }
    } else if (auto* e = std::get_if<Boxed<Ellipse>>(&out.shape)) {
        (*e)->center = xf.Apply((*e)->center);
        (*e)->u = xf.Linear((*e)->u);
        (*e)->v = xf.Linear((*e)->v);
    } else {
        // Mapping the control points maps the whole curve, because an affine map preserves
        // weighted averages; knots and weights stay.
        for (Vec2& p : std::get<Boxed<Spline>>(out.shape)->points)
            p = xf.Apply(p);
    }
    return out;
}

Vec2 MidPoint(const Piece& piece) {
    if (const auto* l = std::get_if<Line>(&piece.shape))
        return 0.5 * (l->a + l->b);
    if (const auto* a = std::get_if<Arc>(&piece.shape))
        return ArcPoint(*a, a->start + 0.5 * a->sweep);
    // This is the middle of the parameter range, which on an ellipse or spline need not be half
    // the length.
    const auto [t0, t1] = CurveRange(piece);
    return CurvePoint(piece, 0.5 * (t0 + t1));
}

// Appends to `out` without clearing it, so the points of several pieces can be gathered. Both ends
// are included: n steps give n + 1 points.
void AddSamplePoints(const Piece& piece, std::vector<Vec2>& out, bool fine) {
    constexpr int kSteps = 32;
    constexpr int kFineCurveSteps = 512;
    constexpr double kFineArcStep = 0.035; // radians: about 2 degrees
    if (const auto* l = std::get_if<Line>(&piece.shape)) {
        out.push_back(l->a);
        out.push_back(l->b);
    } else if (const auto* a = std::get_if<Arc>(&piece.shape)) {
        // A quarter turn takes 45 steps and a full circle 180. The lower limit keeps tiny sweeps
        // from collapsing to a single chord, the upper one bounds sweeps of more than a turn.
        const int steps =
            fine ? std::clamp(static_cast<int>(std::ceil(std::abs(a->sweep) / kFineArcStep)), 4, 256) : kSteps;
        for (int i = 0; i <= steps; ++i)
            out.push_back(ArcPoint(*a, a->start + a->sweep * i / steps));
    } else {
        const int steps = fine ? kFineCurveSteps : kSteps;
        const auto [t0, t1] = CurveRange(piece);
        for (int i = 0; i <= steps; ++i)
            out.push_back(CurvePoint(piece, t0 + (t1 - t0) * i / steps));
    }
}

} // namespace kio::drawing
