// A picture control (a static with SS_BITMAP) shows the pixels it is given; a list view with
// check boxes ticks them by click and space bar and tells its parent; a drop-down list offers
// its entries to choose and nothing to type.

#include "ListDriver.h"
#include "WindowDriver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using kio::testing::ListDriver;

namespace {

constexpr UINT kDialog = 500;
constexpr int kPicture = 1000;
constexpr int kList = 1001;
constexpr int kChoice = 1002;

// Positions and sizes are in dialog units, not pixels, so the picture test asks the control for
// its real size before it makes a bitmap.
const ControlTemplate kControls[] = {
    {kList, ControlKind::ListView, "", 4, 4, 150, 80, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT},
    {kChoice, ControlKind::ComboBox, "", 4, 90, 80, 60,
     WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST},
    {kPicture, ControlKind::Static, "", 160, 4, 100, 80, WS_CHILD | WS_VISIBLE | SS_BITMAP},
};

// The dialog is 270 units wide, which leaves room for the picture that ends at 160 + 100 = 260.
const DialogTemplate kDialogs[] = {
    {kDialog, "图", 270, 130, "宋体", 9, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
     0, 0, kControls},
};

const ResourceTable kResources{kDialogs, {}, {}, {}};

// One notified change with the state bits before and after it. Comparing the two tells a tick from
// a change of selection or focus.
struct Change {
    int item;
    UINT oldState;
    UINT newState;
};

// Records what the controls tell their parent, so a script can compare the notifications with what
// it did.
class ControlsDialog : public CDialog {
public:
    ControlsDialog() : CDialog(kDialog) {}

    CListCtrl m_list;
    CComboBox m_choice;
    CStatic m_picture;
    std::vector<Change> changes;
    int choices = 0;

protected:
    // Ties the members to the controls made from the template. The scripts work through these
    // members, so this has to happen before they run.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, kList, m_list);
        DDX_Control(pDX, kChoice, m_choice);
        DDX_Control(pDX, kPicture, m_picture);
    }
    // The cast holds because NMLISTVIEW begins with its NMHDR. Changes of selection and focus
    // arrive here as well as ticks, and all are kept.
    void OnItemChanged(NMHDR* header, LRESULT* result) {
        const auto* info = reinterpret_cast<const NMLISTVIEW*>(header);
        changes.push_back({info->iItem, info->uOldState, info->uNewState});
        *result = 0;
    }
    void OnChoice() { ++choices; }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ControlsDialog, CDialog)
    ON_NOTIFY(LVN_ITEMCHANGED, kList, &ThisClass::OnItemChanged)
    ON_CBN_SELCHANGE(kChoice, &ThisClass::OnChoice)
END_MESSAGE_MAP()

template <class Script> void RunDialog(Script script) {
    kio::testing::StartApplication();
    // Set before the dialog is made and run, because its template is looked up by id in this
    // table.
    AfxSetResourceTable(&kResources);
    ControlsDialog dialog;
    kio::testing::RunModal(dialog, [&] { script(dialog); });
}

// The check box's changes of the state image, in order: (row, ticked).
std::vector<std::pair<int, bool>> CheckChanges(const ControlsDialog& dialog) {
    std::vector<std::pair<int, bool>> ticks;
    // The exclusive or keeps changes that touch the state image: from image 1 to 2 it is 0x1000 ^
    // 0x2000 = 0x3000, while a mere selection gives 0 under the mask. A row that first gets its
    // empty box, from 0 to 1, counts too, as unticked.
    for (const Change& change : dialog.changes)
        if ((change.oldState ^ change.newState) & LVIS_STATEIMAGEMASK)
            ticks.emplace_back(change.item, (change.newState & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2));
    return ticks;
}

TEST(PictureControl, ShowsTheBitmapsPixelsAndKeepsACopy) {
    RunDialog([](ControlsDialog& dialog) {
        CRect client;
        // The bitmap is made exactly as large as the client area, so its left and right halves
        // fall on those of the control.
        dialog.m_picture.GetClientRect(client);
        const int width = client.Width();
        const int height = client.Height();
        ASSERT_GT(width, 20);
        // Left half red, right half blue, as 0x00RRGGBB.
        std::vector<std::uint32_t> pixels;
        // Pixels are stored row by row from the top, one 32-bit value each, width * height in all.
        pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.push_back(x < width / 2 ? 0xFF0000 : 0x0000FF);
        {
            CBitmap bitmap;
            ASSERT_TRUE(bitmap.CreateBitmap(width, height, 1, 32, pixels.data()));
            EXPECT_FALSE(bitmap.CreateBitmap(width, height, 1, 32, pixels.data())); // made already
            // SetBitmap returns the bitmap shown before, and there was none. GetBitmap then
            // returns the handle that was passed in, not one for the copy.
            EXPECT_EQ(dialog.m_picture.SetBitmap(bitmap), nullptr);
            EXPECT_EQ(dialog.m_picture.GetBitmap(), bitmap.GetSafeHandle());
        } // deleted while shown: the control shows its copy
        // The control has to paint before the window's image is taken.
        kio::testing::ProcessEvents();
        const RECT at = kio::testing::ControlRect(kPicture);
        const kio::testing::WindowImage image(dialog);
        const int y = (at.top + at.bottom) / 2;
        // RGB keeps red in its lowest byte while the source pixels keep it in the third, so
        // exchanged channels would show blue here. The samples lie a few pixels inside the edges,
        // clear of the border.
        EXPECT_EQ(image.Pixel(at.left + 2, y), RGB(0xFF, 0, 0));
        EXPECT_EQ(image.Pixel(at.right - 3, y), RGB(0, 0, 0xFF));
        CBitmap other;
        EXPECT_FALSE(other.CreateBitmap(4, 4, 1, 24, pixels.data())); // only 32 bits a pixel
    });
}

