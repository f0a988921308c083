#pragma once
// The list view's own behaviour behind its HWND: columns, the rows (kept by ListModel), the
// region waiting to be painted, and the painting itself, in which an owner-drawn
// list asks its object to draw every row with WM_DRAWITEM; a row nobody draws is drawn plainly.
//
// Owner-draw actions: a row repainted only because its selected bit changed is asked with
// ODA_SELECT, only because its focused bit changed or the list gained or lost the keyboard
// focus with ODA_FOCUS (both bits when both happened); a row inside any other invalidation
// (InvalidateRect, RedrawItems, scrolling, resizing, rows inserted or deleted) is asked with
// ODA_DRAWENTIRE.
//
// Choices where the classic list view leaves room: the list always shows report view; rows
// scroll vertically by whole rows, horizontally by pixels; the header's height is the font's
// height + 6 pixels and a row's the font's height + 4; a column inserted without a width
// fits its heading, and the user can drag the header's dividers; label editing ends with
// Enter (the text is offered to the parent), Esc (cancelled), or when the editor loses the
// focus or the list scrolls (offered).
//
// Only the layer's own sources include this.

#include "ListCtrl.h"
#include "internal/ListModel.h"
#include "internal/Surface.h"
#include "internal/WindowHandle.h"

#include <map>
#include <string>
#include <vector>

class ListViewWidget;

struct ListColumn {
    std::string title;
    int format = LVCFMT_LEFT;
    int width = 0;
};

class ListViewHandle final : public WindowHandle, public SurfaceOwner, public ListModel {
public:
    ListViewHandle(QWidget* parentWidget, const ControlTemplate& control);
    ~ListViewHandle() override;

    LRESULT ClassProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    std::unique_ptr<CWnd> CreateWrapper() const override;
    RECT ClientRect() const override;
    void Invalidate(const RECT* rect, bool erase) override;
    void Update() override;
    int ScrollPos(int bar) const override;
    bool SendsOwnSize() const override { return true; }

    QImage& SurfaceImage() override { return m_surface; }
    QWidget* SurfaceWidget() const override;
    QRegion TakeUpdateRegion() override;

    // Columns
    int ColumnCount() const { return static_cast<int>(m_columns.size()); }
    const ListColumn* Column(int index) const;
    int InsertColumn(int index, const ListColumn& column);
    void SetColumnWidth(int index, int width);
    int ContentWidth() const;
    // What a column inserted without a width is wide: its heading and a margin; -1 without a window.
    int HeadingWidth(const std::string& title) const;

    // Rows, as the classic list view's messages give and ask for them
    int InsertRow(const LVITEM& item);
    bool DeleteRow(int row);
    void DeleteAllRows();
    bool SetRow(const LVITEM& item);
    bool GetRow(LVITEM& item) const;
    bool SetItemText(int row, int subItem, const char* text);

    // Extended styles (LVS_EX_); the previous ones are returned.
    DWORD SetExtendedStyle(DWORD extended);
    DWORD ExtendedStyle() const { return m_extendedStyle; }
    bool HasCheckBoxes() const { return (m_extendedStyle & LVS_EX_CHECKBOXES) != 0; }
    bool Checked(int row) const { return (State(row) & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2); }
    void ToggleCheck(int row);
    // Where a row's check box is drawn, in client coordinates; whether a point is on it.
    RECT CheckBoxRect(int row) const;
    bool OnCheckBox(int row, POINT at) const;

    // Geometry, in client coordinates
    QRect ClientArea() const;
    int HeaderHeight() const;
    int RowHeight() const;
    int TopRow() const;
    int ScrollX() const;
    int VisibleRows() const;
    bool RowBounds(int row, QRect& bounds) const;
    bool RowRect(int row, RECT& bounds) const; // the same, right and bottom exclusive
    int RowAt(POINT at) const;
    int RowAt(QPoint at) const { return RowAt(POINT{at.x(), at.y()}); }
    int ColumnAt(int x) const;
    void EnsureVisible(int row);

    // Painting
    void Invalidate(const QRect& rect, bool erase);
    void InvalidateAll() { Invalidate(ClientArea(), true); }
    void RedrawRows(int first, int last);
    // Paints now what is waiting, through the window's WM_PAINT handling.
    void UpdateNow();
    void ResizeSurface(QSize size);

    // Label editing; the editor is a child window of the list.
    HWND BeginLabelEdit(int row);
    void EndLabelEdit(bool commit);

    ListViewWidget* View() const;
    HWND Header() const { return m_header; }

protected:
    void StateChanged(int row, UINT changed) override;
    void CellTextChanged(int row, int subItem) override;

private:
    struct Pending {
        QRegion region;                // waiting to be painted
        QRegion erase;                 // of it, to be filled with the window colour first
        QRegion whole;                 // of it, invalidated for any reason but a state change
        std::map<int, UINT> stateRows; // rows waiting for a focus or selection repaint
    };

    // Takes what is waiting, erases what asked for it, and leaves the list valid.
    Pending BeginPaint();
    void InvalidateRowState(int row, UINT action);
    void InvalidateFrom(int row);
    void InvalidateFocusLook();
    void PaintRows();
    LRESULT AskOwnerToDraw(DeviceContextHandle& dc, int row, const RECT& bounds, UINT action, bool focus);
    void PaintRowPlainly(DeviceContextHandle& dc, int row, const RECT& bounds, bool focus);
    void PaintCheckBox(DeviceContextHandle& dc, int row, bool checked);
    // What the shared code (ListViewRows.cpp) asks of the widget.
    bool HasWindow() const { return View() != nullptr; }
    void ColumnsChanged();
    void RowsInserted(int row);
    void RowsDeleted(int row);
    void SetTopRow(int row);
    int AverageCharWidth() const;
    HWND ShowEditor(int row, const RECT& area);
    std::string CloseEditor();
    HWND AddChild(std::unique_ptr<WindowHandle> child, QWidget* childWidget, int childId, DWORD childStyle);

    HWND m_header = nullptr; // the registry owns the child windows
    HWND m_editor = nullptr;
    std::vector<ListColumn> m_columns;
    QImage m_surface;
    Pending m_pending;
    int m_editRow = -1;
    DWORD m_extendedStyle = 0;
    bool m_inserting = false; // a new row takes its first state without LVN_ITEMCHANGED
};
