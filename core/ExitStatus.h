#pragma once
// Exit statuses of kio's programs: the form's own command line and the command-line tools.

namespace kio {

inline constexpr int kExitOk = 0;
inline constexpr int kExitOutputFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitData = 3;
inline constexpr int kExitSomeJobsFailed = 4; // a batch ran, but some of its jobs could not be estimated

} // namespace kio
