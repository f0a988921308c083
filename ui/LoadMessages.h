#pragma once
// The words of the notices after a table file was read: what happened to the file, what the
// screen now shows and what 保存 would write.

#include "TableFile.h"

#include <string>

namespace kio {

// Empty for a whole table. hadTable: the form showed a table before (otherwise its speeds are all 0).
std::string TableLoadNotice(const std::string& fileName, const LoadOutcome& outcome, bool hadTable);

// A table that holds speeds which are almost surely typing errors; the first one is named by
// the texts of its trim, opening and thickness entries, pass counting from 1.
struct UnusualSpeedsSeen {
    std::size_t count = 0;
    std::string trim;
    std::string opening;
    std::string thickness;
    int pass = 0;
    double speed = 0;
};
std::string UnusualSpeedsNotice(const std::string& fileName, const UnusualSpeedsSeen& seen);

} // namespace kio
