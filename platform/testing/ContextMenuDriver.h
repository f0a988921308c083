#pragma once
// Context menus in tests: a right click in the active dialog and the menu it opens.

#include "Afx.h"

#include <string>
#include <vector>

namespace kio::testing {

// A right click at the point of the active dialog's client area (pixels), as the mouse
// gives it to whatever is under the point. Returns the texts of the pop-up menu that opened,
// empty when none did.
std::vector<std::string> RightClickAt(POINT client);
// Clicks the item with that command in the open pop-up menu.
void ChooseContextMenuItem(UINT command);

} // namespace kio::testing
