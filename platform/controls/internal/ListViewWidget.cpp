/*
 * Turns Qt events into calls on the list's handle and the selection rules, and copies the handle's
 * image to the viewport. Rows, columns and states belong to the handle; the widget keeps the
 * header, the scroll bars, the selection anchor and a label edit waiting for its timer. A click or
 * key goes through m_selection, which changes row states through the handle, and the handle's
 * invalidations come back as paint events. The scroll ranges depend on rows, columns, size and
 * font, so a change to one of these must be followed by UpdateScrollRanges.
 */
#include "ListViewWidget.h"

#include "internal/ListViewHandle.h"
#include "internal/TextCodec.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <utility>

namespace {

constexpr UINT kFocusedAndSelected = LVIS_FOCUSED | LVIS_SELECTED;

// Opening a menu or a drop-down list moves no focus in the classic window model.
bool IsPopupFocusChange(const QFocusEvent* event) {
    return event->reason() == Qt::PopupFocusReason;
}

} // namespace

LabelEditor::LabelEditor(ListViewHandle& list, QWidget* parent) : QLineEdit(parent), m_list(list) {}

// Enter and Esc are not passed on to QLineEdit, and the event stays accepted, so they end the edit
// without also reaching the dialog.
void LabelEditor::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_list.EndLabelEdit(true);
        break;
    case Qt::Key_Escape:
        m_list.EndLabelEdit(false);
        break;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

// CloseEditor moves the focus to the list before it hides the editor, so this handler also runs
// while an edit is being closed; EndLabelEdit has to cope with that nested call.
void LabelEditor::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (!IsPopupFocusChange(event))
        m_list.EndLabelEdit(true);
}

ListViewWidget::ListViewWidget(ListViewHandle& list, QWidget* parent)
    : QAbstractScrollArea(parent), m_list(list), m_header(new QHeaderView(Qt::Horizontal, viewport())),
      m_selection(list) {
    setFocusPolicy(Qt::StrongFocus);
    if (list.style & WS_BORDER) {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
    } else {
        setFrameStyle(QFrame::NoFrame);
    }
    // The paint handler covers the exposed area with the image, so Qt need not clear it first,
    // which would flicker.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);

    m_header->setModel(&m_headerModel);
    m_header->setFocusPolicy(Qt::NoFocus);
    // Without this the header would enforce its own minimum, and a column of width 0 would still
    // show.
    m_header->setMinimumSectionSize(0);
    m_header->setStretchLastSection(false);
    m_header->setSectionResizeMode(QHeaderView::Interactive);
    m_header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_header->setHighlightSections(false);
    connect(m_header, &QHeaderView::sectionResized, this, &ListViewWidget::HeaderSectionResized);

    m_editTimer.setSingleShot(true);
    connect(&m_editTimer, &QTimer::timeout, this, &ListViewWidget::EditTimerFired);
    // Needs the header to exist, since measuring also lays it out.
    MeasureFont();
}

// Created on first use and then reused for later edits; the viewport owns it as its parent.
LabelEditor* ListViewWidget::Editor() {
    if (!m_editor)
        m_editor = new LabelEditor(m_list, viewport());
    return m_editor;
}

void ListViewWidget::MeasureFont() {
    const QFontMetrics metrics = fontMetrics();
    // A font 16 pixels high gives rows of 20 and a header of 22 pixels.
    m_rowHeight = metrics.height() + 4;
    m_headerHeight = metrics.height() + 6;
    LayoutHeader();
}

void ListViewWidget::LayoutHeader() {
    m_header->setGeometry(0, 0, viewport()->width(), m_headerHeight);
    // Shifts the headings by the same amount as the rows, so they stay above their columns.
    m_header->setOffset(horizontalScrollBar()->value());
}

void ListViewWidget::SyncHeader() {
    // resizeSection emits sectionResized at once. The flag keeps HeaderSectionResized from writing
    // these widths back to the list, so only resizes from outside this loop, such as a dragged
    // divider, reach SetColumnWidth.
    m_syncingHeader = true;
    m_headerModel.setColumnCount(m_list.ColumnCount());
    for (int column = 0; column < m_list.ColumnCount(); ++column) {
        const ListColumn* heading = m_list.Column(column);
        m_headerModel.setHeaderData(column, Qt::Horizontal, DecodeText(heading->title));
        m_header->resizeSection(column, std::max(heading->width, 0));
    }
    m_syncingHeader = false;
}

