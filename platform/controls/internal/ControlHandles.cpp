// The template's control kinds on Qt widgets:
//   edit            QLineEdit: frame for WS_BORDER, read-only (still focusable and
//                   selectable), password echo (Qt refuses to copy such text out), centred;
//                   EN_CHANGE on every change of its text
//   drop-down combo QComboBox, editable, NoInsert, no completer; its QLineEdit is the text
//                   field, control 1001. The selection is kept here, not taken from Qt: a
//                   typed text leaves no entry selected, and Qt's own "select the entry
//                   that matches the typed text when editing ends" is not a user's choice.
//                   Template h is the height with the list open; the closed height is the
//                   widget's natural one and the rest sets how many entries the list shows.
//   drop-down list  QComboBox, not editable (CBS_DROPDOWNLIST): a choice, nothing to type
//   push button     QPushButton (the default push button is Qt's default button)
//   check box       QCheckBox, radio button QRadioButton: not auto-exclusive; a click
//                   selects the radio button and clears the others of its group, walked in
//                   template order between group starts (look and clicks: ClassicButton.h)
//   group box       QGroupBox; label QLabel (plain text, word-wrapped unless one line
//                   is vertically centred); SS_ICON a QLabel with the 32-pixel icon;
//                   SS_BITMAP a QLabel showing a copy of the bitmap set on it.
// Every widget's object name is its control ID in decimal.

#include "ControlHandles.h"

#include "Controls.h"
#include "ResourceTable.h"
#include "internal/BitmapHandle.h"
#include "internal/ClassicButton.h"
#include "internal/IconHandle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <utility>

namespace {

constexpr DWORD kStaticTypeMask = 0x001F;

struct ButtonHandle : WindowHandle {
    std::unique_ptr<CWnd> CreateWrapper() const override { return std::make_unique<CButton>(); }
    std::string Text() const override { return m_shown.Read(OnScreen()); }
    void SetText(std::string_view bytes) override {
        const QString text = m_shown.Set(bytes);
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            button->setText(text);
        else if (auto* box = qobject_cast<QGroupBox*>(widget))
            box->setTitle(text);
    }

private:
    QString OnScreen() const {
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            return button->text();
        if (auto* box = qobject_cast<QGroupBox*>(widget))
            return box->title();
        return {};
    }
    ShownText m_shown;
};

// "&&" shows one "&"; "&x" shows x, the access key.
QString WithoutAccessKeyMarks(const QString& text) {
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&'))
            ++i;
        if (i < text.size())
            shown += text.at(i);
    }
    return shown;
}

struct StaticHandle : WindowHandle {
    std::unique_ptr<CWnd> CreateWrapper() const override { return std::make_unique<CStatic>(); }
    std::string Text() const override { return m_bytes; }
    void SetText(std::string_view bytes) override {
        m_bytes = bytes;
        auto* label = qobject_cast<QLabel*>(widget);
        const DWORD type = style & kStaticTypeMask;
        if (!label || type == SS_ICON || type == SS_BITMAP)
            return;
        const QString text = DecodeText(bytes);
        // With a buddy Qt draws the access key itself; a label without one only drops the marks.
        label->setText((style & SS_NOPREFIX) || label->buddy() ? text : WithoutAccessKeyMarks(text));
    }

    HBITMAP bitmap = nullptr; // the handle last set, for GetBitmap; the label shows a copy

private:
    std::string m_bytes;
};

bool IsAutoRadio(HWND control) {
    return control && qobject_cast<QRadioButton*>(control->widget);
}

// A click on an auto radio button clears the other radio buttons of its group.
void ClearRestOfGroup(HWND button) {
    if (!button->parent)
        return;
    const std::vector<WindowHandle*>& siblings = button->parent->children;
    const auto self = std::find(siblings.begin(), siblings.end(), button);
    if (self == siblings.end())
        return;
    auto first = self;
    while (first != siblings.begin() && !((*first)->style & WS_GROUP))
        --first;
    auto last = self + 1;
    while (last != siblings.end() && !((*last)->style & WS_GROUP))
        ++last;
    for (auto it = first; it != last; ++it) {
        if (*it != button && IsAutoRadio(*it))
            SetButtonCheck(*it, 0);
    }
}

