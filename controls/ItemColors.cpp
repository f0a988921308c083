/*
 * Keeps one row's background and text colours in two arrays of equal length, filled with the
 * system window colours at construction. Setters and getters check the index with HasColumn first,
 * so one outside the record never reaches the arrays.
 */
#include "ItemColors.h"

CItemColors::CItemColors(int n) {
    m_nColors = n;
    m_pBkColors = std::make_unique<COLORREF[]>(static_cast<std::size_t>(n));
    m_pTextColors = std::make_unique<COLORREF[]>(static_cast<std::size_t>(n));
    m_dwUserData = 0;
    // Taken now and kept, so a later change of the system colours leaves the row as it was.
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const COLORREF windowText = GetSysColor(COLOR_WINDOWTEXT);
    for (int i = 0; i < n; ++i) {
        m_pBkColors[static_cast<std::size_t>(i)] = window;
        m_pTextColors[static_cast<std::size_t>(i)] = windowText;
    }
}

CItemColors::~CItemColors() = default;

BOOL CItemColors::SetCellBkColor(COLORREF color, int nCol) {
    if (!HasColumn(nCol))
        return FALSE;
    m_pBkColors[static_cast<std::size_t>(nCol)] = color;
    return TRUE;
}

BOOL CItemColors::SetCellTextColor(COLORREF color, int nCol) {
    if (!HasColumn(nCol))
        return FALSE;
    m_pTextColors[static_cast<std::size_t>(nCol)] = color;
    return TRUE;
}

COLORREF CItemColors::GetCellBkColor(int nCol) const {
    // In a record of three columns, index 2 reads the stored colour, while 3 or -1 gives the
    // system colour of that moment.
    return HasColumn(nCol) ? m_pBkColors[static_cast<std::size_t>(nCol)] : GetSysColor(COLOR_WINDOW);
}

COLORREF CItemColors::GetCellTextColor(int nCol) const {
    return HasColumn(nCol) ? m_pTextColors[static_cast<std::size_t>(nCol)] : GetSysColor(COLOR_WINDOWTEXT);
}