void ListViewWidget::HeaderSectionResized(int index, int /*oldSize*/, int newSize) {
    if (!m_syncingHeader)
        m_list.SetColumnWidth(index, newSize);
}

// Horizontal values are pixels, vertical ones are rows: 100 rows with 12 visible give a range of 0
// to 88, so the last page ends with the last row. Shrinking a range can move the current value,
// which calls scrollContentsBy.
void ListViewWidget::UpdateScrollRanges() {
    const QSize client = viewport()->size();
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(0, std::max(0, m_list.ContentWidth() - client.width()));
    horizontal->setPageStep(std::max(1, client.width()));
    horizontal->setSingleStep(std::max(1, fontMetrics().averageCharWidth()));
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, std::max(0, m_list.RowCount() - m_list.VisibleRows()));
    vertical->setPageStep(m_list.VisibleRows());
    vertical->setSingleStep(1);
}

void ListViewWidget::RowsInserted(int row) {
    // The waiting edit remembers its row by index, which may name another row after the insertion,
    // so it is dropped.
    m_editTimer.stop();
    m_selection.RowInserted(row);
    UpdateScrollRanges();
}

void ListViewWidget::RowsDeleted(int row) {
    // As on insertion, the remembered index may no longer mean the clicked row.
    m_editTimer.stop();
    m_selection.RowDeleted(row);
    UpdateScrollRanges();
}

bool ListViewWidget::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::Paint: {
        // What is waiting goes into the image first, so the copy below shows the current rows.
        // Only the exposed part is copied, at the same coordinates in image and viewport.
        m_list.UpdateNow();
        const QRect area = static_cast<QPaintEvent*>(event)->rect();
        QPainter painter(viewport());
        painter.drawImage(area, m_list.SurfaceImage(), area);
        return true;
    }
    case QEvent::Resize:
        LayoutHeader();
        UpdateScrollRanges();
        m_list.ResizeSurface(viewport()->size());
        // Only now has the client area its new size: a WM_SIZE handler that repaints at once
        // paints it once, at that size.
        SendSize(&m_list);
        return QAbstractScrollArea::viewportEvent(event);
    default:
        return QAbstractScrollArea::viewportEvent(event);
    }
}

// No pixels are moved: the rows are painted again from the new scroll position. The editor would
// stay at the row's old place, so the edit is ended first and its text offered.
void ListViewWidget::scrollContentsBy(int /*dx*/, int /*dy*/) {
    m_list.EndLabelEdit(true);
    m_header->setOffset(horizontalScrollBar()->value());
    m_list.InvalidateAll();
}

// WM_SETFOCUS and WM_KILLFOCUS come from the layer's focus tracking, as for every window.
void ListViewWidget::focusInEvent(QFocusEvent* event) {
    if (!IsPopupFocusChange(event))
        m_focusFromClick = event->reason() == Qt::MouseFocusReason;
}

void ListViewWidget::focusOutEvent(QFocusEvent* event) {
    if (!IsPopupFocusChange(event))
        m_editTimer.stop();
}

void ListViewWidget::mousePressEvent(QMouseEvent* event) {
    // A click that brought the focus along does not start label editing.
    const bool hadFocus = !std::exchange(m_focusFromClick, false);
    // The other buttons do nothing here, but they have already used up the focus-from-click mark.
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    const int row = m_list.RowAt(at);
    // Read before ClickRow, which on a plain click focuses and selects the row and would make this
    // true for every row.
    const bool wasCurrent = row >= 0 && (m_list.State(row) & kFocusedAndSelected) == kFocusedAndSelected;
    ClickRow(row, event->modifiers());
    // The row is selected first, then its box turned. Returning here keeps a click on the box from
    // starting label editing.
    if (row >= 0 && m_list.OnCheckBox(row, {at.x(), at.y()})) {
        m_list.ToggleCheck(row);
        return;
    }
    if (wasCurrent && hadFocus && event->modifiers() == Qt::NoModifier && (m_list.style & LVS_EDITLABELS) &&
        m_list.ColumnAt(at.x()) == 0) {
        // Editing starts only if no double-click follows.
        m_editCandidate = row;
        m_editTimer.start(QApplication::doubleClickInterval());
    }
}

void ListViewWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // The first click may have started the edit timer; the second one shows that no edit was
    // meant.
    m_editTimer.stop();
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    const int row = m_list.RowAt(at);
    ClickRow(row, event->modifiers());
    // The second click of a double-click on a check box turns it again, as the classic list does.
    if (row >= 0 && m_list.OnCheckBox(row, {at.x(), at.y()}))
        m_list.ToggleCheck(row);
    // Sent last, so the parent's handler finds the selection and check state already changed.
    // Below the rows the item is -1 and the sub-item 0; a point outside the columns also counts as
    // sub-item 0.
    NMITEMACTIVATE info;
    info.hdr = {&m_list, static_cast<UINT_PTR>(m_list.id), NM_DBLCLK};
    info.iItem = row;
    info.iSubItem = row >= 0 ? std::max(m_list.ColumnAt(at.x()), 0) : 0;
    NotifyParent(&m_list, &info.hdr);
}

// The list takes the whole click; nothing of it goes on to the dialog.
void ListViewWidget::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void ListViewWidget::keyPressEvent(QKeyEvent* event) {
    const int focused = m_list.NextRow(-1, LVNI_FOCUSED);
    // Up is the preset, so its case below has nothing to assign.
    ListKey key = ListKey::Up;
    switch (event->key()) {
    case Qt::Key_Up:
        break;
    case Qt::Key_Down:
        key = ListKey::Down;
        break;
    case Qt::Key_Home:
        key = ListKey::Home;
        break;
    case Qt::Key_End:
        key = ListKey::End;
        break;
    case Qt::Key_PageUp:
        key = ListKey::PageUp;
        break;
    case Qt::Key_PageDown:
        key = ListKey::PageDown;
        break;
    case Qt::Key_Left:
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        return;
    case Qt::Key_Right:
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        return;
    case Qt::Key_Space:
        // With check boxes Space turns the focused row's box and leaves the selection alone.
        // Without them it acts as a click on that row, so Ctrl+Space toggles its selection.
        if (focused >= 0 && m_list.HasCheckBoxes())
            m_list.ToggleCheck(focused);
        else if (focused >= 0)
            ClickRow(focused, event->modifiers());
        return;
    case Qt::Key_F2:
        if (focused >= 0 && (m_list.style & LVS_EDITLABELS))
            m_list.BeginLabelEdit(focused);
        return;
    default:
        // Enter, Esc and the rest belong to the dialog.
        event->ignore();
        return;
    }
    // -1 means there are no rows, and so nothing to move to.
    const int target = m_selection.KeyTarget(key, m_list.VisibleRows());
    if (target < 0)
        return;
    m_selection.MoveFocusTo(target, (event->modifiers() & Qt::ControlModifier) != 0,
                            (event->modifiers() & Qt::ShiftModifier) != 0);
    m_list.EnsureVisible(target);
}

void ListViewWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        // Row and header heights follow the font, so they are measured before the scroll ranges
        // and the repaint use them.
        MeasureFont();
        UpdateScrollRanges();
        m_list.InvalidateAll();
    }
    QAbstractScrollArea::changeEvent(event);
}

void ListViewWidget::ClickRow(int row, Qt::KeyboardModifiers modifiers) {
    m_selection.Click(row, (modifiers & Qt::ControlModifier) != 0, (modifiers & Qt::ShiftModifier) != 0);
    // Row -1, a click below the rows, has changed the selection at most; there is nothing to
    // scroll to.
    if (row >= 0)
        m_list.EnsureVisible(row);
}

void ListViewWidget::EditTimerFired() {
    // The candidate is cleared whether or not editing starts. In the meantime a key may have moved
    // the focus to another row, so the row must still be focused and selected; for -1 State gives
    // 0 and the test fails.
    const int row = std::exchange(m_editCandidate, -1);
    if (hasFocus() && (m_list.State(row) & kFocusedAndSelected) == kFocusedAndSelected)
        m_list.BeginLabelEdit(row);
}
