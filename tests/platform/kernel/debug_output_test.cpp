#include <gtest/gtest.h>

#include <windows.h>

namespace {

TEST(DebugOutput, GoesToStderrAsUtf8) {
    testing::internal::CaptureStderr();
    OutputDebugStringW(L"m\u00e9sh refused: 70 MB\n");
    OutputDebugStringW(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "m\xc3\xa9sh refused: 70 MB\n");
}

}  // namespace
