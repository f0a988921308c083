// The dialog driver on QTest's synthetic input: mouse clicks and key presses go through
// QApplication::notify as real input does, so focus changes, shortcuts and the layer's
// message routing happen as they would for a user.

#include "WindowDriver.h"
#include "Typing.h"
#include "internal/DriverToolkit.h"

#include "internal/ControlHandles.h"
#include "internal/DialogUnits.h"
#include "internal/DialogWindow.h"
#include "internal/ModalHooks.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace kio::testing {

namespace {

// Find throws when there is no such control, so its result is used without a null check.
QWidget* WidgetOf(int id) {
    return Find(id)->widget;
}

// The cast also accepts classes derived from W; any other kind of control throws, so callers never
// get null.
template <typename W> W* WidgetAs(int id) {
    auto* widget = qobject_cast<W*>(WidgetOf(id));
    if (!widget)
        throw std::invalid_argument("control " + std::to_string(id) + " is not of the expected kind");
    return widget;
}

// An open pop-up comes first, because it takes the keys while the focus widget may still be one
// behind it. Without a pop-up or a focus the dialog's own window gets them, and ActiveHandle
// throws when no dialog runs.
QWidget* KeyTarget() {
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    if (QWidget* focused = QApplication::focusWidget())
        return focused;
    return ActiveHandle().widget;
}

// A string_view need not end in a null character, so its length is passed along.
QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
std::string ToUtf8(const QString& text) {
    return text.toUtf8().toStdString();
}

// The user works in the window once the window system has activated it. The offscreen
// platform leaves a closed pop-up active, where a window manager would hand the activation
// back: the window is then activated directly.
void WaitUntilActive(QWidget* window) {
    // The condition is tested before any waiting, so a window that is already active costs no
    // time; otherwise events run for up to 200 ms.
    const auto active = [window] { return QApplication::activeWindow() == window; };
    if (!QTest::qWaitFor(active, 200))
        QApplication::setActiveWindow(window);
}

// The dialog is looked up after the pop-up has closed, since the chosen command may have opened or
// ended one. With no dialog left there is nothing to activate.
void AfterPopup() {
    if (CDialog* dialog = InnermostDialog(); dialog && dialog->GetSafeHwnd())
        WaitUntilActive(dialog->GetSafeHwnd()->widget);
}

void ClickMenuItem(QMenu* menu, QAction* action) {
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    if (menu->isVisible()) // a disabled item leaves the menu open: the user gives up with Esc
        QTest::keyClick(menu, Qt::Key_Escape);
    // Pending messages run before AfterPopup, so that it finds the dialog that is innermost once
    // the command has taken effect.
    ProcessEvents();
    AfterPopup();
}

// Direct children only, so that a menu bar nested deeper is not taken for the dialog's own.
// Returns null when the dialog has none.
QMenuBar* MenuBarOf(const DialogHandle& dialog) {
    return dialog.widget->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
}

// A null container gives an empty list, so callers can pass a missing menu or bar. Separators get
// an entry too, which keeps positions equal to those in the menu, and the texts keep their '&'
// marks.
std::vector<std::string> Titles(const QWidget* container) {
    std::vector<std::string> titles;
    if (container) {
        for (const QAction* action : container->actions())
            titles.push_back(ToUtf8(action->text()));
    }
    return titles;
}

} // namespace

HWND FocusedHandle() {
    return FocusHandleFor(QApplication::focusWidget());
}

void ActivateForScript(HWND dialog) {
    WaitUntilActive(dialog->widget);
}

void StartApplication() {
    // Makes repeated calls harmless and keeps an application object that the test program created
    // itself; Qt allows only one.
    if (QCoreApplication::instance())
        return;
    // QApplication keeps references to argc and argv, so both must live as long as it does.
    static int argc = 1;
    static char* argv[] = {program_invocation_name, nullptr};
    // It lives until the process ends: destroyed among the static destructors, it would
    // meet Qt's own global objects already gone.
    static const QApplication* application = new QApplication(argc, argv);
    static_cast<void>(application);
}

CWnd* FindByObjectName(const std::string& name) {
    auto* widget = ActiveHandle().widget->findChild<QWidget*>(QString::fromStdString(name));
    return widget ? CWnd::FromHandle(HandleFromWidget(widget)) : nullptr;
}

void ClickCloseBox() {
    // close() sends the window a close event, as the title bar's button does, so the dialog can
    // still refuse.
    ActiveHandle().widget->close();
    ProcessEvents();
}

void Click(int id) {
    QWidget* widget = WidgetOf(id);
    // The widget is not touched after the click, which may end the dialog and destroy it.
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    ProcessEvents();
}

void TypeText(int id, std::string_view utf8, bool replace) {
    auto* edit = WidgetAs<QLineEdit>(id);
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
    // The click leaves the caret wherever it hit, so a key first selects everything or moves to
    // the end. Typing "x" into "abc" gives "x" with replace and "abcx" without. An empty text with
    // replace only selects the old one and deletes nothing.
    QTest::keyClick(edit, replace ? Qt::Key_A : Qt::Key_End, replace ? Qt::ControlModifier : Qt::NoModifier);
    TypeInto(edit, FromUtf8(utf8));
    ProcessEvents();
}

