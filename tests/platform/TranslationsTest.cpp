// The toolkit's own texts in the form's language, whatever the locale. A process of its own,
// since the translations stay installed once loaded.

#include "WindowDriver.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace kio::testing;

TEST(ToolkitTranslations, StandardButtonsInChinese) {
    StartApplication();
    ASSERT_TRUE(AfxLoadToolkitTranslations("zh_CN")) << "qt6-translations-l10n is not installed";
    EXPECT_EQ(MessageBoxButtonTexts(MB_OK), std::vector<std::string>{"确定"});
    const std::vector<std::string> okCancel = MessageBoxButtonTexts(MB_OKCANCEL);
    EXPECT_EQ(std::set<std::string>(okCancel.begin(), okCancel.end()), (std::set<std::string>{"确定", "取消"}));
}

TEST(ToolkitTranslations, MissingLanguageIsReported) {
    StartApplication();
    EXPECT_FALSE(AfxLoadToolkitTranslations("xx_XX"));
}

} // namespace
