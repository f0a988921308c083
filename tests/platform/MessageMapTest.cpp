// Message maps, strings, resources, system colours and dialog-unit arithmetic: the parts of
// the window layer that need no window.

#include "Afx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The handlers' shared record of calls. It outlives each test, so a test clears it before it
// dispatches anything.
std::vector<std::string> g_calls;

class Base : public CWnd {
public:
    void OnBaseOnly() { g_calls.push_back("base only"); }
    // Not virtual, so Derived hides this method instead of overriding it. A map entry made in Base
    // keeps calling this version even on a Derived object, as command 102 shows.
    void OnShared() { g_calls.push_back("base shared"); }
    DECLARE_MESSAGE_MAP()
};

// Id 101 is mapped again in Derived, while 100 and 102 have entries only here and are reached
// through the chain from the derived map.
BEGIN_MESSAGE_MAP(Base, CWnd)
    ON_COMMAND(100, &ThisClass::OnBaseOnly)
    ON_COMMAND(101, &ThisClass::OnShared)
    ON_BN_CLICKED(102, &ThisClass::OnShared)
END_MESSAGE_MAP()

class Derived : public Base {
public:
    void OnShared() { g_calls.push_back("derived shared"); }
    void OnRange(UINT id) { g_calls.push_back("range " + std::to_string(id)); }
    void OnSelChange() { g_calls.push_back("selchange"); }
    // The cast holds because NMITEMACTIVATE begins with its NMHDR. The value written to result is
    // what the sender of the notification gets back.
    void OnDblClk(NMHDR* header, LRESULT* result) {
        g_calls.push_back("dblclk " + std::to_string(reinterpret_cast<NMITEMACTIVATE*>(header)->iItem));
        *result = 7;
    }
    DECLARE_MESSAGE_MAP()
};

// Naming Base as the parent links the two maps: the entries here are searched first, and what they
// do not match goes on to Base.
BEGIN_MESSAGE_MAP(Derived, Base)
    ON_COMMAND(101, &ThisClass::OnShared)
    ON_CONTROL_RANGE(BN_CLICKED, 1010, 1012, &ThisClass::OnRange)
    ON_CBN_SELCHANGE(1013, &ThisClass::OnSelChange)
    ON_NOTIFY(NM_DBLCLK, 1045, &ThisClass::OnDblClk)
END_MESSAGE_MAP()

struct Dispatch {
    UINT message;
    UINT code;
    UINT id;
    bool handled;
    // The one entry expected in g_calls; empty where handled is false.
    const char* call;
};

TEST(MessageMap, MostDerivedEntryWinsAndBaseEntriesAreReached) {
    // The range takes both its ends, 1010 and 1012, and stops before 1013. Id 1013 is refused for
    // a click and accepted for a selection change, so the code counts as much as the id.
    const Dispatch cases[] = {
        {WM_COMMAND, 0, 101, true, "derived shared"},
        {WM_COMMAND, 0, 100, true, "base only"},
        {WM_COMMAND, BN_CLICKED, 102, true, "base shared"}, // ON_COMMAND and BN_CLICKED share code 0
        {WM_COMMAND, BN_CLICKED, 1010, true, "range 1010"},
        {WM_COMMAND, BN_CLICKED, 1012, true, "range 1012"},
        {WM_COMMAND, BN_CLICKED, 1013, false, ""},
        {WM_COMMAND, CBN_SELCHANGE, 1013, true, "selchange"},
        {WM_COMMAND, CBN_SELCHANGE, 1011, false, ""}, // the range is for clicks only
        {WM_COMMAND, 0, 103, false, ""},
        {WM_PAINT, 0, 0, false, ""},
    };
    Derived target;
    for (const Dispatch& d : cases) {
        g_calls.clear();
        LRESULT result = -1;
        // The id and code are passed on their own and also packed as WM_COMMAND has them, with the
        // id in the low word and the code in the high word.
        EXPECT_EQ(target.DispatchToMap(d.message, d.code, d.id,
                                       MAKEWPARAM(static_cast<WORD>(d.id), static_cast<WORD>(d.code)), 0, result),
                  d.handled)
            << d.id << " code " << d.code;
        // Comparing the whole vector also shows that no second handler ran: 101 must not reach the
        // base version after the derived one.
        EXPECT_EQ(g_calls, d.handled ? std::vector<std::string>{d.call} : std::vector<std::string>{}) << d.id;
    }
}

