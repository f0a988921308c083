// The dialogs level's bridge to Win32: dialog windows from templates made in memory, the
// modal loop, message boxes and the folder chooser. The only source of the level that
// includes <windows.h>.

#include "internal/NativeDialogs.h"

#include <windows.h>

#include <commctrl.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>
#include <cstring>

namespace nativedlg {

namespace {

HWND W(void* window) {
    return static_cast<HWND>(window);
}

INT_PTR CALLBACK DialogProc(HWND, UINT, WPARAM, LPARAM) {
    // Everything the layer wants of a dialog's messages it takes before the dialog manager.
    return FALSE;
}

void Put(std::vector<WORD>& out, const void* data, std::size_t bytes) {
    const std::size_t at = out.size();
    out.resize(at + (bytes + 1) / 2);
    std::memcpy(out.data() + at, data, bytes);
}

void PutWord(std::vector<WORD>& out, WORD value) {
    out.push_back(value);
}

void PutDword(std::vector<WORD>& out, DWORD value) {
    Put(out, &value, sizeof value);
}

void PutText(std::vector<WORD>& out, const std::wstring& text) {
    for (wchar_t c : text)
        out.push_back(static_cast<WORD>(c));
    out.push_back(0);
}

} // namespace

void* CreateDialogWindow(void* owner, const std::wstring& caption, int cx, int cy, const std::wstring& faceName,
                         int points, std::uint32_t style, std::uint32_t exStyle) {
    ::InitCommonControls();
    // DLGTEMPLATEEX without items; the layer makes the controls.
    std::vector<WORD> t;
    PutWord(t, 1);      // dlgVer
    PutWord(t, 0xFFFF); // signature
    PutDword(t, 0);     // helpID
    PutDword(t, exStyle);
    PutDword(t, (style | DS_SETFONT | DS_MODALFRAME | WS_POPUP) & ~static_cast<DWORD>(WS_VISIBLE));
    PutWord(t, 0); // no items
    PutWord(t, 0); // x
    PutWord(t, 0); // y
    PutWord(t, static_cast<WORD>(cx));
    PutWord(t, static_cast<WORD>(cy));
    PutWord(t, 0); // no menu: the layer puts its bar on afterwards
    PutWord(t, 0); // the dialog class
    PutText(t, caption);
    PutWord(t, static_cast<WORD>(points));
    PutWord(t, FW_NORMAL);
    PutWord(t, static_cast<WORD>(DEFAULT_CHARSET << 8)); // not italic, then the character set
    PutText(t, faceName);
    return ::CreateDialogIndirectParamW(::GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(t.data()),
                                        W(owner), DialogProc, 0);
}

void MapRect(void* dialog, int& left, int& top, int& right, int& bottom) {
    RECT r{left, top, right, bottom};
    ::MapDialogRect(W(dialog), &r);
    left = r.left;
    top = r.top;
    right = r.right;
    bottom = r.bottom;
}

void CentreAndShow(void* dialog, void* owner) {
    RECT area{};
    HWND ownerWindow = W(owner);
    const bool ownerShown = ownerWindow && ::IsWindowVisible(ownerWindow) && !::IsIconic(ownerWindow);
    HMONITOR monitor = ::MonitorFromWindow(ownerShown ? ownerWindow : W(dialog), MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    ::GetMonitorInfoW(monitor, &info);
    const RECT work = info.rcWork;
    area = work;
    if (ownerShown)
        ::GetWindowRect(ownerWindow, &area);
    RECT self{};
    ::GetWindowRect(W(dialog), &self);
    const int width = self.right - self.left;
    const int height = self.bottom - self.top;
    int x = area.left + (area.right - area.left - width) / 2;
    int y = area.top + (area.bottom - area.top - height) / 2;
    x = std::clamp(x, static_cast<int>(work.left), std::max<int>(work.left, work.right - width));
    y = std::clamp(y, static_cast<int>(work.top), std::max<int>(work.top, work.bottom - height));
    ::SetWindowPos(W(dialog), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::ShowWindow(W(dialog), SW_SHOW);
    ::SetForegroundWindow(W(dialog));
}

void SetIcon(void* dialog, void* icon, bool big) {
    ::SendMessageW(W(dialog), WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

void* MakeAccelerators(const std::vector<Accelerator>& keys) {
    std::vector<ACCEL> table;
    table.reserve(keys.size());
    for (const Accelerator& key : keys)
        table.push_back(ACCEL{static_cast<BYTE>(key.flags | FVIRTKEY), key.key, key.command});
    return table.empty() ? nullptr : ::CreateAcceleratorTableW(table.data(), static_cast<int>(table.size()));
}

namespace {

// A key an edit with the focus takes before the dialog's accelerators, as the edit keeps its
// own copy, paste, cut, undo and select-all keys: Ctrl+C on a number copies the number, not
// whatever the form's Ctrl+C does elsewhere.
bool EditTakesKey(const MSG& msg) {
    if (msg.message != WM_KEYDOWN || ::GetKeyState(VK_MENU) < 0)
        return false;
    wchar_t name[8] = {};
    ::GetClassNameW(msg.hwnd, name, 8);
    if (::lstrcmpiW(name, L"Edit") != 0)
        return false;
    const bool control = ::GetKeyState(VK_CONTROL) < 0;
    const bool shift = ::GetKeyState(VK_SHIFT) < 0;
    const bool writable = !(::GetWindowLongPtrW(msg.hwnd, GWL_STYLE) & ES_READONLY);
    switch (msg.wParam) {
    case 'A':
    case 'C':
        return control && !shift;
    case VK_INSERT:
        return (control && !shift) || (shift && !control && writable);
    case 'V':
    case 'X':
    case 'Z':
    case 'Y':
        return control && !shift && writable;
    case VK_DELETE:
        return shift && !control && writable;
    default:
        return false;
    }
}

} // namespace

void RunModal(void* dialog, const std::vector<void*>& accelerators, const bool* ended, void (*onShown)(void*),
              void* context) {
    bool shown = onShown == nullptr;
    MSG msg{};
    while (!*ended) {
        if (!shown && !::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            shown = true;
            onShown(context);
            continue;
        }
        const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        if (got <= 0) {
            if (got == 0)
                ::PostQuitMessage(static_cast<int>(msg.wParam)); // for the loop outside
            break;
        }
        DeliverMessage(dialog, accelerators, &msg);
    }
}

void DeliverMessage(void* dialog, const std::vector<void*>& accelerators, const void* message) {
    MSG msg = *static_cast<const MSG*>(message);
    // Keys go to the active dialog: a dialog above this one (a box of its own) runs its own loop.
    const bool forDialog = dialog != nullptr && (msg.hwnd == W(dialog) || ::IsChild(W(dialog), msg.hwnd));
    if (forDialog && !EditTakesKey(msg)) {
        for (void* table : accelerators) {
            if (table && ::TranslateAcceleratorW(W(dialog), static_cast<HACCEL>(table), &msg))
                return;
        }
    }
    if (forDialog && ::IsDialogMessageW(W(dialog), &msg))
        return;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
}

void Wake(void* dialog) {
    // Hidden at once, as the system's own EndDialog hides it; destroyed when the loop is left.
    ::SetWindowPos(W(dialog), nullptr, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    ::PostMessageW(W(dialog), WM_NULL, 0, 0);
}

void Pump() {
    MSG msg{};
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

void FocusControl(void* dialog, void* control) {
    ::SendMessageW(W(dialog), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
}

void Activate(void* window) {
    if (window && ::IsWindow(W(window)))
        ::SetActiveWindow(W(window));
}

namespace {

// The box's buttons are renamed as it opens: a message box of the system names its buttons
// in the language of Windows, and the program speaks Chinese whatever that is. A hook on the
// box's activation works on every version of Windows and under Wine, keeps the system's own
// box (icon, sound, Ctrl+C copying its text), and needs no common-controls manifest.
struct Renaming {
    HHOOK hook = nullptr;
    std::vector<std::pair<int, std::wstring>> buttons;
};
Renaming* g_renaming = nullptr;

LRESULT CALLBACK RenameButtons(int code, WPARAM wParam, LPARAM lParam) {
    Renaming* renaming = g_renaming;
    if (code == HCBT_ACTIVATE && renaming) {
        HWND box = reinterpret_cast<HWND>(wParam);
        for (const auto& [id, text] : renaming->buttons)
            ::SetDlgItemTextW(box, id, text.c_str());
        ::UnhookWindowsHookEx(renaming->hook);
        g_renaming = nullptr;
        return 0;
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

int ShowMessageBox(void* owner, const std::wstring& text, const std::wstring& caption, std::uint32_t type,
                   const std::vector<std::wstring>& buttonTexts) {
    std::vector<int> ids;
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        ids = {IDOK, IDCANCEL};
        break;
    case MB_YESNOCANCEL:
        ids = {IDYES, IDNO, IDCANCEL};
        break;
    default:
        ids = {IDOK};
        break;
    }
    Renaming renaming;
    for (std::size_t i = 0; i < ids.size() && i < buttonTexts.size(); ++i)
        renaming.buttons.emplace_back(ids[i], buttonTexts[i]);
    renaming.hook = ::SetWindowsHookExW(WH_CBT, RenameButtons, nullptr, ::GetCurrentThreadId());
    g_renaming = renaming.hook ? &renaming : nullptr;
    const int answer = ::MessageBoxW(W(owner), text.c_str(), caption.c_str(), type);
    if (g_renaming == &renaming) {
        ::UnhookWindowsHookEx(renaming.hook);
        g_renaming = nullptr;
    }
    return answer;
}

std::optional<std::wstring> ChooseFolder(void* owner, const std::wstring& title, const std::wstring& start) {
    // The Vista chooser; SHBrowseForFolder's tree where it is missing.
    std::optional<std::wstring> chosen;
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    IFileOpenDialog* dialog = nullptr;
    if (SUCCEEDED(::CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                                     reinterpret_cast<void**>(&dialog)))) {
        FILEOPENDIALOGOPTIONS options = 0;
        dialog->GetOptions(&options);
        dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
        if (!title.empty())
            dialog->SetTitle(title.c_str());
        IShellItem* folder = nullptr;
        if (!start.empty() && SUCCEEDED(::SHCreateItemFromParsingName(start.c_str(), nullptr, IID_IShellItem,
                                                                      reinterpret_cast<void**>(&folder)))) {
            dialog->SetFolder(folder);
            folder->Release();
        }
        IShellItem* result = nullptr;
        if (SUCCEEDED(dialog->Show(W(owner))) && SUCCEEDED(dialog->GetResult(&result))) {
            PWSTR path = nullptr;
            if (SUCCEEDED(result->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
                chosen = std::wstring(path);
                ::CoTaskMemFree(path);
            }
            result->Release();
        }
        dialog->Release();
    } else {
        BROWSEINFOW browse{};
        browse.hwndOwner = W(owner);
        browse.lpszTitle = title.c_str();
        browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
        if (PIDLIST_ABSOLUTE list = ::SHBrowseForFolderW(&browse)) {
            wchar_t path[MAX_PATH] = {};
            if (::SHGetPathFromIDListW(list, path))
                chosen = std::wstring(path);
            ::CoTaskMemFree(list);
        }
    }
    if (SUCCEEDED(com))
        ::CoUninitialize();
    return chosen;
}

std::wstring ModuleBaseName() {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    const std::size_t slash = path.find_last_of(L"\\/");
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind(L'.');
    if (dot != std::wstring::npos && dot > 0)
        name.resize(dot);
    return name;
}

} // namespace nativedlg
