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

// For a window program (kio.exe): standard output and error that lead nowhere are joined to the
// console of the program that started it, if any. False when they still lead nowhere, as when
// it was started from the desktop: its messages must then be shown in a window. Call before
// SetUpStandardStreams.
bool ConnectWindowProgramOutput();

// Whether standard input is a console, a file or a pipe that can be read.
bool StandardInputConnected();

} // namespace kio
