// The window level's services on Windows: the clipboard, the save chooser, dropped files,
// system colours and metrics. The system's own dialogs and formats, through the bridge.

#include "Clipboard.h"
#include "DropFiles.h"
#include "FileChooser.h"
#include "WinTypes.h"

#include "internal/NativeWindow.h"
#include "internal/SaveChooser.h"
#include "internal/TextCodec.h"
#include "internal/WindowHandle.h"

#include <utility>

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

std::optional<std::string> ShowSaveFileChooser(CWnd* parent, const SaveFileRequest& request) {
    void* owner = parent && parent->GetSafeHwnd() ? native::TopWindow(parent->GetSafeHwnd()->native) : nullptr;
    const std::optional<std::wstring> chosen = native::ChooseSaveFileName(
        owner, DecodeText(request.caption), DecodeText(request.suggestedName), DecodeText(request.filter));
    if (!chosen)
        return std::nullopt;
    return EncodeText(*chosen);
}

void DragAcceptFiles(HWND hWnd, BOOL accept) {
    if (hWnd)
        native::AcceptFiles(hWnd->native, accept != FALSE);
}

// The system's colours and metrics; the classic indices are the system's own.
DWORD GetSysColor(int index) {
    return native::SystemColour(index);
}

int GetSystemMetrics(int index) {
    return native::SystemMetric(index);
}
