// The window level's services on Windows: the clipboard, the save chooser, dropped files,
// system colours and metrics. The system's own dialogs and formats, through the bridge.

#include "Clipboard.h"
#include "DropFiles.h"
#include "FileChooser.h"
#include "WinTypes.h"

#include "internal/DropFilesInfo.h"
#include "internal/NativeWindow.h"
#include "internal/TextCodec.h"
#include "internal/WindowHandle.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

BOOL SetClipboardFormats(const std::vector<ClipboardFormat>& formats) {
    std::vector<std::pair<std::string, std::string>> pairs;
    pairs.reserve(formats.size());
    for (const ClipboardFormat& format : formats)
        pairs.emplace_back(format.mimeType, format.bytes);
    return native::SetClipboard(pairs) ? TRUE : FALSE;
}

std::optional<std::string> GetClipboardFormat(const std::string& mimeType) {
    return native::GetClipboard(mimeType);
}

namespace {

SaveFileHook& Hook() {
    static SaveFileHook hook;
    return hook;
}

} // namespace

std::optional<std::string> ChooseSaveFile(CWnd* parent, const SaveFileRequest& request) {
    if (const SaveFileHook& hook = Hook())
        return hook(request);
    void* owner = parent && parent->GetSafeHwnd() ? native::TopWindow(parent->GetSafeHwnd()->native) : nullptr;
    const std::optional<std::wstring> chosen = native::ChooseSaveFileName(
        owner, DecodeText(request.caption), DecodeText(request.suggestedName), DecodeText(request.filter));
    if (!chosen)
        return std::nullopt;
    return EncodeText(*chosen);
}

void SetSaveFileHook(SaveFileHook hook) {
    Hook() = std::move(hook);
}

void DragAcceptFiles(HWND hWnd, BOOL accept) {
    if (hWnd)
        native::AcceptFiles(hWnd->native, accept != FALSE);
}

UINT DragQueryFile(HDROP hDrop, UINT index, char* buffer, UINT size) {
    if (!hDrop)
        return 0;
    if (index == 0xFFFFFFFF)
        return static_cast<UINT>(hDrop->paths.size());
    if (index >= hDrop->paths.size())
        return 0;
    const std::string& path = hDrop->paths[index];
    if (!buffer)
        return static_cast<UINT>(path.size());
    if (size == 0)
        return 0;
    const std::size_t copied = std::min<std::size_t>(path.size(), size - 1);
    std::memcpy(buffer, path.data(), copied);
    buffer[copied] = '\0';
    return static_cast<UINT>(copied);
}

// The system's colours and metrics; the classic indices are the system's own.
DWORD GetSysColor(int index) {
    return native::SystemColour(index);
}

int GetSystemMetrics(int index) {
    return native::SystemMetric(index);
}

int MulDiv(int a, int b, int c) {
    if (c == 0)
        return -1;
    const long long product = static_cast<long long>(a) * b;
    const long long half = std::llabs(static_cast<long long>(c)) / 2;
    const bool negative = (product < 0) != (c < 0);
    const long long magnitude = (std::llabs(product) + half) / std::llabs(static_cast<long long>(c));
    return static_cast<int>(negative ? -magnitude : magnitude);
}
