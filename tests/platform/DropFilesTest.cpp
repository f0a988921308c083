// Files dragged from a file manager onto a dialog: only local files are taken, anywhere in the
// window, edits included, and they reach the dialog as WM_DROPFILES once the drop is over.

#include "DropDriver.h"
#include "TestDialog.h"
#include "WindowDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kio::testing;
using namespace test_ids;

namespace {

// Unpacks each WM_DROPFILES into plain strings inside the handler, so the tests can compare the
// paths after the drop handle is out of reach.
class DropDialog : public TestDialog {
public:
    bool acceptFiles = true;
    std::vector<std::vector<std::string>> drops; // the paths of each WM_DROPFILES
    std::string cutShort;                        // the first path copied into 6 bytes

    BOOL OnInitDialog() override {
        TestDialog::OnInitDialog();
        // acceptFiles is read only here, so a test has to set it before RunModal. After that, only
        // a direct DragAcceptFiles call changes the answer.
        DragAcceptFiles(m_hWnd, acceptFiles ? TRUE : FALSE);
        return TRUE;
    }

protected:
    void OnDropFiles(HDROP hDrop) {
        std::vector<std::string> paths;
        // The index 0xFFFFFFFF asks for the number of files instead of a path.
        const UINT count = DragQueryFile(hDrop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            // Without a buffer the call returns the length without the terminator, hence the + 1:
            // "/tmp/b.3b" has 9 characters and needs 10 bytes.
            std::vector<char> path(DragQueryFile(hDrop, i, nullptr, 0) + 1);
            DragQueryFile(hDrop, i, path.data(), static_cast<UINT>(path.size()));
            paths.emplace_back(path.data());
        }
        // Six bytes hold five characters and the terminator, so "/tmp/零件 图/a.dxf" is cut to
        // "/tmp/". The result counts the copied characters without the terminator. The first path
        // must have at least five characters for this to hold.
        char small[6];
        EXPECT_EQ(DragQueryFile(hDrop, 0, small, sizeof small), 5u);
        cutShort = small;
        // The index just past the last file yields no length.
        EXPECT_EQ(DragQueryFile(hDrop, count, nullptr, 0), 0u);
        drops.push_back(paths);
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DropDialog, TestDialog)
    ON_WM_DROPFILES()
END_MESSAGE_MAP()

POINT Centre(int id) {
    const RECT r = ControlRect(id);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Two files, so that the count matters, and the first path has a space and non-ASCII characters
// that must survive the trip.
const std::vector<std::string> kFiles = {"/tmp/零件 图/a.dxf", "/tmp/b.3b"};

TEST(DropFiles, LocalFilesReachTheDialogWhereverTheyAreDropped) {
    StartTestWindows();
    struct Where {
        const char* name;
        // A function and not a point, because the table is built before the dialog exists and the
        // control rectangles can only be read while it is open.
        POINT (*point)();
    };
    const Where places[] = {
        {"background",
         [] {
             return POINT{2, 2};
         }},
        {"edit", [] { return Centre(kText); }},
        {"read-only edit", [] { return Centre(kReadOnly); }},
        {"combo box", [] { return Centre(kCombo); }},
    };
    DropDialog dialog;
    RunModal(dialog, [&] {
        for (const Where& where : places) {
            // Emptied for each place, so the size check below means exactly one message for this
            // drop.
            dialog.drops.clear();
            EXPECT_TRUE(DropFiles(where.point(), kFiles)) << where.name;
            // Has to be an ASSERT: it leaves the script before drops[0] is read from an empty
            // vector.
            ASSERT_EQ(dialog.drops.size(), 1u) << where.name;
            EXPECT_EQ(dialog.drops[0], kFiles) << where.name;
            EXPECT_EQ(dialog.cutShort, "/tmp/") << where.name;
        }
        EXPECT_EQ(DisplayedText(kText), ""); // the paths were not taken as dragged text
        EXPECT_EQ(DisplayedText(kCombo), "");
    });
}

TEST(DropFiles, OtherDragsAreRefused) {
    StartTestWindows();
    struct Case {
        const char* name;
        std::vector<std::string> urls;
    };
    // In the second case one address that is not local is enough to refuse the whole drag, the
    // local file included.
    const Case cases[] = {
        {"web address", {"https://example.com/a.dxf"}},
        {"local file beside a web address", {"file:///tmp/a.dxf", "https://example.com/b.dxf"}},
    };
    DropDialog dialog;
    RunModal(dialog, [&] {
        for (const Case& c : cases) {
            EXPECT_FALSE(DropUrls({2, 2}, c.urls)) << c.name;
        }
        // Over an edit, a drag that is not of local files is the edit's own: it takes the text.
        EXPECT_TRUE(DropUrls(Centre(kText), {"https://example.com/a.dxf"}));
        EXPECT_EQ(DisplayedText(kText), "https://example.com/a.dxf");
        EXPECT_TRUE(dialog.drops.empty());
    });
}

TEST(DropFiles, NoFilesWithoutAcceptingThemOrWhileDisabled) {
    StartTestWindows();
    DropDialog refusing;
    refusing.acceptFiles = false;
    RunModal(refusing, [&] { EXPECT_FALSE(DropFiles({2, 2}, kFiles)); });
    EXPECT_TRUE(refusing.drops.empty());

    DropDialog dialog;
    RunModal(dialog, [&] {
        // One condition is taken away at a time: first the dialog is disabled but registered, then
        // enabled but not registered. The last drop has both and shows that neither refusal
        // sticks.
        dialog.EnableWindow(FALSE);
        EXPECT_FALSE(DropFiles({2, 2}, kFiles));
        dialog.EnableWindow(TRUE);
        DragAcceptFiles(dialog.m_hWnd, FALSE);
        EXPECT_FALSE(DropFiles({2, 2}, kFiles));
        DragAcceptFiles(dialog.m_hWnd, TRUE);
        EXPECT_TRUE(DropFiles({2, 2}, kFiles));
    });
    // Three drops were tried and only the last may have left a message.
    EXPECT_EQ(dialog.drops.size(), 1u);
}

} // namespace
