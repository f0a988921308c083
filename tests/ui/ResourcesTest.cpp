/*
 * Checks the dialog and icon resources as plain data, with no window opened. The dialog tests find
 * a template by its id and compare control ids in template order, so both a missing control and a
 * moved one fail. The icon test reads the image bytes themselves and compares the dimensions they
 * carry with the size recorded beside them.
 */
#include "KioResources.h"
#include "Resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

const DialogTemplate& Dialog(UINT id) {
    const auto dialogs = KioResources().dialogs;
    const auto it = std::find_if(dialogs.begin(), dialogs.end(), [id](const DialogTemplate& d) { return d.id == id; });
    EXPECT_NE(it, dialogs.end());
    return *it;
}

// Keeps the order of dialog.controls, so callers can compare tab order as well as membership. A
// control counts when it shares a set bit with the argument.
std::vector<int> IdsWithStyle(const DialogTemplate& dialog, DWORD bit) {
    std::vector<int> ids;
    for (const ControlTemplate& control : dialog.controls) {
        if ((control.style & bit) != 0) {
            ids.push_back(control.id);
        }
    }
    return ids;
}

TEST(Resources, MainFormTabsThroughTheFieldsInWorkingOrder) {
    const std::vector<int> expected = {1006, 1007, 1008, 1016, 1017, 1019, 1015, 1013, 1020, 1021, 1022,
                                       1023, 1024, 1025, 1026, 1027, 1028, 1039, 1,    2,    1029, 1030,
                                       1031, 1032, 1033, 1034, 1035, 1036, 1037, 1040, 1043, 1044, 1045};
    EXPECT_EQ(IdsWithStyle(Dialog(IDD_KIO_DIALOG), WS_TABSTOP), expected);
    // The list above holds 33 tab stops, so this total also pins the 23 controls without
    // WS_TABSTOP.
    EXPECT_EQ(Dialog(IDD_KIO_DIALOG).controls.size(), 56U);
}

// The radio walk runs from 1010 up to the next group start, 1054.
TEST(Resources, OpeningRadiosFormOneGroup) {
    const auto& controls = Dialog(IDD_KIO_DIALOG).controls;
    const auto first = std::find_if(controls.begin(), controls.end(),
                                    [](const ControlTemplate& c) { return c.id == IDC_OPENING_CLOSE; });
    ASSERT_NE(first, controls.end());
    EXPECT_NE(first->style & WS_GROUP, 0U);
    std::vector<int> walk;
    // The first button carries WS_GROUP itself, so it is let through by position; the next control
    // with that style ends the walk.
    for (auto it = first; it != controls.end() && (it == first || (it->style & WS_GROUP) == 0); ++it) {
        walk.push_back(it->id);
    }
    EXPECT_EQ(walk, (std::vector<int>{1010, 1011, 1012, 1050, 1051, 1052, 1053}));
}

TEST(Resources, AboutBoxFocusesOkThenThePassword) {
    EXPECT_EQ(IdsWithStyle(Dialog(IDD_ABOUTBOX), WS_TABSTOP), (std::vector<int>{IDOK, IDC_PASSWORD}));
}

TEST(Resources, IconImagesArePngsOfTheirStatedSize) {
    const IconResource* icon = KioResources().FindIcon(IDR_MAINFRAME);
    ASSERT_NE(icon, nullptr);
    std::vector<int> sizes;
    for (const IconImage& image : icon->images) {
        // The checks below read up to byte 23: an 8-byte signature, 4 bytes of chunk length, 4 of
        // chunk type, then width at 16 and height at 20.
        ASSERT_GT(image.png.size(), 24U);
        EXPECT_EQ(std::memcmp(image.png.data(), "\x89PNG\r\n\x1a\n", 8), 0);
        // PNG stores integers with the high byte first, so 48 is held as 00 00 00 30 (hex) and
        // comes back as 0x30 = 48.
        const auto be32 = [&](std::size_t at) {
            return (image.png[at] << 24) | (image.png[at + 1] << 16) | (image.png[at + 2] << 8) | image.png[at + 3];
        };
        EXPECT_EQ(be32(16), image.size);
        EXPECT_EQ(be32(20), image.size);
        sizes.push_back(image.size);
    }
    EXPECT_EQ(sizes, (std::vector<int>{16, 32, 48}));
}

} // namespace
