#pragma once
// Which data folder kio opens: the folder given on the command line; else the current folder
// when it holds a kio.ini; else the folder remembered from an earlier run when it still holds
// one; else one the user picks. kio never changes into it: every file is named within it.
// On Windows a first start after installing, with nothing remembered, takes the user's own
// copy of the demo data in Documents\kio instead of asking.

#include <functional>
#include <optional>
#include <string>
#include <system_error>

namespace kio {

enum class FolderSource { Argument, Current, Remembered, FirstStart, None };

struct DataFolderChoice {
    std::string folder; // empty when the source is None
    FolderSource source = FolderSource::None;

    friend bool operator==(const DataFolderChoice&, const DataFolderChoice&) = default;
};

// Whether the folder holds a kio.ini (a file, or a link to one). False for an empty name.
bool HasStartupFile(const std::string& folder);

// The first that fits: the argument when not empty, the current folder when it holds a
// kio.ini, the remembered folder when it holds one.
DataFolderChoice ChooseDataFolder(const std::string& argument, const std::string& current,
                                  const std::optional<std::string>& remembered);

// Asks until the user picks a folder that holds a kio.ini, telling the user about each one
// that does not; nothing when the user cancels the chooser.
using FolderChooser = std::function<std::optional<std::string>()>;
using NoStartupFileNotice = std::function<void(const std::string& folder)>;
std::optional<std::string> AskForDataFolder(const FolderChooser& choose, const NoStartupFileNotice& notice);

enum class DemoCopyResult {
    Copied,    // the target is a new copy of the demo folder
    Existing,  // the target was there already and holds a kio.ini; left as it is
    NotUsable, // the target was there already without a kio.ini; left as it is
    NoDemo,    // the demo folder holds no kio.ini; nothing made
    Failed,    // copying failed; nothing left behind
};

struct DemoCopyOutcome {
    DemoCopyResult result = DemoCopyResult::Failed;
    std::error_code error = {}; // why, when Failed
};

// Copies the demo folder, which the installer leaves read-only beside the program, to target,
// which must not exist yet: everything in it, each copy writable. The copy is made in a
// temporary folder beside target and renamed to it only when complete, so an existing folder
// is never changed, whatever appears there meanwhile.
DemoCopyOutcome CopyDemoFolder(const std::string& demo, const std::string& target);

#ifdef _WIN32
// The demo folder installed beside the program (examples next to kio.exe), and Documents\kio
// (the user's Documents known folder, which may be redirected); empty when not found.
std::string InstalledDemoFolder();
std::string DocumentsDataFolder();
#endif

} // namespace kio
