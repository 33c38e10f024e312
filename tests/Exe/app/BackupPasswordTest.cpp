// The backup password: the default, an installation's own password stored
// protected, what is refused, and the installer command that sets it.
#include "app/BackupPasswordSetting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/RegKey.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"

namespace {

// Checks what BackupPasswordSetting stores, reads back and refuses by looking at it from two
// sides. ReadPassword goes through the class itself, while StoredBytes and PlantStored reach the
// same registry value directly, to inspect its raw form or replace it with a bad one. The last
// test sets the password from another process with RunInstaller and reads it back in this one.
constexpr LPCWSTR InstallationKey = u"Software\\Dovrane\\Nimbrel\\Installation";
const std::u16string DefaultPassword = u"Xo3fWj_aNcVt";

std::u16string ReadPassword(HRESULT expected = S_OK)
{
    SecretText password;
    // A mismatch is recorded but does not stop the helper, so the text is returned after a failed
    // read too; the callers then check that it is empty.
    EXPECT_EQ(BackupPasswordSetting::Read(password), expected);
    return password.Text();
}

// The stored value as it lies in the registry, with its type.
std::vector<BYTE> StoredBytes(DWORD* type = nullptr)
{
    // Asks for the size first, then fetches the data into a buffer of that size. An empty result
    // stands for a missing key or value, and then the caller's type is left as it was.
    RegKey key;
    if (key.Open(HKEY_LOCAL_MACHINE, InstallationKey, KEY_READ) != ERROR_SUCCESS)
        return {};
    DWORD size = 0;
    DWORD storedType = 0;
    if (RegQueryValueExW(key.Handle(), u"BackupPassword", nullptr, &storedType, nullptr, &size) != ERROR_SUCCESS)
        return {};
    std::vector<BYTE> bytes(size);
    RegQueryValueExW(key.Handle(), u"BackupPassword", nullptr, &storedType, bytes.data(), &size);
    if (type)
        *type = storedType;
    return bytes;
}

void PlantStored(DWORD type, const std::vector<BYTE>& bytes)
{
    RegKey key;
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(key.Create(HKEY_LOCAL_MACHINE, InstallationKey, nullptr, 0, KEY_ALL_ACCESS, nullptr), 0);
    ASSERT_EQ(RegSetValueExW(key.Handle(), u"BackupPassword", 0, type, bytes.data(), static_cast<DWORD>(bytes.size())),
        0);
}

bool Contains(const std::vector<BYTE>& haystack, const void* needle, std::size_t size)
{
    // Compares raw bytes, so the size is in bytes, not characters. It must not be zero, because an
    // empty needle is found in everything.
    const auto* begin = static_cast<const BYTE*>(needle);
    return std::search(haystack.begin(), haystack.end(), begin, begin + size) != haystack.end();
}

class BackupPasswordTest : public ::testing::Test {
protected:
    // googletest builds a new fixture for each test, so no test sees a password left by another
    // through this member.
    nimbrel::test::TempDevice device_;
};

TEST_F(BackupPasswordTest, DefaultAppliesWithoutAnInstallationPassword)
{
    EXPECT_EQ(ReadPassword(), DefaultPassword);
}

TEST_F(BackupPasswordTest, StoredPasswordIsReadBackAndNotInTheClear)
{
    const std::u16string chosen = u"correct horse battery";
    ASSERT_EQ(BackupPasswordSetting::Store(chosen.c_str()), S_OK);
    EXPECT_EQ(ReadPassword(), chosen);

    DWORD type = 0;
    const std::vector<BYTE> stored = StoredBytes(&type);
    EXPECT_EQ(type, REG_BINARY);
    // Without this stop the searches below would pass on an empty value, having nothing to search.
    ASSERT_FALSE(stored.empty());
    // Looks for the 21 characters as 42 bytes of UTF-16, then as single bytes, then for one word,
    // which would show a partly readable value.
    EXPECT_FALSE(Contains(stored, chosen.data(), chosen.size() * sizeof(WCHAR)));
    EXPECT_FALSE(Contains(stored, "correct horse battery", std::strlen("correct horse battery")));
    EXPECT_FALSE(Contains(stored, "horse", 5));

    ASSERT_EQ(BackupPasswordSetting::Reset(), S_OK);
    EXPECT_EQ(ReadPassword(), DefaultPassword);
    EXPECT_EQ(BackupPasswordSetting::Reset(), S_OK) << "nothing left to remove";
}

struct RefusedCase {
    std::string name;
    const WCHAR* password;
};

class RefusedPasswordTest : public BackupPasswordTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedPasswordTest, IsNotStored)
{
    EXPECT_EQ(BackupPasswordSetting::Store(GetParam().password), E_INVALIDARG);
    EXPECT_TRUE(StoredBytes().empty());
    EXPECT_EQ(ReadPassword(), DefaultPassword);
}

