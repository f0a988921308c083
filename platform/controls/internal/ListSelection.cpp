/*
 * Turns clicks and key moves into state changes on the rows. KeyTarget only computes a row, and
 * MoveFocusTo then applies it. The anchor is the fixed end of a Shift range: plain and Ctrl clicks
 * set it, Shift leaves it, and inserted or deleted rows shift it.
 */
#include "ListSelection.h"

#include <algorithm>

void ListSelection::Click(int row, bool ctrl, bool shift) {
    if (row < 0) {
        if (!ctrl)
            SelectOnly(-1);
        return;
    }
    if (shift && m_anchor >= 0) {
        if (!ctrl)
            SelectOnly(-1);
        SelectRange(m_anchor, row);
    } else if (ctrl) {
        m_rows.SetState(row, m_rows.State(row) ^ LVIS_SELECTED, LVIS_SELECTED);
        m_anchor = row;
    } else {
        SelectOnly(row);
        m_anchor = row;
    }
    m_rows.SetState(row, LVIS_FOCUSED, LVIS_FOCUSED);
}

int ListSelection::KeyTarget(ListKey key, int visibleRows) const {
    const int count = m_rows.RowCount();
    if (count <= 0)
        return -1;
    // Without a focused row this is -1, so Down leads to row 0, and Up gives -2, which the clamp
    // also turns into row 0.
    const int focused = m_rows.NextRow(-1, LVNI_FOCUSED);
    // One row of the old page stays in view: with 10 visible rows the focus moves by 9, and by at
    // least 1 in a tiny list.
    const int page = std::max(1, visibleRows - 1);
    int target = 0;
    switch (key) {
    case ListKey::Up:
        target = focused - 1;
        break;
    case ListKey::Down:
        target = focused + 1;
        break;
    case ListKey::Home:
        target = 0;
        break;
    case ListKey::End:
        target = count - 1;
        break;
    case ListKey::PageUp:
        target = focused - page;
        break;
    case ListKey::PageDown:
        target = std::max(focused, 0) + page;
        break;
    }
    return std::clamp(target, 0, count - 1);
}

void ListSelection::MoveFocusTo(int row, bool ctrl, bool shift) {
    if (shift) {
        SelectOnly(-1);
        SelectRange(m_anchor >= 0 ? m_anchor : row, row);
    } else if (!ctrl) {
        SelectOnly(row);
        m_anchor = row;
    }
    m_rows.SetState(row, LVIS_FOCUSED, LVIS_FOCUSED);
}

void ListSelection::RowInserted(int row) {
    // A row inserted at the anchor's own index pushes the anchor down: 3 becomes 4.
    if (m_anchor >= row)
        ++m_anchor;
}

void ListSelection::RowDeleted(int row) {
    if (m_anchor == row)
        m_anchor = -1;
    else if (m_anchor > row)
        --m_anchor;
}

void ListSelection::SelectOnly(int row) {
    for (int other = m_rows.NextRow(-1, LVNI_SELECTED); other >= 0; other = m_rows.NextRow(other, LVNI_SELECTED)) {
        // A row that stays selected is not cleared and set again, which would report two changes
        // for none.
        if (other != row)
            m_rows.SetState(other, 0, LVIS_SELECTED);
    }
    if (row >= 0)
        m_rows.SetState(row, LVIS_SELECTED, LVIS_SELECTED);
}

void ListSelection::SelectRange(int from, int to) {
    for (int row = std::min(from, to); row <= std::max(from, to); ++row)
        m_rows.SetState(row, LVIS_SELECTED, LVIS_SELECTED);
}
