#pragma once
// Findings in English, for the command-line tools: the words, and the position in the usual
// "FILE:LINE:COLUMN" form of compilers.

#include "Finding.h"

#include <string>

namespace kio {

// Value index of the finding as text to show (empty when it has none).
std::string FindingValue(const Finding& finding, std::size_t index);

// The finding's words without its file and line, after its field if it has one: "gap of 0.500
// mm at (1.000, 2.000) not closed (larger than the tolerance)", "machine_rate: 'x' is not a
// number".
std::string FindingText(const Finding& finding);

// "FILE:LINE:COLUMN", leaving out what is not known; the field is left to FindingText.
std::string PositionText(const SourcePosition& position);

// "FILE:LINE:COLUMN: words", or the words alone when no position is known.
std::string FindingLine(const Finding& finding);

} // namespace kio