void PressKey(Key key) {
    QWidget* target = KeyTarget();
    switch (key) {
    case Key::Enter:
        QTest::keyClick(target, Qt::Key_Return);
        break;
    case Key::Escape:
        QTest::keyClick(target, Qt::Key_Escape);
        break;
    case Key::Tab:
        QTest::keyClick(target, Qt::Key_Tab);
        break;
    case Key::ShiftTab:
        // Qt reports Shift+Tab as Key_Backtab with Shift held, not as Key_Tab.
        QTest::keyClick(target, Qt::Key_Backtab, Qt::ShiftModifier);
        break;
    case Key::AltSpace:
        QTest::keyClick(target, Qt::Key_Space, Qt::AltModifier);
        break;
    case Key::F1:
        QTest::keyClick(target, Qt::Key_F1);
        break;
    case Key::F5:
        QTest::keyClick(target, Qt::Key_F5);
        break;
    case Key::CtrlS:
        QTest::keyClick(target, Qt::Key_S, Qt::ControlModifier);
        break;
    case Key::CtrlC:
        QTest::keyClick(target, Qt::Key_C, Qt::ControlModifier);
        break;
    case Key::CtrlV:
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
        break;
    case Key::CtrlP:
        QTest::keyClick(target, Qt::Key_P, Qt::ControlModifier);
        break;
    case Key::Up:
        QTest::keyClick(target, Qt::Key_Up);
        break;
    case Key::Down:
        QTest::keyClick(target, Qt::Key_Down);
        break;
    }
    ProcessEvents();
}

void ChooseComboEntry(int id, int index) {
    auto* combo = WidgetAs<QComboBox>(id);
    if (index < 0 || index >= combo->count())
        throw std::out_of_range("the combo box has no such entry");
    combo->setFocus(Qt::MouseFocusReason); // a click on the arrow focuses the combo box
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    // The entry is made current directly, so a single Return commits it however far it is from the
    // old one. The index must name the column that the combo box shows.
    list->setCurrentIndex(combo->model()->index(index, combo->modelColumn()));
    QTest::keyClick(list, Qt::Key_Return);
    ProcessEvents();
    AfterPopup();
}

void TypeKeys(std::string_view utf8) {
    // The target is looked up once: all characters go to the same widget, even if one of them
    // moves the focus.
    TypeInto(KeyTarget(), FromUtf8(utf8));
    ProcessEvents();
}

void TypeIntoCombo(int id, std::string_view utf8) {
    auto* combo = WidgetAs<QComboBox>(id);
    // Needs an editable combo box, since others have no line edit. The click comes first because
    // the keys below go to whatever then has the focus.
    QTest::mouseClick(combo->lineEdit(), Qt::LeftButton, {}, combo->lineEdit()->rect().center());
    QTest::keyClick(KeyTarget(), Qt::Key_A, Qt::ControlModifier);
    TypeInto(KeyTarget(), FromUtf8(utf8));
    ProcessEvents();
}

void ChooseMenuCommand(UINT command) {
    QMenuBar* bar = MenuBarOf(ActiveHandle());
    // Actions carry their command in decimal as object name: command 101 is found as "101".
    auto* action = bar ? bar->findChild<QAction*>(QString::number(command)) : nullptr;
    auto* menu = action ? qobject_cast<QMenu*>(action->parent()) : nullptr;
    // Only a command in a pop-up directly on a menu bar passes; in a submenu the menu's parent is
    // another QMenu and the cast gives null. The holder can be a second bar inside the first, so
    // the click goes to the holder and its coordinates.
    auto* holder = menu ? qobject_cast<QMenuBar*>(menu->parent()) : nullptr;
    if (!holder)
        throw std::invalid_argument("the menu bar has no command " + std::to_string(command));
    QTest::mouseClick(holder, Qt::LeftButton, {}, holder->actionGeometry(menu->menuAction()).center());
    ClickMenuItem(menu, action);
}

void ChooseSystemMenuItem(UINT command) {
    PressKey(Key::AltSpace);
    // PressKey has already delivered pending events, so the menu is open by now; if another kind
    // of pop-up or none is active, the call throws below.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    auto* action = menu ? menu->findChild<QAction*>(QString::number(command)) : nullptr;
    if (!action)
        throw std::invalid_argument("the system menu has no item " + std::to_string(command));
    ClickMenuItem(menu, action);
}

void ProcessEvents() {
    QCoreApplication::processEvents();
}

std::string DisplayedText(int id) {
    const QWidget* widget = WidgetOf(id);
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return ToUtf8(edit->displayText());
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return ToUtf8(combo->currentText());
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return ToUtf8(button->text());
    if (const auto* box = qobject_cast<const QGroupBox*>(widget))
        return ToUtf8(box->title());
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return ToUtf8(label->text());
    // A control of another kind gives an empty text, not an exception.
    return {};
}

