#pragma once
// Drives the layer's dialogs in tests as a user would: clicks, typing and keys on the real
// widgets, menus, modal runs with a script, and what the screen shows. Tests of controls and
// of the form use it without including the toolkit. Everything works on the innermost
// running dialog. The list view has its own driver (ListDriver.h).

#include "Afx.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kio::testing {

// Creates the toolkit's application object once; RunModal does it too.
void StartApplication();

// Runs the dialog modally; the script runs once the dialog is shown and active. A dialog
// still open when the script returns is ended with IDCANCEL. Returns DoModal's result. An
// exception from a script ends its dialog and is thrown again when the outermost run ends.
int RunModal(CDialog& dialog, std::function<void()> script);
// Hands the next modal dialog that opens (from a click or a menu command, say) to the script,
// with the same rules as RunModal.
void OnNextDialog(std::function<void(CDialog&)> script);

CDialog* ActiveDialog();
// A control of the active dialog by ID; 1001 is the text field of the focused combo box.
CWnd* Control(int id);

// The control whose widget carries that object name (its control ID in decimal), or null.
CWnd* FindByObjectName(const std::string& name);

// A left click in the middle of the control.
void Click(int id);
// A click on the active dialog's close box.
void ClickCloseBox();
// Focuses the edit as a click would, then types: over the whole text, or at its end.
void TypeText(int id, std::string_view utf8, bool replace = true);
enum class Key { Enter, Escape, Tab, ShiftTab, AltSpace, F1, F5, CtrlS, CtrlC, CtrlV, CtrlP, Up, Down };
// To the focused control, or to the dialog when no control has the focus.
void PressKey(Key key);
// Types at the focused control, wherever the focus is, without a click first.
void TypeKeys(std::string_view utf8);
// Opens the list and picks the entry with the keyboard (arrow keys, Enter).
void ChooseComboEntry(int id, int index);
// Focuses the combo box and types over its text field.
void TypeIntoCombo(int id, std::string_view utf8);
// Opens the command's pop-up on the menu bar with a click and clicks the command.
void ChooseMenuCommand(UINT command);
// Opens the system menu with Alt+Space and clicks the item with that command.
void ChooseSystemMenuItem(UINT command);
// Lets the event loop deliver what is pending.
void ProcessEvents();

// What the screen shows, as UTF-8: an edit's text (masked for passwords), a combo box's,
// a label's or a button's.
std::string DisplayedText(int id);
std::string DisplayedComboEntry(int id, int index);
// The hint the control shows while the pointer rests on it.
std::string ToolTipText(int id);
// Shows a real message box of that type (no hook may be set) and returns the texts of its
// buttons, in the order they are laid out, then closes it.
std::vector<std::string> MessageBoxButtonTexts(UINT type);
// The control's rectangle in the client area of its dialog, in pixels.
RECT ControlRect(int id);
// The primary screen's work area, in screen coordinates.
RECT WorkArea();
// The ID of the control that has the keyboard focus; 0 when none of the dialog's has it.
int FocusedControlId();
// The selected characters of an edit: first and one past the last.
std::pair<int, int> EditSelection(int id);
// The texts of the menu bar's pop-ups and of the system menu's items, in order.
std::vector<std::string> MenuBarTitles();
// Bar items moved to the right-justified part of the bar.
std::vector<std::string> RightJustifiedMenuTitles();
std::vector<std::string> SystemMenuTexts();

// Font and base units that a dialog's template gave it.
struct DialogMetrics {
    std::string fontFamily;
    int fontPixelSize = 0;
    int baseX = 0;
    int baseY = 0;
    int menuBarHeight = 0;
};
DialogMetrics MetricsOf(const CDialog& dialog);

// A picture of a whole window (menu bar and client area; the frame is the window manager's).
class WindowImage {
public:
    explicit WindowImage(const CWnd& window);
    ~WindowImage();
    WindowImage(const WindowImage&) = delete;
    WindowImage& operator=(const WindowImage&) = delete;

    int Width() const;
    int Height() const;
    COLORREF Pixel(int x, int y) const; // 0x00BBGGRR
    bool SavePng(const std::string& path) const;

private:
    struct Data;
    std::unique_ptr<Data> m_data;
};

// Counts the text changes of an edit (or a combo box's text field) while it lives.
class TextChangeCounter {
public:
    explicit TextChangeCounter(int id);
    ~TextChangeCounter();
    TextChangeCounter(const TextChangeCounter&) = delete;
    TextChangeCounter& operator=(const TextChangeCounter&) = delete;
    int Count() const { return *m_count; }

private:
    std::shared_ptr<int> m_count;
    struct Connection;
    std::unique_ptr<Connection> m_connection;
};

// While it lives, message boxes are recorded and answered at once instead of shown.
class MessageBoxRecorder {
public:
    struct Message {
        std::string text;
        std::string caption;
        UINT type = MB_OK;
        std::vector<std::string> buttonTexts; // the caller's, when it named the buttons
    };

    explicit MessageBoxRecorder(int answer = IDOK);
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    const std::vector<Message>& Messages() const { return m_messages; }
    // Runs while the box would be open, before it is answered (where is the focus then?).
    void OnMessage(std::function<void(const Message&)> observer) { m_observer = std::move(observer); }

private:
    std::vector<Message> m_messages;
    std::function<void(const Message&)> m_observer;
};

} // namespace kio::testing
