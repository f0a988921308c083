#pragma once
// The colours of one row of a colour list: a background and a text colour for every column,
// and the caller's own item data value, which the row's item data slot cannot hold because
// it holds the address of this record.

#include "WinTypes.h"

#include <memory>

class CItemColors {
public:
    explicit CItemColors(int n);
    CItemColors(const CItemColors&) = delete;
    CItemColors& operator=(const CItemColors&) = delete;
    virtual ~CItemColors();

    DWORD GetUserData() const { return m_dwUserData; }
    void SetUserData(DWORD dwData) { m_dwUserData = dwData; }

    // FALSE and no change when nCol is not a column of the record.
    BOOL SetCellBkColor(COLORREF color, int nCol);
    BOOL SetCellTextColor(COLORREF color, int nCol);
    // For a column outside the record, the current system colour.
    COLORREF GetCellBkColor(int nCol) const;
    COLORREF GetCellTextColor(int nCol) const;

private:
    bool HasColumn(int nCol) const { return nCol >= 0 && nCol < m_nColors; }

    DWORD m_dwUserData;
    std::unique_ptr<COLORREF[]> m_pBkColors;
    std::unique_ptr<COLORREF[]> m_pTextColors;
    int m_nColors;
};
