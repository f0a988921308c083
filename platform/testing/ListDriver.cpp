/*
 * Turns requests about a list control into synthetic mouse and key events on the Qt view behind
 * it, and reads colours back from images. Mouse input looks the view up again for each call and
 * goes to its viewport, so points are client coordinates. Keys go to the widget that has the
 * focus, so a click or another focus change must come first. Pixel reads see the surface as it
 * stands, so recent changes show only after pending paints have run. The canvas at the end needs
 * no list and owns the image it draws on.
 */
#include "ListDriver.h"
#include "Typing.h"

#include "Dialog.h"
#include "internal/ListViewHandle.h"
#include "internal/ListViewWidget.h"
#include "internal/ModalHooks.h"
#include "internal/Surface.h"

#include <QApplication>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

#include <stdexcept>

namespace kio::testing {

namespace {

// The cast gives null for a null handle as well as for another kind of window, so both end in the
// same exception. Callers look the handle up again each time instead of keeping it, because the
// view can go away while a driver lives.
ListViewHandle& Handle(const CListCtrl& list) {
    auto* handle = dynamic_cast<ListViewHandle*>(list.GetSafeHwnd());
    if (handle == nullptr || handle->View() == nullptr)
        throw std::invalid_argument("the control is not attached to a list view");
    return *handle;
}

// Each bit is tested by itself: 3 (Shift | Control) gives both Qt modifiers, and unknown bits are
// ignored.
Qt::KeyboardModifiers ToQt(int modifiers) {
    Qt::KeyboardModifiers result;
    if (modifiers & ListDriver::Shift)
        result |= Qt::ShiftModifier;
    if (modifiers & ListDriver::Control)
        result |= Qt::ControlModifier;
    return result;
}

Qt::Key ToQt(ListDriver::Key key) {
    switch (key) {
    case ListDriver::Key::Up:
        return Qt::Key_Up;
    case ListDriver::Key::Down:
        return Qt::Key_Down;
    case ListDriver::Key::Home:
        return Qt::Key_Home;
    case ListDriver::Key::End:
        return Qt::Key_End;
    case ListDriver::Key::PageUp:
        return Qt::Key_PageUp;
    case ListDriver::Key::PageDown:
        return Qt::Key_PageDown;
    case ListDriver::Key::Left:
        return Qt::Key_Left;
    case ListDriver::Key::Right:
        return Qt::Key_Right;
    case ListDriver::Key::Space:
        return Qt::Key_Space;
    case ListDriver::Key::F2:
        return Qt::Key_F2;
    case ListDriver::Key::Return:
        return Qt::Key_Return;
    case ListDriver::Key::Escape:
        return Qt::Key_Escape;
    }
    return Qt::Key_unknown;
}

// QRgb holds red in the high byte and COLORREF in the low one: 0xFF102030 becomes 0x00302010, and
// the alpha is dropped.
COLORREF RefFromRgb(QRgb rgb) {
    return RGB(static_cast<BYTE>(qRed(rgb)), static_cast<BYTE>(qGreen(rgb)), static_cast<BYTE>(qBlue(rgb)));
}

QWidget* FocusTarget() {
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr)
        throw std::logic_error("no widget has the keyboard focus");
    return focus;
}

} // namespace

ListDriver::ListDriver(CListCtrl& list) : m_list(list) {
    // Called for its check alone, so an unattached control fails here and not at the first click.
    // The driver keeps a reference, so the list must outlive it.
    Handle(list);
}

void ListDriver::ClickRow(int row, int modifiers) {
    const ListViewHandle& list = Handle(m_list);
    QRect bounds;
    if (row >= 0 && list.RowBounds(row, bounds)) {
        // With a first column 120 wide and bounds that start at 0, the click lands at x = 60. A
        // list without columns is clicked in the middle of the row.
        const int labelWidth = list.ColumnCount() > 0 ? list.Column(0)->width : bounds.width();
        ClickAt({bounds.left() + labelWidth / 2, bounds.center().y()}, modifiers);
        return;
    }
    // Also reached for a row that has no bounds. The point is empty only while the rows leave the
    // bottom of the client area free.
    const QRect client = list.ClientArea();
    ClickAt({client.center().x(), client.bottom() - 1}, modifiers);
}

