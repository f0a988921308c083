#pragma once
// The window of a dialog: a QDialog with an optional menu bar above a client widget that
// holds the controls, built from a dialog template.

#include "internal/Menus.h"
#include "internal/TextCodec.h"
#include "internal/WindowHandle.h"

#include <QDialog>

class CDialog;
class QMenu;
struct AcceleratorTable;
struct DialogTemplate;

class DialogWindow final : public QDialog {
public:
    DialogWindow(QWidget* parent, Qt::WindowFlags flags);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

struct DialogHandle : WindowHandle {
    DialogWindow* Window() const { return static_cast<DialogWindow*>(widget.data()); }
    QWidget* client = nullptr;
    WindowHandle* owner = nullptr; // GetParent of a dialog; owned windows are not children
    QMenu* systemMenuPopup = nullptr;
    std::unique_ptr<QtMenu> menuBar;
    std::unique_ptr<QtMenu> systemMenu;
    int defaultCommand = IDOK; // the default push button's ID, sent by Enter
    bool ended = false;        // EndDialog was called
    int result = -1;
    bool disabled = false;               // EnableWindow(FALSE) on the dialog
    HICON icons[2] = {nullptr, nullptr}; // small, big

    LRESULT ClassProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    std::string Text() const override;
    void SetText(std::string_view bytes) override;
    RECT ClientRect() const override;
    bool IsEnabled() const override { return !disabled; }
    void SetEnabled(bool enabled) override { disabled = !enabled; }
    WindowHandle* ParentOrOwner() const override { return owner; }
    HICON SetIcon(HICON icon, bool big) override;
    CMenu* SystemMenu(bool revert) override;
    CMenu* MenuBar() const override { return menuBar.get(); }

private:
    ShownText m_caption;
};

DialogHandle* AsDialog(HWND hWnd);

// Builds the window and its controls (not shown), attached to the dialog object. The owner
// window, when given, is the QDialog's parent.
DialogHandle* CreateDialogWindow(const DialogTemplate& dialogTemplate, CDialog& dialog, HWND owner);

// Centres the window over the owner when it is shown, else on the primary screen's work area,
// kept on screen.
void CentreDialogWindow(DialogHandle& dialog, HWND owner);

// Gives the keyboard focus to the first enabled, visible tab stop in template order.
void FocusFirstTabStop(DialogHandle& dialog);

// Each key of the table sends WM_COMMAND with its command and code 1 to the dialog while the
// dialog's window is active (a modal box or dialog above it keeps them away).
void InstallAccelerators(DialogHandle& dialog, const AcceleratorTable& table);

// Opens the system menu below the window's top-left corner; back to Close only on revert.
void OpenSystemMenu(DialogHandle& dialog);
void ResetSystemMenu(DialogHandle& dialog);
