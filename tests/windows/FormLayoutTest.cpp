// The main form on Windows: its controls sit at the template's rectangles in the base units of
// the dialog's font, and its picture is the client area with the menu bar above it, as on Linux.

#include "FormProbe.h"

#include "Afx.h"
#include "Clipboard.h"
#include "KioResources.h"
#include "Resource.h"
#include "internal/ModalHooks.h"
#include "internal/WindowHandle.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The form's template without the form's code: nothing is read or filled in.
class BareForm : public CDialog {
public:
    // The tests find this dialog by its template id, so window and controls come from the same
    // template that the form test reads through FindDialog.
    BareForm() : CDialog(IDD_KIO_DIALOG) {}
    BOOL OnInitDialog() override { return TRUE; }
};

// The width and height in a PNG file's header, or zeros.
std::array<int, 2> PngSize(const char* path) {
    // Width and height are the two big-endian 32-bit numbers at offsets 16 and 20, which is why 24
    // bytes are enough. Bytes 00 00 02 80 at offset 16 give 640.
    std::ifstream file(path, std::ios::binary);
    std::array<unsigned char, 24> header{};
    // A missing file or one shorter than 24 bytes ends here, so the comparison fails on zeros
    // instead of using a half-filled header.
    if (!file.read(reinterpret_cast<char*>(header.data()), header.size()))
        return {0, 0};
    const auto word = [&](std::size_t at) {
        return static_cast<int>((header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]);
    };
    return {word(16), word(20)};
}

