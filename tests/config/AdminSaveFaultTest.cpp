// The administrator password setting is saved into the shared data folder as table files are:
// the same faults, the same outcomes.

#include "AdminPassword.h"

#include "core/SaveFaultSuite.h"

#include <string>
#include <vector>

namespace kio {
namespace {

// Any text will do: the writer stores the line it is given.
std::string Setting(int version) {
    std::string text(96, version == 0 ? 'a' : 'b');
    return text;
}

INSTANTIATE_TEST_SUITE_P(AdminPassword, SaveFaultTest,
                         ::testing::Values(SaveWriter{
                             "admin password setting",
                             [](const std::string& folder, const std::string& name, int version) {
                                 return WriteAdminPasswordSetting(folder + "/" + name, Setting(version));
                             },
                             [](int version) {
                                 const std::string line = Setting(version) + "\n";
                                 return std::vector<std::uint8_t>(line.begin(), line.end());
                             }}));

} // namespace
} // namespace kio