std::unique_ptr<WindowHandle> MakeEdit(QWidget* client, const ControlTemplate& control) {
    auto* edit = new QLineEdit(client);
    edit->setFrame((control.style & WS_BORDER) != 0);
    edit->setAlignment(((control.style & ES_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    edit->setReadOnly((control.style & ES_READONLY) != 0);
    if (control.style & ES_PASSWORD)
        edit->setEchoMode(QLineEdit::Password);
    auto handle = std::make_unique<EditHandle>();
    handle->widget = edit;
    return handle;
}

std::unique_ptr<WindowHandle> MakeButton(QWidget* client, const ControlTemplate& control) {
    const DWORD type = control.style & BS_TYPEMASK;
    const bool centred = (control.style & BS_CENTER) == BS_CENTER;
    QWidget* widget = nullptr;
    switch (type) {
    case BS_AUTOCHECKBOX:
        widget = new ClassicButton<QCheckBox>(centred, client);
        break;
    case BS_AUTORADIOBUTTON: {
        auto* radio = new ClassicButton<QRadioButton>(centred, client);
        radio->setAutoExclusive(false);
        widget = radio;
        break;
    }
    case BS_GROUPBOX:
        widget = new QGroupBox(client);
        break;
    default: {
        auto* push = new QPushButton(client);
        push->setAutoDefault(true);
        push->setDefault(type == BS_DEFPUSHBUTTON);
        widget = push;
        break;
    }
    }
    auto handle = std::make_unique<ButtonHandle>();
    handle->widget = widget;
    return handle;
}

std::unique_ptr<WindowHandle> MakeStatic(QWidget* client, const ControlTemplate& control) {
    auto* label = new QLabel(client);
    label->setTextFormat(Qt::PlainText);
    const DWORD type = control.style & kStaticTypeMask;
    if (type == SS_ICON) {
        if (HICON icon = LoadIconResource(control.iconId))
            label->setPixmap(icon->icon.pixmap(icon->size, icon->size));
    } else if (type == SS_BITMAP) {
        label->setAlignment((control.style & SS_CENTERIMAGE) ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
    } else {
        const Qt::Alignment horizontal = type == SS_CENTER  ? Qt::AlignHCenter
                                         : type == SS_RIGHT ? Qt::AlignRight
                                                            : Qt::AlignLeft;
        const bool oneLine = (control.style & SS_CENTERIMAGE) != 0;
        label->setAlignment(horizontal | (oneLine ? Qt::AlignVCenter : Qt::AlignTop));
        label->setWordWrap(!oneLine);
    }
    auto handle = std::make_unique<StaticHandle>();
    handle->widget = label;
    return handle;
}

QRect Geometry(const ControlTemplate& control, const DialogUnits& units, QWidget* widget) {
    QRect pixels = units.ToPixels(control.x, control.y, control.cx, control.cy);
    if (control.kind == ControlKind::Static && (control.style & kStaticTypeMask) == SS_ICON)
        pixels.setSize({32, 32});
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        const int closed = combo->sizeHint().height();
        const int itemHeight = QFontMetrics(combo->font()).height();
        combo->setMaxVisibleItems(std::max(1, (pixels.height() - closed) / std::max(1, itemHeight)));
        pixels.setHeight(closed);
    }
    return pixels;
}

Qt::FocusPolicy FocusPolicyFor(const ControlTemplate& control) {
    const bool takesFocus = control.kind != ControlKind::Static &&
                            !(control.kind == ControlKind::Button && (control.style & BS_TYPEMASK) == BS_GROUPBOX);
    if (!takesFocus)
        return Qt::NoFocus;
    return (control.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus;
}

void ConnectSignals(HWND hWnd) {
    QWidget* widget = hWnd->widget;
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        QObject::connect(button, &QAbstractButton::clicked, button, [button] {
            HWND self = HandleFromWidget(button);
            if (!self)
                return;
            if (IsAutoRadio(self))
                ClearRestOfGroup(self);
            NotifyParentCommand(self, BN_CLICKED);
        });
    }
    // Any change of the text, typed or set, as the classic edit reports it.
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] {
            if (HWND self = HandleFromWidget(edit))
                NotifyParentCommand(self, EN_CHANGE);
        });
    }
}

} // namespace

