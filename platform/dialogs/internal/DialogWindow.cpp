// Dialog windows on QDialog.
// - Geometry: the template font (see DialogUnits) gives the base units; the client widget
//   has the template's size in pixels and the QMenuBar sits above it, so the fixed window
//   size is the client size plus the menu bar's height. No maximise button; a minimise
//   button with WS_MINIMIZEBOX; WS_EX_APPWINDOW makes a Qt::Window (own taskbar entry),
//   other dialogs are Qt::Dialog windows transient for their owner.
// - Keyboard: a focused push button takes Enter itself (QPushButton); Enter that reaches
//   the dialog sends WM_COMMAND with the default push button's ID (IDOK without one), Esc
//   sends IDCANCEL, F1 sends ID_HELP. The close box sends WM_SYSCOMMAND SC_CLOSE, whose
//   default handling is IDCANCEL. The dialog never closes by itself: only EndDialog ends it.
//   Accelerator keys are QShortcuts of the window that send their commands.
// - System menu: Linux window managers own the title-bar menu, so the dialog has a QMenu
//   of its own, opened with Alt+Space, holding Close and whatever the program appends.
// - Tab order is template order among WS_TABSTOP controls (QWidget::setTabOrder); other
//   focusable controls take the focus only by click.
// - Paint events reach the dialog object as WM_PAINT after Qt has painted the background.

#include "DialogWindow.h"

#include "Dialog.h"
#include "ResourceTable.h"
#include "internal/ContextMenuEvents.h"
#include "internal/ControlHandles.h"
#include "internal/DialogUnits.h"
#include "internal/IconHandle.h"
#include "internal/ListViewHandle.h"
#include "internal/ModalHooks.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>

#include <utility>

namespace {

Qt::WindowFlags WindowFlagsFor(const DialogTemplate& t) {
    Qt::WindowFlags flags = (t.exStyle & WS_EX_APPWINDOW) ? Qt::Window : Qt::Dialog;
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (t.style & WS_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (t.style & WS_MINIMIZEBOX)
        flags |= Qt::WindowMinimizeButtonHint;
    return flags;
}

void SetTabOrder(const DialogHandle& dialog) {
    QWidget* previous = nullptr;
    for (const WindowHandle* control : dialog.children) {
        if (!(control->style & WS_TABSTOP) || !control->widget)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, control->widget);
        previous = control->widget;
    }
}

int DefaultCommandOf(const DialogTemplate& t) {
    for (const ControlTemplate& control : t.controls) {
        if (control.kind == ControlKind::Button && (control.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            return control.id;
    }
    return IDOK;
}

} // namespace

DialogWindow::DialogWindow(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}

void DialogWindow::keyPressEvent(QKeyEvent* event) {
    HWND self = HandleFromWidget(this);
    auto* dialog = AsDialog(self);
    if (!dialog) {
        QDialog::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        DispatchToWindow(self, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(dialog->defaultCommand), BN_CLICKED), 0);
        break;
    case Qt::Key_Escape:
        DispatchToWindow(self, WM_COMMAND, IDCANCEL, 0);
        break;
    case Qt::Key_F1:
        DispatchToWindow(self, WM_COMMAND, ID_HELP, 0);
        break;
    default:
        // Not QDialog's: it would close the dialog.
        QWidget::keyPressEvent(event); // NOLINT(bugprone-parent-virtual-call)
        return;
    }
    event->accept();
}

void DialogWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (HWND self = HandleFromWidget(this))
        DispatchToWindow(self, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void DialogWindow::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    if (HWND self = HandleFromWidget(this))
        DispatchToWindow(self, WM_PAINT, 0, 0);
}

LRESULT DialogHandle::ClassProc(UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE)
        return DispatchToWindow(this, WM_COMMAND, IDCANCEL, 0);
    return 0;
}

std::string DialogHandle::Text() const {
    return m_caption.Read(widget ? widget->windowTitle() : QString());
}

void DialogHandle::SetText(std::string_view bytes) {
    if (widget)
        widget->setWindowTitle(m_caption.Set(bytes));
}

RECT DialogHandle::ClientRect() const {
    return client ? RECT{0, 0, client->width(), client->height()} : RECT{};
}

HICON DialogHandle::SetIcon(HICON icon, bool big) {
    HICON previous = std::exchange(icons[big ? 1 : 0], icon);
    // Qt has one window icon with all sizes: the big icon, or the small one without it.
    HICON shown = icons[1] ? icons[1] : icons[0];
    widget->setWindowIcon(shown ? shown->icon : QIcon());
    return previous;
}

CMenu* DialogHandle::SystemMenu(bool revert) {
    if (!systemMenu)
        return nullptr;
    if (revert) {
        ResetSystemMenu(*this);
        return nullptr;
    }
    return systemMenu.get();
}

DialogHandle* AsDialog(HWND hWnd) {
    return dynamic_cast<DialogHandle*>(hWnd);
}

