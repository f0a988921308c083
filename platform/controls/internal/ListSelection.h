#pragma once
// The list view's selection rules, without the toolkit: a click selects one row (Ctrl toggles
// it, Shift extends from the anchor, both add the range), the arrow, Home, End and page keys
// move the focus and select (Shift from the anchor, Ctrl moves the focus only). The rules
// change rows only through ListRows, in the order a list view repaints them.

#include "ListStates.h"

// The rows' state bits as the rules see them. SetState keeps one focused row at most.
class ListRows {
public:
    virtual int RowCount() const = 0;
    virtual UINT State(int row) const = 0;
    virtual bool SetState(int row, UINT state, UINT mask) = 0;
    virtual int NextRow(int start, UINT flags) const = 0;

protected:
    ~ListRows() = default;
};

enum class ListKey { Up, Down, Home, End, PageUp, PageDown };

class ListSelection {
public:
    explicit ListSelection(ListRows& rows) : m_rows(rows) {}

    // A click on the row, or below the rows (-1: clears the selection unless Ctrl is down).
    void Click(int row, bool ctrl, bool shift);
    // The row the key moves the focus to, a page being visibleRows - 1 rows; -1 without rows.
    int KeyTarget(ListKey key, int visibleRows) const;
    // Moves the focus to the row as a key does.
    void MoveFocusTo(int row, bool ctrl, bool shift);

    // The anchor follows the rows when rows are inserted or deleted before it.
    void RowInserted(int row);
    void RowDeleted(int row);
    int Anchor() const { return m_anchor; }

private:
    void SelectOnly(int row);
    void SelectRange(int from, int to);

    ListRows& m_rows;
    int m_anchor = -1;
};
