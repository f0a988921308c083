// The reasons a save or a load failed, in the form's words with the system's after them.
#include "SaveMessages.h"

#include "support/CorePrinters.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

struct ReasonCase {
    int error;
    const char* words;
};

// The system text comes from strerror at run time, so the expectation holds whatever wording or
// language the C library uses. EACCES and EPERM share one phrase, while EOVERFLOW expects only the
// general "系统错误".
TEST(SaveMessagesTest, ReasonsAreChineseWithTheSystemTextKept) {
    for (const ReasonCase& c :
         {ReasonCase{EACCES, "没有权限"}, ReasonCase{EPERM, "没有权限"}, ReasonCase{ENOSPC, "磁盘空间不足"},
          ReasonCase{EROFS, "文件系统是只读的"}, ReasonCase{EFBIG, "文件太大"}, ReasonCase{ENOENT, "文件夹不存在"},
          ReasonCase{EIO, "输入输出错误"}, ReasonCase{EOVERFLOW, "系统错误"}}) {
        EXPECT_EQ(kio::ErrorReason(c.error), std::string(c.words) + "（" + std::strerror(c.error) + "）") << c.error;
    }
}

TEST(SaveMessagesTest, FailedSaveNamesFileStepAndReason) {
    // The step and the errno are separate inputs: OpenFailed supplies "无法创建文件" and EROFS supplies
    // the reason that follows it.
    const kio::SaveOutcome outcome{kio::SaveResult::OpenFailed, EROFS};
    EXPECT_EQ(kio::SaveFailedMessage("A钢0.18.dat", outcome),
              std::string("无法保存文件 “A钢0.18.dat”：无法创建文件：文件系统是只读的（") + std::strerror(EROFS) +
                  "）。\n原文件保持不变。");
}

} // namespace
