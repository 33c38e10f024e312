// The platform notification on the missed-call count: whenever the count
// rises above 0, the platform sends the message to the window found by its
// class and title, or starts the program with the notification's name on its
// command line when there is no such window.
#include "Exports.h"

#include "regext.h"
#include "strsafe.h"
#include "snapi.h"

namespace {

// The longest class name and title the registration takes, terminator
// included.
constexpr int NameCapacity = 80;

using ReadWindowText = int(WINAPI*)(HWND window, LPWSTR text, int capacity);

// A class name or title that fits the registration. One that would be cut
// short names a window that does not exist, and the platform would start a
// second program instead of telling the running one; so the text is read
// with room for one more character, to tell.
bool ReadWholeText(ReadWindowText read, HWND window, WCHAR (&text)[NameCapacity])
{
    WCHAR whole[NameCapacity + 1] = {};
    const int length = read(window, whole, NameCapacity + 1);
    if (length <= 0 || length >= NameCapacity)
        return false;
    StringCchCopyW(text, NameCapacity, whole);
    return true;
}

}  // namespace

HRESULT WINAPI RegisterMissedCallNotification(LPCWSTR name, HWND window, UINT message)
{
    WCHAR program[MAX_PATH] = {};
    if (const HRESULT result = GetQuotedModulePath(program, MAX_PATH); FAILED(result))
        return result;

    WCHAR className[NameCapacity] = {};
    WCHAR title[NameCapacity] = {};
    if (!ReadWholeText(GetClassNameW, window, className) || !ReadWholeText(GetWindowTextW, window, title))
        return E_FAIL;

    // A registration of the same name would refuse the new one. The earlier
    // one is removed only once the window is known to be fit for the new one.
    RegistryStopNotification(name);

    NOTIFICATIONCONDITION condition{};
    condition.ctComparisonType = REG_CT_GREATER;
    condition.dwMask = 0xFFFFFFFF;
    condition.TargetValue.dw = 0;
    return RegistryNotifyApp(SN_PHONEMISSEDCALLS_ROOT, SN_PHONEMISSEDCALLS_PATH, SN_PHONEMISSEDCALLS_VALUE, name,
        program, className, title, message, 0, &condition);
}

HRESULT WINAPI UnregisterMissedCallNotification(LPCWSTR name)
{
    return RegistryStopNotification(name);
}
