#pragma once
// A menu of a window: the menu bar or the system menu.

#include "WinTypes.h"

class CMenu {
public:
    virtual ~CMenu() = default;
    virtual BOOL AppendMenu(UINT flags, UINT_PTR id = 0, const char* text = nullptr) = 0;
    virtual UINT GetMenuState(UINT id) const = 0; // MF_ flags; 0xFFFFFFFF when no such item
    virtual int GetMenuItemCount() const = 0;
};