QLineEdit* EditHandle::Edit() const {
    return qobject_cast<QLineEdit*>(widget);
}
std::unique_ptr<CWnd> EditHandle::CreateWrapper() const {
    return std::make_unique<CEdit>();
}
std::string EditHandle::Text() const {
    return Edit() ? m_shown.Read(Edit()->text()) : std::string();
}

void EditHandle::SetText(std::string_view bytes) {
    if (QLineEdit* edit = Edit()) {
        edit->setText(m_shown.Set(bytes));
        edit->setCursorPosition(0); // show the start of a long text, as the classic edit does
    }
}

QComboBox* ComboHandle::Combo() const {
    return qobject_cast<QComboBox*>(widget);
}
std::unique_ptr<CWnd> ComboHandle::CreateWrapper() const {
    return std::make_unique<CComboBox>();
}

std::string ComboHandle::Text() const {
    const QString onScreen = Combo()->currentText();
    if (m_curSel >= 0 && m_curSel < Count() && onScreen == Combo()->itemText(m_curSel))
        return ItemText(m_curSel);
    return m_shown.Read(onScreen);
}

void ComboHandle::SetText(std::string_view bytes) {
    Combo()->setEditText(m_shown.Set(bytes));
}

int ComboHandle::AddString(std::string_view bytes) {
    QComboBox* combo = Combo();
    const QString typed = combo->currentText();
    combo->addItem(DecodeText(bytes), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (m_curSel < 0 && combo->currentIndex() >= 0) {
        // Qt selects the first entry added; the classic list keeps its empty selection.
        combo->setCurrentIndex(-1);
        combo->setEditText(typed);
    }
    return combo->count() - 1;
}

int ComboHandle::Count() const {
    return Combo()->count();
}

int ComboHandle::SetCurSel(int index) {
    QComboBox* combo = Combo();
    if (index < 0 || index >= combo->count()) {
        m_curSel = -1;
        combo->setCurrentIndex(-1);
        combo->setEditText(QString());
        return CComboBox::CB_ERR;
    }
    m_curSel = index;
    combo->setCurrentIndex(index);
    combo->setEditText(combo->itemText(index)); // also when Qt's index was already there
    return index;
}

std::string ComboHandle::ItemText(int index) const {
    if (index < 0 || index >= Count())
        return {};
    const QByteArray bytes = Combo()->itemData(index).toByteArray();
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// Compared as shown: an entry from a GBK start-up file matches the same text typed.
int ComboHandle::FindExact(int startAfter, std::string_view bytes) const {
    const QString text = DecodeText(bytes);
    for (int index = std::max(0, startAfter + 1); index < Count(); ++index) {
        if (Combo()->itemText(index) == text)
            return index;
    }
    return CComboBox::CB_ERR;
}

// Any other text in the field than the selected entry's, typed or committed by an input
// method, leaves no entry selected.
void ComboHandle::TextChanged(const QString& text) {
    if (m_curSel >= 0 && (m_curSel >= Count() || text != Combo()->itemText(m_curSel)))
        m_curSel = -1;
}

void ComboHandle::UserChose(int index) {
    m_curSel = index;
    NotifyParentCommand(this, CBN_SELCHANGE);
}

namespace {

// CBS_DROPDOWNLIST: Qt's combo box without a text field; its choice is the user's, as a list
// box's selection is.
HWND MakeDropDownList(HWND dialog, QWidget* client, const ControlTemplate& control, const DialogUnits& units) {
    auto* combo = new QComboBox(client);
    auto handle = std::make_unique<ComboHandle>();
    handle->widget = combo;
    HWND comboHandle = PlaceControl(dialog, std::move(handle), control, units);
    QObject::connect(combo, &QComboBox::activated, combo, [combo](int index) {
        if (auto* self = dynamic_cast<ComboHandle*>(HandleFromWidget(combo)))
            self->UserChose(index);
    });
    return comboHandle;
}

// Qt gives an editable combo box a completer over its entries unless its field already has
// one. Ours take none, so the fields of a dialog's combo boxes are handed one idle completer in
// turn: building one per box over its entries cost more than the rest of the box.
QCompleter* IdleCompleter(QWidget* client) {
    static const QString name = QStringLiteral("kio-idle-completer");
    if (auto* completer = client->findChild<QCompleter*>(name, Qt::FindDirectChildrenOnly))
        return completer;
    auto* completer = new QCompleter(client);
    completer->setObjectName(name);
    return completer;
}

HWND MakeCombo(HWND dialog, QWidget* client, const ControlTemplate& control, const DialogUnits& units) {
    if ((control.style & CBS_DROPDOWNLIST) == CBS_DROPDOWNLIST)
        return MakeDropDownList(dialog, client, control, units);
    auto* combo = new QComboBox(client);
    auto* edit = new QLineEdit;
    edit->setCompleter(IdleCompleter(client));
    // Connected before Qt's own handlers, so the flag is up while they run.
    QObject::connect(edit, &QLineEdit::editingFinished, combo, [combo] {
        if (auto* self = dynamic_cast<ComboHandle*>(HandleFromWidget(combo)))
            self->m_editFinishing = true;
    });
    combo->setLineEdit(edit);
    QObject::connect(edit, &QLineEdit::editingFinished, combo, [combo] {
        if (auto* self = dynamic_cast<ComboHandle*>(HandleFromWidget(combo)))
            self->m_editFinishing = false;
    });
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    if (QCompleter* idle = IdleCompleter(client); idle->widget() == edit)
        idle->setWidget(nullptr);
    combo->setObjectName(QString::number(control.id));
    edit->setObjectName(QString::number(kComboTextFieldId));
    combo->setGeometry(Geometry(control, units, combo));
    combo->setFocusPolicy(FocusPolicyFor(control));

    auto handle = std::make_unique<ComboHandle>();
    handle->widget = combo;
    handle->id = control.id;
    handle->style = control.style | WS_CHILD;
    handle->parent = dialog;
    HWND comboHandle = RegisterHandle(std::move(handle));

    auto field = std::make_unique<EditHandle>();
    field->widget = edit;
    field->id = kComboTextFieldId;
    field->style = WS_CHILD | WS_VISIBLE;
    field->parent = comboHandle;
    RegisterHandle(std::move(field));

    QObject::connect(combo, &QComboBox::activated, combo, [combo](int index) {
        auto* self = dynamic_cast<ComboHandle*>(HandleFromWidget(combo));
        if (self && !self->m_editFinishing)
            self->UserChose(index);
    });
    QObject::connect(edit, &QLineEdit::textEdited, combo, [combo] {
        if (auto* self = dynamic_cast<ComboHandle*>(HandleFromWidget(combo)))
            self->UserTyped();
    });
    QObject::connect(edit, &QLineEdit::textChanged, combo, [combo](const QString& text) {
        if (auto* self = dynamic_cast<ComboHandle*>(HandleFromWidget(combo)))
            self->TextChanged(text);
    });
    return comboHandle;
}

} // namespace

HWND CreateControl(HWND dialog, QWidget* client, const ControlTemplate& control, const DialogUnits& units) {
    std::unique_ptr<WindowHandle> handle;
    switch (control.kind) {
    case ControlKind::ComboBox:
        return MakeCombo(dialog, client, control, units);
    case ControlKind::Edit:
        handle = MakeEdit(client, control);
        break;
    case ControlKind::Button:
        handle = MakeButton(client, control);
        break;
    case ControlKind::Static:
        handle = MakeStatic(client, control);
        break;
    case ControlKind::ListView:
        break;
    }
    return PlaceControl(dialog, std::move(handle), control, units);
}

HWND PlaceControl(HWND dialog, std::unique_ptr<WindowHandle> handle, const ControlTemplate& control,
                  const DialogUnits& units) {
    if (!handle || !handle->widget)
        return nullptr;
    QWidget* widget = handle->widget;
    widget->setObjectName(QString::number(control.id));
    widget->setGeometry(Geometry(control, units, widget));
    widget->setFocusPolicy(FocusPolicyFor(control));
    widget->setEnabled(!(control.style & WS_DISABLED));
    widget->setVisible((control.style & WS_VISIBLE) != 0);
    handle->id = control.id;
    handle->style = control.style | WS_CHILD;
    handle->parent = dialog;
    HWND hWnd = RegisterHandle(std::move(handle));
    if (control.caption)
        hWnd->SetText(control.caption);
    ConnectSignals(hWnd);
    return hWnd;
}

void ConnectLabelAccessKeys(HWND dialog) {
    const std::vector<WindowHandle*>& controls = dialog->children;
    for (auto it = controls.begin(); it != controls.end(); ++it) {
        auto* label = qobject_cast<QLabel*>((*it)->widget);
        if (!label || ((*it)->style & SS_NOPREFIX))
            continue;
        const std::string text = (*it)->Text();
        if (text.find('&') == std::string::npos)
            continue;
        const auto next = std::find_if(it + 1, controls.end(), [](HWND c) { return (c->style & WS_TABSTOP) != 0; });
        if (next == controls.end())
            continue;
        label->setBuddy((*next)->widget);
        (*it)->SetText(text);
    }
}

int ButtonCheck(HWND button) {
    if (!button)
        return 0;
    if (auto* check = qobject_cast<QCheckBox*>(button->widget))
        return check->checkState() == Qt::Checked ? 1 : check->checkState() == Qt::PartiallyChecked ? 2 : 0;
    if (auto* radio = qobject_cast<QRadioButton*>(button->widget))
        return radio->isChecked() ? 1 : 0;
    return 0;
}

void SetButtonCheck(HWND button, int check) {
    if (!button)
        return;
    if (auto* box = qobject_cast<QCheckBox*>(button->widget)) {
        // Qt repaints a check box on every setCheckState, and a dialog writes its screen often.
        const Qt::CheckState state = check == 1 ? Qt::Checked : check == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
        if (box->checkState() != state)
            box->setCheckState(state);
    } else if (auto* radio = qobject_cast<QRadioButton*>(button->widget))
        radio->setChecked(check != 0);
}

bool IsRadioButton(HWND control) {
    return IsAutoRadio(control);
}

HBITMAP SetStaticBitmap(HWND control, HBITMAP bitmap) {
    auto* picture = dynamic_cast<StaticHandle*>(control);
    auto* label = picture != nullptr ? qobject_cast<QLabel*>(picture->widget) : nullptr;
    if (label == nullptr || (picture->style & kStaticTypeMask) != SS_BITMAP)
        return nullptr;
    label->setPixmap(bitmap != nullptr ? QPixmap::fromImage(bitmap->image) : QPixmap());
    return std::exchange(picture->bitmap, bitmap);
}

HBITMAP StaticBitmap(HWND control) {
    const auto* picture = dynamic_cast<const StaticHandle*>(control);
    return picture != nullptr ? picture->bitmap : nullptr;
}

void EditSetSel(HWND edit, int start, int end) {
    auto* line = edit ? qobject_cast<QLineEdit*>(edit->widget) : nullptr;
    if (!line)
        return;
    if (start < 0) {
        line->deselect();
        return;
    }
    const int length = static_cast<int>(line->text().size());
    if (end < 0 || end > length)
        end = length;
    start = std::min(start, length);
    line->setSelection(start, end - start);
}

void EditGetSel(HWND edit, int& start, int& end) {
    auto* line = edit ? qobject_cast<QLineEdit*>(edit->widget) : nullptr;
    if (!line) {
        start = end = 0;
        return;
    }
    if (line->hasSelectedText()) {
        start = line->selectionStart();
        end = line->selectionEnd();
    } else {
        start = end = line->cursorPosition();
    }
}
