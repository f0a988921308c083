#include "StandardStreams.h"

#if defined(__GLIBCXX__)
// GNU's <iostream> starts the streams from every file that includes it, when the program
// starts. The objects are declared here as it declares them, and started by the first call.
namespace std {
extern istream cin;
extern ostream cout;
extern ostream cerr;
} // namespace std
#else
#include <iostream>
#endif

namespace {

void Start() {
    static const std::ios_base::Init started;
}

} // namespace

std::istream& kio::StandardInput() {
    Start();
    return std::cin;
}

std::ostream& kio::StandardOutput() {
    Start();
    return std::cout;
}

std::ostream& kio::StandardError() {
    Start();
    return std::cerr;
}
