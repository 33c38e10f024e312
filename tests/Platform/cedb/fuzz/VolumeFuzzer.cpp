// libFuzzer entry for volume files. The first byte chooses what the rest is:
// even, the bytes of a volume file as they are; odd, a list of messages
// (each a 16-bit length and its bytes) that is sealed into a volume which
// authenticates, so the fuzzer reaches the parsing of volume content.
// Either way the file is mounted and, when that works, read to the end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../VolumeSealer.h"
#include "cedb/KeyDerivation.h"
#include "device/DeviceDirectory.h"
#include "windbase.h"

#include <sodium.h>

namespace {

constexpr char16_t Password[] = u"fuzz";

std::filesystem::path& DeviceFolder()
{
    static std::filesystem::path folder;
    return folder;
}

std::filesystem::path Setup()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "nimbrel-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    DeviceFolder() = pattern;
    std::atexit([] {
        std::error_code error;
        std::filesystem::remove_all(DeviceFolder(), error);
    });
    nimbrel::device::SetDirectory(pattern);
    nimbrel::device::EnsureLayout();
    nimbrel::cedb::SetKeyDerivationCost({crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN});
    return std::filesystem::path(pattern) / "fs" / "fuzz.nbk";
}

std::vector<std::uint8_t> Messages(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::vector<std::uint8_t>> messages;
    std::size_t at = 0;
    while (at + 2 <= size) {
        const std::size_t length = std::min<std::size_t>(data[at] | (data[at + 1] << 8), size - at - 2);
        messages.emplace_back(data + at + 2, data + at + 2 + length);
        at += 2 + length;
    }
    return nimbrel::test::SealVolume(messages, Password);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path file = Setup();
    if (size == 0)
        return 0;
    const std::vector<std::uint8_t> bytes =
        (data[0] & 1) ? Messages(data + 1, size - 1) : std::vector<std::uint8_t>(data + 1, data + size);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    CEGUID guid{};
    CEVOLUMEOPTIONS options{};
    options.wVersion = CEVOLUMEOPTIONS_VERSION;
    options.dwFlags = CEDB_PASSWORD;
    std::char_traits<char16_t>::copy(options.wszPassword, Password, 4);
    char16_t path[] = u"\\fuzz.nbk";
    if (!CeMountDBVolEx(&guid, path, &options, OPEN_EXISTING))
        return 0;
    for (CEOID oid = 1; oid < 4; ++oid) {
        CEOID open = oid;
        const HANDLE database = CeOpenDatabaseInSession(nullptr, &guid, &open, nullptr, nullptr, CEDB_AUTOINCREMENT, nullptr);
        if (database == INVALID_HANDLE_VALUE)
            continue;
        LPBYTE buffer = nullptr;
        DWORD bufferSize = 0;
        WORD count = 0;
        while (CeReadRecordPropsEx(database, CEDB_ALLOWREALLOC, &count, nullptr, &buffer, &bufferSize, nullptr)) {
        }
        CeSeekDatabaseEx(database, CEDB_SEEK_END, 0, 0, nullptr);
        LocalFree(reinterpret_cast<HLOCAL>(buffer));
        CloseHandle(database);
    }
    CeUnmountDBVol(&guid);
    return 0;
}
