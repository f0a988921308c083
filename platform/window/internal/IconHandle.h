#pragma once
// What an HICON points at: a QIcon holding every image of an icon group.

#include "WinTypes.h"

#include <QIcon>

struct IconHandle {
    QIcon icon;
    int size = 32; // the standard large size that LoadIcon picks
};

// The icon group of the registered resource table, loaded once and kept until the
// application object of the toolkit goes away; null when the table has no such icon.
HICON LoadIconResource(UINT id);
