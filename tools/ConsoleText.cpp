#include "ConsoleText.h"

#ifdef _WIN32
#include "Utf8Path.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <streambuf>
#include <string_view>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <shellapi.h>
#endif

namespace kio {

#ifdef _WIN32

namespace {

// std::cout and std::cerr on a console: the UTF-8 text is written as UTF-16. A character cut
// by the end of the buffer waits for its remaining bytes.
class ConsoleBuffer : public std::streambuf {
public:
    explicit ConsoleBuffer(HANDLE console) : m_console(console) { setp(m_buffer, m_buffer + sizeof m_buffer); }

protected:
    int_type overflow(int_type c) override {
        if (!Write())
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return Write() ? 0 : -1; }

private:
    // Bytes at the end that start a character the buffer does not hold whole yet.
    static std::size_t CutTail(std::string_view text) {
        for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
            const auto byte = static_cast<unsigned char>(text[text.size() - back]);
            if ((byte & 0xC0) == 0x80)
                continue; // a continuation byte: look further back for its lead
            const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
            return length > back ? back : 0;
        }
        return 0;
    }

    bool Write() {
        const std::string_view text(pbase(), static_cast<std::size_t>(pptr() - pbase()));
        const std::size_t tail = CutTail(text);
        const std::wstring wide = WideFromUtf8(text.substr(0, text.size() - tail));
        const wchar_t* next = wide.data();
        std::size_t left = wide.size();
        while (left > 0) {
            DWORD written = 0;
            const auto chunk = static_cast<DWORD>(std::min<std::size_t>(left, 8192));
            if (!::WriteConsoleW(m_console, next, chunk, &written, nullptr) || written == 0)
                return false;
            next += written;
            left -= written;
        }
        std::char_traits<char>::move(m_buffer, pptr() - tail, tail);
        setp(m_buffer, m_buffer + sizeof m_buffer);
        pbump(static_cast<int>(tail));
        return true;
    }

    HANDLE m_console;
    char m_buffer[4096];
};

void SetUp(DWORD handleId, std::FILE* file, std::ostream& stream) {
    const HANDLE handle = ::GetStdHandle(handleId);
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && handle != nullptr && ::GetConsoleMode(handle, &mode)) {
        std::fflush(file);
        // Kept until the process ends: the streams are flushed after every static object is gone.
        stream.rdbuf(new ConsoleBuffer(handle)); // NOLINT(cppcoreguidelines-owning-memory)
        return;
    }
    // No text-mode translation: the bytes written are the bytes in the file.
    ::_setmode(::_fileno(file), _O_BINARY);
}

bool Connected(DWORD handleId) {
    const HANDLE handle = ::GetStdHandle(handleId);
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && ::GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

} // namespace

bool ConnectWindowProgramOutput() {
    if (Connected(STD_ERROR_HANDLE))
        return true;
    if (!::AttachConsole(ATTACH_PARENT_PROCESS))
        return false;
    // The console's own output, for the streams that have none; a redirected one stays.
    const HANDLE output = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, 0, nullptr);
    if (output == INVALID_HANDLE_VALUE)
        return false;
    if (!Connected(STD_OUTPUT_HANDLE))
        ::SetStdHandle(STD_OUTPUT_HANDLE, output);
    ::SetStdHandle(STD_ERROR_HANDLE, output);
    return true;
}

bool StandardInputConnected() {
    return Connected(STD_INPUT_HANDLE);
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr)
        return {argv + (argc > 0 ? 1 : 0), argv + argc};
    std::vector<std::string> args;
    for (int i = 1; i < count; ++i)
        args.push_back(Utf8FromWide(wide[i]));
    ::LocalFree(wide);
    return args;
}

void SetUpStandardStreams() {
    SetUp(STD_OUTPUT_HANDLE, stdout, std::cout);
    SetUp(STD_ERROR_HANDLE, stderr, std::cerr);
}

#else

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return {argv + (argc > 0 ? 1 : 0), argv + argc};
}

void SetUpStandardStreams() {}

bool ConnectWindowProgramOutput() {
    return true;
}

bool StandardInputConnected() {
    return true;
}

#endif

} // namespace kio
