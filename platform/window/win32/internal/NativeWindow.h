#pragma once
// The window level's bridge to the system: the one source behind this header includes
// <windows.h>, every other source of the level works with the layer's own types. Windows are
// void* (the system's HWND), device contexts void* (an HDC), texts UTF-16, colours
// 0x00BBGGRR, rectangles in pixels. Message numbers the layer shares with the system
// (WM_COMMAND, WM_SIZE, ...) pass unchanged; window handles inside messages are translated
// to the layer's handles (the owner given to Subclass) before the layer sees them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace native {

struct Box {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The layer's side of every subclassed window's messages. owner is what Subclass was given;
// translated: a message the layer knows, its window handles made the layer's; otherwise the
// system's own message and parameters. handled false sends it on to the window's procedure.
using MessageSink = std::intptr_t (*)(void* owner, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                                      bool translated, bool& handled);
void SetMessageSink(MessageSink sink);

// Messages of the window go to the sink first; Unsubclass gives them back to the window alone.
void Subclass(void* window, void* owner);
void Unsubclass(void* window);
void* OwnerOf(void* window); // null for a window the layer does not know

// The window's own procedure for the message the system is delivering to it now, with the
// system's parameters; called false (and 0) when that is not the message being delivered.
std::intptr_t CallOriginal(void* window, std::uint32_t message, bool& called);

std::intptr_t Send(void* window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
void Post(void* window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

std::wstring Text(void* window);
void SetText(void* window, const std::wstring& text);
Box ClientBox(void* window);
Box ScreenBox(void* window); // the whole window, frame included, in screen coordinates
void Place(void* window, const Box& box);
void InvalidateBox(void* window, const Box* box, bool erase);
void UpdateNow(void* window);
bool Enabled(void* window);
void Enable(void* window, bool enable);
bool Visible(void* window);
bool Iconic(void* window);
void* FocusWindow();
void Focus(void* window);
void* ParentWindow(void* window); // null at the top
void* TopWindow(void* window);    // the top-level window it sits in
void Destroy(void* window);
int ScrollPosition(void* window, int bar);

// A tooltip over the window with the text; an empty text removes it.
void SetToolTip(void* window, const std::wstring& text);

// The whole window, frame included, as 0x00RRGGBB pixels from the top row down.
bool Capture(void* window, int& width, int& height, std::vector<std::uint32_t>& pixels, std::string& reason);

// Device contexts.
void* WindowDC(void* window); // GetDC; release with ReleaseWindowDC
// The font as the layer's drawing uses it: without smoothing, so that text keeps its exact
// colours, as on Linux (the controls keep the system's smoothing). Kept for the program's life.
void* UnsmoothedFont(void* font);
void ReleaseWindowDC(void* window, void* dc);
void* BeginPaintDC(void* window, void*& paintState); // BeginPaint; EndPaintDC frees the state
void EndPaintDC(void* window, void* paintState);
void FillBox(void* dc, const Box& box, std::uint32_t color);
std::uint32_t SetTextColour(void* dc, std::uint32_t color);
std::uint32_t SetBackColour(void* dc, std::uint32_t color);
// A pen: style PS_SOLID or PS_DOT, or null for none; brush false: hollow, true: white.
void Outline(void* dc, const Box& box, int penStyle, int penWidth, std::uint32_t penColor, bool nullPen,
             bool hollowBrush);
void Line(void* dc, int x1, int y1, int x2, int y2, int penStyle, int penWidth, std::uint32_t penColor);
void FocusBox(void* dc, const Box& box);
int DrawTextIn(void* dc, const std::wstring& text, Box& box, std::uint32_t format);
void DrawIconAt(void* dc, int x, int y, void* icon);

// Bitmaps and icons made from pixels and PNG images.
void* BitmapFromPixels(int width, int height, const std::uint32_t* pixels); // 0x00RRGGBB, top row first
void DeleteBitmap(void* bitmap);
void* IconFromPng(const unsigned char* png, std::size_t size, int pixels);

// Clipboard, as UTF-16 text (CF_UNICODETEXT) and private formats by name.
bool SetClipboard(const std::vector<std::pair<std::string, std::string>>& formats);
std::optional<std::string> GetClipboard(const std::string& mimeType);

// The system's save chooser; nothing when cancelled.
std::optional<std::wstring> ChooseSaveFileName(void* owner, const std::wstring& caption, const std::wstring& suggested,
                                               const std::wstring& filter);

// Dropped files: the window takes them (WM_DROPFILES reaches the sink with wParam pointing at
// a std::vector<std::string> of UTF-8 paths) or refuses them again.
void AcceptFiles(void* window, bool accept);

std::uint32_t SystemColour(int index);
int SystemMetric(int index);

} // namespace native
