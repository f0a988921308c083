#pragma once
// The command-line programs keep every text as UTF-8 inside. On Windows the arguments arrive as
// UTF-16 and the console shows UTF-16, whatever the system's code page is; elsewhere the bytes
// pass as they stand.

#include <string>
#include <vector>

namespace kio {

// The arguments after the program name: on Windows read from the wide command line and made
// UTF-8, so that a Chinese file name reaches the program whole.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Standard output and error: on Windows a console is written through the wide console call;
// a file or pipe gets the UTF-8 bytes and line ends unchanged, as on Linux. Call once, first.
void SetUpStandardStreams();

} // namespace kio