void ListDriver::ClickCheckBox(int row) {
    const QRect box = ToQRect(Handle(m_list).CheckBoxRect(row));
    if (box.isEmpty())
        throw std::invalid_argument("the row has no check box");
    ClickAt({box.center().x(), box.center().y()});
}

void ListDriver::DoubleClickRow(int row) {
    const ListViewHandle& list = Handle(m_list);
    QRect bounds;
    if (row >= 0 && list.RowBounds(row, bounds)) {
        DoubleClickAt({bounds.left() + 2, bounds.center().y()});
        return;
    }
    const QRect client = list.ClientArea();
    DoubleClickAt({client.center().x(), client.bottom() - 1});
}

void ListDriver::ClickAt(POINT client, int modifiers) {
    QTest::mouseClick(Handle(m_list).View()->viewport(), Qt::LeftButton, ToQt(modifiers), QPoint(client.x, client.y));
}

void ListDriver::DoubleClickAt(POINT client) {
    QWidget* viewport = Handle(m_list).View()->viewport();
    const QPoint at(client.x, client.y);
    // Qt's second press arrives as the double-click event.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
    // All events use one point, since a move between them could stop them from counting as one
    // double click.
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
}

void ListDriver::PressKey(Key key, int modifiers) {
    QTest::keyClick(FocusTarget(), ToQt(key), ToQt(modifiers));
}

void ListDriver::TypeText(const char* utf8) {
    TypeInto(FocusTarget(), QString::fromUtf8(utf8));
}

void ListDriver::SetHorizontalScroll(int pixels) {
    // The scroll bar clamps the value to its range, so a value past the end scrolls to the end.
    Handle(m_list).View()->horizontalScrollBar()->setValue(pixels);
}

void ListDriver::Resize(int width, int height) {
    Handle(m_list).View()->resize(width, height);
}

void ListDriver::Wait(int milliseconds) {
    QTest::qWait(milliseconds);
}

void ListDriver::ActivateAnotherWindow() {
    // One window serves every call; the QPointer turns null if Qt deletes it, and the next call
    // makes a new one.
    static QPointer<QWidget> other;
    if (!other)
        other = new QWidget(nullptr, Qt::Window);
    other->show();
    other->activateWindow();
    if (!QTest::qWaitForWindowActive(other))
        throw std::runtime_error("another window could not be activated");
}

void ListDriver::ActivateDialogAgain() {
    CDialog* dialog = InnermostDialog();
    QWidget* window = dialog != nullptr && dialog->GetSafeHwnd() != nullptr ? dialog->GetSafeHwnd()->widget : nullptr;
    if (window == nullptr)
        throw std::logic_error("no dialog is running");
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        throw std::runtime_error("the dialog could not be activated again");
}

void ListDriver::ProcessPaints() {
    // Events come first because they can invalidate more of the list; painted the other way round,
    // those parts would stay stale.
    QCoreApplication::processEvents();
    Handle(m_list).UpdateNow();
}

COLORREF ListDriver::Pixel(int x, int y) const {
    return RefFromRgb(Handle(m_list).SurfaceImage().pixel(x, y));
}

bool ListDriver::SaveImage(const std::string& pngPath) const {
    return Handle(m_list).View()->grab().save(QString::fromStdString(pngPath), "PNG");
}

TestCanvas::TestCanvas(int width, int height, COLORREF fill, const CWnd* fontOf) {
    HWND hWnd = fontOf != nullptr ? fontOf->GetSafeHwnd() : nullptr;
    // Without a window or widget to take a font from, the application's default font is used.
    const QFont font = hWnd != nullptr && hWnd->widget ? hWnd->widget->font() : QFont();
    m_dc = std::make_unique<DeviceContextHandle>(QSize(width, height), font);
    m_dc->Fill(m_dc->Image().rect(), fill);
}

// Defined here because the header only declares DeviceContextHandle, and unique_ptr needs the
// complete type to delete it.
TestCanvas::~TestCanvas() = default;

// The canvas keeps ownership: the handle is valid only while the canvas lives.
HDC TestCanvas::GetHdc() const {
    return m_dc.get();
}

COLORREF TestCanvas::Pixel(int x, int y) const {
    return RefFromRgb(m_dc->Image().pixel(x, y));
}

bool TestCanvas::SavePng(const std::string& pngPath) const {
    return m_dc->Image().save(QString::fromStdString(pngPath), "PNG");
}

} // namespace kio::testing
