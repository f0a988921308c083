#pragma once
// kio-table: speed tables as data for the people who keep them: export to CSV or JSON, import
// from CSV, compare two tables, look for typing errors and gaps, and calibrate from finished
// jobs. Writing a table needs the administrator password of the table's folder, as the form's
// save does, and goes through the same atomic save; set-password sets that password.

#include "AdminPassword.h"
#include "ExitStatus.h"

#include <ostream>
#include <span>
#include <string>

namespace kio {

struct TableToolIo {
    std::ostream& out;
    std::ostream& err;
    SecretReader readPassword;
    bool terminal = false; // a password can be asked without echo
};

// Runs the arguments (without the program name); returns the exit status.
int RunTableTool(std::span<const std::string> args, const TableToolIo& io);

} // namespace kio
