// SystemParametersInfoW and GetVersionExW from the device configuration
// (platform.type, os.version, os.build).
#include "winbase.h"

#include <charconv>
#include <string>

#include "device/Config.h"
#include "device/DeviceError.h"
#include "kernel/Unicode.h"

namespace {

BOOL Fail(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

// "5.1" gives 5 and 1; a part that is missing or not a number gives 0.
void ParseVersion(const std::string& text, DWORD& major, DWORD& minor)
{
    // Both start at 0 because from_chars leaves its target unchanged when it finds no number.
    major = 0;
    minor = 0;
    const char* end = text.data() + text.size();
    const auto first = std::from_chars(text.data(), end, major);
    // "6" ends here with minor 0, since no dot follows the number; the pointer is compared with
    // the end before it is read.
    if (first.ec != std::errc() || first.ptr == end || *first.ptr != '.')
        return;
    // The result is not checked: "5.x" keeps minor 0, and in "5.2.3" parsing stops at the second
    // dot and gives 2.
    std::from_chars(first.ptr + 1, end, minor);
}

BOOL GetPlatformType(UINT bufferBytes, PVOID buffer)
{
    if (!buffer)
        return Fail(ERROR_INVALID_PARAMETER);
    const std::u16string type = nimbrel::kernel::FromUtf8(nimbrel::device::GetConfig("platform.type"));
    // The caller's size is in bytes, not characters: a text of five units needs (5 + 1) * 2 = 12
    // bytes with its terminator.
    const std::size_t needed = (type.size() + 1) * sizeof(WCHAR);
    if (bufferBytes < needed)
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    auto* text = static_cast<WCHAR*>(buffer);
    std::copy(type.begin(), type.end(), text);
    text[type.size()] = 0;
    return TRUE;
}

}  // namespace

BOOL WINAPI SystemParametersInfoW(UINT action, UINT param, PVOID data, UINT)
{
    // GetPlatformType reads the configuration, which can throw DeviceError; it is turned into an
    // error code here so that it does not leave the API call.
    try {
        switch (action) {
        case SPI_GETPLATFORMTYPE:
            return GetPlatformType(param, data);
        default:
            return Fail(ERROR_INVALID_PARAMETER);
        }
    } catch (const nimbrel::device::DeviceError&) {
        return Fail(ERROR_GEN_FAILURE);
    }
}

BOOL WINAPI GetVersionExW(LPOSVERSIONINFOW versionInformation)
{
    if (!versionInformation)
        return Fail(ERROR_INVALID_PARAMETER);
    // The size must match exactly, so a larger structure is refused as well as a smaller one.
    if (versionInformation->dwOSVersionInfoSize != sizeof(OSVERSIONINFOW))
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    try {
        DWORD major = 0;
        DWORD minor = 0;
        ParseVersion(nimbrel::device::GetConfig("os.version"), major, minor);
        // Both configuration values are read before the first field is written, so a DeviceError
        // leaves the caller's structure as it was.
        const long long build = nimbrel::device::GetConfigInt("os.build");
        versionInformation->dwMajorVersion = major;
        versionInformation->dwMinorVersion = minor;
        versionInformation->dwBuildNumber = static_cast<DWORD>(build);
        versionInformation->dwPlatformId = VER_PLATFORM_WIN32_CE;
        versionInformation->szCSDVersion[0] = 0;
        return TRUE;
    } catch (const nimbrel::device::DeviceError&) {
        return Fail(ERROR_GEN_FAILURE);
    }
}
