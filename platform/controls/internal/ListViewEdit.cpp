// In-place editing of a row's label. The editor is a child window of the list, so the
// list's focus handlers can tell that the focus stayed within the list.

#include "internal/ControlHandles.h"
#include "internal/ListViewHandle.h"
#include "internal/ListViewWidget.h"

#include <QFontMetrics>

namespace {

// The editor's control ID, as a list view's own edit control has.
constexpr int kEditorId = 1;
// Short labels still get room to type.
constexpr int kMinimumEditorChars = 8;

} // namespace

HWND ListViewHandle::BeginLabelEdit(int row) {
    EndLabelEdit(true);
    ListViewWidget* view = View();
    if (view == nullptr || row < 0 || row >= RowCount())
        return nullptr;

    NMLVDISPINFO info;
    info.hdr = {this, static_cast<UINT_PTR>(id), LVN_BEGINLABELEDIT};
    info.item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
    info.item.iItem = row;
    info.item.pszText = ItemText(row, 0).c_str();
    info.item.lParam = Data(row);
    info.item.state = State(row);
    if (NotifyParent(this, &info.hdr) != 0 || row >= RowCount())
        return nullptr;

    EnsureVisible(row);
    LabelEditor* editor = view->Editor();
    if (m_editor == nullptr)
        m_editor = AddChild(std::make_unique<EditHandle>(), editor, kEditorId, WS_CHILD | WS_BORDER | ES_AUTOHSCROLL);
    QRect bounds;
    RowBounds(row, bounds);
    const int labelWidth = ColumnCount() > 0 ? m_columns.front().width : bounds.width();
    const int minimumWidth = QFontMetrics(view->font()).averageCharWidth() * kMinimumEditorChars;
    const QRect area(bounds.left(), bounds.top(), std::max(labelWidth, minimumWidth), bounds.height());
    editor->setGeometry(area.intersected(ClientArea()));
    editor->setText(DecodeText(ItemText(row, 0)));
    editor->selectAll();
    m_editRow = row;
    editor->show();
    editor->raise();
    editor->setFocus(Qt::OtherFocusReason);
    return m_editor;
}

void ListViewHandle::EndLabelEdit(bool commit) {
    ListViewWidget* view = View();
    if (m_editRow < 0 || view == nullptr)
        return;
    const int row = std::exchange(m_editRow, -1);
    LabelEditor* editor = view->Editor();
    const std::string text = editor->text().toStdString();
    // The focus returns to the list while the editor still exists, as the window it came from.
    if (editor->hasFocus())
        view->setFocus(Qt::OtherFocusReason);
    editor->hide();

    NMLVDISPINFO info;
    info.hdr = {this, static_cast<UINT_PTR>(id), LVN_ENDLABELEDIT};
    info.item.mask = LVIF_TEXT;
    info.item.iItem = row;
    info.item.pszText = commit ? text.c_str() : nullptr;
    // Without a handler the parent answers 0 and the label keeps its old text.
    if (NotifyParent(this, &info.hdr) != 0 && commit)
        SetItemText(row, 0, text.c_str());
}
