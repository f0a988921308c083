// Icons from the resource table's PNG images. Like shared icons of the classic platform,
// a loaded icon is never destroyed by the program; the cache is emptied by a post routine
// just before QApplication goes away, while QPixmap can still be released.

#include "IconHandle.h"

#include "ResourceTable.h"

#include <QCoreApplication>
#include <QPixmap>

#include <map>
#include <memory>

namespace {

// Never destroyed by static destruction, which may come before the post routine runs.
std::map<UINT, std::unique_ptr<IconHandle>>& Cache() {
    static auto& cache = *new std::map<UINT, std::unique_ptr<IconHandle>>;
    return cache;
}

void ClearCache() {
    Cache().clear();
}

} // namespace

HICON LoadIconResource(UINT id) {
    auto& cache = Cache();
    if (const auto it = cache.find(id); it != cache.end())
        return it->second.get();
    const ResourceTable* table = AfxGetResourceTable();
    const IconResource* resource = table ? table->FindIcon(id) : nullptr;
    if (!resource || !QCoreApplication::instance())
        return nullptr;
    auto handle = std::make_unique<IconHandle>();
    for (const IconImage& image : resource->images) {
        QPixmap pixmap;
        if (pixmap.loadFromData(image.png.data(), static_cast<uint>(image.png.size()), "PNG"))
            handle->icon.addPixmap(pixmap);
    }
    if (handle->icon.isNull())
        return nullptr;
    if (cache.empty())
        qAddPostRoutine(ClearCache);
    return cache.emplace(id, std::move(handle)).first->second.get();
}
