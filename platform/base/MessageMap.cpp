// Dispatch through the chained message maps: the most derived class's table is searched
// first, then its base's, up to the empty root.

#include "MessageMap.h"

namespace {

bool Matches(const MessageMapEntry& entry, UINT message, UINT code, UINT id) {
    if (entry.message != message)
        return false;
    if (message != WM_COMMAND && message != WM_NOTIFY)
        return true;
    return entry.code == code && entry.firstId <= id && id <= entry.lastId;
}

} // namespace

const MessageMap* CCmdTarget::GetThisMessageMap() {
    static const MessageMapEntry entries[] = {{0, 0, 0, 0, nullptr}};
    static const MessageMap map{nullptr, entries};
    return &map;
}

bool CCmdTarget::DispatchToMap(UINT message, UINT code, UINT id, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    for (const MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
        for (const MessageMapEntry* entry = map->entries; entry->thunk; ++entry) {
            if (Matches(*entry, message, code, id)) {
                result = entry->thunk(this, id, wParam, lParam);
                return true;
            }
        }
    }
    return false;
}
