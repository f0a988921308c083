// Dropped files on Windows: the shell drops only files, as WM_DROPFILES to the window under
// the point that takes them; a drag of other URLs brings no files and is refused.

#include "DropDriver.h"

#include "NativeTesting.h"
#include "WindowDriver.h"
#include "internal/DialogWindow.h"
#include "internal/TextCodec.h"

#include <stdexcept>

namespace kio::testing {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The path of a file:// URL, percent escapes decoded; false for any other URL.
bool LocalPath(const std::string& url, std::string& path) {
    constexpr std::string_view kScheme = "file://";
    if (url.compare(0, kScheme.size(), kScheme) != 0)
        return false;
    path.clear();
    for (std::size_t i = kScheme.size(); i < url.size(); ++i) {
        if (url[i] == '%' && i + 2 < url.size() && HexValue(url[i + 1]) >= 0 && HexValue(url[i + 2]) >= 0) {
            path += static_cast<char>(HexValue(url[i + 1]) * 16 + HexValue(url[i + 2]));
            i += 2;
        } else {
            path += url[i];
        }
    }
    // file:///C:/x is the path C:/x.
    if (path.size() > 2 && path[0] == '/' && path[2] == ':')
        path.erase(0, 1);
    return !path.empty();
}

} // namespace

bool DropUrls(POINT client, const std::vector<std::string>& urls) {
    CDialog* dialog = ActiveDialog();
    const DialogHandle* handle = dialog ? AsDialog(dialog->GetSafeHwnd()) : nullptr;
    if (!handle)
        throw std::logic_error("no dialog is active");
    std::vector<std::wstring> paths;
    for (const std::string& url : urls) {
        std::string path;
        if (!LocalPath(url, path))
            return false;
        paths.push_back(DecodeText(path));
    }
    if (paths.empty())
        return false;
    const bool dropped = testnative::DropFilesAt(handle->native, client.x, client.y, paths);
    ProcessEvents();
    return dropped;
}

bool DropFiles(POINT client, const std::vector<std::string>& paths) {
    CDialog* dialog = ActiveDialog();
    const DialogHandle* handle = dialog ? AsDialog(dialog->GetSafeHwnd()) : nullptr;
    if (!handle)
        throw std::logic_error("no dialog is active");
    std::vector<std::wstring> wide;
    wide.reserve(paths.size());
    for (const std::string& path : paths)
        wide.push_back(DecodeText(path));
    const bool dropped = !wide.empty() && testnative::DropFilesAt(handle->native, client.x, client.y, wide);
    ProcessEvents();
    return dropped;
}

} // namespace kio::testing
