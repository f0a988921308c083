#pragma once
// Data descriptions of dialogs, menus, strings and icons, looked up by number. The program
// hands its table to AfxWinMain; the layer builds windows from it.

#include "WinTypes.h"

#include <cstddef>
#include <span>

enum class ControlKind { Edit, ComboBox, Button, Static, ListView };

// One control of a dialog template. Geometry is in dialog units; style holds the WS_ bits
// (WS_TABSTOP, WS_GROUP, WS_BORDER, ...) together with the kind's own bits (ES_, BS_, SS_,
// CBS_, LVS_). For an SS_ICON label, the caption names no text and iconId the icon.
struct ControlTemplate {
    int id;
    ControlKind kind;
    const char* caption;
    short x, y, cx, cy;
    DWORD style;
    UINT iconId = 0;
};

struct DialogTemplate {
    UINT id;
    const char* caption;
    short cx, cy; // client size in dialog units
    const char* faceName;
    int pointSize;
    DWORD style;
    DWORD exStyle;
    UINT menuId; // 0: none
    std::span<const ControlTemplate> controls;
};

// A menu as a flat list in menu order: an MF_POPUP item opens a level, MF_END marks the last
// item of its level.
struct MenuItemTemplate {
    UINT flags;
    UINT id;
    const char* text;
};

struct MenuTemplate {
    UINT id;
    std::span<const MenuItemTemplate> items;
};

struct StringResource {
    UINT id;
    const char* text;
};

// An icon group: PNG images of several sizes.
struct IconImage {
    int size; // width and height in pixels
    std::span<const unsigned char> png;
};

struct IconResource {
    UINT id;
    std::span<const IconImage> images;
};

// A key that sends a command: flags FVIRTKEY with FCONTROL, FSHIFT, FALT as needed; key a
// virtual key (VK_F1 ... VK_F24) or an upper-case letter or digit.
struct AcceleratorEntry {
    BYTE flags;
    WORD key;
    UINT command;
};

struct AcceleratorTable {
    UINT id;
    std::span<const AcceleratorEntry> entries;
};

struct ResourceTable {
    std::span<const DialogTemplate> dialogs;
    std::span<const MenuTemplate> menus;
    std::span<const StringResource> strings;
    std::span<const IconResource> icons;
    std::span<const AcceleratorTable> accelerators = {};

    const DialogTemplate* FindDialog(UINT id) const;
    const MenuTemplate* FindMenu(UINT id) const;
    const char* FindString(UINT id) const;
    const IconResource* FindIcon(UINT id) const;
    const AcceleratorTable* FindAccelerators(UINT id) const;
};

// The table of the running program, set by AfxWinMain (and by tests).
void AfxSetResourceTable(const ResourceTable* table);
const ResourceTable* AfxGetResourceTable();
