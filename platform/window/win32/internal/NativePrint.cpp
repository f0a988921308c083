// The printer's side of the page: PrintDlgW chooses the printer and returns its device
// context; every sheet is drawn on it in device units worked out from the printer's own
// resolution, measured from the corner of the paper rather than of the printable area.

#include "internal/NativePrint.h"

#include <windows.h>

#include <commdlg.h>

#include <algorithm>
#include <cmath>

namespace native {
namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kRuleWidthMm = 0.25;

// The paper's millimetres as the printer's device units.
class SheetScale {
public:
    explicit SheetScale(HDC dc)
        : m_perMmX(GetDeviceCaps(dc, LOGPIXELSX) / kMmPerInch), m_perMmY(GetDeviceCaps(dc, LOGPIXELSY) / kMmPerInch),
          m_offsetX(GetDeviceCaps(dc, PHYSICALOFFSETX)), m_offsetY(GetDeviceCaps(dc, PHYSICALOFFSETY)),
          m_dpiY(GetDeviceCaps(dc, LOGPIXELSY)) {}

    int X(double mm) const { return static_cast<int>(std::lround(mm * m_perMmX)) - m_offsetX; }
    int Y(double mm) const { return static_cast<int>(std::lround(mm * m_perMmY)) - m_offsetY; }
    int Width(double mm) const { return static_cast<int>(std::lround(mm * m_perMmX)); }
    // A font's em height for its size in points.
    int Em(double points) const { return static_cast<int>(std::lround(points * m_dpiY / 72.0)); }

private:
    double m_perMmX;
    double m_perMmY;
    int m_offsetX;
    int m_offsetY;
    int m_dpiY;
};

// The dialogs' Song face; a negative height asks for the em, as a point size means it.
HFONT SongFont(const SheetScale& scale, double points, bool bold) {
    return CreateFontW(-scale.Em(points), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"宋体");
}

// The page is an A4 design: the dialog starts with the default printer set to A4, upright, and
// the user may still choose another paper there. Nothing is set when there is no printer.
void StartWithA4(PRINTDLGW& dialog) {
    PRINTDLGW defaults{};
    defaults.lStructSize = sizeof defaults;
    defaults.Flags = PD_RETURNDEFAULT | PD_NOWARNING;
    if (!PrintDlgW(&defaults) || !defaults.hDevMode)
        return;
    if (auto* mode = static_cast<DEVMODEW*>(GlobalLock(defaults.hDevMode))) {
        mode->dmPaperSize = DMPAPER_A4;
        mode->dmOrientation = DMORIENT_PORTRAIT;
        mode->dmFields |= DM_PAPERSIZE | DM_ORIENTATION;
        mode->dmFields &= ~static_cast<DWORD>(DM_PAPERLENGTH | DM_PAPERWIDTH);
        GlobalUnlock(defaults.hDevMode);
    }
    dialog.hDevMode = defaults.hDevMode;
    dialog.hDevNames = defaults.hDevNames;
}

bool PrintOn(HDC dc, const std::wstring& jobName, const std::vector<PrintSheet>& sheets) {
    DOCINFOW document{};
    document.cbSize = sizeof document;
    document.lpszDocName = jobName.c_str();
    if (StartDocW(dc, &document) <= 0)
        return false;
    static const std::vector<PrintSheet> kBlank(1);
    for (const PrintSheet& sheet : sheets.empty() ? kBlank : sheets) {
        if (StartPage(dc) <= 0 || !DrawSheet(dc, sheet) || EndPage(dc) <= 0) {
            AbortDoc(dc);
            return false;
        }
    }
    return EndDoc(dc) > 0;
}

// The printer's settings, which the dialog allocates (or keeps those it was given).
void FreeSettings(PRINTDLGW& dialog) {
    if (dialog.hDevMode)
        GlobalFree(dialog.hDevMode);
    if (dialog.hDevNames)
        GlobalFree(dialog.hDevNames);
    dialog.hDevMode = nullptr;
    dialog.hDevNames = nullptr;
}

} // namespace

bool DrawSheet(void* context, const PrintSheet& sheet) {
    auto* dc = static_cast<HDC>(context);
    const SheetScale scale(dc);
    LOGBRUSH black{BS_SOLID, RGB(0, 0, 0), 0};
    HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE,
                            static_cast<DWORD>(std::max(1, scale.Width(kRuleWidthMm))), &black, 0, nullptr);
    if (!pen)
        return false;
    HGDIOBJ oldPen = SelectObject(dc, pen);
    for (const PrintRule& rule : sheet.rules) {
        MoveToEx(dc, scale.X(rule.x1), scale.Y(rule.y1), nullptr);
        LineTo(dc, scale.X(rule.x2), scale.Y(rule.y2));
    }
    SelectObject(dc, oldPen);
    DeleteObject(pen);

    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    for (const PrintText& text : sheet.texts) {
        HFONT font = SongFont(scale, text.points, text.bold);
        if (!font)
            return false;
        HGDIOBJ oldFont = SelectObject(dc, font);
        // The text's top lies on the box's top edge; the alignment picks the reference point.
        int x = scale.X(text.x);
        UINT align = TA_TOP | TA_NOUPDATECP | TA_LEFT;
        if (text.align == PrintAlign::Centre) {
            x += scale.Width(text.width) / 2;
            align = TA_TOP | TA_NOUPDATECP | TA_CENTER;
        } else if (text.align == PrintAlign::Right) {
            x += scale.Width(text.width);
            align = TA_TOP | TA_NOUPDATECP | TA_RIGHT;
        }
        SetTextAlign(dc, align);
        TextOutW(dc, x, scale.Y(text.y), text.text.c_str(), static_cast<int>(text.text.size()));
        SelectObject(dc, oldFont);
        DeleteObject(font);
    }
    return true;
}

PrintOutcome PrintSheets(void* owner, const std::wstring& jobName, const std::vector<PrintSheet>& sheets,
                         std::string& reason) {
    PRINTDLGW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = static_cast<HWND>(owner);
    dialog.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_USEDEVMODECOPIESANDCOLLATE | PD_NOWARNING;
    dialog.nCopies = 1;
    StartWithA4(dialog);
    if (!PrintDlgW(&dialog)) {
        // Cancelled, unless the dialog itself failed (no printer installed, for one).
        const DWORD error = CommDlgExtendedError();
        FreeSettings(dialog);
        if (error == 0)
            return PrintOutcome::Cancelled;
        reason = error == PDERR_NODEFAULTPRN || error == PDERR_NODEVICES ? "没有安装打印机" : "无法打开打印对话框";
        return PrintOutcome::Failed;
    }
    const bool printed = dialog.hDC && PrintOn(dialog.hDC, jobName, sheets);
    if (dialog.hDC)
        DeleteDC(dialog.hDC);
    FreeSettings(dialog);
    if (!printed) {
        reason = "打印机无法开始打印";
        return PrintOutcome::Failed;
    }
    return PrintOutcome::Done;
}

} // namespace native
