#pragma once
// What the form test asks of the system directly, in neutral types: the probe's source is the
// test's only one that includes <windows.h>.

#include <string>
#include <vector>

namespace probe {

struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The dialog's base units measured from its font, the classic way: the average width of
// "A"…"Z", "a"…"z" (rounded as (width / 26 + 1) / 2) and the font's cell height.
Box BaseUnits(void* dialog);

// A child window's rectangle in its dialog's client coordinates.
Box PlaceInDialog(void* control, void* dialog);

// From the menu bar's top to the client area's: the bar with the line below it.
int MenuBarHeight(void* dialog);

// Posts WM_DROPFILES with the files to the window, as the shell does after a drop.
void PostDroppedFiles(void* window, const std::vector<std::wstring>& paths);

} // namespace probe