// RefusedCase keeps only a pointer, so this string has to outlive the tests; a temporary would
// leave the pointer dangling.
const std::u16string FortyCharacters(40, u'p');

INSTANTIATE_TEST_SUITE_P(Cases, RefusedPasswordTest,
    ::testing::Values(RefusedCase{"null", nullptr}, RefusedCase{"empty", u""},
        RefusedCase{"forty characters", FortyCharacters.c_str()}),
    nimbrel::test::NameOfCase());

// With the refused case of forty, this pins the limit from both sides.
TEST_F(BackupPasswordTest, ThirtyNineCharactersAreTheLongest)
{
    const std::u16string longest(39, u'p');
    ASSERT_EQ(BackupPasswordSetting::Store(longest.c_str()), S_OK);
    EXPECT_EQ(ReadPassword(), longest);
}

TEST_F(BackupPasswordTest, DamagedOrClearValueIsAnErrorNotTheDefault)
{
    ASSERT_EQ(BackupPasswordSetting::Store(u"secret"), S_OK);
    std::vector<BYTE> stored = StoredBytes();
    // Flips one bit and keeps type and length, so only a check of the content can notice the
    // damage.
    stored.back() ^= 0x01;
    PlantStored(REG_BINARY, stored);
    EXPECT_EQ(ReadPassword(HRESULT_FROM_WIN32(ERROR_INVALID_DATA)), u"");

    const std::u16string clear = u"secret";
    // The + 1 takes in the terminating null, as REG_SZ data has it: 7 characters, 14 bytes.
    std::vector<BYTE> text(reinterpret_cast<const BYTE*>(clear.c_str()),
        reinterpret_cast<const BYTE*>(clear.c_str() + clear.size() + 1));
    PlantStored(REG_SZ, text);
    EXPECT_EQ(ReadPassword(HRESULT_FROM_WIN32(ERROR_INVALID_DATA)), u"");
}

// Runs `nimbrel-device install backup-password ARGS` with the input on its
// standard input; returns its exit code.
int RunInstaller(const std::string& input, const std::string& arguments = "")
{
    const std::string command =
        "'" + (nimbrel::test::BinDirectory() / "nimbrel-device").string() + "' install backup-password " + arguments +
        " > /dev/null 2>&1";
    FILE* pipe = popen(command.c_str(), "w");
    if (!pipe)
        return -1;
    std::fwrite(input.data(), 1, input.size(), pipe);
    // pclose ends the child's input and waits for it to exit, so its write is finished before the
    // caller reads the registry. The -1 for a child that did not exit normally cannot be mistaken
    // for an exit code, which is 0 to 255.
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(BackupPasswordTest, InstallerStoresThePasswordFromStandardInput)
{
    // The line ending must not become part of the password, and the non-ASCII letters must survive
    // the conversion to UTF-16.
    ASSERT_EQ(RunInstaller("Grüße aus Köln\r\n"), 0);
    EXPECT_EQ(ReadPassword(), u"Grüße aus Köln");

    EXPECT_EQ(RunInstaller(std::string(40, 'x') + "\n"), 1);
    EXPECT_EQ(RunInstaller(""), 1);
    EXPECT_EQ(ReadPassword(), u"Grüße aus Köln") << "a refused password changes nothing";

    ASSERT_EQ(RunInstaller("", "--reset"), 0);
    EXPECT_EQ(ReadPassword(), DefaultPassword);
}

}  // namespace
