/*
 * Each PrintTo stands in namespace kio beside its enum, because googletest finds it through the
 * argument's namespace.
 */
#pragma once
// Names of the configuration readers' result enums in failing assertions.

#include "AdminPassword.h"
#include "RatesFile.h"
#include "support/EnumPrinter.h"

namespace kio {

// The names carry no enumerator, only a position, so they must follow the enum's order.
inline void PrintTo(RatesSource value, std::ostream* os) {
    testing::PrintEnum(value, std::to_array<std::string_view>({"File", "Missing", "Unreadable"}), os);
}

inline void PrintTo(AdminPasswordState value, std::ostream* os) {
    testing::PrintEnum(value, std::to_array<std::string_view>({"Set", "Missing", "Unreadable", "Malformed"}), os);
}

inline void PrintTo(SetPasswordResult value, std::ostream* os) {
    testing::PrintEnum(
        value,
        std::to_array<std::string_view>({"Saved", "NoInput", "Empty", "Mismatch", "HashFailed", "Busy", "WriteFailed"}),
        os);
}

} // namespace kio
