#pragma once
// Names of the administrator password states in failing assertions.

#include "AdminPassword.h"
#include "support/EnumPrinter.h"

namespace kio {

inline void PrintTo(AdminPasswordState value, std::ostream* os) {
    testing::PrintEnum(value, std::to_array<std::string_view>({"Set", "Missing", "Unreadable", "Malformed"}), os);
}

} // namespace kio
