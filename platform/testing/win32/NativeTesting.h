#pragma once
// The test driver's bridge to the system: the one source behind this header includes
// <windows.h>. Windows are void*, texts UTF-16, coordinates pixels of the window's client area.
//
// Input is the messages a window gets from the user, not SendInput (which under Wine needs the
// window to have the X server's focus): mouse buttons are sent to the window under the point,
// keys and characters go through the running dialog's accelerators and dialog manager
// (IsDialogMessage) as the modal loop hands them on, with the modifier keys' state set.

#include <cstdint>
#include <string>
#include <vector>

namespace testnative {

enum Modifier : unsigned { kShift = 1, kControl = 2, kAlt = 4 };

// The deepest visible child of the window at the point, or the window itself.
void* ChildAt(void* window, int x, int y, int& childX, int& childY);
// A left click (down and up) at the point of the window; a double click is the system's
// down, up, double-click, up.
void Click(void* window, int x, int y, unsigned modifiers);
void DoubleClick(void* window, int x, int y);
// A right click: the window's default handling turns it into WM_CONTEXTMENU.
void RightClick(void* window, int x, int y);

// Presses and releases a virtual key at the focused window as the running dialog's loop
// would deliver it (its accelerator tables first, then the dialog manager).
void PressKey(void* dialog, const std::vector<void*>& accelerators, unsigned virtualKey, unsigned modifiers);
// Characters as a keyboard or an input method commits them, to the focused window.
void TypeCharacters(void* dialog, const std::wstring& text);

// Delivers what waits in the queue; Wait keeps doing so for a while.
void Pump();
void Wait(int milliseconds);

void* FocusWindow();
void SetFocusTo(void* window);
void* ActiveWindow();
bool Activate(void* window); // true once it is the active window
void* OtherWindow();         // a top-level window of the test's own, made once
void Hide(void* window);
void Resize(void* window, int width, int height); // the whole window, frame included
void Close(void* window);                         // the close box: WM_SYSCOMMAND SC_CLOSE

// An image of its own with a memory context, for drawing a test makes.
struct Canvas {
    void* dc = nullptr;
    void* bitmap = nullptr;
    void* before = nullptr;
    std::uint32_t* bits = nullptr; // 0x00RRGGBB, rows from the top
    int width = 0;
    int height = 0;
};
Canvas MakeCanvas(int width, int height, std::uint32_t fillRgb, void* fontOfWindow);
void FlushDrawing(); // before reading a canvas's pixels
void FreeCanvas(Canvas& canvas);

// The pixels of the window's client area as the screen shows them (PrintWindow).
bool CaptureClient(void* window, int& width, int& height, std::vector<std::uint32_t>& pixels);
struct WorkBox {
    int left = 0, top = 0, right = 0, bottom = 0;
};
WorkBox WorkArea();
WorkBox ChildBox(void* child); // in the client coordinates of its parent

std::wstring ToolTipText(void* window);
// Password edits show their mask character for each character.
std::wstring ShownText(void* window);
void SelectAllText(void* edit); // as Ctrl+A does in a text field
// Chooses the entry of a combo box's list as the keyboard does: the selection changes and
// the dialog hears CBN_SELCHANGE.
void ChooseComboEntry(void* combo, int index);

// The next message box to open tells its buttons' texts, left to right, and is then closed
// with its first button. Call before the box opens.
void ReadNextMessageBox(std::vector<std::wstring>* buttonTexts);
// A menu that opens (the system menu after Alt+Space) is closed again as soon as it is open.
void CloseMenusAtOnce();

// Menus of a window: the bar's pop-up titles (left of the first right-justified one, or from it),
// the system menu's items, and an item's state (0xFFFFFFFF: none; else its MF_ bits).
std::vector<std::wstring> MenuBarTitles(void* window, bool rightJustifiedOnly);
std::vector<std::wstring> SystemMenuTexts(void* window);
unsigned MenuItemState(void* menu, unsigned command);
void* MenuBar(void* window);
void* SystemMenu(void* window);
void PostCommand(void* window, unsigned message, unsigned command);

// Counts EN_CHANGE of the edit while it is watched.
void WatchTextChanges(void* edit, int* count);
void StopWatching(void* edit);

struct FontFacts {
    std::wstring family;
    int pixelSize = 0;
    int baseX = 0;
    int baseY = 0;
    int menuBarHeight = 0;
};
FontFacts DialogFacts(void* dialog);
// The menu bar and the client area of the window, as the screen shows them.
bool CaptureMenuAndClient(void* window, int& width, int& height, std::vector<std::uint32_t>& pixels);

// Files dropped at the point of the window's client area as the shell drops them: WM_DROPFILES
// to the window there, or its nearest ancestor, that takes files (WS_EX_ACCEPTFILES) and is
// enabled. False when none does.
bool DropFilesAt(void* window, int x, int y, const std::vector<std::wstring>& paths);

} // namespace testnative
