#pragma once
// The colour list tests' helpers over the list test dialog: a list that records what it is
// asked to paint, and column and row texts.

#include "ColorListCtrl.h"
#include "platform/ListTestDialog.h"

#include <string>
#include <utility>
#include <vector>

// A colour list that counts its WM_PAINT messages and owner-draw requests.
class CountingColorList : public CColorListCtrl {
public:
    explicit CountingColorList(int nColumns) : CColorListCtrl(nColumns) {}

    int paints = 0;
    std::vector<std::pair<int, UINT>> requests; // row and action bits, in order

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
};

// Column names and equal percentage widths for SetColumnHeader.
struct ColumnSetup {
    CStringArray names;
    CByteArray widths;
};
ColumnSetup Columns(int count, BYTE percent);
CStringArray RowTexts(int count, const std::string& prefix);