TEST(CheckBoxList, ClicksAndSpaceTickTheBoxAndTellTheParent) {
    RunDialog([](ControlsDialog& dialog) {
        CListCtrl& list = dialog.m_list;
        list.InsertItem(0, "before"); // a row made before the style gets its box too
        // The return value is the style before the call, hence 0.
        EXPECT_EQ(list.SetExtendedStyle(LVS_EX_CHECKBOXES), 0u);
        EXPECT_EQ(list.GetExtendedStyle(), LVS_EX_CHECKBOXES);
        list.InsertColumn(0, "图层", LVCFMT_LEFT, 120);
        list.InsertItem(1, "A");
        list.InsertItem(2, "B");
        // State image 1 is the empty box and 2 the ticked one. Row 0 was there before the style
        // and row 2 came after it, and both start empty.
        EXPECT_EQ(list.GetItemState(0, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
        EXPECT_EQ(list.GetItemState(2, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
        EXPECT_FALSE(list.GetCheck(1));
        // Drops the changes made while the rows were inserted and got their boxes, which
        // CheckChanges would otherwise report.
        dialog.changes.clear();

        // A tick set by the program notifies the parent just as a click does, so it is the first
        // entry in the expected list.
        EXPECT_TRUE(list.SetCheck(1, TRUE));
        EXPECT_TRUE(list.GetCheck(1));
        ListDriver driver(list);
        driver.ClickCheckBox(1); // clears it
        driver.ClickCheckBox(2); // ticks it
        driver.ClickRow(0);      // the label only selects
        EXPECT_FALSE(list.GetCheck(0));
        driver.PressKey(ListDriver::Key::Space); // the focused row, 0
        // Four ticks in the order they were made. The selection changes caused by the click on the
        // label are in the same record but are filtered out.
        EXPECT_EQ(CheckChanges(dialog),
                  (std::vector<std::pair<int, bool>>{{1, true}, {1, false}, {2, true}, {0, true}}));
        EXPECT_TRUE(list.GetCheck(0));
        EXPECT_FALSE(list.GetCheck(1));
        EXPECT_TRUE(list.GetCheck(2));

        // A selection is told too, with its own bits.
        const Change last = dialog.changes.back();
        EXPECT_EQ(last.item, 0);
        // The click on row 0 came before the space bar, so its selection is not the last change
        // and has to be searched for.
        EXPECT_TRUE(std::any_of(dialog.changes.begin(), dialog.changes.end(), [](const Change& change) {
            return change.item == 0 && (change.newState & LVIS_SELECTED) && !(change.oldState & LVIS_SELECTED);
        }));

        // The ticked box is drawn darker than the empty one.
        driver.ProcessPaints();
        CRect ticked, empty;
        list.GetItemRect(2, ticked, LVIR_BOUNDS);
        list.GetItemRect(1, empty, LVIR_BOUNDS);
        // Counts the dark pixels in the 13 columns from 3 to 15, where the box is drawn, over the
        // full height of the row. A pixel is dark if its green part is below 0x40.
        const auto darkPixels = [&](const CRect& row) {
            int dark = 0;
            for (int x = row.left + 3; x < row.left + 16; ++x)
                for (int y = row.top; y < row.bottom; ++y)
                    dark += GetGValue(driver.Pixel(x, y)) < 0x40 ? 1 : 0;
            return dark;
        };
        EXPECT_GT(darkPixels(ticked), 8);
        // None at all may be dark, so the frame of an empty box has to be lighter than the limit
        // and the dark pixels of the other row come from its tick.
        EXPECT_EQ(darkPixels(empty), 0);
        driver.SaveImage(::testing::TempDir() + "check-box-list.png");
    });
}

TEST(DropDownList, OffersItsEntriesAndNoTextField) {
    RunDialog([](ControlsDialog& dialog) {
        for (const char* entry : {"毫米 (mm)", "英寸 (in)"})
            dialog.m_choice.AddString(entry);
        // Adding entries chooses none of them.
        EXPECT_EQ(dialog.m_choice.GetCurSel(), CComboBox::CB_ERR);
        dialog.m_choice.SetCurSel(0);
        kio::testing::ChooseComboEntry(kChoice, 1);
        EXPECT_EQ(dialog.m_choice.GetCurSel(), 1);
        // The count is 1 and not 2: the user's choice notifies the parent, while SetCurSel from
        // the program does not.
        EXPECT_EQ(dialog.choices, 1);
        EXPECT_EQ(kio::testing::DisplayedText(kChoice), "英寸 (in)");
        // 1001 is the id Windows gives to the edit field inside a combo box. The search is among
        // the combo box's own children, so the list with the same number does not matter.
        EXPECT_EQ(dialog.m_choice.GetDlgItem(1001), nullptr);
    });
}

} // namespace
