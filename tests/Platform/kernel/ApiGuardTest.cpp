// The shared API boundary: each kind of exception becomes the code its area
// named for it, through both guards, and a body that ends normally keeps its
// result and leaves the last error alone.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "windows.h"

#include "device/DeviceError.h"
#include "kernel/ApiGuard.h"
#include "support/CaseName.h"

namespace nimbrel::test {
namespace {

constexpr kernel::FailureCodes<DWORD> Codes{11, 22, 33};

struct ThrowCase {
    std::string name;
    std::function<void()> raise;
    DWORD expected;
};

class ApiGuardTest : public ::testing::TestWithParam<ThrowCase> {};

TEST_P(ApiGuardTest, ReturnsTheCodeOfTheExceptionsKind)
{
    const auto& c = GetParam();
    const DWORD code = kernel::GuardedCode(Codes, [&]() -> DWORD {
        c.raise();
        return 0;
    });
    EXPECT_EQ(code, c.expected);
}

TEST_P(ApiGuardTest, SetsTheLastErrorAndReturnsTheFailureValue)
{
    const auto& c = GetParam();
    SetLastError(0);
    const int result = kernel::GuardedLastError(-1, Codes, [&] {
        c.raise();
        return 7;
    });
    EXPECT_EQ(result, -1);
    EXPECT_EQ(GetLastError(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ApiGuardTest,
    ::testing::ValuesIn(std::vector<ThrowCase>{
        {"out of memory", [] { throw std::bad_alloc(); }, 11},
        {"device failure", [] { throw device::DeviceError("device.db is locked"); }, 22},
        {"other standard exception", [] { throw std::runtime_error("broken"); }, 33},
        {"not a standard exception", [] { throw 5; }, 33},
    }),
    NameOfCase());

TEST(ApiGuardSuccessTest, KeepsTheBodysResultAndTheLastError)
{
    SetLastError(ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(kernel::GuardedLastError(-1, Codes, [] { return 7; }), 7);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(kernel::GuardedCode(Codes, [] { return DWORD(0); }), DWORD(0));
}

}  // namespace
}  // namespace nimbrel::test
