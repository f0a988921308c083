// In-place editing of a row's label on Qt. The editor is a child window of the list, so the
// list's focus handlers can tell that the focus stayed within the list. The notifications
// are the shared code's (ListViewRows.cpp).

#include "internal/ControlHandles.h"
#include "internal/ListViewHandle.h"
#include "internal/ListViewWidget.h"

#include <QFontMetrics>

namespace {

// The editor's control ID, as a list view's own edit control has.
constexpr int kEditorId = 1;

} // namespace

int ListViewHandle::AverageCharWidth() const {
    const ListViewWidget* view = View();
    return view != nullptr ? QFontMetrics(view->font()).averageCharWidth() : 0;
}

HWND ListViewHandle::ShowEditor(int row, const RECT& area) {
    ListViewWidget* view = View();
    if (view == nullptr)
        return nullptr;
    LabelEditor* editor = view->Editor();
    if (m_editor == nullptr)
        m_editor = AddChild(std::make_unique<EditHandle>(), editor, kEditorId, WS_CHILD | WS_BORDER | ES_AUTOHSCROLL);
    editor->setGeometry(ToQRect(area).intersected(ClientArea()));
    editor->setText(DecodeText(ItemText(row, 0)));
    editor->selectAll();
    m_editRow = row;
    editor->show();
    editor->raise();
    editor->setFocus(Qt::OtherFocusReason);
    return m_editor;
}

std::string ListViewHandle::CloseEditor() {
    ListViewWidget* view = View();
    LabelEditor* editor = view->Editor();
    std::string text = editor->text().toStdString();
    // The focus returns to the list while the editor still exists, as the window it came from.
    if (editor->hasFocus())
        view->setFocus(Qt::OtherFocusReason);
    editor->hide();
    return text;
}