TEST(MessageMap, NotifyHandlerGetsTheHeaderAndSetsTheResult) {
    Derived target;
    g_calls.clear();
    NMITEMACTIVATE activate;
    activate.hdr.idFrom = 1045;
    activate.hdr.code = NM_DBLCLK;
    activate.iItem = 7;
    // Starts at 0 so that the 7 checked below can only have come from the handler.
    LRESULT result = 0;
    EXPECT_TRUE(target.DispatchToMap(WM_NOTIFY, NM_DBLCLK, 1045, 1045, reinterpret_cast<LPARAM>(&activate), result));
    EXPECT_EQ(g_calls, std::vector<std::string>{"dblclk 7"});
    EXPECT_EQ(result, 7);
}

TEST(MessageMap, WindowWithoutHandleTakesMessagesThroughItsMap) {
    Derived target;
    g_calls.clear();
    EXPECT_EQ(target.SendMessage(WM_COMMAND, 101, 0), 0); // no window: nothing is delivered
    EXPECT_TRUE(g_calls.empty());
    // Unlike SendMessage, a direct call needs no window. The id 1011 and the click code are taken
    // out of wParam before the map is searched.
    EXPECT_EQ(target.WindowProc(WM_COMMAND, MAKEWPARAM(1011, BN_CLICKED), 0), 0);
    EXPECT_EQ(g_calls, std::vector<std::string>{"range 1011"});
}

// Id 101 exists for the program alone, while 61713 is also among the platform's own texts. The two
// cover plain lookup and override.
const StringResource kStrings[] = {{101, "关于 kio(&A)..."}, {61713, "Please enter a number."}};
const ResourceTable kTable{{}, {}, kStrings, {}};

TEST(Strings, LoadFromTheTableWithThePlatformsOwnAsFallback) {
    AfxSetResourceTable(&kTable);
    CString text;
    EXPECT_TRUE(text.LoadString(101));
    EXPECT_EQ(text, "关于 kio(&A)...");
    EXPECT_TRUE(text.LoadString(61713)); // the program's table overrides the platform's text
    EXPECT_EQ(text, "Please enter a number.");
    EXPECT_TRUE(text.LoadString(61704));
    EXPECT_EQ(text, "内部应用程序出错。");
    // A failed load also empties the string, so the text of the previous load does not remain.
    EXPECT_FALSE(text.LoadString(4242));
    EXPECT_TRUE(text.IsEmpty());
    // Without a program table the platform's text for 61713 shows again. The reset also keeps this
    // table from reaching later tests.
    AfxSetResourceTable(nullptr);
    EXPECT_TRUE(text.LoadString(61713));
    EXPECT_EQ(text, "请键入一个数。");
}

TEST(Strings, SecureEraseEmptiesTheString) {
    CString secret("123456789012345678901234567890");
    secret.SecureErase();
    EXPECT_TRUE(secret.IsEmpty());
}

// Nothing here starts the application, so these are the fixed values that hold without a desktop
// theme.
TEST(SystemColours, ClassicValuesWithoutTheToolkit) {
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 0));
    EXPECT_EQ(GetSysColor(COLOR_ACTIVECAPTION), RGB(0, 0, 128));
    EXPECT_EQ(GetSysColor(COLOR_INACTIVECAPTION), RGB(128, 128, 128));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(0, 0, 128));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHTTEXT), RGB(255, 255, 255));
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
    EXPECT_EQ(GetSystemMetrics(SM_CYICON), 32);
}

TEST(DialogUnitArithmetic, MulDivRoundsHalfAwayFromZero) {
    struct Case {
        int a, b, c, expected;
    };
    // 495 * 6 / 4 is 742.5 and gives 743; 3 * 6 / 4 is 4.5 and gives 5, where rounding to even
    // would give 4. The negative half, -7.5, goes to -8, and a divisor of 0 gives -1.
    const Case cases[] = {
        {495, 6, 4, 743}, {273, 12, 8, 410}, {5, 6, 4, 8}, {3, 6, 4, 5}, {-5, 6, 4, -8}, {7, 1, 0, -1}, {14, 13, 8, 23},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

} // namespace