TEST(FormOnWindows, ControlsSitAtTheTemplateRectanglesAndThePictureIsTheClientWithItsMenuBar) {
    AfxSetResourceTable(&KioResources());
    const DialogTemplate* form = KioResources().FindDialog(IDD_KIO_DIALOG);
    ASSERT_NE(form, nullptr);
    BareForm dialog;
    bool shown = false;
    // The hook has to be in place before DoModal, which does not return until EndDialog is called
    // inside the hook.
    AddDialogShownHook(&dialog, [&](CDialog&) {
        // Checked after DoModal: without it the test could pass with none of the hook's checks
        // having run.
        shown = true;
        void* window = dialog.GetSafeHwnd()->native;
        const probe::Box units = probe::BaseUnits(window);
        ASSERT_GT(units.left, 0);
        ASSERT_GT(units.top, 0);
        // A horizontal unit is a quarter of the base width and a vertical one an eighth of the
        // base height: with a base of 8 by 16 pixels, 10 units make 20 pixels either way.
        const auto X = [&](int u) { return MulDiv(u, units.left, 4); };
        const auto Y = [&](int u) { return MulDiv(u, units.top, 8); };

        RECT client;
        dialog.GetClientRect(&client);
        // A client rectangle starts at 0, 0, so right and bottom are its width and height.
        EXPECT_EQ(client.right, X(form->cx));
        EXPECT_EQ(client.bottom, Y(form->cy));

        const std::vector<WindowHandle*>& children = dialog.GetSafeHwnd()->children;
        // The loop indexes the template's controls by child number, so a differing count must stop
        // the checks here.
        ASSERT_EQ(children.size(), form->controls.size());
        for (std::size_t i = 0; i < children.size(); ++i) {
            const ControlTemplate& c = form->controls[i];
            // Children and template controls are paired by position; the id check below shows when
            // the creation order differs from the template's.
            const probe::Box r = probe::PlaceInDialog(children[i]->native, window);
            EXPECT_EQ(children[i]->id, c.id) << i;
            EXPECT_EQ(r.left, X(c.x)) << c.id;
            EXPECT_EQ(r.top, Y(c.y)) << c.id;
            // Place and size each mapped, as the system's dialog manager does.
            EXPECT_EQ(r.right, X(c.x) + X(c.cx)) << c.id;
            // A combo box's height is its closed field's; the template's takes in the list.
            if (c.kind != ControlKind::ComboBox) {
                EXPECT_EQ(r.bottom, Y(c.y) + Y(c.cy)) << c.id;
            }
        }

        const int menuBar = probe::MenuBarHeight(window);
        // With a height of zero, the picture check below could not tell whether the menu bar is
        // included.
        EXPECT_GT(menuBar, 0);
        const char* picture = "ui-form-windows.png";
        CString reason;
        ASSERT_TRUE(dialog.SaveWindowImage(picture, &reason)) << reason.str();
        // A picture of the client area alone would be too short by menuBar, and one with the
        // window frame would be too large.
        EXPECT_EQ(PngSize(picture), (std::array<int, 2>{X(form->cx), menuBar + Y(form->cy)}));
        dialog.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(shown);
}

// Takes the files of the first drop and ends.
class DropTarget : public CDialog {
public:
    DropTarget() : CDialog(IDD_KIO_DIALOG) {}
    BOOL OnInitDialog() override { return TRUE; }
    std::vector<std::string> dropped;

protected:
    void OnDropFiles(HDROP drop) {
        // The index 0xFFFFFFFF asks for the number of files instead of a path.
        for (UINT i = 0; i < DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0); ++i) {
            // A null buffer gives the path's length without its closing null, hence the one extra
            // byte. For "D:\b.DXF" that is 8 + 1; the second call returns 8, and the resize drops
            // the null again.
            std::string path(DragQueryFile(drop, i, nullptr, 0) + 1, '\0');
            path.resize(DragQueryFile(drop, i, path.data(), static_cast<UINT>(path.size())));
            dropped.push_back(path);
        }
        // Ending with IDOK lets the test tell from DoModal's result that the drop was handled.
        EndDialog(IDOK);
    }
    DECLARE_MESSAGE_MAP()
};

// The message map is what leads WM_DROPFILES to OnDropFiles; without the entry the dialog would
// never end itself.
BEGIN_MESSAGE_MAP(DropTarget, CDialog)
    ON_WM_DROPFILES()
END_MESSAGE_MAP()

TEST(FormOnWindows, DroppedFilesReachTheWindowAsUtf8Paths) {
    AfxSetResourceTable(&KioResources());
    DropTarget dialog;
    AddDialogShownHook(&dialog, [&](CDialog&) {
        DragAcceptFiles(dialog.GetSafeHwnd(), TRUE);
        // The drop is posted, not sent, so it is handled by the modal loop after this hook has
        // returned. Two paths, one of them Chinese, cover both the file count and the conversion
        // from UTF-16.
        probe::PostDroppedFiles(dialog.GetSafeHwnd()->native, {L"C:\\零件\\法兰.dxf", L"D:\\b.DXF"});
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.dropped, (std::vector<std::string>{"C:\\零件\\法兰.dxf", "D:\\b.DXF"}));
}

TEST(FormOnWindows, ClipboardFormatsComeBackAsTheyWereSet) {
    const std::string table = "厚度\t1刀\r\n10\t12.6\r\n";
    const std::string html = "<meta charset=\"utf-8\"><table><tr><td>厚度</td></tr></table>";
    // The explicit length 3 keeps the null inside the last value; built from the bare literal, the
    // string would end after "a".
    ASSERT_TRUE(SetClipboardFormats(
        {{"text/plain", table}, {"text/html", html}, {"application/x-kio-slice", std::string("a\0b", 3)}}));
    EXPECT_EQ(GetClipboardFormat("text/html"), html);
    EXPECT_EQ(GetClipboardFormat("text/plain"), table);
    EXPECT_EQ(GetClipboardFormat("application/x-kio-slice"), std::string("a\0b", 3));
    // A format that was not set comes back as no value, which differs from an empty text.
    EXPECT_EQ(GetClipboardFormat("image/png"), std::nullopt);
}

TEST(FormOnWindows, APictureOfNoWindowFailsWithAReason) {
    CWnd nothing;
    CString reason;
    EXPECT_FALSE(nothing.SaveWindowImage("never.png", &reason));
    EXPECT_FALSE(reason.str().empty());
    // The failed call must not leave a file behind either.
    EXPECT_FALSE(std::ifstream("never.png").good());
}

} // namespace
