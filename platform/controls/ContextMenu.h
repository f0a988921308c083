#pragma once
// Context menus: a right click (or the menu key) in a dialog's client area sends the dialog
// WM_CONTEXTMENU, and a pop-up menu built on the spot sends its chosen command to a window
// as WM_COMMAND once it has closed, as the menu bar does.

#include "Controls.h"
#include "MessageMap.h"
#include "Wnd.h"

#include <string>
#include <vector>

// wParam: the window under the pointer (the dialog itself for its background); lParam: the
// point in screen coordinates, x in the low word and y in the high word, or -1 for the key.
inline constexpr UINT WM_CONTEXTMENU = 0x007B;

inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;

// clang-format off
// void OnContextMenu(CWnd* pWnd, POINT point)
#define ON_WM_CONTEXTMENU()                                                                                            \
    {WM_CONTEXTMENU, 0, 0, 0, KIO_THUNK(self->OnContextMenu(CWnd::FromHandle(MessageParamAs<HWND>(wParam)),          \
                                                            ContextMenuPoint(lParam)); return 0;)},
// clang-format on

// The point of WM_CONTEXTMENU's lParam; (-1, -1) when the menu key asked.
POINT ContextMenuPoint(LPARAM lParam);

// A pop-up menu of command items and separators.
class CPopupMenu final : public CMenu {
public:
    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, const char* text = nullptr) override;
    UINT GetMenuState(UINT id) const override;
    int GetMenuItemCount() const override;

    // Opens the menu at the point (screen coordinates) and returns at once; the chosen item's
    // command reaches the window as WM_COMMAND after the menu has closed.
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* pWnd) const;

private:
    struct Item {
        UINT flags;
        UINT id;
        std::string text;
    };
    std::vector<Item> m_items;
};
