// Drawing contexts over the system's device contexts: CClientDC is the window's GetDC,
// CPaintDC its BeginPaint, both with the window's font selected. Bitmaps are DIB sections;
// icons are made from the resource table's PNG images.

#include "Gdi.h"

#include "ResourceTable.h"
#include "internal/BitmapHandle.h"
#include "internal/IconHandle.h"
#include "internal/NativeWindow.h"
#include "internal/Surface.h"
#include "internal/TextCodec.h"
#include "internal/WindowHandle.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <utility>

namespace {

native::Box ToBox(const RECT& rect) {
    return {rect.left, rect.top, rect.right, rect.bottom};
}

// What a window context must give back when it ends.
struct WindowContext : DeviceContextHandle {
    WindowContext(void* dc, void* ofWindow, void* state)
        : DeviceContextHandle(dc), window(ofWindow), paintState(state) {}
    WindowContext(const WindowContext&) = delete;
    WindowContext& operator=(const WindowContext&) = delete;
    // paintState decides how the DC goes back: a context from BeginPaintDC must end with
    // EndPaintDC, any other with ReleaseWindowDC, and a null DC gives nothing back. The plain
    // native is the inherited DC member, while native:: still finds the namespace, because lookup
    // before :: ignores data members.
    ~WindowContext() override {
        if (paintState)
            native::EndPaintDC(window, paintState);
        else if (native)
            native::ReleaseWindowDC(window, native);
    }
    void* window;
    // Null unless the context came from BeginPaintDC.
    void* paintState;
};

// Drawing on a window's own image, which the window shows when the context ends.
struct ImageContext : DeviceContextHandle {
    ImageContext(void* dc, HWND ofWindow) : DeviceContextHandle(dc), window(ofWindow) {}
    ImageContext(const ImageContext&) = delete;
    ImageContext& operator=(const ImageContext&) = delete;
    // Runs before the base destructor, so the drawing context still exists when the window is
    // told. The window's handle must outlive this context.
    ~ImageContext() override { window->ImageDrawn(); }
    HWND window;
};

} // namespace

// The caller owns the returned context, and deleting it ends the drawing. A window with an image
// of its own is served first, even for painting, so BeginPaintDC is not called for it here.
HDC NewWindowContext(CWnd* wnd, bool beginPaint) {
    HWND hWnd = wnd != nullptr ? wnd->GetSafeHwnd() : nullptr;
    void* window = hWnd != nullptr ? hWnd->native : nullptr;
    if (void* image = hWnd != nullptr ? hWnd->ImageContext() : nullptr)
        return new ImageContext(image, hWnd);
    if (beginPaint && window) {
        void* state = nullptr;
        void* dc = native::BeginPaintDC(window, state);
        return new WindowContext(dc, window, state);
    }
    return new WindowContext(native::WindowDC(window), window, nullptr);
}

// The colour stays behind as the background colour, so a DrawText after a fill paints its
// background in the fill's colour.
void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
    native::FillBox(m_hDC->native, ToBox(*rect), color);
    m_hDC->bkColor = color;
}

BOOL CDC::Rectangle(LPCRECT rect) {
    const CPen& pen = *m_hDC->pen;
    native::Outline(m_hDC->native, ToBox(*rect), pen.Style(), pen.Width(), pen.Color(), pen.IsNull(),
                    m_hDC->brush->IsHollow());
    return TRUE;
}

void CDC::DrawFocusRect(LPCRECT rect) {
    native::FocusBox(m_hDC->native, ToBox(*rect));
}

int CDC::DrawText(const CString& text, LPRECT rect, UINT format) {
    // The colours live in the handle and reach the DC only here, so changes made between two texts
    // take effect at the next one.
    native::SetTextColour(m_hDC->native, m_hDC->textColor);
    native::SetBackColour(m_hDC->native, m_hDC->bkColor);
    native::Box box = ToBox(*rect);
    return native::DrawTextIn(m_hDC->native, DecodeText(text.str()), box, format);
}

CPoint CDC::MoveTo(int x, int y) {
    const POINT previous = std::exchange(m_hDC->position, POINT{x, y});
    return {previous.x, previous.y};
}

// The position moves even when a null pen draws nothing. After MoveTo(0, 0) and LineTo(10, 0),
// LineTo(10, 5) starts at (10, 0) with any pen.
BOOL CDC::LineTo(int x, int y) {
    const CPen& pen = *m_hDC->pen;
    if (!pen.IsNull())
        native::Line(m_hDC->native, m_hDC->position.x, m_hDC->position.y, x, y, pen.Style(), pen.Width(), pen.Color());
    m_hDC->position = POINT{x, y};
    return TRUE;
}

BOOL CDC::DrawIcon(int x, int y, HICON icon) {
    if (icon == nullptr || icon->icon == nullptr)
        return FALSE;
    native::DrawIconAt(m_hDC->native, x, y, icon->icon);
    return TRUE;
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    // An object that already holds a bitmap is refused, so its handle is not overwritten and lost;
    // DeleteObject must come first. Only one plane of 32 bits is accepted, since bits is read as
    // 32-bit pixels.
    if (m_hBitmap != nullptr || width <= 0 || height <= 0 || planes != 1 || bitsPerPixel != 32)
        return FALSE;
    void* bitmap = native::BitmapFromPixels(width, height, static_cast<const std::uint32_t*>(bits));
    if (bitmap == nullptr)
        return FALSE;
    m_hBitmap = new BitmapHandle{bitmap, width, height};
    return TRUE;
}

BOOL CBitmap::DeleteObject() {
    if (m_hBitmap == nullptr)
        return FALSE;
    native::DeleteBitmap(m_hBitmap->bitmap);
    // Clearing the handle makes a second call return FALSE and lets CreateBitmap be used again.
    delete std::exchange(m_hBitmap, nullptr);
    return TRUE;
}

namespace {

// Never destroyed: icons of the classic platform's shared kind live as long as the program.
std::map<UINT, std::unique_ptr<IconHandle>>& IconCache() {
    static auto& cache = *new std::map<UINT, std::unique_ptr<IconHandle>>;
    return cache;
}

// The strict comparison keeps the earlier image on a tie: for size 32, images of 16 and 48 are
// both 16 away, and the one listed first wins. Null when the resource has no images.
const IconImage* Nearest(const IconResource& resource, int size) {
    const IconImage* best = nullptr;
    for (const IconImage& image : resource.images) {
        if (!best || std::abs(image.size - size) < std::abs(best->size - size))
            best = &image;
    }
    return best;
}

} // namespace

// The cache owns the handle, so callers must not delete it, and repeated calls for an id return
// the same pointer. Failures are not cached; the next call tries again.
HICON LoadIconResource(UINT id) {
    auto& cache = IconCache();
    if (const auto it = cache.find(id); it != cache.end())
        return it->second.get();
    const ResourceTable* table = AfxGetResourceTable();
    const IconResource* resource = table ? table->FindIcon(id) : nullptr;
    const IconImage* large = resource ? Nearest(*resource, 32) : nullptr;
    const IconImage* small = resource ? Nearest(*resource, 16) : nullptr;
    // This covers small too: both come from the same list, so either both are found or neither is.
    if (!large)
        return nullptr;
    auto handle = std::make_unique<IconHandle>();
    handle->icon = native::IconFromPng(large->png.data(), large->png.size(), 32);
    handle->small = native::IconFromPng(small->png.data(), small->png.size(), 16);
    if (!handle->icon)
        return nullptr;
    return cache.emplace(id, std::move(handle)).first->second.get();
}
