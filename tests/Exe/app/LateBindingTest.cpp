// LateBinding: one load per library slot, a failed load tried again, a
// missing export looked up again without loading the library again. The
// library is the stand-in utility library (two exports: 1 and 16), copied
// into a folder of the test's own so that the test decides when it exists.
#include "app/LateBinding.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kernel/Unicode.h"
#include "support/TempDevice.h"

namespace {

namespace fs = std::filesystem;

class LateBindingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = device_.Path() / "libraries";
        fs::create_directories(folder_);
        // The name without extension, as the program passes it.
        name_ = nimbrel::kernel::FromUtf8((folder_ / "utils").string());
    }

    void Install() { fs::copy_file(nimbrel::test::BinDirectory() / "app-libraries" / "utils.so", folder_ / "utils.so"); }
    void Uninstall() { fs::remove(folder_ / "utils.so"); }

    FARPROC Bind(FunctionSlot& function, WORD ordinal) { return LateBinding(library_, name_.c_str(), function, ordinal); }

    nimbrel::test::TempDevice device_;
    fs::path folder_;
    std::u16string name_;
    LibrarySlot library_;
};

TEST_F(LateBindingTest, LoadsTheLibraryOnceForAllItsFunctions)
{
    Install();
    FunctionSlot guid;
    FunctionSlot counter;
    ASSERT_NE(Bind(guid, 1), nullptr);
    const HMODULE loaded = library_.Handle;
    ASSERT_NE(loaded, nullptr);

    // Gone from the disk: only a library already held can still serve.
    Uninstall();
    EXPECT_NE(Bind(counter, 16), nullptr);
    EXPECT_EQ(library_.Handle, loaded);
    EXPECT_EQ(Bind(guid, 1), guid.Function);
}

TEST_F(LateBindingTest, FailedLoadIsTriedAgain)
{
    FunctionSlot guid;
    EXPECT_EQ(Bind(guid, 1), nullptr);
    EXPECT_EQ(library_.Handle, nullptr);
    EXPECT_EQ(guid.Function, nullptr);

    Install();
    EXPECT_NE(Bind(guid, 1), nullptr);
    EXPECT_NE(library_.Handle, nullptr);
}

TEST_F(LateBindingTest, MissingExportFailsEachTimeWithoutReloading)
{
    Install();
    FunctionSlot missing;
    EXPECT_EQ(Bind(missing, 5), nullptr);
    const HMODULE loaded = library_.Handle;
    ASSERT_NE(loaded, nullptr);

    Uninstall();
    EXPECT_EQ(Bind(missing, 5), nullptr);
    EXPECT_EQ(missing.Function, nullptr);
    EXPECT_EQ(library_.Handle, loaded);
    FunctionSlot counter;
    EXPECT_NE(Bind(counter, 16), nullptr) << "the library is still the one loaded first";
}

}  // namespace
