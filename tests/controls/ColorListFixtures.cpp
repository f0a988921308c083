/*
 * Counts paint messages and records owner-draw requests before the base list handles them, so a
 * test can set what was asked for against what was drawn, and builds numbered texts for columns
 * and rows.
 */
#include "ColorListFixtures.h"

LRESULT CountingColorList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT)
        ++paints;
    return CColorListCtrl::WindowProc(message, wParam, lParam);
}

void CountingColorList::DrawItem(LPDRAWITEMSTRUCT drawItem) {
    // A null request leaves no record but still reaches the base class.
    if (drawItem != nullptr)
        requests.emplace_back(static_cast<int>(drawItem->itemID), drawItem->itemAction);
    CColorListCtrl::DrawItem(drawItem);
}

ColumnSetup Columns(int count, BYTE percent) {
    ColumnSetup setup;
    for (int i = 0; i < count; ++i) {
        setup.names.Add(CString("C" + std::to_string(i)));
        setup.widths.Add(percent);
    }
    return setup;
}

CStringArray RowTexts(int count, const std::string& prefix) {
    CStringArray texts;
    for (int i = 0; i < count; ++i)
        texts.Add(CString(prefix + std::to_string(i)));
    return texts;
}
