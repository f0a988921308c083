#pragma once
// The neutral model every reader produces: exact lines, circular arcs and curves in the XY plane,
// each with the place in its file it came from. Nothing here knows about file formats.

#include "Finding.h"

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace kio::drawing {

struct Vec2 {
    double x = 0;
    double y = 0;
    friend bool operator==(const Vec2&, const Vec2&) = default;
};

inline Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(double s, Vec2 a) {
    return {s * a.x, s * a.y};
}
double Norm(Vec2 v);
double Distance(Vec2 a, Vec2 b);

// x' = xx*x + xy*y + dx, y' = yx*x + yy*y + dy.
struct Affine {
    double xx = 1, xy = 0, yx = 0, yy = 1, dx = 0, dy = 0;
    Vec2 Apply(Vec2 p) const { return {xx * p.x + xy * p.y + dx, yx * p.x + yy * p.y + dy}; }
    Vec2 Linear(Vec2 v) const { return {xx * v.x + xy * v.y, yx * v.x + yy * v.y}; }
    double Det() const { return xx * yy - xy * yx; }
    // A rotation, a uniform scale and possibly a mirror: circles stay circles.
    bool IsSimilarity() const;
    static Affine Translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Affine Scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine Rotate(double radians);
};
// first applied after second.
Affine operator*(const Affine& first, const Affine& second);

struct Line {
    Vec2 a, b;
};

// Positive sweep runs counter-clockwise.
struct Arc {
    Vec2 center;
    double radius = 0;
    double start = 0; // radians
    double sweep = 0;
};

// center + u cos t + v sin t for t from t0 to t1 (either direction).
struct Ellipse {
    Vec2 center, u, v;
    double t0 = 0, t1 = 0;
};

// High enough for any spline a CAD program writes; de Boor's work grows with its square.
inline constexpr int kMaxSplineDegree = 100;

// A NURBS curve (degree 1 to kMaxSplineDegree) walked from t0 to t1 (either direction) inside its knot range.
struct Spline {
    int degree = 3;
    std::vector<double> knots;
    std::vector<Vec2> points;
    std::vector<double> weights; // empty: all 1
    double t0 = 0, t1 = 0;
};

// A curve held by pointer and copied deeply. Ellipses and splines are rare and large; lines and
// arcs are what a drawing of a million pieces is made of, and the piece stays small (64 bytes)
// for them. Moved-from boxes are empty and only assigned again or destroyed.
template <class T> class Boxed {
public:
    // Not explicit: a piece is made from an ellipse or a spline as from a line.
    Boxed(T value) : m_value(std::make_unique<T>(std::move(value))) {}
    Boxed(const Boxed& other) : m_value(std::make_unique<T>(*other.m_value)) {}
    Boxed(Boxed&&) noexcept = default;
    Boxed& operator=(const Boxed& other) {
        if (this != &other)
            m_value = std::make_unique<T>(*other.m_value);
        return *this;
    }
    Boxed& operator=(Boxed&&) noexcept = default;
    ~Boxed() = default;
    T& operator*() { return *m_value; }
    const T& operator*() const { return *m_value; }
    T* operator->() { return m_value.get(); }
    const T* operator->() const { return m_value.get(); }

private:
    std::unique_ptr<T> m_value;
};

struct Piece {
    std::variant<Line, Arc, Boxed<Ellipse>, Boxed<Spline>> shape;
    std::size_t source = 0; // line of the file the piece was read from
    int path = -1;          // programs: index of the cutting path; drawings: -1 (to be chained)
};

// What a reader produced. Programs give their pieces in cutting order with path numbers; drawings
// give loose pieces that the analysis chains.
struct Model {
    std::vector<Piece> pieces;
    double unitScale = 1; // mm per unit of the coordinates
    std::vector<Finding> warnings;
};

Vec2 StartPoint(const Piece& piece);
Vec2 EndPoint(const Piece& piece);
// Unit tangents in the walking direction at the two ends.
Vec2 StartDirection(const Piece& piece);
Vec2 EndDirection(const Piece& piece);
// True length in XY; arcs exactly, ellipses and splines to well under a micrometre at any size.
double Length(const Piece& piece);
Piece Reversed(Piece piece);
Piece Transformed(const Piece& piece, const Affine& xf);
Vec2 MidPoint(const Piece& piece);
// Points along the piece, dense enough for its extents; fine: for a picture that shows no facets.
void AddSamplePoints(const Piece& piece, std::vector<Vec2>& out, bool fine = false);
Vec2 SplinePoint(const Spline& spline, double t);

} // namespace kio::drawing
