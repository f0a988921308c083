#pragma once
// The controls level's bridge to the system's control classes and menus: the one source
// behind this header includes <windows.h>. Windows and menus are void*, texts UTF-16,
// rectangles in pixels of the parent's client area; style bits are the system's, which the
// layer's style constants share.

#include <cstdint>
#include <string>

namespace nativectl {

enum class Kind { Edit, ComboBox, Button, Static, ListView };

// A child control of the kind with the control ID, style and text; null when it cannot be made.
void* Create(void* parent, Kind kind, int id, std::uint32_t style, const std::wstring& text, int x, int y, int width,
             int height);
void* ComboTextField(void* combo); // an editable combo box's edit, or null

int ComboAdd(void* combo, const std::wstring& text); // the new entry's index
int ComboCount(void* combo);
int ComboSelection(void* combo);
int ComboSelect(void* combo, int index); // -1 clears; returns the index or -1
std::wstring ComboItem(void* combo, int index);

int Checked(void* button);
void Check(void* button, int state);

// Shows a copy of the bitmap (null: nothing); the copy shown before is deleted.
void ShowBitmap(void* control, void* bitmap);
void ShowIcon(void* control, void* icon);

void EditSelect(void* edit, int start, int end);
void EditSelection(void* edit, int& start, int& end);

// Menus; flags are the system's MF_ bits, which the layer's share.
void* NewMenuBar();
void* NewPopup();
bool Append(void* menu, std::uint32_t flags, std::uintptr_t idOrPopup, const std::wstring& text);
std::uint32_t ItemState(void* menu, std::uint32_t id); // 0xFFFFFFFF: no such item
int ItemCount(void* menu);
// Puts the bar on the window; the window's client area keeps its height, the window grows.
void SetMenuBar(void* window, void* menu);
void* SystemMenu(void* window, bool revert);

} // namespace nativectl
