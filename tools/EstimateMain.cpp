/*
 * Runs the estimate tool on the program's arguments and returns its status.
 */
#include "ConsoleText.h"
#include "Estimate.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    kio::SetUpStandardStreams();
    const std::vector<std::string> args = kio::ProgramArguments(argc, argv);
    const int status = kio::RunEstimateTool(args, std::cout, std::cerr);
    // A failed flush replaces the tool's status, even when that was success.
    if (!std::cout.flush()) {
        std::cerr << "kio-estimate: cannot write the output\n";
        return kio::kExitOutputFailed;
    }
    return status;
}
