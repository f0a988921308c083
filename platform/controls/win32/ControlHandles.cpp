// The template's controls on the system's control classes. The system does the controls'
// own behaviour (typing, the auto radio group, check boxes, the combo's list) and notifies
// the dialog with WM_COMMAND, which the window level hands to the dialog's object. Texts are
// kept as the bytes set while the screen still shows them.

#include "internal/ControlHandles.h"

#include "Controls.h"
#include "internal/BitmapHandle.h"
#include "internal/IconHandle.h"
#include "internal/NativeControls.h"
#include "internal/NativeWindow.h"

#include <algorithm>
#include <utility>

namespace {

// Makes the native window for a control template, picks the handle type that goes with its kind,
// and registers the handle under the dialog with the template's id and style. CreateControl does
// this in order, so a window that cannot be made leaves nothing registered. ComboHandle keeps its
// entries' bytes in a list that runs parallel to the system's, index for index. The free functions
// at the end take a plain HWND and find by dynamic_cast what it is, so a handle of another kind
// gives a neutral result.
constexpr DWORD kStaticTypeMask = 0x001F;

struct ButtonHandle : WindowHandle {
    std::unique_ptr<CWnd> CreateWrapper() const override { return std::make_unique<CButton>(); }
};

// A type of its own, so that SetStaticBitmap and StaticBitmap can tell a label from other
// controls.
struct StaticHandle : WindowHandle {
    std::unique_ptr<CWnd> CreateWrapper() const override { return std::make_unique<CStatic>(); }
    // The bitmap last set, kept to be handed back when another replaces it; the handle does not
    // delete it.
    HBITMAP bitmap = nullptr;
};

nativectl::Kind KindOf(ControlKind kind) {
    switch (kind) {
    case ControlKind::Edit:
        return nativectl::Kind::Edit;
    case ControlKind::ComboBox:
        return nativectl::Kind::ComboBox;
    case ControlKind::Button:
        return nativectl::Kind::Button;
    case ControlKind::ListView:
        return nativectl::Kind::ListView;
    case ControlKind::Static:
        break;
    }
    return nativectl::Kind::Static;
}

// A list view would end up with a StaticHandle here, but CreateControl has returned before this
// call for that kind.
std::unique_ptr<WindowHandle> HandleFor(const ControlTemplate& control) {
    switch (control.kind) {
    case ControlKind::Edit:
        return std::make_unique<EditHandle>();
    case ControlKind::ComboBox:
        return std::make_unique<ComboHandle>();
    case ControlKind::Button:
        return std::make_unique<ButtonHandle>();
    case ControlKind::ListView: // made by MakeListHandle
    case ControlKind::Static:
        break;
    }
    return std::make_unique<StaticHandle>();
}

} // namespace

HWND CreateControl(HWND dialog, const ControlTemplate& control, const RECT& pixels) {
    // MakeListHandle gives a handle with its window already in it, so the steps below are skipped;
    // PlaceControl turns a failed one into a null result.
    if (control.kind == ControlKind::ListView)
        return PlaceControl(dialog, MakeListHandle(dialog->native, control, pixels), control);
    // The low five bits hold one type number, not separate flags, so they are masked out and
    // compared whole. They mean this for a static control alone, hence the test of the kind beside
    // it.
    const DWORD type = control.style & kStaticTypeMask;
    const bool icon = control.kind == ControlKind::Static && type == SS_ICON;
    std::wstring caption = icon || !control.caption ? std::wstring() : DecodeText(control.caption);
    void* window = nativectl::Create(dialog->native, KindOf(control.kind), control.id, control.style, caption,
                                     pixels.left, pixels.top, pixels.right - pixels.left, pixels.bottom - pixels.top);
    if (!window)
        return nullptr;
    // An icon that does not load leaves the control in place without a picture; creation still
    // succeeds.
    if (icon) {
        if (HICON loaded = LoadIconResource(control.iconId))
            nativectl::ShowIcon(window, loaded->icon);
    }
    std::unique_ptr<WindowHandle> handle = HandleFor(control);
    handle->native = window;
    HWND hWnd = PlaceControl(dialog, std::move(handle), control);
    // The text field inside a combo box is a window of its own. It gets its own EditHandle with
    // the combo as parent, and EditSetSel and EditGetSel look for it as the combo's first child.
    if (control.kind == ControlKind::ComboBox) {
        if (void* field = nativectl::ComboTextField(window)) {
            auto text = std::make_unique<EditHandle>();
            text->native = field;
            text->id = kComboTextFieldId;
            text->style = WS_CHILD | WS_VISIBLE;
            text->parent = hWnd;
            RegisterHandle(std::move(text));
        }
    }
    return hWnd;
}

// Takes over the handle. Without a native window it is dropped and null returned; otherwise
// WS_CHILD is added whatever the template's style says.
HWND PlaceControl(HWND dialog, std::unique_ptr<WindowHandle> handle, const ControlTemplate& control) {
    if (!handle || !handle->native)
        return nullptr;
    handle->id = control.id;
    handle->style = control.style | WS_CHILD;
    handle->parent = dialog;
    return RegisterHandle(std::move(handle));
}

std::unique_ptr<CWnd> EditHandle::CreateWrapper() const {
    return std::make_unique<CEdit>();
}

