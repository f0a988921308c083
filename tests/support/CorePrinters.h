/*
 * Each overload hands its value and a list of names to PrintEnum, which takes the value as an
 * index into that list. The lists must therefore follow the order of the enumerators, counted from
 * 0. A name left out in the middle still compiles and shifts the names after it, while a value
 * past the end gets no name.
 */
#pragma once
// Names of the core's result enums in failing assertions.

#include "ExactNumber.h"
#include "FileSave.h"
#include "ReadFile.h"
#include "SliceText.h"
#include "TableFile.h"
#include "support/EnumPrinter.h"

namespace kio {

inline void PrintTo(LoadResult value, std::ostream* os) {
    testing::PrintEnum(
        value,
        std::to_array<std::string_view>({"Loaded", "Short", "CreatedEmpty", "Missing", "OpenFailed", "InvalidName"}),
        os);
}

inline void PrintTo(SaveResult value, std::ostream* os) {
    testing::PrintEnum(value,
                       std::to_array<std::string_view>({"Saved", "InvalidName", "OpenFailed", "WriteFailed",
                                                        "RenameFailed", "Locked", "Changed", "Deleted", "Damaged"}),
                       os);
}

// Not interchangeable with the list for SaveResult: value 4 is Locked here and RenameFailed there,
// because this list has no InvalidName in second place.
inline void PrintTo(FileSaveResult value, std::ostream* os) {
    testing::PrintEnum(value,
                       std::to_array<std::string_view>(
                           {"Saved", "OpenFailed", "WriteFailed", "RenameFailed", "Locked", "Refused", "Damaged"}),
                       os);
}

inline void PrintTo(FileSaveMethod value, std::ostream* os) {
    testing::PrintEnum(value, std::to_array<std::string_view>({"Replaced", "InPlace"}), os);
}

inline void PrintTo(NumberTextError value, std::ostream* os) {
    testing::PrintEnum(value, std::to_array<std::string_view>({"NotANumber", "OutOfRange"}), os);
}

inline void PrintTo(ReadErrorCode value, std::ostream* os) {
    testing::PrintEnum(
        value,
        std::to_array<std::string_view>({"Missing", "AccessDenied", "Folder", "NotRegular", "TooLarge", "ReadFailed"}),
        os);
}

inline void PrintTo(SliceTextError value, std::ostream* os) {
    testing::PrintEnum(value, std::to_array<std::string_view>({"RowCount", "ColumnCount", "NotANumber", "OutOfRange"}),
                       os);
}

} // namespace kio
