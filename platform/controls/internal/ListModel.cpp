/*
 * Stores the list's rows in a vector, each with its texts, state bits and a data value, and tells
 * a derived class of changes through virtual hooks. A hook runs after the new value is stored, so
 * an override that reads the row sees the new value. Adding or removing rows, shifting column
 * texts and setting data call no hook, so the caller must update whatever depends on them.
 */
#include "ListModel.h"

#include <algorithm>

namespace {

// ItemText returns a reference, so its empty answer needs an object that outlives the call.
const std::string kNoText;

// The state bits that NextRow can look for.
constexpr UINT kStateBits = LVIS_FOCUSED | LVIS_SELECTED | LVIS_DROPHILITED;

} // namespace

int ListModel::AddRow(int row, std::string_view label, LPARAM data) {
    if (row < 0)
        return -1;
    const int index = std::min(row, RowCount());
    Row added;
    added.texts.emplace_back(label);
    added.data = data;
    m_rows.insert(m_rows.begin() + index, std::move(added));
    return index;
}

bool ListModel::RemoveRow(int row) {
    if (!Has(row))
        return false;
    m_rows.erase(m_rows.begin() + row);
    return true;
}

// A row whose texts end at or before index already reads as empty there and is left alone. With
// texts a, b, c and index 1 the row becomes a, empty, b, c. Index 0 moves nothing, so the label
// stays in the first column.
void ListModel::InsertColumnTexts(int index) {
    if (index <= 0)
        return;
    for (Row& row : m_rows) {
        if (static_cast<int>(row.texts.size()) > index)
            row.texts.insert(row.texts.begin() + index, std::string());
    }
}

bool ListModel::SetCellText(int row, int subItem, std::string_view text) {
    if (!Has(row) || subItem < 0)
        return false;
    std::vector<std::string>& texts = m_rows[static_cast<std::size_t>(row)].texts;
    if (static_cast<int>(texts.size()) <= subItem)
        texts.resize(static_cast<std::size_t>(subItem) + 1);
    std::string& current = texts[static_cast<std::size_t>(subItem)];
    if (current == text)
        return true;
    current = text;
    CellTextChanged(row, subItem);
    return true;
}

const std::string& ListModel::ItemText(int row, int subItem) const {
    if (!Has(row) || subItem < 0)
        return kNoText;
    const std::vector<std::string>& texts = m_rows[static_cast<std::size_t>(row)].texts;
    return subItem < static_cast<int>(texts.size()) ? texts[static_cast<std::size_t>(subItem)] : kNoText;
}

bool ListModel::SetData(int row, LPARAM data) {
    if (!Has(row))
        return false;
    m_rows[static_cast<std::size_t>(row)].data = data;
    return true;
}

LPARAM ListModel::Data(int row) const {
    return Has(row) ? m_rows[static_cast<std::size_t>(row)].data : 0;
}

bool ListModel::SetState(int row, UINT state, UINT mask) {
    if (row == -1) {
        for (int each = 0; each < RowCount(); ++each)
            SetState(each, state, mask);
        return true;
    }
    if (!Has(row))
        return false;
    const UINT current = State(row);
    // Bits outside mask keep their value: a focused row given LVIS_SELECTED in both state and mask
    // ends up with both bits.
    const UINT wanted = (current & ~mask) | (state & mask);
    // The old row loses the focus before this row's bit is stored, so no hook ever sees two
    // focused rows.
    if ((wanted & LVIS_FOCUSED) && !(current & LVIS_FOCUSED)) {
        const int focused = NextRow(-1, LVNI_FOCUSED);
        if (focused >= 0)
            SetState(focused, 0, LVIS_FOCUSED);
    }
    m_rows[static_cast<std::size_t>(row)].state = wanted;
    if (const UINT changed = current ^ wanted)
        StateChanged(row, changed);
    return true;
}

UINT ListModel::State(int row) const {
    return Has(row) ? m_rows[static_cast<std::size_t>(row)].state : 0;
}

int ListModel::NextRow(int start, UINT flags) const {
    // Without a state bit in flags, wanted is 0 and the row right after start matches.
    const UINT wanted = flags & kStateBits;
    for (int row = std::max(start + 1, 0); row < RowCount(); ++row) {
        if ((m_rows[static_cast<std::size_t>(row)].state & wanted) == wanted)
            return row;
    }
    return -1;
}
