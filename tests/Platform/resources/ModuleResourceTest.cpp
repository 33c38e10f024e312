// The resource functions on real modules: the fixture compiled into this
// program, and the same fixture compiled into a data file that
// LoadLibraryExW loads.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "RoundTripIds.h"
#include "resources/Templates.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"
#include "windows.h"

namespace nimbrel::resources {
namespace {

namespace fs = std::filesystem;

// The path of the compiled fixture is supplied by the build as a macro.
const fs::path kDataFile = NIMBREL_TEST_RESOURCE_FILE;

// Reads in binary mode so that no byte is translated. The damage cases below change this copy in
// memory and leave the file on disk as it was.
std::vector<std::uint8_t> DataFileBytes()
{
    std::ifstream in(kDataFile, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

HMODULE LoadDataFile(const fs::path& path)
{
    // The string must stay alive until LoadLibraryExW returns, since only a pointer into it is
    // passed. The cast relies on WCHAR being a 16-bit unit, as the u"" literals in these tests do.
    const std::u16string name = std::u16string(path.u16string());
    return LoadLibraryExW(reinterpret_cast<LPCWSTR>(name.c_str()), nullptr, LOAD_LIBRARY_AS_DATAFILE);
}

enum class Source { Program, DataFile };

// Runs the same expectations against both kinds of module, so a difference between the program's
// own resources and a loaded file shows up as a failure of one parameter only.
class ModuleResources : public ::testing::TestWithParam<Source> {
protected:
    void SetUp() override
    {
        if (GetParam() == Source::Program) {
            module_ = GetModuleHandleW(nullptr);
        } else {
            module_ = LoadDataFile(kDataFile);
            loaded_ = true;
        }
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // use module_ without checking it again.
        ASSERT_NE(module_, nullptr) << GetLastError();
    }
    void TearDown() override
    {
        // GetModuleHandleW takes no reference on the program, so only the module that
        // LoadLibraryExW returned is given back.
        if (loaded_)
            FreeLibrary(module_);
    }

    test::TempDevice device_;
    HMODULE module_ = nullptr;
    bool loaded_ = false;
};

TEST_P(ModuleResources, FindLoadLockAndSize)
{
    HRSRC found = FindResourceW(module_, MAKEINTRESOURCEW(IDD_SETTINGS), RT_DIALOG);
    ASSERT_NE(found, nullptr);
    HGLOBAL loaded = LoadResource(module_, found);
    ASSERT_NE(loaded, nullptr);
    const void* data = LockResource(loaded);
    // The loaded handle is the data's address itself; locking changes nothing and needs no
    // matching unlock.
    EXPECT_EQ(data, loaded);
    const DWORD size = SizeofResource(module_, found);
    const auto dialog = ParseDialogTemplate(data, size);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->caption, u"Settings");

    // The parser's bound can be found from the pointer alone, as
    // DialogBoxIndirectParamW must.
    EXPECT_EQ(ResourceBytesFrom(data), size);
    // A pointer inside the block yields the bytes left from there to its end, so 10 bytes in gives
    // size - 10.
    EXPECT_EQ(ResourceBytesFrom(static_cast<const BYTE*>(data) + 10), size - 10);
    // A heap block belongs to no module, so there is no bound to report.
    const std::vector<BYTE> elsewhere(16);
    EXPECT_FALSE(ResourceBytesFrom(elsewhere.data()));
    EXPECT_FALSE(ResourceBytesFrom(nullptr));

    // By name (any case), by "#id", and the null module for the program.
    EXPECT_NE(FindResourceW(module_, u"blob", RT_RCDATA), nullptr);
    EXPECT_NE(FindResourceW(module_, u"#606", RT_DIALOG), nullptr);
    if (GetParam() == Source::Program) {
        // The same HRSRC must come back, not just an equal resource, so a null module and the
        // program's handle are interchangeable.
        EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(IDD_SETTINGS), RT_DIALOG), found);
    }
}

TEST_P(ModuleResources, LookupErrors)
{
    // The type is judged apart from the name: IDD_SETTINGS exists as a dialog, but asking for it
    // under a type the fixture lacks reports the type, not the name.
    const struct {
        const char* what;
        LPCWSTR name;
        LPCWSTR type;
        DWORD error;
    } cases[] = {
        {"missing name", MAKEINTRESOURCEW(999), RT_DIALOG, ERROR_RESOURCE_NAME_NOT_FOUND},
        {"missing type", MAKEINTRESOURCEW(IDD_SETTINGS), MAKEINTRESOURCEW(2), ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"missing named", u"NOSUCH", RT_MENU, ERROR_RESOURCE_NAME_NOT_FOUND},
        {"null name", nullptr, RT_MENU, ERROR_INVALID_PARAMETER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetLastError(0);
        EXPECT_EQ(FindResourceW(module_, c.name, c.type), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }

    // This entry exists in German (0x0407). Asking for French (0x040C) finds the type and name but
    // not the language, which has its own error, and no other language is substituted.
    // FindResourceExW takes the type before the name, the reverse of FindResourceW.
    const LPCWSTR german = MAKEINTRESOURCEW(IDS_TITLE + 100);
    EXPECT_NE(FindResourceExW(module_, RT_RCDATA, german, 0x0407), nullptr);
    EXPECT_EQ(FindResourceExW(module_, RT_RCDATA, german, 0x040C), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_LANG_NOT_FOUND));

    // An HRSRC that is not an entry of this module's file is never read through.
    HRSRC found = FindResourceW(module_, MAKEINTRESOURCEW(IDM_SETTINGS), RT_MENU);
    ASSERT_NE(found, nullptr);
    // One byte past a real entry is still an address within the file, so a plain range check would
    // accept it; it has to be the exact start of an entry.
    const auto bogus = reinterpret_cast<HRSRC>(reinterpret_cast<BYTE*>(found) + 1);
    EXPECT_EQ(LoadResource(module_, bogus), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    // Zero is the failure value here, as no handle or pointer is returned.
    EXPECT_EQ(SizeofResource(module_, bogus), 0u);
    EXPECT_EQ(LoadResource(module_, nullptr), nullptr);
}

TEST_P(ModuleResources, LoadStringCopies)
{
    WCHAR buffer[64];
    // The result counts characters without the terminator: "Nimbrel" is 7.
    EXPECT_EQ(LoadStringW(module_, IDS_TITLE, buffer, 64), 7);
    EXPECT_EQ(std::u16string(buffer), u"Nimbrel");

    // Cut to the buffer and still terminated.
    WCHAR small[4] = {u'x', u'x', u'x', u'x'};
    // Four units hold three characters and the terminator, so the result is the 3 copied, not the
    // full length of 7.
    EXPECT_EQ(LoadStringW(module_, IDS_TITLE, small, 4), 3);
    EXPECT_EQ(std::u16string(small), u"Nim");

    // With room for the terminator alone, nothing is copied and 0 is returned, yet the buffer is
    // still written.
    WCHAR one[1] = {u'x'};
    EXPECT_EQ(LoadStringW(module_, IDS_TITLE, one, 1), 0);
    EXPECT_EQ(one[0], 0);

    EXPECT_EQ(LoadStringW(module_, 299, buffer, 64), 0);
    // The buffer held "Nimbrel" from the first call, so an empty string here shows that a missing
    // id clears it.
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_EQ(LoadStringW(module_, IDS_TITLE, nullptr, 64), 0);
    EXPECT_EQ(LoadStringW(module_, IDS_TITLE, buffer, -1), 0);
}

TEST_P(ModuleResources, LoadStringHandsOutTheStoredText)
{
    // A size of 0 changes what the buffer argument means: it is then the address of a pointer,
    // which receives the stored text instead of a copy. Hence the cast from WCHAR** to LPWSTR.
    const WCHAR* text = nullptr;
    EXPECT_EQ(LoadStringW(module_, IDS_ESCAPES, reinterpret_cast<LPWSTR>(&text), 0), 46);
    ASSERT_NE(text, nullptr);
    // Building a string from the bare pointer needs a terminator after the stored text; the 46
    // returned above doesn't count it.
    EXPECT_EQ(std::u16string(text), u"Tab\there, \"quoted\", \"too\", back\\slash\nnew line");

    // The stored text is the resource's own bytes.
    HRSRC found = FindResourceW(module_, MAKEINTRESOURCEW(IDS_ESCAPES), RT_STRING);
    ASSERT_NE(found, nullptr);
    // Each string is a resource under its own id, and its text begins at the first byte of the
    // data, so the two addresses are equal.
    EXPECT_EQ(static_cast<const void*>(text), LockResource(LoadResource(module_, found)));

    // An empty string and a missing one both return 0. The pointer tells them apart: non-null and
    // terminated here, null for the missing id below.
    const WCHAR* empty = nullptr;
    EXPECT_EQ(LoadStringW(module_, IDS_EMPTY, reinterpret_cast<LPWSTR>(&empty), 0), 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty[0], 0);

    // Starts non-null so that the check proves the call overwrote it.
    const WCHAR* missing = u"untouched";
    EXPECT_EQ(LoadStringW(module_, 299, reinterpret_cast<LPWSTR>(&missing), 0), 0);
    EXPECT_EQ(missing, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Both, ModuleResources, ::testing::Values(Source::Program, Source::DataFile),
                         [](const auto& info) { return info.param == Source::Program ? "Program" : "DataFile"; });

TEST(ModuleResourcesErrors, NotAModule)
{
    test::TempDevice device;
    const auto bogus = reinterpret_cast<HMODULE>(0x1234);
    EXPECT_EQ(FindResourceW(bogus, MAKEINTRESOURCEW(1), RT_DIALOG), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
    // Starts with a character so that the empty result must come from the call, even though the
    // module is unknown.
    WCHAR buffer[8] = {u'x'};
    EXPECT_EQ(LoadStringW(bogus, IDS_TITLE, buffer, 8), 0);
    EXPECT_EQ(buffer[0], 0);
}

TEST(ModuleResourcesErrors, FreedDataFileIsForgotten)
{
    test::TempDevice device;
    HMODULE module = LoadDataFile(kDataFile);
    ASSERT_NE(module, nullptr);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(IDM_SETTINGS), RT_MENU);
    ASSERT_NE(found, nullptr);
    // The address is kept past FreeLibrary to show that the lookup forgets the range. The test
    // itself never reads through it after that point.
    const void* data = LockResource(LoadResource(module, found));
    ASSERT_TRUE(ResourceBytesFrom(data));
    FreeLibrary(module);
    EXPECT_FALSE(ResourceBytesFrom(data));
    EXPECT_EQ(FindResourceW(module, MAKEINTRESOURCEW(IDM_SETTINGS), RT_MENU), nullptr);
}

// One way of breaking the file: apply changes the bytes in place and may also shorten them. The
// name identifies the case in test output.
struct Damage {
    std::string name;
    std::function<void(std::vector<std::uint8_t>&)> apply;
};

void PrintTo(const Damage& damage, std::ostream* out)
{
    *out << damage.name;
}

class DamagedDataFile : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedDataFile, IsRefusedByTheLoader)
{
    test::TempDevice device;
    auto bytes = DataFileBytes();
    // The cases below shorten the file to as much as 200 bytes. With a smaller fixture, resize
    // would append zeros instead of cutting.
    ASSERT_GT(bytes.size(), 200u);
    GetParam().apply(bytes);
    const fs::path path = device.Path() / "damaged.res";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the loader opens the file.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    SetLastError(0);
    EXPECT_EQ(LoadDataFile(path), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_BAD_FORMAT));
}

// Nothing here repairs the stored size or checksum after the change. The last case flips a single
// bit 8 bytes from the end, leaving the length as it was.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedDataFile,
    ::testing::Values(Damage{"truncated in the header", [](auto& b) { b.resize(20); }},
                      Damage{"truncated in the directory", [](auto& b) { b.resize(40); }},
                      Damage{"truncated in the data", [](auto& b) { b.resize(200); }},
                      Damage{"last byte missing", [](auto& b) { b.pop_back(); }},
                      Damage{"wrong magic", [](auto& b) { b[0] ^= 0x40; }},
                      Damage{"wrong version", [](auto& b) { b[8] = 2; }},
                      Damage{"flipped data byte", [](auto& b) { b[b.size() - 8] ^= 0x01; }}),
    nimbrel::test::NameOfCase());

}  // namespace
}  // namespace nimbrel::resources