DialogHandle* CreateDialogWindow(const DialogTemplate& t, CDialog& dialog, HWND owner) {
    SetDispatchFailureHandler([] { AfxMessageBox(AFX_IDP_INTERNAL_FAILURE, MB_ICONEXCLAMATION); });
    SetPendingFocusWindow([]() -> HWND {
        const CDialog* running = InnermostDialog();
        return running ? running->GetSafeHwnd() : nullptr;
    });
    QWidget* ownerWidget = owner && owner->widget ? owner->widget->window() : nullptr;
    auto* window = new DialogWindow(ownerWidget, WindowFlagsFor(t));
    window->setObjectName(QString::number(t.id));
    window->setFont(DialogFont(t.faceName, t.pointSize));
    const DialogUnits units = DialogUnits::ForFont(window->font());
    const QSize clientSize(units.X(t.cx), units.Y(t.cy));

    auto handle = std::make_unique<DialogHandle>();
    DialogHandle* self = handle.get();
    self->widget = window;
    self->id = static_cast<int>(t.id);
    self->style = t.style;
    self->owner = owner;
    self->defaultCommand = DefaultCommandOf(t);
    self->attached = &dialog;
    dialog.m_hWnd = self;

    int menuHeight = 0;
    const ResourceTable* table = AfxGetResourceTable();
    if (const MenuTemplate* menu = t.menuId && table ? table->FindMenu(t.menuId) : nullptr) {
        auto* bar = new QMenuBar(window);
        self->menuBar = std::make_unique<QtMenu>(BuildMenuBar(bar, *menu, window), window, WM_COMMAND);
        const int forWidth = bar->heightForWidth(clientSize.width());
        menuHeight = forWidth > 0 ? forWidth : bar->sizeHint().height();
        bar->setGeometry(0, 0, clientSize.width(), menuHeight);
    }
    self->client = new QWidget(window);
    self->client->setGeometry(QRect(QPoint(0, menuHeight), clientSize));
    window->setFixedSize(clientSize.width(), menuHeight + clientSize.height());

    if (t.style & WS_SYSMENU) {
        self->systemMenuPopup = new QMenu(window);
        ResetSystemMenu(*self);
        auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), window);
        QObject::connect(shortcut, &QShortcut::activated, window, [window] {
            if (auto* d = AsDialog(HandleFromWidget(window)))
                OpenSystemMenu(*d);
        });
    }

    RegisterHandle(std::move(handle));
    self->SetText(t.caption ? t.caption : "");
    for (const ControlTemplate& control : t.controls) {
        if (control.kind == ControlKind::ListView)
            PlaceControl(self, std::make_unique<ListViewHandle>(self->client, control), control, units);
        else
            CreateControl(self, self->client, control, units);
    }
    ConnectLabelAccessKeys(self);
    SetTabOrder(*self);
    DeliverContextMenus(self->client, window);
    return self;
}

void CentreDialogWindow(DialogHandle& dialog, HWND owner) {
    QWidget* window = dialog.widget;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!window || !screen)
        return;
    QRect area = screen->availableGeometry();
    // An owner not shown yet (a dialog opened while its form is being set up) has no place to
    // centre on: the screen's work area is taken, as for an owner that is minimised.
    if (owner && owner->widget && owner->widget->window()->isVisible()) {
        area = owner->widget->window()->frameGeometry();
        if (QScreen* ownerScreen = QGuiApplication::screenAt(area.center()))
            screen = ownerScreen;
    }
    const QRect work = screen->availableGeometry();
    static_cast<void>(window->winId()); // the platform window knows the frame, where it can
    const QSize size = window->frameGeometry().size();
    QPoint topLeft(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2);
    topLeft.setX(std::clamp(topLeft.x(), work.left(), std::max(work.left(), work.right() + 1 - size.width())));
    topLeft.setY(std::clamp(topLeft.y(), work.top(), std::max(work.top(), work.bottom() + 1 - size.height())));
    window->move(topLeft);
}

void FocusFirstTabStop(DialogHandle& dialog) {
    for (const WindowHandle* control : dialog.children) {
        QWidget* widget = control->widget;
        if ((control->style & WS_TABSTOP) && widget && widget->isEnabled() && !widget->isHidden()) {
            widget->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

namespace {

QKeySequence KeyOf(const AcceleratorEntry& entry) {
    int key = 0;
    if (entry.key >= VK_F1 && entry.key <= VK_F24)
        key = Qt::Key_F1 + (entry.key - VK_F1);
    else if ((entry.key >= 'A' && entry.key <= 'Z') || (entry.key >= '0' && entry.key <= '9'))
        key = entry.key; // Qt's codes for letters and digits are their ASCII codes
    if (key == 0)
        return {};
    Qt::KeyboardModifiers modifiers;
    if (entry.flags & FCONTROL)
        modifiers |= Qt::ControlModifier;
    if (entry.flags & FSHIFT)
        modifiers |= Qt::ShiftModifier;
    if (entry.flags & FALT)
        modifiers |= Qt::AltModifier;
    return {QKeyCombination(modifiers, static_cast<Qt::Key>(key))};
}

} // namespace

void InstallAccelerators(DialogHandle& dialog, const AcceleratorTable& table) {
    QWidget* window = dialog.widget;
    for (const AcceleratorEntry& entry : table.entries) {
        const QKeySequence keys = KeyOf(entry);
        if (keys.isEmpty() || !window)
            continue;
        auto* shortcut = new QShortcut(keys, window);
        const WPARAM command = MAKEWPARAM(static_cast<WORD>(entry.command), 1);
        QObject::connect(shortcut, &QShortcut::activated, window, [window, command] {
            if (HWND self = HandleFromWidget(window))
                DispatchToWindow(self, WM_COMMAND, command, 0);
        });
    }
}

void OpenSystemMenu(DialogHandle& dialog) {
    if (dialog.systemMenuPopup && dialog.client)
        dialog.systemMenuPopup->popup(dialog.widget->mapToGlobal(QPoint(0, 0)));
}

void ResetSystemMenu(DialogHandle& dialog) {
    if (!dialog.systemMenuPopup)
        return;
    dialog.systemMenuPopup->clear(); // deletes the items it owns
    AddDefaultSystemMenuItems(dialog.systemMenuPopup, dialog.widget);
    dialog.systemMenu =
        std::make_unique<QtMenu>(std::vector<QWidget*>{dialog.systemMenuPopup}, dialog.widget, WM_SYSCOMMAND);
}
