#pragma once
// What an HICON points at on Windows: the system icon made from the group's image nearest to
// the standard large size.

#include "WinTypes.h"

struct IconHandle {
    void* icon = nullptr;  // an HICON of <windows.h>
    void* small = nullptr; // the image nearest 16 pixels, for captions and the taskbar
    int size = 32;
};

// The icon group of the registered resource table, loaded once and kept until the program
// ends; null when the table has no such icon.
HICON LoadIconResource(UINT id);
