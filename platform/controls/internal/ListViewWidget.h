#pragma once
// The list view's widget: a scroll area whose viewport is the client area. The viewport shows
// the list's surface; the header is a child of the viewport along its top edge. Mouse and
// keyboard move the focused row and the selection as a list view does: a click selects one
// row (Ctrl toggles, Shift extends from the anchor), the arrow, Home, End and page keys move
// the focus and select, Ctrl with them moves the focus only, F2 or a second click on the
// focused selected row edits its label. With check boxes, a click on a row's box or the space
// bar on the focused row ticks it or clears it. Only the layer's own sources include this.

#include "internal/ListSelection.h"

#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QPointer>
#include <QStandardItemModel>
#include <QTimer>

class ListViewHandle;
class QHeaderView;

// The in-place label editor: Enter keeps the text, Esc drops it, leaving it keeps it.
class LabelEditor final : public QLineEdit {
public:
    LabelEditor(ListViewHandle& list, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    ListViewHandle& m_list;
};

class ListViewWidget final : public QAbstractScrollArea {
    Q_OBJECT

public:
    ListViewWidget(ListViewHandle& list, QWidget* parent);

    QHeaderView* HeaderView() const { return m_header; }
    LabelEditor* Editor();
    int HeaderHeight() const { return m_headerHeight; }
    int RowHeight() const { return m_rowHeight; }

    void SyncHeader();
    void UpdateScrollRanges();
    void RowsInserted(int row);
    void RowsDeleted(int row);

protected:
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void MeasureFont();
    void LayoutHeader();
    void ClickRow(int row, Qt::KeyboardModifiers modifiers);
    void HeaderSectionResized(int index, int oldSize, int newSize);
    void EditTimerFired();

    ListViewHandle& m_list;
    QStandardItemModel m_headerModel;
    QHeaderView* m_header;
    QPointer<LabelEditor> m_editor;
    QTimer m_editTimer;
    int m_headerHeight = 0;
    int m_rowHeight = 1;
    ListSelection m_selection;
    int m_editCandidate = -1;
    bool m_syncingHeader = false;
    bool m_focusFromClick = false;
};
