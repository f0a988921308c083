#pragma once
// The standard streams, started at their first use instead of at every start of the program.
// Starting them builds the C++ locale: half a megabyte of the library's pages that the window,
// which writes nothing unless something goes wrong, never needs. They are std::cin, std::cout
// and std::cerr themselves, so a redirected buffer is seen as before.

#include <istream>
#include <ostream>

namespace kio {

std::istream& StandardInput();
std::ostream& StandardOutput();
std::ostream& StandardError();

} // namespace kio
