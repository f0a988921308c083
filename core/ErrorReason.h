#pragma once
// Why a file operation failed, in the window's language, for every level that shows it.

#include <string>

namespace kio {

// The reason in words, the system's own text in brackets after them.
std::string ErrorReason(int error);

} // namespace kio
