/*
 * Runs the table tool on the process's own streams, passing the arguments without the program
 * name, and reports output that cannot be flushed as a failure.
 */
#include "TableTool.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const kio::TableToolIo io{std::cout, std::cerr, kio::StandardInputSecretReader(), kio::StandardInputIsTerminal()};
    const int status = kio::RunTableTool(args, io);
    if (!std::cout.flush()) {
        std::cerr << "kio-table: cannot write the output\n";
        return kio::kTableExitOutput;
    }
    return status;
}
