#pragma once
// Message maps: tables of (message, notification code, control ID range) bound to member
// handlers, each chained to its base class's table. A handler is reached through a small
// thunk that unpacks the message's parameters for the handler's signature.

#include "WinTypes.h"

class CCmdTarget;
using MessageThunk = LRESULT (*)(CCmdTarget* target, UINT id, WPARAM wParam, LPARAM lParam);

struct MessageMapEntry {
    UINT message;
    UINT code;    // notification code for WM_COMMAND and WM_NOTIFY, else 0
    UINT firstId; // control or command ID range for WM_COMMAND and WM_NOTIFY, else 0
    UINT lastId;
    MessageThunk thunk; // null ends a table
};

struct MessageMap {
    const MessageMap* (*base)(); // null for the root
    const MessageMapEntry* entries;
};

// The root of every message map: objects that receive commands.
class CCmdTarget {
public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget() = default;

    virtual const MessageMap* GetMessageMap() const { return GetThisMessageMap(); }
    // Runs the most derived handler that matches; false when no entry matches.
    bool DispatchToMap(UINT message, UINT code, UINT id, WPARAM wParam, LPARAM lParam, LRESULT& result);

protected:
    static const MessageMap* GetThisMessageMap();
};

// A message parameter that carries a pointer or a handle, as the message defines it.
template <typename Pointer, typename Param> Pointer MessageParamAs(Param param) {
    return reinterpret_cast<Pointer>(param); // NOLINT(performance-no-int-to-ptr): the message carries a pointer
}

// The map macros expand to parts of a table; clang-format would break them apart.
// clang-format off
#define DECLARE_MESSAGE_MAP()                                                                                          \
protected:                                                                                                             \
    static const MessageMap* GetThisMessageMap();                                                                      \
    const MessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                                         \
    const MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); }                                  \
    const MessageMap* theClass::GetThisMessageMap() {                                                                  \
        using ThisClass [[maybe_unused]] = theClass;                                                                   \
        using TheBaseClass = baseClass;                                                                                \
        static const MessageMapEntry entries[] = {

#define END_MESSAGE_MAP()                                                                                              \
        {0, 0, 0, 0, nullptr}};                                                                                        \
        static const MessageMap map{&TheBaseClass::GetThisMessageMap, entries};                                        \
        return &map;                                                                                                   \
    }

#define KIO_THUNK(body) [](CCmdTarget * target, UINT id, WPARAM wParam, LPARAM lParam) -> LRESULT {                   \
    [[maybe_unused]] auto* self = static_cast<ThisClass*>(target);                                                     \
    static_cast<void>(id), static_cast<void>(wParam), static_cast<void>(lParam);                                       \
    body                                                                                                               \
}

// Menu commands and control notifications (WM_COMMAND).
#define ON_COMMAND(cmdId, memberFxn)                                                                                   \
    {WM_COMMAND, 0, static_cast<UINT>(cmdId), static_cast<UINT>(cmdId), KIO_THUNK((self->*memberFxn)(); return 0;)},
#define ON_CONTROL(notifyCode, ctrlId, memberFxn)                                                                      \
    {WM_COMMAND, static_cast<UINT>(notifyCode), static_cast<UINT>(ctrlId), static_cast<UINT>(ctrlId),                 \
     KIO_THUNK((self->*memberFxn)(); return 0;)},
// The handler gets the ID of the control that sent the notification.
#define ON_CONTROL_RANGE(notifyCode, firstId, lastId, memberFxn)                                                       \
    {WM_COMMAND, static_cast<UINT>(notifyCode), static_cast<UINT>(firstId), static_cast<UINT>(lastId),                \
     KIO_THUNK((self->*memberFxn)(id); return 0;)},
#define ON_BN_CLICKED(ctrlId, memberFxn) ON_CONTROL(BN_CLICKED, ctrlId, memberFxn)
#define ON_CBN_SELCHANGE(ctrlId, memberFxn) ON_CONTROL(CBN_SELCHANGE, ctrlId, memberFxn)
#define ON_EN_SETFOCUS(ctrlId, memberFxn) ON_CONTROL(EN_SETFOCUS, ctrlId, memberFxn)
#define ON_EN_CHANGE(ctrlId, memberFxn) ON_CONTROL(EN_CHANGE, ctrlId, memberFxn)

// Control notifications with a header (WM_NOTIFY): void handler(NMHDR*, LRESULT*).
#define ON_NOTIFY(notifyCode, ctrlId, memberFxn)                                                                       \
    {WM_NOTIFY, static_cast<UINT>(notifyCode), static_cast<UINT>(ctrlId), static_cast<UINT>(ctrlId),                  \
     KIO_THUNK(LRESULT result = 0; (self->*memberFxn)(MessageParamAs<NMHDR*>(lParam), &result); return result;)},
// clang-format on
