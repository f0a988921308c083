// A dialog built from a template: pixel geometry from the font's base units, object names,
// centring, menus, labels, icons and tab order.

#include "TestDialog.h"
#include "WindowDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace kio::testing;
using namespace test_ids;

namespace {

struct Placement {
    int id;
    int x, y, cx, cy;
};

const Placement kPlacements[] = {
    {kFirst, 80, 8, 40, 14},         {kSecond, 125, 8, 40, 14},    {kReadOnly, 80, 26, 40, 14},
    {kText, 125, 26, 60, 14},        {kRadioA, 10, 30, 30, 10},    {kRadioB, 10, 42, 36, 10},
    {kInGroupLabel, 48, 42, 20, 10}, {kNextGroup, 10, 66, 40, 10}, {kCheck, 80, 44, 40, 12},
    {kCompute, 80, 96, 40, 14},      {IDOK, 125, 96, 30, 14},      {IDCANCEL, 160, 96, 30, 14},
    {kPrefixLabel, 80, 62, 30, 10},  {kPassword, 150, 62, 40, 14},
};

TEST(DialogLayout, ControlsSitAtTheTemplateGeometryInTheFontsBaseUnits) {
    StartTestWindows();
    TestDialog dialog;
    RunModal(dialog, [&] {
        const DialogMetrics m = MetricsOf(dialog);
        // Without 宋体 on this machine, fontconfig's Song-style face stands in: 9 pt is 12 px
        // at 96 DPI, which gives the classic 6 × 12 base units.
        if (m.fontFamily == "AR PL UMing CN") {
            EXPECT_EQ(m.fontPixelSize, 12);
            EXPECT_EQ(m.baseX, 6);
            EXPECT_EQ(m.baseY, 12);
            EXPECT_EQ(ControlRect(kFirst).left, 120);
            EXPECT_EQ(ControlRect(kFirst).bottom - ControlRect(kFirst).top, 21);
        }
        const auto X = [&](int units) { return MulDiv(units, m.baseX, 4); };
        const auto Y = [&](int units) { return MulDiv(units, m.baseY, 8); };

        RECT client;
        dialog.GetClientRect(&client);
        EXPECT_EQ(client.right, X(200));
        EXPECT_EQ(client.bottom, Y(120));
        WindowImage image(dialog); // the window without the window manager's frame
        EXPECT_EQ(image.Width(), X(200));
        EXPECT_EQ(image.Height(), m.menuBarHeight + Y(120)); // the menu bar comes on top
        EXPECT_GT(m.menuBarHeight, 0);
        image.SavePng("platform-test-dialog.png"); // for people to look at

        for (const Placement& p : kPlacements) {
            const RECT r = ControlRect(p.id);
            EXPECT_EQ(r.left, X(p.x)) << p.id;
            EXPECT_EQ(r.top, Y(p.y)) << p.id;
            EXPECT_EQ(r.right - r.left, X(p.cx)) << p.id;
            EXPECT_EQ(r.bottom - r.top, Y(p.cy)) << p.id;
        }
        // A combo box's template height includes its open list; closed it is the natural height.
        const RECT combo = ControlRect(kCombo);
        EXPECT_EQ(combo.left, X(10));
        EXPECT_EQ(combo.right - combo.left, X(60));
        EXPECT_LT(combo.bottom - combo.top, Y(50));
        EXPECT_GE(combo.bottom - combo.top, m.baseY);
    });
}

TEST(DialogLayout, EveryControlIsNamedByItsId) {
    StartTestWindows();
    TestDialog dialog;
    RunModal(dialog, [&] {
        for (const int id : {kCombo, kFirst, kSecond, kReadOnly, kText, kRadioA, kRadioB, kInGroupLabel, kRadioC,
                             kNextGroup, kCheck, kCompute, IDOK, IDCANCEL, kPrefixLabel, kNoPrefixLabel, kPassword}) {
            EXPECT_EQ(FindByObjectName(std::to_string(id)), Control(id)) << id;
            EXPECT_EQ(Control(id)->GetDlgCtrlID(), id);
        }
        CWnd* field = FindByObjectName("1001");
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->GetParent(), Control(kCombo));
    });
}

