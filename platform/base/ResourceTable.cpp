// Look-ups in the program's resource table by number, and the table of the running program.

#include "ResourceTable.h"

#include <algorithm>

namespace {

// Borrowed, not owned: the table must stay alive while it is set. Null until AfxSetResourceTable
// runs, which CString::LoadString checks for.
const ResourceTable* g_table = nullptr;

// Linear search in table order, so the first of several entries with the same id wins. The result
// points into the span's own data, not at a copy.
template <typename T> const T* FindById(std::span<const T> items, UINT id) {
    const auto it = std::find_if(items.begin(), items.end(), [id](const T& item) { return item.id == id; });
    return it == items.end() ? nullptr : &*it;
}

} // namespace

const DialogTemplate* ResourceTable::FindDialog(UINT id) const {
    return FindById(dialogs, id);
}
const MenuTemplate* ResourceTable::FindMenu(UINT id) const {
    return FindById(menus, id);
}
const IconResource* ResourceTable::FindIcon(UINT id) const {
    return FindById(icons, id);
}
const AcceleratorTable* ResourceTable::FindAccelerators(UINT id) const {
    return FindById(accelerators, id);
}

const char* ResourceTable::FindString(UINT id) const {
    const StringResource* s = FindById(strings, id);
    // Null for an unknown id lets CString::LoadString fall back to the built-in messages.
    return s ? s->text : nullptr;
}

void AfxSetResourceTable(const ResourceTable* table) {
    g_table = table;
}
const ResourceTable* AfxGetResourceTable() {
    return g_table;
}
