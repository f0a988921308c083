#pragma once
// kio-table: speed tables as data for the people who keep them: export to CSV or JSON, import
// from CSV, compare two tables, look for typing errors and gaps, and calibrate from finished
// jobs. Writing a table needs the administrator password of the table's folder, as the form's
// save does, and goes through the same atomic save.

#include "AdminPassword.h"
#include "ExitStatus.h"

#include <ostream>
#include <span>
#include <string>

namespace kio {

inline constexpr int kTableExitOk = 0;
inline constexpr int kTableExitFindings = 1; // diff: different; check: findings
inline constexpr int kTableExitUsage = kExitUsage;
inline constexpr int kTableExitData = kExitData;
inline constexpr int kTableExitPassword = 4;
inline constexpr int kTableExitOutput = 5;

struct TableToolIo {
    std::ostream& out;
    std::ostream& err;
    SecretReader readPassword;
    bool terminal = false; // a password can be asked without echo
};

// Runs the arguments (without the program name); returns the exit status.
int RunTableTool(std::span<const std::string> args, const TableToolIo& io);

} // namespace kio
