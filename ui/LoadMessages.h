#pragma once
// The words of the notices after a table file was read: what happened to the file, what the
// screen now shows and what 保存 would write.

#include "TableFile.h"

#include <string>

namespace kio {

// Empty for a whole table. hadTable: the form showed a table before (otherwise its speeds are all 0).
std::string TableLoadNotice(const std::string& fileName, const LoadOutcome& outcome, bool hadTable);

} // namespace kio
