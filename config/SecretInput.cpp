/*
 * Reads a line of secret text from standard input and wipes memory that held one.
 * StandardInputSecretReader picks the way: on a terminal ReadWithoutEcho shows the prompt and
 * turns the echo off around the read, otherwise ReadLine takes plain lines. On Windows the line is
 * gathered as UTF-16 in buffers that are wiped here; elsewhere EchoOff and its signal handler
 * share savedTerminal, which must be filled before either uses it.
 */
#include "SecretInput.h"

#include "StandardStreams.h"

#include <istream>

#ifdef _WIN32
#include <windows.h>
#else
#include <array>
#include <csignal>
#include <cstring>
#include <termios.h>
#include <unistd.h>
#endif

namespace kio {
namespace {

bool ReadLine(std::istream& in, std::string& line) {
    if (!std::getline(in, line)) {
        return false;
    }
    // A CR LF input leaves its CR here, since getline takes off only the LF.
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return true;
}

#ifdef _WIN32

HANDLE StandardInputHandle() {
    return ::GetStdHandle(STD_INPUT_HANDLE);
}

// Grows the buffer without leaving a copy of the secret behind in freed memory.
void AppendWiping(std::wstring& to, const wchar_t* from, std::size_t count) {
    // Room for twice the needed length is reserved first, so the append below never reallocates by
    // itself and leaves an unwiped block. With 250 characters held in a capacity of 256, adding 64
    // reserves 628.
    if (to.size() + count > to.capacity()) {
        std::wstring bigger;
        bigger.reserve(2 * (to.size() + count));
        bigger.append(to);
        WipeSecret(to.data(), to.size() * sizeof(wchar_t));
        to.swap(bigger);
    }
    to.append(from, count);
}

// One line from the console as UTF-16, echo off, converted to UTF-8: the narrow stream would
// give it in the console's code page.
bool ReadConsoleLine(std::string& line) {
    const HANDLE input = StandardInputHandle();
    DWORD saved = 0;
    ::GetConsoleMode(input, &saved);
    ::SetConsoleMode(input, (saved | ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT) & ~DWORD{ENABLE_ECHO_INPUT});
    std::wstring wide;
    wide.reserve(256);
    bool ended = false;
    wchar_t chunk[64];
    while (!ended) {
        DWORD count = 0;
        if (!::ReadConsoleW(input, chunk, 64, &count, nullptr) || count == 0) {
            break;
        }
        for (DWORD i = 0; i < count && !ended; ++i) {
            ended = chunk[i] == L'\n';
        }
        AppendWiping(wide, chunk, count);
    }
    WipeSecret(chunk, sizeof chunk);
    ::SetConsoleMode(input, saved);
    // Ctrl+Z at the start of a line is the console's end of input.
    const bool read = ended && !wide.starts_with(L'\x1A');
    if (read) {
        // A line end is sure to be found, because the loop set ended on a '\n'. An empty line
        // gives length 0 and comes back as an empty text with true.
        const int wideLength = static_cast<int>(wide.find_first_of(L"\r\n"));
        const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
        line.resize(static_cast<std::size_t>(size));
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, line.data(), size, nullptr, nullptr);
    }
    WipeSecret(wide.data(), wide.size() * sizeof(wchar_t));
    return read;
}

bool ReadWithoutEcho(const char* prompt, std::string& line) {
    kio::StandardError() << prompt << std::flush;
    const bool read = ReadConsoleLine(line);
    kio::StandardError() << '\n';
    return read;
}

#else

// The terminal as it was before the echo went off, for a signal that ends the program meanwhile.
termios savedTerminal{};

// With the default action back in place, raising the signal again ends the program as that signal
// would have without the handler.
extern "C" void RestoreTerminalAndRaise(int signalNumber) {
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
    ::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
}

// Ctrl+C at the prompt must not leave the user's terminal without echo.
class EchoOff {
public:
    EchoOff() : m_terminal(::tcgetattr(STDIN_FILENO, &savedTerminal) == 0) {
        if (!m_terminal) {
            return;
        }
        // The handlers go in after the settings are saved and before the echo goes off, so a
        // signal in between finds valid settings to restore.
        struct sigaction restore {};
        restore.sa_handler = RestoreTerminalAndRaise;
        sigemptyset(&restore.sa_mask);
        for (std::size_t i = 0; i < kSignals.size(); ++i) {
            ::sigaction(kSignals[i], &restore, &m_previous[i]);
        }
        termios quiet = savedTerminal;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;
    ~EchoOff() {
        // When the settings could not be read, the constructor changed nothing, so there is
        // nothing to undo.
        if (!m_terminal) {
            return;
        }
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
        for (std::size_t i = 0; i < kSignals.size(); ++i) {
            ::sigaction(kSignals[i], &m_previous[i], nullptr);
        }
    }

private:
    static constexpr std::array<int, 4> kSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
    bool m_terminal;
    std::array<struct sigaction, kSignals.size()> m_previous{};
};

bool ReadWithoutEcho(const char* prompt, std::string& line) {
    kio::StandardError() << prompt << std::flush;
    bool read = false;
    {
        // The inner scope brings the echo back before the line break is written. That break is
        // needed because the user's Enter was not shown.
        const EchoOff echoOff;
        read = ReadLine(kio::StandardInput(), line);
    }
    kio::StandardError() << '\n';
    return read;
}

#endif

} // namespace

void WipeSecret(void* data, std::size_t size) {
#ifdef _WIN32
    ::SecureZeroMemory(data, size);
#else
    ::explicit_bzero(data, size);
#endif
}

bool StandardInputIsTerminal() {
#ifdef _WIN32
    DWORD mode = 0;
    // The call fails for a handle that is not a console, such as a file or a pipe.
    return ::GetConsoleMode(StandardInputHandle(), &mode) != 0;
#else
    return ::isatty(STDIN_FILENO) == 1;
#endif
}

SecretReader StandardInputSecretReader() {
    // The choice is made once, here, and holds for each later call of the returned reader.
    if (StandardInputIsTerminal()) {
        return ReadWithoutEcho;
    }
    return [](const char*, std::string& line) { return ReadLine(kio::StandardInput(), line); };
}

} // namespace kio
