#pragma once
// Names of the configuration readers' result enums in failing assertions.

#include "RatesFile.h"
#include "support/EnumPrinter.h"

namespace kio {

inline void PrintTo(RatesSource value, std::ostream* os) {
    testing::PrintEnum(value, std::to_array<std::string_view>({"File", "Missing", "Unreadable"}), os);
}

} // namespace kio
