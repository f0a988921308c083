// The dialog driver on Windows: the controls get the messages a user's input gives them (a
// click at the control's centre, keys through the running dialog's accelerators and dialog
// manager, characters as typed), menus are checked on the system's menus and their commands
// posted as a closing menu posts them, and pictures are what PrintWindow draws.

#include "WindowDriver.h"

#include "NativeTesting.h"
#include "internal/ControlHandles.h"
#include "internal/DialogWindow.h"
#include "internal/DriverToolkit.h"
#include "internal/ModalHooks.h"
#include "internal/NativeControls.h"
#include "internal/NativeWindow.h"
#include "internal/PngWriter.h"
#include "internal/TextCodec.h"

#include <exception>
#include <stdexcept>

namespace kio::testing {

namespace {

constexpr unsigned kVkReturn = 0x0D;
constexpr unsigned kVkEscape = 0x1B;
constexpr unsigned kVkTab = 0x09;
constexpr unsigned kVkSpace = 0x20;
constexpr unsigned kVkUp = 0x26;
constexpr unsigned kVkDown = 0x28;
constexpr unsigned kVkEnd = 0x23;

// Null means the combo box has no text field. TypeIntoCombo and TextChangeCounter turn that into
// an exception, while DisplayedText falls back to the selected entry.
HWND ComboField(HWND combo) {
    for (HWND child : combo->children) {
        if (child->id == kComboTextFieldId)
            return child;
    }
    return nullptr;
}

// A click where the user would: the middle of the control, on whatever window is there.
void ClickMiddle(void* window) {
    const native::Box box = native::ClientBox(window);
    int x = 0;
    int y = 0;
    // ChildAt also sets x and y, and the click uses those with the window it returned, not the
    // middle computed here. For a box from 0,0 to 75,23 the point asked for is 37,11, as integer
    // division drops the half.
    void* target = testnative::ChildAt(window, (box.left + box.right) / 2, (box.top + box.bottom) / 2, x, y);
    testnative::Click(target, x, y, 0);
}

// Goes through the active dialog with its accelerators, so a shortcut can become a command before
// the focused control sees the key. The pump at the end lets the effects happen before the caller
// looks at them.
void Press(unsigned key, unsigned modifiers = 0) {
    DialogHandle& dialog = ActiveHandle();
    testnative::PressKey(dialog.native, dialog.accelerators, key, modifiers);
    ProcessEvents();
}

std::string ToUtf8(const std::wstring& text) {
    return EncodeText(text);
}

} // namespace

HWND FocusedHandle() {
    return FocusHandleFor(testnative::FocusWindow());
}

void ActivateForScript(HWND dialog) {
    testnative::Activate(dialog->native);
}

void StartApplication() {}

// On this platform a control's name is its numeric id in decimal. Text that is no number and a
// number too large for int both make stoi throw, and both end as null, the same as an id that no
// control has.
CWnd* FindByObjectName(const std::string& name) {
    int id = 0;
    try {
        id = std::stoi(name);
    } catch (const std::exception&) {
        return nullptr;
    }
    // Depth first in template order: a combo box's text field is a child of the combo box.
    std::vector<HWND> pending(ActiveHandle().children.rbegin(), ActiveHandle().children.rend());
    // The vector is a stack, filled in reverse so that the first child is popped first. With
    // children A (holding A1) and B it starts as B, A; popping A pushes A1, so the order visited
    // is A, A1, B. If an id occurs twice, the first in that order wins.
    while (!pending.empty()) {
        HWND control = pending.back();
        pending.pop_back();
        if (control->id == id)
            return CWnd::FromHandle(control);
        pending.insert(pending.end(), control->children.rbegin(), control->children.rend());
    }
    return nullptr;
}

void ClickCloseBox() {
    testnative::Close(ActiveHandle().native);
    ProcessEvents();
}

void Click(int id) {
    ClickMiddle(Find(id)->native);
    ProcessEvents();
}

// The characters are sent by way of the dialog, not to the edit itself, so the click has to come
// first to put the focus there. The click may leave the caret in the middle of the text: selecting
// everything makes the typing replace it, and End makes it append.
void TypeText(int id, std::string_view utf8, bool replace) {
    HWND edit = Find(id);
    ClickMiddle(edit->native);
    if (replace)
        testnative::SelectAllText(edit->native);
    else
        Press(kVkEnd);
    testnative::TypeCharacters(ActiveHandle().native, DecodeText(utf8));
    ProcessEvents();
}

void PressKey(Key key) {
    switch (key) {
    case Key::Enter:
        return Press(kVkReturn);
    case Key::Escape:
        return Press(kVkEscape);
    case Key::Tab:
        return Press(kVkTab);
    case Key::ShiftTab:
        return Press(kVkTab, testnative::kShift);
    case Key::AltSpace:
        // The system menu's own loop would hold the test: it closes as soon as it is open.
        testnative::CloseMenusAtOnce();
        return Press(kVkSpace, testnative::kAlt);
    case Key::F1:
        return Press(0x70);
    case Key::F5:
        return Press(0x74);
    // Letter keys have no named constant in Windows: their virtual-key codes are the ASCII
    // capitals, so 'S' stands for the key itself, whatever the shift state.
    case Key::CtrlS:
        return Press('S', testnative::kControl);
    case Key::CtrlC:
        return Press('C', testnative::kControl);
    case Key::CtrlV:
        return Press('V', testnative::kControl);
    case Key::CtrlP:
        return Press('P', testnative::kControl);
    case Key::Up:
        return Press(kVkUp);
    case Key::Down:
        return Press(kVkDown);
    }
}

// The index is checked before the native call, so a wrong one fails the test with an exception
// instead of changing the selection. With three entries 0 to 2 pass, and -1 and 3 throw.
void ChooseComboEntry(int id, int index) {
    HWND combo = Find(id);
    if (index < 0 || index >= nativectl::ComboCount(combo->native))
        throw std::out_of_range("the combo box has no such entry");
    testnative::ChooseComboEntry(combo->native, index);
    ProcessEvents();
}

void TypeKeys(std::string_view utf8) {
    testnative::TypeCharacters(ActiveHandle().native, DecodeText(utf8));
    ProcessEvents();
}

// Replaces the whole text of the combo box's field. As in TypeText, the click gives the field the
// focus that the typed characters follow.
void TypeIntoCombo(int id, std::string_view utf8) {
    HWND combo = Find(id);
    HWND field = ComboField(combo);
    if (!field)
        throw std::invalid_argument("the combo box has no text field");
    ClickMiddle(field->native);
    testnative::SelectAllText(field->native);
    testnative::TypeCharacters(ActiveHandle().native, DecodeText(utf8));
    ProcessEvents();
}

void ChooseMenuCommand(UINT command) {
    DialogHandle& dialog = ActiveHandle();
    const unsigned state = testnative::MenuItemState(testnative::MenuBar(dialog.native), command);
    // 0xFFFFFFFF is how the system's menu functions report a missing item. It has to be tested
    // before MF_GRAYED: with all bits set it would pass for a greyed item, and a wrong command id
    // would be ignored without a word.
    if (state == 0xFFFFFFFF)
        throw std::invalid_argument("the menu bar has no command " + std::to_string(command));
    if (!(state & MF_GRAYED)) // a greyed item leaves the menu open: the user gives up with Esc
        testnative::PostCommand(dialog.native, WM_COMMAND, command);
    // The command was only posted, so it is this pump that runs its handler before the call
    // returns.
    ProcessEvents();
}

void ChooseSystemMenuItem(UINT command) {
    // The menu is opened and closed once before its items are read, so that whatever the dialog
    // changes in it on opening is already in the state checked below. The active dialog is looked
    // up only afterwards, since the key press pumps messages.
    PressKey(Key::AltSpace);
    DialogHandle& dialog = ActiveHandle();
    const unsigned state = testnative::MenuItemState(testnative::SystemMenu(dialog.native), command);
    if (state == 0xFFFFFFFF)
        throw std::invalid_argument("the system menu has no item " + std::to_string(command));
    if (!(state & MF_GRAYED))
        testnative::PostCommand(dialog.native, WM_SYSCOMMAND, command);
    ProcessEvents();
}

// The actions above end with this, so that a test finds their posted messages handled when they
// return.
void ProcessEvents() {
    testnative::Pump();
}

// A combo box with a text field shows that field's text, which need not match any entry; one
// without shows its selected entry, or an empty string when the selection is negative. Other
// controls go through ShownText.
std::string DisplayedText(int id) {
    HWND control = Find(id);
    if (dynamic_cast<ComboHandle*>(control) != nullptr) {
        if (HWND field = ComboField(control))
            return ToUtf8(native::Text(field->native));
        const int selected = nativectl::ComboSelection(control->native);
        return selected >= 0 ? ToUtf8(nativectl::ComboItem(control->native, selected)) : std::string();
    }
    return ToUtf8(testnative::ShownText(control->native));
}

std::string DisplayedComboEntry(int id, int index) {
    return ToUtf8(nativectl::ComboItem(Find(id)->native, index));
}

std::string ToolTipText(int id) {
    return ToUtf8(testnative::ToolTipText(Find(id)->native));
}

std::vector<std::string> MessageBoxButtonTexts(UINT type) {
    StartApplication();
    std::vector<std::wstring> texts;
    // Has to be set up before AfxMessageBox, which does not return until the box is closed. The
    // vector is filled in the meantime, so it must outlive that call.
    testnative::ReadNextMessageBox(&texts);
    AfxMessageBox("", type);
    std::vector<std::string> result;
    result.reserve(texts.size());
    for (const std::wstring& text : texts)
        result.push_back(ToUtf8(text));
    return result;
}

RECT ControlRect(int id) {
    const testnative::WorkBox box = testnative::ChildBox(Find(id)->native);
    return {box.left, box.top, box.right, box.bottom};
}

RECT WorkArea() {
    const testnative::WorkBox box = testnative::WorkArea();
    return {box.left, box.top, box.right, box.bottom};
}

std::vector<std::string> MenuBarTitles() {
    std::vector<std::string> titles;
    for (const std::wstring& title : testnative::MenuBarTitles(ActiveHandle().native, false))
        titles.push_back(ToUtf8(title));
    return titles;
}

std::vector<std::string> RightJustifiedMenuTitles() {
    std::vector<std::string> titles;
    for (const std::wstring& title : testnative::MenuBarTitles(ActiveHandle().native, true))
        titles.push_back(ToUtf8(title));
    return titles;
}

std::vector<std::string> SystemMenuTexts() {
    std::vector<std::string> texts;
    for (const std::wstring& text : testnative::SystemMenuTexts(ActiveHandle().native))
        texts.push_back(ToUtf8(text));
    return texts;
}

// Throws for a dialog whose window was not created or is gone, since the font and base units are
// read from the live window.
DialogMetrics MetricsOf(const CDialog& dialog) {
    const DialogHandle* handle = AsDialog(dialog.GetSafeHwnd());
    if (!handle)
        throw std::logic_error("the dialog has no window");
    const testnative::FontFacts facts = testnative::DialogFacts(handle->native);
    // The values are matched to the fields of DialogMetrics by position, so the order here must
    // follow that struct.
    return {ToUtf8(facts.family), facts.pixelSize, facts.baseX, facts.baseY, facts.menuBarHeight};
}

struct WindowImage::Data {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // 0x00RRGGBB
};

// Without a native window the capture is skipped: width and height stay 0, and Pixel then answers
// 0 for every point.
WindowImage::WindowImage(const CWnd& window) : m_data(std::make_unique<Data>()) {
    if (const HWND hWnd = window.GetSafeHwnd(); hWnd && hWnd->native)
        testnative::CaptureMenuAndClient(hWnd->native, m_data->width, m_data->height, m_data->pixels);
}

// Defined here, where Data is complete, because unique_ptr needs the full type to delete it.
WindowImage::~WindowImage() = default;
int WindowImage::Width() const {
    return m_data->width;
}
int WindowImage::Height() const {
    return m_data->height;
}

// A point outside the picture gives 0, which is also black, so a test should check the size first.
// Rows follow one another without padding: in a picture 100 wide, (5, 2) is element 205. COLORREF
// keeps red in the low byte, so a stored 0x00FF8000 comes back as 0x000080FF.
COLORREF WindowImage::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_data->width || y >= m_data->height)
        return 0;
    const std::uint32_t rgb = m_data->pixels[static_cast<std::size_t>(y) * m_data->width + x];
    return RGB(static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb));
}

bool WindowImage::SavePng(const std::string& path) const {
    return WritePngFile(path, m_data->width, m_data->height, m_data->pixels.data(), nullptr);
}

struct TextChangeCounter::Connection {
    void* edit = nullptr;
};

// For a combo box the text field inside it is watched; without one, control becomes null and the
// check below throws. The watcher gets a bare pointer to the count, so the count must live as long
// as the watching.
TextChangeCounter::TextChangeCounter(int id) : m_count(std::make_shared<int>(0)), m_connection(new Connection) {
    HWND control = Find(id);
    if (dynamic_cast<ComboHandle*>(control) != nullptr)
        control = ComboField(control);
    if (!control || !dynamic_cast<EditHandle*>(control))
        throw std::invalid_argument("control " + std::to_string(id) + " has no text field");
    m_connection->edit = control->native;
    testnative::WatchTextChanges(control->native, m_count.get());
}

// Runs before the members are destroyed, so the watcher is gone before the count it writes to can
// be freed.
TextChangeCounter::~TextChangeCounter() {
    testnative::StopWatching(m_connection->edit);
}

} // namespace kio::testing
