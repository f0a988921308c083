#pragma once
// The list view's own behaviour behind its HWND on Windows: columns, the rows (kept by
// ListModel, with the selection rules of ListSelection, as on every system), the region
// waiting to be painted, and the painting itself, in which an owner-drawn list asks its
// object to draw every row with WM_DRAWITEM; a row nobody draws is drawn plainly.
//
// The owner-draw actions and the choices where the classic list view leaves room are those of
// the other systems: report view only; rows scroll vertically by whole rows, horizontally by
// pixels; the header's height is the font's height + 6 pixels and a row's the font's
// height + 4; a column inserted without a width fits its heading; label editing ends with
// Enter (offered), Esc (cancelled), or when the editor loses the focus or the list scrolls.
//
// The system window is a class of our own with a native header (ListNative.h), not the
// system's list view: the rows, their states and the notifications stay the layer's, so the
// owner-draw actions, LVN_ITEMCHANGED and the selection rules are the same on every system.
//
// Only the layer's own sources include this.

#include "ListCtrl.h"
#include "ListNative.h"
#include "internal/ListModel.h"
#include "internal/ListSelection.h"
#include "internal/WindowHandle.h"

#include <map>
#include <string>
#include <vector>

struct ListColumn {
    std::string title;
    int format = LVCFMT_LEFT;
    int width = 0;
};

// A region as the rectangles that were added to it.
class PaintRegion {
public:
    void Add(const RECT& rect);
    bool Empty() const { return m_rects.empty(); }
    bool Intersects(const RECT& rect) const;
    bool Covers(const RECT& rect) const;
    PaintRegion Clipped(const RECT& bounds) const;
    const std::vector<RECT>& Rects() const { return m_rects; }

private:
    std::vector<RECT> m_rects;
};

class ListViewHandle final : public WindowHandle, public ListModel, private list_native::Sink {
public:
    // Makes the system window, a child of the dialog's window parentNative.
    ListViewHandle(void* parentNative, const ControlTemplate& control, const RECT& frame);
    ~ListViewHandle() override;

    LRESULT ClassProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    std::unique_ptr<CWnd> CreateWrapper() const override;
    void Invalidate(const RECT* rect, bool erase) override;
    void Update() override;
    int ScrollPos(int bar) const override;
    bool SendsOwnSize() const override { return true; }
    bool SendsOwnPaint() const override { return true; }
    // Every drawing context of the list paints on its image.
    void* ImageContext() override;
    void ImageDrawn() override;

    // Columns
    int ColumnCount() const { return static_cast<int>(m_columns.size()); }
    const ListColumn* Column(int index) const;
    int InsertColumn(int index, const ListColumn& column);
    void SetColumnWidth(int index, int width);
    int ContentWidth() const;
    int HeadingWidth(const std::string& title) const;

    // Rows, as the classic list view's messages give and ask for them
    int InsertRow(const LVITEM& item);
    bool DeleteRow(int row);
    void DeleteAllRows();
    bool SetRow(const LVITEM& item);
    bool GetRow(LVITEM& item) const;
    bool SetItemText(int row, int subItem, const char* text);

    DWORD SetExtendedStyle(DWORD extended);
    DWORD ExtendedStyle() const { return m_extendedStyle; }
    bool HasCheckBoxes() const { return (m_extendedStyle & LVS_EX_CHECKBOXES) != 0; }
    bool Checked(int row) const { return (State(row) & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2); }
    void ToggleCheck(int row);
    // Where a row's check box is drawn, in client coordinates; whether a point is on it.
    RECT CheckBoxRect(int row) const;
    bool OnCheckBox(int row, POINT at) const;

    // Geometry, in client coordinates
    RECT ClientArea() const;
    int HeaderHeight() const { return m_fontHeight + 6; }
    int RowHeight() const { return m_fontHeight + 4; }
    int TopRow() const;
    int ScrollX() const;
    int VisibleRows() const;
    bool RowRect(int row, RECT& bounds) const;
    int RowAt(POINT at) const;
    int ColumnAt(int x) const;
    void EnsureVisible(int row);

    // Painting
    void InvalidateArea(const RECT& rect, bool erase);
    void InvalidateAll() { InvalidateArea(ClientArea(), true); }
    void RedrawRows(int first, int last);
    void UpdateNow();
    // The client area as painted so far, 0x00BBGGRR.
    COLORREF SurfacePixel(int x, int y) const;

    // Label editing; the editor is a child window of the list.
    HWND BeginLabelEdit(int row);
    void EndLabelEdit(bool commit);

    HWND Header() const { return m_header; }

protected:
    void StateChanged(int row, UINT changed) override;
    void CellTextChanged(int row, int subItem) override;

private:
    struct Pending {
        PaintRegion region;            // waiting to be painted
        PaintRegion erase;             // of it, to be filled with the window colour first
        PaintRegion whole;             // of it, invalidated for any reason but a state change
        std::map<int, UINT> stateRows; // rows waiting for a focus or selection repaint
    };

    // list_native::Sink
    void NativePaint() override;
    void NativeResized() override;
    void NativeMouseDown(int x, int y, bool doubleClick, bool ctrl, bool shift, bool focusFromClick) override;
    bool NativeKey(list_native::Key key, bool ctrl, bool shift) override;
    void NativeScrolled() override;
    void NativeColumnDragged(int column, int width) override;
    void NativeEditTimer() override;
    void NativeEditorKey(bool commit) override;
    void NativeEditorLeft() override;
    void NativeFontChanged() override;

    void MeasureFont();
    void SyncHeader();
    void UpdateScrollRanges();
    void ClickRow(int row, bool ctrl, bool shift);
    void InvalidateRowState(int row, UINT action);
    void InvalidateFrom(int row);
    void InvalidateFocusLook();
    void PaintRows();
    LRESULT AskOwnerToDraw(DeviceContextHandle& dc, int row, const RECT& bounds, UINT action, bool focus);
    void PaintRowPlainly(DeviceContextHandle& dc, int row, const RECT& bounds, bool focus);
    void PaintCheckBox(DeviceContextHandle& dc, int row, bool checked);
    // What the shared code (ListViewRows.cpp) asks of the system window.
    bool HasWindow() const { return native != nullptr; }
    void ColumnsChanged();
    void RowsInserted(int row);
    void RowsDeleted(int row);
    void SetTopRow(int row);
    int AverageCharWidth() const;
    HWND ShowEditor(int row, const RECT& area);
    std::string CloseEditor();
    HWND AddChild(std::unique_ptr<WindowHandle> child, void* childNative, int childId, DWORD childStyle);

    HWND m_header = nullptr; // the registry owns the child windows
    HWND m_editor = nullptr;
    std::vector<ListColumn> m_columns;
    ListSelection m_selection;
    Pending m_pending;
    int m_fontHeight = 13;
    int m_editRow = -1;
    int m_editCandidate = -1;
    DWORD m_extendedStyle = 0;
    bool m_inserting = false; // a new row takes its first state without LVN_ITEMCHANGED
};
