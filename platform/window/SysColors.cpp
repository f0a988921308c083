// System colours and metrics. Colours come from the application's palette (active group)
// where Qt has a matching role, otherwise from the classic "Windows Standard" scheme:
//
//   COLOR_WINDOW          QPalette::Base             classic RGB(255, 255, 255)
//   COLOR_WINDOWTEXT      QPalette::Text             classic RGB(0, 0, 0)
//   COLOR_HIGHLIGHT       QPalette::Highlight        classic RGB(0, 0, 128)
//   COLOR_HIGHLIGHTTEXT   QPalette::HighlightedText  classic RGB(255, 255, 255)
//   COLOR_ACTIVECAPTION   no role: the window manager draws captions; RGB(0, 0, 128)
//   COLOR_INACTIVECAPTION no role; RGB(128, 128, 128)
//
// Without a QApplication every index gives its classic value. Unknown indices give 0.
// SM_CXICON and SM_CYICON are 32, the standard large icon; other metrics are 0.

#include "WinTypes.h"

#include <QApplication>
#include <QPalette>

#include <optional>

namespace {

std::optional<QPalette::ColorRole> PaletteRole(int index) {
    switch (index) {
    case COLOR_WINDOW:
        return QPalette::Base;
    case COLOR_WINDOWTEXT:
        return QPalette::Text;
    case COLOR_HIGHLIGHT:
        return QPalette::Highlight;
    case COLOR_HIGHLIGHTTEXT:
        return QPalette::HighlightedText;
    default:
        return std::nullopt;
    }
}

COLORREF ClassicColor(int index) {
    switch (index) {
    case COLOR_WINDOW:
        return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT:
        return RGB(0, 0, 0);
    case COLOR_HIGHLIGHT:
        return RGB(0, 0, 128);
    case COLOR_HIGHLIGHTTEXT:
        return RGB(255, 255, 255);
    case COLOR_ACTIVECAPTION:
        return RGB(0, 0, 128);
    case COLOR_INACTIVECAPTION:
        return RGB(128, 128, 128);
    default:
        return 0;
    }
}

} // namespace

DWORD GetSysColor(int index) {
    const std::optional<QPalette::ColorRole> role = PaletteRole(index);
    if (!role || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return ClassicColor(index);
    const QColor c = QApplication::palette().color(QPalette::Active, *role);
    return RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()), static_cast<BYTE>(c.blue()));
}

int GetSystemMetrics(int index) {
    return index == SM_CXICON || index == SM_CYICON ? 32 : 0;
}
