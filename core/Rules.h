#pragma once
// Shop rules shared by the form and the command-line programs, kept in one place so they
// cannot drift apart.

namespace kio {

// Minutes added on the first pass for each corner and each hole.
inline constexpr double kCornerTime = 0.5;
inline constexpr double kHoleTime = 2.0;

// The selections a new estimate starts from: list indexes, and the opening "open U".
inline constexpr int kDefaultMachine = 0;
inline constexpr int kDefaultWire = 2;
inline constexpr int kDefaultMaterial = 0;
inline constexpr int kDefaultTrim = 2;
inline constexpr int kDefaultThickness = 5;
inline constexpr int kDefaultOpening = 1;

// The entry a list of count entries starts on: its default position, or its last entry when
// the list is shorter than that; -1 for an empty list.
constexpr int DefaultIndex(int position, int count) {
    return count <= 0 ? -1 : (position < count ? position : count - 1);
}

} // namespace kio
