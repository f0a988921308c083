#pragma once
// Typed secrets on the command line: read without echo on a terminal (a console on Windows), or
// line by line from standard input when it is not one, and wiped once used. The one place that
// knows how each system turns the echo off and wipes memory for sure.

#include <cstddef>
#include <functional>
#include <string>

namespace kio {

// Zeroes the bytes in a way the compiler may not leave out as a dead store.
void WipeSecret(void* data, std::size_t size);

// A secret line, wiped on every way out of its scope.
class SecretBuffer {
public:
    SecretBuffer() { m_text.reserve(256); } // room enough that typing does not reallocate
    SecretBuffer(const SecretBuffer&) = delete;
    SecretBuffer& operator=(const SecretBuffer&) = delete;
    ~SecretBuffer() { WipeSecret(m_text.data(), m_text.size()); }
    std::string& Text() { return m_text; }

private:
    std::string m_text;
};

// Reads one secret line for a prompt into the caller's buffer, which the caller wipes;
// false at the end of the input.
using SecretReader = std::function<bool(const char* prompt, std::string& line)>;

// True when standard input is a terminal (a console on Windows), where a secret can be typed
// without echo.
bool StandardInputIsTerminal();

// Reads from the terminal without echo, prompting on standard error, or, when standard input is
// not a terminal, reads lines from it without prompts. The line end (LF or CR LF) is not part of
// the line. Text typed on a Windows console comes as UTF-8, as on Linux.
SecretReader StandardInputSecretReader();

} // namespace kio