TEST(DialogLayout, MainDialogIsCentredOnTheWorkAreaAndAnOwnedOneOverItsOwner) {
    StartTestWindows();
    TestDialog dialog;
    RunModal(dialog, [&] {
        RECT work = WorkArea();
        RECT outer;
        dialog.GetWindowRect(&outer);
        EXPECT_EQ(outer.left - work.left, (work.right - work.left - (outer.right - outer.left)) / 2);
        EXPECT_EQ(outer.top - work.top, (work.bottom - work.top - (outer.bottom - outer.top)) / 2);

        TestDialog nested(kNestedDialog);
        const int result = RunModal(nested, [&] {
            EXPECT_FALSE(dialog.IsWindowEnabled());
            RECT inner;
            nested.GetWindowRect(&inner);
            EXPECT_LE(std::abs((inner.left + inner.right) - (outer.left + outer.right)), 1);
            EXPECT_LE(std::abs((inner.top + inner.bottom) - (outer.top + outer.bottom)), 1);
            EXPECT_EQ(nested.GetParent(), &dialog);
            EXPECT_EQ(FocusedControlId(), IDOK); // its first tab stop
            nested.EndDialog(IDOK);
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_TRUE(dialog.IsWindowEnabled());
    });
}

TEST(DialogLayout, MenuBarFollowsTheMenuTemplate) {
    StartTestWindows();
    TestDialog dialog;
    RunModal(dialog, [&] {
        EXPECT_EQ(MenuBarTitles(), (std::vector<std::string>{"文件 ", "系统"}));
        // MF_HELP on a bar item right-justifies it; on an item of a pop-up it moves nothing.
        EXPECT_EQ(RightJustifiedMenuTitles(), std::vector<std::string>{"帮助"});
        CMenu* menu = dialog.GetMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->GetMenuState(kGrayedCommand), MF_GRAYED);
        EXPECT_EQ(menu->GetMenuState(kNewCommand), MF_STRING);
        EXPECT_EQ(menu->GetMenuState(4711), 0xFFFFFFFF);
        EXPECT_EQ(dialog.GetWindowTextLength(), static_cast<int>(std::string("测试").size()));
    });
}

TEST(DialogLayout, LabelsAccessKeysAndIcons) {
    StartTestWindows();
    TestDialog dialog;
    RunModal(dialog, [&] {
        CString text;
        Control(kPrefixLabel)->GetWindowText(text);
        EXPECT_EQ(text, "长&度");
        Control(kNoPrefixLabel)->GetWindowText(text);
        EXPECT_EQ(text, "A&&B");
        EXPECT_EQ(DisplayedText(kNoPrefixLabel), "A&&B"); // SS_NOPREFIX shows the ampersands
        EXPECT_EQ(DisplayedText(kInGroupLabel), "分组");

        HICON icon = AfxGetApp()->LoadIcon(kIcon);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(AfxGetApp()->LoadIcon(kIcon), icon);
        EXPECT_EQ(dialog.SetIcon(icon, TRUE), nullptr);
        EXPECT_EQ(dialog.SetIcon(icon, FALSE), nullptr);
        EXPECT_EQ(dialog.SetIcon(icon, TRUE), icon);

        // The SS_ICON label shows icon 128, a red square, at its template position.
        const DialogMetrics m = MetricsOf(dialog);
        WindowImage image(dialog);
        EXPECT_EQ(image.Pixel(MulDiv(10, m.baseX, 4) + 16, m.menuBarHeight + MulDiv(80, m.baseY, 8) + 16),
                  RGB(255, 0, 0));
    });
}

TEST(DialogLayout, TabWalksTheTabStopsInTemplateOrder) {
    StartTestWindows();
    TestDialog dialog;
    RunModal(dialog, [&] {
        // The first tab stop is the combo box, whose text field holds the focus.
        EXPECT_EQ(FocusedControlId(), 1001);
        std::vector<int> walk;
        for (int i = 0; i < 10; ++i) {
            PressKey(Key::Tab);
            walk.push_back(FocusedControlId());
        }
        EXPECT_EQ(walk, (std::vector<int>{kFirst, kSecond, kReadOnly, kText, kCheck, kCompute, IDOK, IDCANCEL,
                                          kPassword, 1001}));
        PressKey(Key::ShiftTab);
        EXPECT_EQ(FocusedControlId(), kPassword);
    });
}

} // namespace
