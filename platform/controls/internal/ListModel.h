#pragma once
// The list view's rows without the toolkit: each row's texts (the label, then the sub-items),
// state bits and item data. The list's window learns through StateChanged and TextChanged
// which rows to repaint; the selection rules reach the rows through ListRows.

#include "ListSelection.h"

#include <string>
#include <string_view>
#include <vector>

class ListModel : public ListRows {
public:
    ListModel() = default;
    virtual ~ListModel() = default;
    ListModel(const ListModel&) = delete;
    ListModel& operator=(const ListModel&) = delete;

    int RowCount() const override { return static_cast<int>(m_rows.size()); }
    // Inserts a row before row, or at the end when row is past it; the new row's index, or -1
    // for a negative row.
    int AddRow(int row, std::string_view label, LPARAM data);
    bool RemoveRow(int row);
    // A column inserted at index > 0 takes the sub-items from there one column to the right.
    void InsertColumnTexts(int index);

    // False without such a row or for a negative sub-item. The same text again is no change.
    bool SetCellText(int row, int subItem, std::string_view text);
    // Empty for a missing row or sub-item.
    const std::string& ItemText(int row, int subItem) const;
    bool SetData(int row, LPARAM data);
    LPARAM Data(int row) const;

    // Row -1 changes every row. One row at most has the focus: focusing a row takes it from
    // the row that had it.
    bool SetState(int row, UINT state, UINT mask) override;
    UINT State(int row) const override;
    // The first row after start whose state has all of the flags' state bits.
    int NextRow(int start, UINT flags) const override;

protected:
    // After a row's state bits changed (changed: which of them) or one of its texts changed.
    virtual void StateChanged(int /*row*/, UINT /*changed*/) {}
    virtual void TextChanged(int /*row*/) {}
    // One cell's text; by default, as a change of the row.
    virtual void CellTextChanged(int row, int /*subItem*/) { TextChanged(row); }

private:
    struct Row {
        std::vector<std::string> texts; // the label, then the sub-items; missing ones are empty
        UINT state = 0;
        LPARAM data = 0;
    };
    bool Has(int row) const { return row >= 0 && row < RowCount(); }

    std::vector<Row> m_rows;
};
