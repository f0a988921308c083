#pragma once
// The list view's native window, seen from both sides of the line that keeps <windows.h> and
// the layer's own types apart: this header includes neither. Native handles travel as void*.
//
// The window is a class of our own ("KioListView") with a native header control along its top
// edge. It keeps its client area in a 32-bit image (a DIB section selected into a memory
// context) on which every drawing context of the list paints, at any time; WM_PAINT copies the
// image to the screen; the layer hears WM_PAINT and WM_SIZE through the list's handle (Sink), once the image
// is ready for them. Also the pop-up menus of context menus.

#include <cstdint>
#include <string>
#include <vector>

namespace list_native {

using Native = void*; // a native window
using NativeDc = void*;

struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
};

enum class Key { Up, Down, Home, End, PageUp, PageDown, Left, Right, Space, F2, Other };

// What the window tells the list's handle. Coordinates are the client area's.
class Sink {
public:
    virtual void NativePaint() = 0;   // paint what is waiting on the image, which is then shown
    virtual void NativeResized() = 0; // the client area and its image have their new size
    virtual void NativeMouseDown(int x, int y, bool doubleClick, bool ctrl, bool shift, bool focusFromClick) = 0;
    virtual bool NativeKey(Key key, bool ctrl, bool shift) = 0; // false: the key is not the list's
    virtual void NativeScrolled() = 0;                          // a scroll bar moved
    virtual void NativeColumnDragged(int column, int width) = 0;
    virtual void NativeEditTimer() = 0;            // no double-click followed a click on the focused row
    virtual void NativeEditorKey(bool commit) = 0; // Enter or Esc in the label editor
    virtual void NativeEditorLeft() = 0;           // the label editor lost the focus
    virtual void NativeFontChanged() = 0;

protected:
    ~Sink() = default;
};

// Registers the class once; the window is a child of parent, without a sink until Attach.
Native Create(Native parent, int id, const Box& frame, bool border, bool visible);
void Attach(Native list, Sink* sink);
void Destroy(Native list);
// The class name a dialog template may name for the list.
const wchar_t* ClassName();

// The list's font (the dialog's, by WM_SETFONT) and its measures.
struct FontMeasures {
    int height = 13;
    int averageWidth = 6;
};
FontMeasures Measure(Native list);
int TextWidth(Native list, const std::wstring& text);
void* Font(Native list); // the native font, for drawing contexts

// The client area's image and its memory context; the image takes the client area's size
// when asked for its context.
NativeDc SurfaceDc(Native list);
// Copies the image to the screen now, as a paint would.
void ShowSurface(Native list);
void FillBoxes(NativeDc dc, const std::vector<Box>& boxes, std::uint32_t color); // 0x00BBGGRR
// Limits drawing on the context to the boxes; none: no limit.
void ClipTo(NativeDc dc, const std::vector<Box>& boxes);
std::uint32_t SurfacePixel(Native list, int x, int y); // 0x00RRGGBB; 0 outside
Box ClientBox(Native list);

// The header along the top, its columns (text, width) and its offset by the horizontal scroll.
Native Header(Native list);
void SetHeader(Native list, int height, const std::vector<std::pair<std::wstring, int>>& columns, int offsetX);

// Scroll bars: 0 horizontal, 1 vertical. A range whose maximum is 0 hides the bar.
void SetScroll(Native list, int bar, int maximum, int page, int position);
int ScrollPosition(Native list, int bar);
void SetScrollPosition(Native list, int bar, int position);

void Invalidate(Native list, const Box& box); // repaint from the image; nothing is erased here
void UpdateNow(Native list);
bool IsVisible(Native list);
bool HasFocus(Native list);
void FocusWindow(Native window);
// Waits a double-click's time for NativeEditTimer; a new start or Stop ends the wait.
void StartEditTimer(Native list);
void StopEditTimer(Native list);

// The label editor: a native edit, child of the list, whose Enter, Esc and loss of focus the
// sink hears.
Native CreateEditor(Native list, int id);
void PlaceEditor(Native editor, const Box& frame, const std::wstring& text);
void HideEditor(Native editor);
std::wstring EditorText(Native editor);

// Pop-up menus. An empty text is a separator.
struct MenuItem {
    std::wstring text;
    unsigned command = 0;
    bool grayed = false;
};
// Opens the menu at the screen point from the message loop, once the caller has returned; the
// chosen command is posted to the window as WM_COMMAND after the menu has closed.
void OpenMenuLater(Native window, std::vector<MenuItem> items, int x, int y);
void ClientToScreen(Native window, int& x, int& y);
// For tests: the next pop-up menu closes as soon as it is open, without a choice; TakeShownMenu
// tells what it showed and for which window.
void CloseNextMenuAtOnce(bool close);
bool TakeShownMenu(std::vector<MenuItem>& items, Native& window);

} // namespace list_native
