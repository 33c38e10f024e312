// ShellExecuteEx: a web address goes to the browser, a file of the device to
// the application for it. The platform's applications are not programs of
// their own here: each request is recorded in device.db, where
// `nimbrel-device requests` and tests read it.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "shellapi.h"
#include "windows.h"

#include "device/Requests.h"
#include "kernel/DevicePath.h"
#include "kernel/Unicode.h"
#include "user/ApiGuard.h"

using namespace nimbrel;

namespace {

// hInstApp after a success: any value above 32.
const HINSTANCE Succeeded = reinterpret_cast<HINSTANCE>(static_cast<ULONG_PTR>(33));

char16_t AsciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (AsciiLower(text[i]) != AsciiLower(prefix[i]))
            return false;
    }
    return true;
}

bool IsWebAddress(std::u16string_view file)
{
    return StartsWithNoCase(file, u"http://") || StartsWithNoCase(file, u"https://");
}

// "mailto:x", "tel:123": an address of some other scheme, which no
// application of the device opens. A single letter before the colon is not
// a scheme.
bool HasOtherScheme(std::u16string_view file)
{
    const std::size_t colon = file.find(u':');
    if (colon == std::u16string_view::npos || colon < 2)
        return false;
    for (std::size_t i = 0; i < colon; ++i) {
        const char16_t c = AsciiLower(file[i]);
        const bool allowed = (c >= u'a' && c <= u'z') || (i > 0 && ((c >= u'0' && c <= u'9') || c == u'+' ||
                                                                      c == u'-' || c == u'.'));
        if (!allowed)
            return false;
    }
    return true;
}

bool IsOpenVerb(LPCWSTR verb)
{
    if (!verb || !*verb)
        return true;
    const std::u16string_view text(verb);
    return text.size() == 4 && StartsWithNoCase(text, u"open");
}

BOOL Fail(LPSHELLEXECUTEINFO info, DWORD error, int code)
{
    info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<ULONG_PTR>(code));
    SetLastError(error);
    return FALSE;
}

// A file name without a leading separator is taken from lpDirectory.
std::u16string DevicePathOf(LPCWSTR file, LPCWSTR directory)
{
    const std::u16string_view name(file);
    if (name.front() == u'\\' || name.front() == u'/' || !directory || !*directory)
        return std::u16string(name);
    std::u16string path(directory);
    if (path.back() != u'\\' && path.back() != u'/')
        path += u'\\';
    path += name;
    return path;
}

nlohmann::json FieldsOf(const SHELLEXECUTEINFO& info)
{
    return {
        {"fMask", info.fMask},
        {"hwnd", static_cast<std::uint64_t>(reinterpret_cast<ULONG_PTR>(info.hwnd))},
        {"lpVerb", kernel::ToUtf8(info.lpVerb)},
        {"lpFile", kernel::ToUtf8(info.lpFile)},
        {"lpParameters", kernel::ToUtf8(info.lpParameters)},
        {"lpDirectory", kernel::ToUtf8(info.lpDirectory)},
        {"nShow", info.nShow},
    };
}

}  // namespace

BOOL WINAPI ShellExecuteEx(LPSHELLEXECUTEINFO info)
{
    return user::Guarded<BOOL>(FALSE, [&]() -> BOOL {
        if (!info || info->cbSize != sizeof(SHELLEXECUTEINFO)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        info->hInstApp = nullptr;
        info->hProcess = nullptr;  // the request is handed over; no process to wait for
        if (!IsOpenVerb(info->lpVerb))
            return Fail(info, ERROR_NO_ASSOCIATION, SE_ERR_NOASSOC);
        if (!info->lpFile || !*info->lpFile)
            return Fail(info, ERROR_FILE_NOT_FOUND, SE_ERR_FNF);

        const std::u16string_view file(info->lpFile);
        const char* kind = "browse";
        if (!IsWebAddress(file)) {
            if (HasOtherScheme(file))
                return Fail(info, ERROR_NO_ASSOCIATION, SE_ERR_NOASSOC);
            std::filesystem::path host;
            const DWORD mapped = kernel::DevicePathToHost(DevicePathOf(info->lpFile, info->lpDirectory).c_str(), host);
            if (mapped != ERROR_SUCCESS)
                return Fail(info, mapped, SE_ERR_PNF);
            std::error_code error;
            if (!std::filesystem::is_regular_file(host, error))
                return Fail(info, ERROR_FILE_NOT_FOUND, SE_ERR_FNF);
            kind = "open";
        }
        // FIXME: with a display attached the browser's or the viewer's screen
        // opens for the request; the platform has no such screens yet.
        device::RecordRequest(kind, FieldsOf(*info));
        info->hInstApp = Succeeded;
        return TRUE;
    });
}
