// The module loader: a library built from a .def file loaded by name and
// called by ordinal, reference counts, the program's own module, data files
// and resource bytes, and handles that are not modules.
#include <gtest/gtest.h>
#include <dlfcn.h>

#include "windows.h"

#include "HostFile.h"
#include "kernel/Module.h"
#include "kernel/Unicode.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"

// Resource bytes embedded in the test program, found through its exports.
extern "C" __attribute__((visibility("protected"))) const unsigned char nimbrel_resource_data[] = {'e', 'x', 'e', 0};
// The array ends in an explicit 0 that sizeof counts, so the exported size is 4, not 3.
extern "C" __attribute__((visibility("protected"))) const std::size_t nimbrel_resource_size = sizeof nimbrel_resource_data;

namespace nimbrel::test {
namespace {

// There is no directory and no extension here; the reference count test adds ".so" and expects the
// same module.
const char16_t* const TestLibrary = u"kernel-ordinal-test";

// FARPROC to the function's own type, through the type that matches every
// function type, as callers of GetProcAddressW do.
template <typename Function>
Function As(FARPROC procedure)
{
    // Nothing checks that Function is the real type, and calling through a wrong one is undefined
    // behaviour. A null procedure stays null, so callers can test the result after the cast.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(procedure));
}

// The string is built from the iterator range, so zero bytes are kept and the length equals the
// span's size.
std::string Bytes(std::span<const std::uint8_t> bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

class ModuleTest : public ::testing::Test {
protected:
    // The validator is set through a free function and would outlive the fixture. Clearing it
    // here, which also happens after a failed ASSERT, keeps one test's rule from reaching the next
    // test's loads.
    void TearDown() override { kernel::SetResourceValidator(nullptr); }

    // GoogleTest builds a new fixture for each test, so no TempDevice object is shared between
    // tests. It exists before the body runs and is destroyed after TearDown.
    TempDevice device_;
};

TEST_F(ModuleTest, CallsALibraryByOrdinal)
{
    HMODULE library = LoadLibraryW(TestLibrary);
    ASSERT_NE(library, nullptr) << GetLastError();
    EXPECT_TRUE(kernel::IsModule(library));

    using Add = int(WINAPI*)(int, int);
    using Title = LPCWSTR(WINAPI*)();
    // MAKEINTRESOURCEW puts the number into the pointer argument itself, so the lookup goes by
    // ordinal and there is no text to read.
    auto add = As<Add>(GetProcAddressW(library, MAKEINTRESOURCEW(1)));
    auto title = As<Title>(GetProcAddressW(library, MAKEINTRESOURCEW(2)));
    ASSERT_NE(add, nullptr);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(add(2, 40), 42);
    EXPECT_EQ(std::u16string(title()), u"ordinal test");

    // A missing ordinal, and names of functions exported by ordinal only.
    SetLastError(0);
    // The last error was cleared just above, so the code checked next must come from this lookup.
    EXPECT_EQ(GetProcAddressW(library, MAKEINTRESOURCEW(4)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    // The same function was just called through ordinal 1, so the failure concerns only its name.
    EXPECT_EQ(GetProcAddressW(library, u"AddNumbers"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    // An export without NONAME is reachable by both.
    using Named = int(WINAPI*)();
    auto named = As<Named>(GetProcAddressW(library, u"NamedExport"));
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named(), 7);
    // This 7 is the ordinal, while the 7 in the line before is what the function returns. Both
    // lookups must give the same address.
    EXPECT_EQ(As<Named>(GetProcAddressW(library, MAKEINTRESOURCEW(7))), named);

    // Another library's ordinal 1 is its own function.
    HMODULE second = LoadLibraryW(u"kernel-ordinal-second");
    ASSERT_NE(second, nullptr) << GetLastError();
    auto secondAdd = As<Add>(GetProcAddressW(second, MAKEINTRESOURCEW(1)));
    ASSERT_NE(secondAdd, nullptr);
    // The same arguments give -1 here and 42 in the first library, which tells the two functions
    // apart. The first pointer is then called again to show that the second load did not disturb
    // it.
    EXPECT_EQ(secondAdd(2, 40), -1);
    EXPECT_EQ(add(2, 40), 42);
    // Ordinal 2 exists in the first library, so a lookup that searched across modules would
    // wrongly find it.
    EXPECT_EQ(GetProcAddressW(second, MAKEINTRESOURCEW(2)), nullptr);
    EXPECT_TRUE(FreeLibrary(second));

    // The host loader does not show the functions by name either.
    void* host = dlopen((BinDirectory() / "kernel-ordinal-test.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    // RTLD_NOLOAD gives a handle only if the file is already loaded, so a non-null result shows
    // that LoadLibraryW loaded this very file. The handle still holds a reference, which dlclose
    // has to give back.
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(dlsym(host, "AddNumbers"), nullptr);
    EXPECT_EQ(dlsym(host, "LibraryTitle"), nullptr);
    dlclose(host);

    EXPECT_TRUE(FreeLibrary(library));
}

TEST_F(ModuleTest, CountsReferencesAndRunsTheEntryPointOnce)
{
    HMODULE first = LoadLibraryW(TestLibrary);
    HMODULE second = LoadLibraryW(u"kernel-ordinal-test.so");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    // This lookup adds no reference: two loads and this call are undone by just two FreeLibrary
    // calls below.
    EXPECT_EQ(GetModuleHandleW(TestLibrary), first);
    using Count = int(WINAPI*)();
    auto attachCount = As<Count>(GetProcAddressW(first, MAKEINTRESOURCEW(3)));
    ASSERT_NE(attachCount, nullptr);
    // The library's counter starts at 0 and rises with each process attach, so 1 after two loads
    // means the second load only added a reference.
    EXPECT_EQ(attachCount(), 1);

    WCHAR path[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(first, path, MAX_PATH), 0u);
    EXPECT_EQ(kernel::ToUtf8(path), std::filesystem::canonical(BinDirectory() / "kernel-ordinal-test.so").string());

    // Two loads make two references. The first free leaves one, so the module is still known and
    // "detached.txt" must not exist yet. The second free runs the detach, which writes the file.
    // The absence check has to stay between the two frees.
    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_TRUE(kernel::IsModule(first));
    EXPECT_FALSE(std::filesystem::exists(device_.FileSystem() / "detached.txt"));
    EXPECT_TRUE(FreeLibrary(second));
    EXPECT_FALSE(kernel::IsModule(first));
    EXPECT_TRUE(std::filesystem::exists(device_.FileSystem() / "detached.txt"));

    // A freed handle is refused, never used.
    EXPECT_FALSE(FreeLibrary(first));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    // From here on the handle is stale and serves only as a value to look up. The error names the
    // module, not the procedure, as the missing thing.
    EXPECT_EQ(GetProcAddressW(first, MAKEINTRESOURCEW(1)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    // GetModuleHandleW finds only what is loaded and does not load the library again.
    EXPECT_EQ(GetModuleHandleW(TestLibrary), nullptr);
}

TEST_F(ModuleTest, RefusesWhatIsNotThere)
{
    SetLastError(0);
    EXPECT_EQ(LoadLibraryW(u"no-such-library"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(LoadLibraryW(nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // A file that is there but is not a library.
    const auto text = device_.Path() / "not-a-library.so";
    // The name ends in ".so" but the content is plain text, so the loader finds the file and must
    // fail on its format, with a different error from that of a missing library.
    WriteHostFile(text, "text");
    EXPECT_EQ(LoadLibraryW(kernel::FromUtf8(text.string()).c_str()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_EXE_FORMAT));

    // One value is an arbitrary small number, the other the address of a live object that is no
    // module. Refusing both takes a check of the handle's value, not of the memory behind it.
    for (HMODULE bogus : {reinterpret_cast<HMODULE>(0x1234), reinterpret_cast<HMODULE>(&device_)}) {
        EXPECT_FALSE(kernel::IsModule(bogus));
        EXPECT_EQ(GetProcAddressW(bogus, u"x"), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
        WCHAR path[8];
        EXPECT_EQ(GetModuleFileNameW(bogus, path, 8), 0u);
        // An unknown handle gives an empty span, whereas a null handle stands for the program and
        // gives its bytes.
        EXPECT_TRUE(kernel::ModuleResources(bogus).empty());
    }
}

TEST_F(ModuleTest, TheProgramIsAModuleWithItsOwnResources)
{
    HMODULE program = GetModuleHandleW(nullptr);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(GetModuleHandleW(nullptr), program);
    EXPECT_TRUE(kernel::IsModule(program));
    // The length 4 is passed because a string built from the literal alone would stop at the zero
    // and hold 3 bytes.
    EXPECT_EQ(Bytes(kernel::ModuleResources(program)), std::string("exe\0", 4));
    EXPECT_EQ(Bytes(kernel::ModuleResources(nullptr)), std::string("exe\0", 4));
    // The program stays loaded whatever is freed.
    EXPECT_TRUE(FreeLibrary(program));
    // FreeLibrary reports success for the program's handle, yet the handle stays valid.
    EXPECT_TRUE(kernel::IsModule(program));
    EXPECT_EQ(kernel::ProgramDirectory(), std::filesystem::canonical(BinDirectory()));
    EXPECT_EQ(kernel::PlatformDirectory(), std::filesystem::canonical(BinDirectory()));

    HMODULE library = LoadLibraryW(TestLibrary);
    ASSERT_NE(library, nullptr);
    // The library exports its bytes under the same two symbol names as the program, so the lookup
    // must stay within the given module. Its array has no final zero, hence exactly three
    // characters.
    EXPECT_EQ(Bytes(kernel::ModuleResources(library)), "lib");
    FreeLibrary(library);
}

struct FileNameCase {
    std::string name;
    // With a path of 20 characters, 10 gives a buffer of 30, 1 gives 21, 0 gives 20 and -1 gives
    // 19. The path fits from 1 upwards, because the terminator needs a place too.
    int sizeFromLength;  // buffer size relative to the path's length
    bool fits;
};

class ModuleFileNameTest : public ::testing::TestWithParam<FileNameCase> {};

TEST_P(ModuleFileNameTest, TruncatesTerminatesAndSaysSo)
{
    // The length is counted in UTF-8 bytes but used as a number of WCHARs, which agree for an
    // ASCII path.
    const std::string expected = std::filesystem::canonical("/proc/self/exe").string();
    const auto size = static_cast<DWORD>(static_cast<int>(expected.size()) + GetParam().sizeFromLength);
    // One element more than the size passed to the call; it must still hold '#' afterwards.
    std::vector<WCHAR> buffer(size + 1, u'#');
    SetLastError(0);
    const DWORD result = GetModuleFileNameW(nullptr, buffer.data(), size);
    if (GetParam().fits) {
        EXPECT_EQ(result, expected.size());
        EXPECT_EQ(kernel::ToUtf8(buffer.data()), expected);
        EXPECT_EQ(GetLastError(), 0u);
        return;
    }
    EXPECT_EQ(result, size);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    // For a 20-character path and size 20, the call returns 20, the buffer holds 19 characters and
    // a terminator at index 19, and index 20 is untouched.
    EXPECT_EQ(kernel::ToUtf8(buffer.data()), expected.substr(0, size - 1));
    EXPECT_EQ(buffer[size], u'#');
}

INSTANTIATE_TEST_SUITE_P(Sizes, ModuleFileNameTest,
    ::testing::Values(FileNameCase{"roomy", 10, true}, FileNameCase{"exact", 1, true},
        FileNameCase{"no room for the terminator", 0, false}, FileNameCase{"one short", -1, false}),
    NameOfCase());

TEST(ModuleFileNameTiny, GivesNothingWithoutRoom)
{
    WCHAR one[1] = {u'#'};
    // Only the terminator fits, and the result is still the buffer size, as with any truncated
    // path.
    EXPECT_EQ(GetModuleFileNameW(nullptr, one, 1), 1u);
    EXPECT_EQ(one[0], 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(GetModuleFileNameW(nullptr, nullptr, 0), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    // A null buffer with size 0 counts as too small, but with a nonzero size it is a wrong
    // parameter.
    EXPECT_EQ(GetModuleFileNameW(nullptr, nullptr, 5), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

bool StartsWithMagic(std::span<const std::uint8_t> bytes)
{
    // The size test comes first, since begin() + 4 would be out of range for shorter input. Only
    // four characters of the literal are compared, not its terminator.
    return bytes.size() >= 4 && std::equal(bytes.begin(), bytes.begin() + 4, "NRES");
}

TEST_F(ModuleTest, LoadsDataFilesThatTheValidatorAccepts)
{
    const auto good = device_.Path() / "good.dll";
    const auto bad = device_.Path() / "bad.dll";
    WriteHostFile(good, "NRES payload");
    WriteHostFile(bad, "MZ something else");
    // The validator has to be in place before the loads below, which are judged by it.
    kernel::SetResourceValidator(StartsWithMagic);

    HMODULE data = LoadLibraryExW(kernel::FromUtf8(good.string()).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(data, nullptr) << GetLastError();
    EXPECT_EQ(Bytes(kernel::ModuleResources(data)), "NRES payload");
    // A data file runs no code and has no exports.
    EXPECT_EQ(GetProcAddressW(data, MAKEINTRESOURCEW(1)), nullptr);
    // The handle is a valid module that merely has no exports, so the error is about the procedure
    // and not the module.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    WCHAR path[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(data, path, MAX_PATH), 0u);
    EXPECT_EQ(kernel::ToUtf8(path), std::filesystem::canonical(good).string());
    EXPECT_TRUE(FreeLibrary(data));
    EXPECT_FALSE(kernel::IsModule(data));

    // This file exists and is turned down for its first four bytes. The error differs from the one
    // for a code library of the wrong format.
    EXPECT_EQ(LoadLibraryExW(kernel::FromUtf8(bad.string()).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_FORMAT));
    EXPECT_EQ(LoadLibraryExW(u"NoSuchResources.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    // The same file loaded well above, so the refusal can only come from the flag.
    EXPECT_EQ(LoadLibraryExW(kernel::FromUtf8(good.string()).c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
}  // namespace nimbrel::test