// An index outside the list gives an empty text.
std::string DisplayedComboEntry(int id, int index) {
    return ToUtf8(WidgetAs<QComboBox>(id)->itemText(index));
}

std::string ToolTipText(int id) {
    return ToUtf8(WidgetOf(id)->toolTip());
}

std::vector<std::string> MessageBoxButtonTexts(UINT type) {
    StartApplication();
    std::vector<std::string> texts;
    // Set up before the box opens, because AfxMessageBox returns only when the box is closed; the
    // timer fires inside the box's own event loop.
    QTimer::singleShot(0, [&texts] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        QList<QAbstractButton*> buttons = box->buttons();
        // QMessageBox does not promise to list its buttons as laid out, so they are sorted by
        // position: one at x = 10 comes before one at x = 90.
        std::sort(buttons.begin(), buttons.end(),
                  [](const QAbstractButton* a, const QAbstractButton* b) { return a->x() < b->x(); });
        for (const QAbstractButton* button : buttons)
            texts.push_back(ToUtf8(button->text()));
        // Closes the box, without which AfxMessageBox would go on waiting.
        box->reject();
    });
    AfxMessageBox("", type);
    return texts;
}

RECT ControlRect(int id) {
    const QRect r = WidgetOf(id)->geometry();
    // A RECT's right and bottom lie one past the last pixel, while QRect::right() is the last
    // pixel itself: left 10 and width 80 give 90 here, where right() gives 89.
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// Needs the application object, since there is no primary screen without it.
RECT WorkArea() {
    const QRect r = QGuiApplication::primaryScreen()->availableGeometry();
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

std::vector<std::string> MenuBarTitles() {
    return Titles(MenuBarOf(ActiveHandle()));
}

std::vector<std::string> RightJustifiedMenuTitles() {
    const QMenuBar* bar = MenuBarOf(ActiveHandle());
    // These items belong to the corner widget and not to the bar's own actions, so MenuBarTitles
    // does not list them.
    return Titles(bar ? bar->cornerWidget(Qt::TopRightCorner) : nullptr);
}

std::vector<std::string> SystemMenuTexts() {
    return Titles(ActiveHandle().systemMenuPopup);
}

// Reads the dialog it is given, which need not be the innermost one, but its window must exist
// already.
DialogMetrics MetricsOf(const CDialog& dialog) {
    const DialogHandle* handle = AsDialog(dialog.GetSafeHwnd());
    if (!handle)
        throw std::logic_error("the dialog has no window");
    const QFont font = handle->widget->font();
    const DialogUnits units = DialogUnits::ForFont(font);
    const QMenuBar* bar = MenuBarOf(*handle);
    // QFontInfo names the family really in use after font matching, which can differ from the one
    // requested. The pixel size is -1 for a font whose size was set in points.
    return {ToUtf8(QFontInfo(font).family()), font.pixelSize(), units.baseX, units.baseY, bar ? bar->height() : 0};
}

struct WindowImage::Data {
    QImage image;
};

WindowImage::WindowImage(const CWnd& window) : m_data(std::make_unique<Data>()) {
    // For a control the whole top-level window is taken. Without a window the image stays null,
    // with width and height 0. The fixed format makes pixel reads independent of what the grab
    // delivers.
    if (const HWND hWnd = window.GetSafeHwnd(); hWnd && hWnd->widget)
        m_data->image = hWnd->widget->window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

WindowImage::~WindowImage() = default;
int WindowImage::Width() const {
    return m_data->image.width();
}
int WindowImage::Height() const {
    return m_data->image.height();
}

// The point must lie inside the image; QImage gives no defined colour for others.
COLORREF WindowImage::Pixel(int x, int y) const {
    const QRgb rgb = m_data->image.pixel(x, y);
    return RGB(static_cast<BYTE>(qRed(rgb)), static_cast<BYTE>(qGreen(rgb)), static_cast<BYTE>(qBlue(rgb)));
}

bool WindowImage::SavePng(const std::string& path) const {
    return m_data->image.save(QString::fromStdString(path), "PNG");
}

struct TextChangeCounter::Connection {
    QMetaObject::Connection connection;
};

TextChangeCounter::TextChangeCounter(int id) : m_count(std::make_shared<int>(0)), m_connection(new Connection) {
    QWidget* widget = WidgetOf(id);
    auto* edit = qobject_cast<QLineEdit*>(widget);
    // A combo box that is not editable has no line edit, so it ends in the exception below.
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        edit = combo->lineEdit();
    if (!edit)
        throw std::invalid_argument("control " + std::to_string(id) + " has no text field");
    // The lambda shares ownership of the count, so it never writes to freed memory. The edit as
    // context ends the connection when it is destroyed. textChanged also reports changes made by
    // code; typing "ab" at the end counts 2.
    m_connection->connection = QObject::connect(edit, &QLineEdit::textChanged, edit, [count = m_count] { ++*count; });
}

// Stops the counting when the edit outlives the counter; if the edit went first, the disconnect
// does nothing.
TextChangeCounter::~TextChangeCounter() {
    QObject::disconnect(m_connection->connection);
}

} // namespace kio::testing
