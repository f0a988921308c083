// Failing assertions name result values instead of printing their bytes.
#include "support/CorePrinters.h"

#include <gtest/gtest.h>

namespace kio {
namespace {

TEST(PrintersTest, NameEveryValueAndShowTheNumberOfAnUnknownOne) {
    // The last value of each enum: a name list that fell behind its enum fails here.
    EXPECT_EQ(::testing::PrintToString(LoadResult::InvalidName), "InvalidName");
    EXPECT_EQ(::testing::PrintToString(SaveResult::Damaged), "Damaged");
    EXPECT_EQ(::testing::PrintToString(FileSaveResult::Damaged), "Damaged");
    EXPECT_EQ(::testing::PrintToString(FileSaveMethod::InPlace), "InPlace");
    EXPECT_EQ(::testing::PrintToString(NumberTextError::OutOfRange), "OutOfRange");
    EXPECT_EQ(::testing::PrintToString(SliceTextError::OutOfRange), "OutOfRange");
    EXPECT_EQ(::testing::PrintToString(ReadErrorCode::ReadFailed), "ReadFailed");
    EXPECT_EQ(::testing::PrintToString(static_cast<LoadResult>(42)), "(42)");
}

} // namespace
} // namespace kio
