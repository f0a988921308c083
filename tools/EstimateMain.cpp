#include "Estimate.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int status = kio::RunEstimateTool(args, std::cout, std::cerr);
    if (!std::cout.flush()) {
        std::cerr << "kio-estimate: cannot write the output\n";
        return kio::kExitOutputFailed;
    }
    return status;
}
