#pragma once
// Exit statuses of kio's programs, in one table: the form's own command line, kio-estimate and
// kio-table. 0, 2 and 3 mean the same in each; 1, 4 and 5 are each program's own, as README.md,
// the user guide and each program's --help document them.

namespace kio {

// Every program.
inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 2; // an option or argument that cannot be used
inline constexpr int kExitData = 3;  // a file that cannot be read or used

// kio-estimate.
inline constexpr int kExitOutputFailed = 1;
inline constexpr int kExitSomeJobsFailed = 4; // a batch ran, but some of its jobs could not be estimated

// kio-table.
inline constexpr int kTableExitOk = kExitOk;
inline constexpr int kTableExitFindings = 1; // diff: different; check: findings
inline constexpr int kTableExitUsage = kExitUsage;
inline constexpr int kTableExitData = kExitData;
inline constexpr int kTableExitPassword = 4; // wrong or missing password
inline constexpr int kTableExitOutput = 5;   // the output or the table file cannot be written

} // namespace kio
