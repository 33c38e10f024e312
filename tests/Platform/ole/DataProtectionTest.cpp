/*
 * Tests encrypting small secrets with CryptProtectData and opening them again with
 * CryptUnprotectData, using a key file kept in the device's directory. Every test gets its own
 * temporary device, and so its own key. The helpers protect one fixed secret and report the error
 * that opening a blob gives, so the tests can change one thing at a time: the bytes, the device,
 * the entropy or the key file. Opening must either give the exact data back or fail with an error
 * and no output.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "windows.h"
#include "wincrypt.h"
#include "support/TempDevice.h"

namespace {

// A blob whose pbData the platform allocated; freed with LocalFree.
struct LocalBlob {
    // Starts with a null pointer, which LocalFree accepts, so a blob that a failed call never
    // filled can still be destroyed.
    DATA_BLOB blob{};
    ~LocalBlob() { LocalFree(reinterpret_cast<HLOCAL>(blob.pbData)); }
    std::vector<BYTE> Bytes() const { return std::vector<BYTE>(blob.pbData, blob.pbData + blob.cbData); }
};

// The result only points into the vector, which must outlive it and must not be resized meanwhile.
// The parameter is a non-const reference because pbData is a writable pointer.
DATA_BLOB BlobOf(std::vector<BYTE>& bytes)
{
    return DATA_BLOB{static_cast<DWORD>(bytes.size()), bytes.data()};
}

class DataProtection : public ::testing::Test {
protected:
    nimbrel::test::TempDevice device;
    std::u16string password = u"Xo3fWj_aNcVt";
    // Built from the buffer of `password`, which therefore has to be declared first. The bytes are
    // the UTF-16 units without a terminator.
    std::vector<BYTE> secret{reinterpret_cast<const BYTE*>(password.data()),
        reinterpret_cast<const BYTE*>(password.data() + password.size())};

    void Protect(LocalBlob& out, DATA_BLOB* entropy = nullptr)
    {
        // An ASSERT in a helper leaves only the helper: the calling test runs on with an empty
        // blob.
        DATA_BLOB in = BlobOf(secret);
        ASSERT_TRUE(CryptProtectData(&in, u"backup", entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out.blob));
    }

    // The error with which unprotecting the bytes fails, or 0 on success.
    DWORD UnprotectError(std::vector<BYTE> bytes, DATA_BLOB* entropy = nullptr)
    {
        DATA_BLOB in = BlobOf(bytes);
        LocalBlob out;
        SetLastError(0);
        if (CryptUnprotectData(&in, nullptr, entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out.blob))
            return 0;
        // A failed call must leave no output buffer behind.
        EXPECT_EQ(out.blob.pbData, nullptr);
        return GetLastError();
    }
};

TEST_F(DataProtection, RoundTripGivesDataAndDescriptionInLocalMemory)
{
    LocalBlob protectedBlob;
    Protect(protectedBlob);
    // The size of the local allocation must equal cbData exactly, with no spare bytes.
    EXPECT_EQ(LocalSize(reinterpret_cast<HLOCAL>(protectedBlob.blob.pbData)), protectedBlob.blob.cbData);
    const auto bytes = protectedBlob.Bytes();
    EXPECT_EQ(std::search(bytes.begin(), bytes.end(), secret.begin(), secret.end()), bytes.end()) << "secret in the clear";

    LocalBlob plain;
    LPWSTR description = nullptr;
    ASSERT_TRUE(CryptUnprotectData(&protectedBlob.blob, &description, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
        &plain.blob));
    EXPECT_EQ(plain.Bytes(), secret);
    EXPECT_EQ(LocalSize(reinterpret_cast<HLOCAL>(plain.blob.pbData)), secret.size());
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(std::u16string(description), u"backup");
    // The description is a separate allocation that the caller frees; LocalFree returns null on
    // success.
    EXPECT_EQ(LocalFree(reinterpret_cast<HLOCAL>(description)), nullptr);

    // A fresh nonce each time: the same secret never gives the same blob.
    LocalBlob again;
    Protect(again);
    EXPECT_NE(again.Bytes(), bytes);
}

TEST_F(DataProtection, KeyIsAPrivateFileBesideTheDatabase)
{
    LocalBlob protectedBlob;
    Protect(protectedBlob);
    const auto key = device.Path() / "device.key";
    ASSERT_TRUE(std::filesystem::is_regular_file(key));
    EXPECT_EQ(std::filesystem::file_size(key), 32u);
    struct stat status {};
    ASSERT_EQ(::stat(key.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    // Matches names that start with "device.key." including the final dot, so the key file itself
    // passes and only files with a further suffix count as leftovers.
    for (const auto& entry : std::filesystem::directory_iterator(device.Path()))
        EXPECT_EQ(entry.path().filename().string().rfind("device.key.", 0), std::string::npos) << "left over " << entry.path();

    // The key stays: what was protected earlier still opens.
    EXPECT_EQ(UnprotectError(protectedBlob.Bytes()), 0u);
}

TEST_F(DataProtection, EveryAlteredByteIsDetected)
{
    LocalBlob protectedBlob;
    Protect(protectedBlob);
    const auto bytes = protectedBlob.Bytes();
    // Flips the lowest bit of one byte at a time over the whole blob, so headers and lengths must
    // be covered as well as the encrypted data. A blob cut by one byte and an empty one must fail
    // with the same error.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        auto altered = bytes;
        altered[i] ^= 0x01;
        EXPECT_EQ(UnprotectError(altered), DWORD(ERROR_INVALID_DATA)) << "byte " << i;
    }
    EXPECT_EQ(UnprotectError(std::vector<BYTE>(bytes.begin(), bytes.end() - 1)), DWORD(ERROR_INVALID_DATA));
    EXPECT_EQ(UnprotectError({}), DWORD(ERROR_INVALID_DATA));
}

TEST_F(DataProtection, BlobOfAnotherDeviceIsRefused)
{
    LocalBlob protectedBlob;
    Protect(protectedBlob);
    const auto bytes = protectedBlob.Bytes();
    // While this second device exists it is the one in use, so the blob meets a different key.
    nimbrel::test::TempDevice otherDevice;
    EXPECT_EQ(UnprotectError(bytes), DWORD(ERROR_INVALID_DATA));
}

TEST_F(DataProtection, EntropyMustBeRepeated)
{
    std::vector<BYTE> salt{1, 2, 3, 4};
    // Differs from the first salt in its last byte only. Leaving the entropy out altogether must
    // fail just like a wrong one.
    std::vector<BYTE> otherSalt{1, 2, 3, 5};
    DATA_BLOB entropy = BlobOf(salt);
    DATA_BLOB otherEntropy = BlobOf(otherSalt);
    LocalBlob protectedBlob;
    Protect(protectedBlob, &entropy);
    EXPECT_EQ(UnprotectError(protectedBlob.Bytes(), &entropy), 0u);
    EXPECT_EQ(UnprotectError(protectedBlob.Bytes(), &otherEntropy), DWORD(ERROR_INVALID_DATA));
    EXPECT_EQ(UnprotectError(protectedBlob.Bytes()), DWORD(ERROR_INVALID_DATA));
}

TEST_F(DataProtection, BadArgumentsAndBadKeyFileAreErrors)
{
    DATA_BLOB in = BlobOf(secret);
    DATA_BLOB out{};
    // Claims four bytes but has no data, which must be refused before anything is read.
    DATA_BLOB missing{4, nullptr};
    SetLastError(0);
    EXPECT_FALSE(CryptProtectData(nullptr, nullptr, nullptr, nullptr, nullptr, 0, &out));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, 0, nullptr));
    EXPECT_FALSE(CryptProtectData(&missing, nullptr, nullptr, nullptr, nullptr, 0, &out));
    EXPECT_FALSE(CryptUnprotectData(&missing, nullptr, nullptr, nullptr, nullptr, 0, &out));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));

    // A damaged key is reported, never silently replaced: data protected
    // under it would be lost.
    std::ofstream(device.Path() / "device.key") << "short";
    EXPECT_FALSE(CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, 0, &out));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_DATA));
    // Still the five bytes of "short", so no new 32-byte key was written over it.
    EXPECT_EQ(std::filesystem::file_size(device.Path() / "device.key"), 5u);
}

}  // namespace
