// The form opens the quote dialog for what it shows, by Ctrl+P and by the context menu of its
// background, and the quote leaves the form as it was.

#include "ContextMenuDriver.h"
#include "FormTest.h"
#include "QuoteDlg.h"

namespace form_test {
namespace {

class FormQuoteTest : public FormTest {};

struct Shown {
    std::string selection, cut, table, length, speed1, time1, total;
};

Shown QuoteShown() {
    return {DisplayedText(IDC_QUOTE_SELECTION), DisplayedText(IDC_QUOTE_CUT),    DisplayedText(IDC_QUOTE_TABLE_FILE),
            DisplayedText(IDC_QUOTE_LENGTH),    DisplayedText(IDC_QUOTE_SPEED1), DisplayedText(IDC_QUOTE_TIME1),
            DisplayedText(IDC_QUOTE_TOTAL)};
}

// Types a job, computes it in minutes, then ticks 小时 and computes again, so that the form
// shows hours while the quote must price minutes. Returns the total in minutes.
std::string PrepareJob() {
    TypeText(IDC_LENGTH, "250");
    TypeText(IDC_CORNERS, "4");
    TypeText(IDC_HOLES, "1");
    Click(IDC_COMPUTE);
    const std::string minutes = DisplayedText(IDC_TOTAL);
    Click(IDC_HOURS);
    Click(IDC_COMPUTE);
    EXPECT_NE(DisplayedText(IDC_TOTAL), minutes);
    return minutes;
}

struct OpenWay {
    const char* name;
    void (*open)();
};

const OpenWay kWays[] = {
    {"Ctrl+P", [] { PressKey(Key::CtrlP); }},
    {"context menu",
     [] {
         const auto items = RightClickAt({2, 2});
         ASSERT_EQ(items, std::vector<std::string>{"报价…\tCtrl+P"});
         ChooseContextMenuItem(ID_QUOTE);
     }},
};

TEST_F(FormQuoteTest, OpensTheQuoteOfTheShownJobInMinutes) {
    for (const OpenWay& way : kWays) {
        RunForm([&way] {
            const std::string minutes = PrepareJob();
            const std::string hours = DisplayedText(IDC_TOTAL);
            const std::string speed1 = DisplayedText(IDC_SPEED1);
            const std::string time1 = DisplayedText(IDC_TIME1);
            bool opened = false;
            OnNextDialog([&](CDialog& dialog) {
                opened = dynamic_cast<CQuoteDlg*>(&dialog) != nullptr;
                const Shown shown = QuoteShown();
                EXPECT_EQ(shown.selection, "机台 M1，丝径 0.18，材料 钢") << way.name;
                EXPECT_EQ(shown.table, FormFolder::kDefaultTable) << way.name;
                EXPECT_EQ(shown.length, "250") << way.name;
                EXPECT_EQ(shown.speed1, speed1) << way.name;
                EXPECT_EQ(shown.time1, time1) << way.name;
                EXPECT_EQ(shown.total, minutes) << way.name;
                Click(IDCANCEL);
            });
            way.open();
            EXPECT_TRUE(opened) << way.name;
            EXPECT_EQ(DisplayedText(IDC_TOTAL), hours) << way.name; // the form is as it was
            EXPECT_EQ(DisplayedText(IDC_LENGTH), "250") << way.name;
        });
    }
}

TEST_F(FormQuoteTest, ContextMenuOnlyOnTheBackground) {
    RunForm([] {
        const RECT label = ControlRect(IDC_TRIM_LABEL);
        EXPECT_TRUE(RightClickAt({(label.left + label.right) / 2, (label.top + label.bottom) / 2}).empty());
    });
}

} // namespace
} // namespace form_test
