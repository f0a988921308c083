// Context menus in tests on Windows: a right click on the window under the point, whose
// default handling sends WM_CONTEXTMENU; the system's pop-up menu that opens is read and
// closed at once (its own loop would hold the test), and the chosen command is posted to the
// window as the menu posts it when an item is clicked.

#include "ContextMenuDriver.h"

#include "ListNative.h"
#include "NativeTesting.h"
#include "WindowDriver.h"
#include "internal/DialogWindow.h"
#include "internal/TextCodec.h"

#include <stdexcept>

namespace kio::testing {

namespace {

struct ShownMenu {
    void* window = nullptr;
    std::vector<list_native::MenuItem> items;
};
ShownMenu g_shown;

} // namespace

std::vector<std::string> RightClickAt(POINT client) {
    CDialog* dialog = ActiveDialog();
    const DialogHandle* handle = dialog ? AsDialog(dialog->GetSafeHwnd()) : nullptr;
    if (!handle)
        throw std::logic_error("no dialog is active");
    int x = 0;
    int y = 0;
    void* target = testnative::ChildAt(handle->native, client.x, client.y, x, y);
    g_shown = {};
    list_native::CloseNextMenuAtOnce(true);
    testnative::RightClick(target, x, y);
    ProcessEvents();
    list_native::CloseNextMenuAtOnce(false);
    std::vector<std::string> texts;
    if (list_native::TakeShownMenu(g_shown.items, g_shown.window)) {
        for (const list_native::MenuItem& item : g_shown.items)
            texts.push_back(EncodeText(item.text));
    }
    return texts;
}

void ChooseContextMenuItem(UINT command) {
    for (const list_native::MenuItem& item : g_shown.items) {
        if (!item.text.empty() && item.command == command) {
            if (!item.grayed)
                testnative::PostCommand(g_shown.window, WM_COMMAND, command);
            g_shown = {};
            ProcessEvents();
            return;
        }
    }
    throw std::invalid_argument("no open menu has the item " + std::to_string(command));
}

} // namespace kio::testing
