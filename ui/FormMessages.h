#pragma once
// The words of the main form's own notices about what the user typed or computed.

#include <string>

namespace kio {

// Text typed into a list's field that is none of its entries; restored is the entry shown again.
std::string NoSuchEntryMessage(const std::string& listName, const std::string& typed, const std::string& restored);
// 计算 gave a time that is not a finite number.
std::string ResultOutOfRangeMessage();

} // namespace kio