std::unique_ptr<CWnd> ComboHandle::CreateWrapper() const {
    return std::make_unique<CComboBox>();
}

// While the screen shows the chosen entry, the answer is that entry's original bytes. Any other
// text goes through m_shown, which SetText filled.
std::string ComboHandle::Text() const {
    const int selected = CurSel();
    const std::wstring onScreen = native::Text(native);
    if (selected >= 0 && onScreen == nativectl::ComboItem(native, selected))
        return ItemText(selected);
    return m_shown.Read(onScreen);
}

void ComboHandle::SetText(std::string_view bytes) {
    const std::wstring text = m_shown.Set(bytes);
    // CBS_DROPDOWNLIST is 3, the bits of CBS_SIMPLE (1) and CBS_DROPDOWN (2) together. A plain bit
    // test would also match a CBS_DROPDOWN combo: 2 & 3 is 2, not 3.
    if ((style & CBS_DROPDOWNLIST) == CBS_DROPDOWNLIST) {
        // A list without a text field shows only its entries.
        SetCurSel(FindExact(-1, bytes));
        return;
    }
    // Another text than the chosen entry's leaves no entry chosen, as typing it would.
    const int selected = CurSel();
    // The choice is cleared before the text is written, so whatever clearing does to the field is
    // overwritten.
    if (selected >= 0 && nativectl::ComboItem(native, selected) != text)
        nativectl::ComboSelect(native, -1);
    native::SetText(native, text);
}

// The system chooses the position, and the bytes go in at the same index. With entries A and C, a
// B placed at 1 makes both lists A, B, C. A negative index means failure and leaves m_items as it
// was.
int ComboHandle::AddString(std::string_view bytes) {
    const int index = nativectl::ComboAdd(native, DecodeText(bytes));
    if (index >= 0)
        m_items.insert(m_items.begin() + std::min<std::ptrdiff_t>(index, std::ssize(m_items)), std::string(bytes));
    return index;
}

int ComboHandle::Count() const {
    return nativectl::ComboCount(native);
}

int ComboHandle::CurSel() const {
    return nativectl::ComboSelection(native);
}

// An index out of range clears the choice and returns CB_ERR; SetText relies on this when
// FindExact finds no entry.
int ComboHandle::SetCurSel(int index) {
    if (index < 0 || index >= Count()) {
        nativectl::ComboSelect(native, -1);
        return CComboBox::CB_ERR;
    }
    return nativectl::ComboSelect(native, index);
}

std::string ComboHandle::ItemText(int index) const {
    if (index < 0 || index >= std::ssize(m_items))
        return {};
    return m_items[static_cast<std::size_t>(index)];
}

// Compared as shown: an entry from a GBK start-up file matches the same text typed.
int ComboHandle::FindExact(int startAfter, std::string_view bytes) const {
    const std::wstring text = DecodeText(bytes);
    // The search starts after startAfter and does not wrap round: -1 starts at entry 0, 2 at entry
    // 3.
    for (int index = std::max(0, startAfter + 1); index < Count(); ++index) {
        if (nativectl::ComboItem(native, index) == text)
            return index;
    }
    return CComboBox::CB_ERR;
}

namespace {

// Null is accepted, since dynamic_cast of a null pointer gives null.
bool IsCheckable(HWND button) {
    if (!dynamic_cast<ButtonHandle*>(button))
        return false;
    const DWORD type = button->style & BS_TYPEMASK;
    return type == BS_AUTOCHECKBOX || type == BS_AUTORADIOBUTTON;
}

} // namespace

int ButtonCheck(HWND button) {
    return IsCheckable(button) ? nativectl::Checked(button->native) : 0;
}

void SetButtonCheck(HWND button, int check) {
    if (IsCheckable(button))
        nativectl::Check(button->native, check);
}

bool IsRadioButton(HWND control) {
    return dynamic_cast<ButtonHandle*>(control) && (control->style & BS_TYPEMASK) == BS_AUTORADIOBUTTON;
}

// Returns the bitmap shown before, or null if there was none or the control is no static. A null
// bitmap clears the picture.
HBITMAP SetStaticBitmap(HWND control, HBITMAP bitmap) {
    auto* label = dynamic_cast<StaticHandle*>(control);
    if (!label)
        return nullptr;
    nativectl::ShowBitmap(label->native, bitmap ? bitmap->bitmap : nullptr);
    return std::exchange(label->bitmap, bitmap);
}

HBITMAP StaticBitmap(HWND control) {
    const auto* label = dynamic_cast<const StaticHandle*>(control);
    return label ? label->bitmap : nullptr;
}

void EditSetSel(HWND edit, int start, int end) {
    if (!edit)
        return;
    // A combo box's selection is its text field's.
    HWND field = dynamic_cast<ComboHandle*>(edit) && !edit->children.empty() ? edit->children.front() : edit;
    nativectl::EditSelect(field->native, start, end);
}

void EditGetSel(HWND edit, int& start, int& end) {
    // Set first, so a null handle reads as an empty selection at 0.
    start = end = 0;
    if (!edit)
        return;
    HWND field = dynamic_cast<ComboHandle*>(edit) && !edit->children.empty() ? edit->children.front() : edit;
    nativectl::EditSelection(field->native, start, end);
}
