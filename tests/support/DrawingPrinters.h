/*
 * Gives the two enums of kio::drawing their names by position, so the order of each list must
 * match its enum: a PartErrorCode of 3 prints BinaryDxf, and 7 is past the end.
 */
#pragma once
// Names of the drawing readers' enums in failing assertions.

#include "Part.h"
#include "support/EnumPrinter.h"

namespace kio::drawing {

inline void PrintTo(PartFormat value, std::ostream* os) {
    kio::testing::PrintEnum(value, std::to_array<std::string_view>({"Dxf", "ThreeB", "Iso"}), os);
}

inline void PrintTo(PartErrorCode value, std::ostream* os) {
    kio::testing::PrintEnum(value,
                            std::to_array<std::string_view>({"OpenFailed", "TooLarge", "UnknownFormat", "BinaryDxf",
                                                             "BadDxf", "BadThreeB", "BadIso"}),
                            os);
}

} // namespace kio::drawing
