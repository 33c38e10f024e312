// RegistryNotifyWindow, RegistryCloseNotification, RegistryNotifyApp and
// RegistryStopNotification: registrations in device.db that the registry
// observer (ChangeObserver.cpp) evaluates after every write.
#include "regext.h"

#include <memory>

#include "kernel/KernelObject.h"
#include "notify/ApiGuard.h"
#include "notify/NotificationHandle.h"
#include "notify/RegistrationStore.h"
#include "registry/KeyPath.h"
#include "registry/OpenKey.h"
#include "registry/Registry.h"

using nimbrel::notify::Condition;
using nimbrel::notify::NotificationKind;
using nimbrel::notify::Registration;
using nimbrel::notify::WatchedValue;

namespace {

// The value that key, subkey and value name name: a predefined root or an
// open key as the base, the subkey's names appended.
HRESULT ResolveWatched(HKEY key, LPCWSTR subKey, LPCWSTR valueName, WatchedValue& watched)
{
    using namespace nimbrel::registry;
    std::u16string base;
    // Predefined roots are tried first, as they need no open key; their base path stays empty.
    if (const auto root = RootOfHandle(key)) {
        watched.root = *root;
    } else {
        // The shared pointer holds the key object while its root and path are copied out.
        std::shared_ptr<const OpenKey> open;
        if (const LONG error = LookupKey(key, open); error != ERROR_SUCCESS)
            return HRESULT_FROM_WIN32(error);
        watched.root = open->Key().root;
        base = open->Key().path;
    }
    KeyPath path;
    if (KeyPath::Parse(TextOf(subKey), path) != ERROR_SUCCESS || CheckValueName(TextOf(valueName)) != ERROR_SUCCESS)
        return E_INVALIDARG;
    watched.keyPath = base;
    // The separator is added only when something precedes it: base "A" with names "B" and "C"
    // gives "A\B\C", and a predefined root gives "B\C" without a leading backslash.
    for (const auto& name : path.Names())
        watched.keyPath += (watched.keyPath.empty() ? u"" : u"\\") + name;
    watched.valueName = TextOf(valueName);
    return S_OK;
}

// A value that is missing or cannot be read counts as not text, so its target is taken as a DWORD.
// The type is sampled at registration, and a later change of type does not convert the stored
// target.
bool ValueIsText(const WatchedValue& watched)
{
    nimbrel::registry::RegistryValue value;
    if (nimbrel::registry::GetValue(watched.root, watched.keyPath, watched.valueName, value) != ERROR_SUCCESS)
        return false;
    return value.type == REG_SZ || value.type == REG_EXPAND_SZ;
}

// The watched value and the condition of a new registration.
HRESULT Prepare(HKEY key, LPCWSTR subKey, LPCWSTR valueName, const NOTIFICATIONCONDITION* condition,
    Registration& registration)
{
    // Must come first: the look-up of the value's type below uses the path resolved here.
    if (const HRESULT result = ResolveWatched(key, subKey, valueName, registration.watched); FAILED(result))
        return result;
    // Without a condition the registration keeps the one it was constructed with.
    if (!condition)
        return S_OK;
    // Built in a local so that a rejected condition never reaches the registration.
    Condition stored;
    if (const HRESULT result = Condition::FromPlatform(*condition, ValueIsText(registration.watched), stored);
        FAILED(result))
        return result;
    registration.condition = std::move(stored);
    return S_OK;
}

// Null and empty mean the same here: delivery treats an empty class or title as "any", and both
// empty as no window to post to.
std::u16string TextOrEmpty(LPCWSTR text)
{
    return text ? std::u16string(text) : std::u16string();
}

}  // namespace

HRESULT WINAPI RegistryNotifyWindow(HKEY key, LPCWSTR subKey, LPCWSTR valueName, HWND window, UINT message,
    DWORD userData, NOTIFICATIONCONDITION* condition, HREGNOTIFY* notify)
{
    // The handle is written through notify only after everything else has succeeded, so on failure
    // the caller's variable is unchanged.
    if (!window || !notify)
        return E_INVALIDARG;
    return nimbrel::notify::GuardedResult([&]() -> HRESULT {
        Registration registration;
        registration.kind = NotificationKind::Window;
        if (const HRESULT result = Prepare(key, subKey, valueName, condition, registration); FAILED(result))
            return result;
        // Stored as an integer by way of uintptr_t; Deliver reverses the same casts to get the
        // window back.
        registration.window = static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(window));
        registration.message = message;
        registration.userData = userData;
        // Set for window registrations only; RegistryNotifyApp leaves the owner alone.
        registration.owner = nimbrel::notify::CurrentProcessStamp();
        // Comes before the handle is made, because the handle wraps the id of the stored
        // registration.
        nimbrel::notify::AddRegistration(registration);
        // If the handle cannot be created, nobody could close the registration, so it is taken out
        // again. The rethrow lets GuardedResult turn the exception into the error code.
        try {
            auto handle = std::make_shared<nimbrel::notify::NotificationHandle>(registration.id);
            *notify = static_cast<HREGNOTIFY>(nimbrel::kernel::InsertHandle(std::move(handle)));
        } catch (...) {
            nimbrel::notify::RemoveRegistration(registration.id);
            throw;
        }
        return S_OK;
    });
}

HRESULT WINAPI RegistryCloseNotification(HREGNOTIFY notify)
{
    using nimbrel::notify::NotificationHandle;
    // The pointer obtained here keeps the object alive after RemoveHandle, and its registration id
    // is still needed below.
    const auto handle = nimbrel::kernel::LookupHandleAs<NotificationHandle>(notify);
    if (!handle)
        return HRESULT_FROM_WIN32(ERROR_INVALID_HANDLE);
    // The handle goes before the stored registration does, so it is gone even when device.db then
    // fails.
    nimbrel::kernel::RemoveHandle(notify);
    // The stored id is used only on the device the handle belongs to; otherwise closing the handle
    // is all there is to do, and that succeeds.
    if (!handle->OnCurrentDevice())
        return S_OK;
    return nimbrel::notify::GuardedResult([&]() -> HRESULT {
        nimbrel::notify::RemoveRegistration(handle->Registration());
        return S_OK;
    });
}

HRESULT WINAPI RegistryNotifyApp(HKEY key, LPCWSTR subKey, LPCWSTR valueName, LPCWSTR name, LPCWSTR application,
    LPCWSTR className, LPCWSTR windowName, UINT message, DWORD flags, NOTIFICATIONCONDITION* condition)
{
    // The name is required because it is the key by which RegistryStopNotification finds the
    // registration. Any flag other than RNAF_NONAMEONCMDLINE is refused.
    if (!name || !*name || !application || !*application || (flags & ~RNAF_NONAMEONCMDLINE))
        return E_INVALIDARG;
    return nimbrel::notify::GuardedResult([&]() -> HRESULT {
        Registration registration;
        registration.kind = NotificationKind::App;
        if (const HRESULT result = Prepare(key, subKey, valueName, condition, registration); FAILED(result))
            return result;
        registration.name = name;
        registration.program = application;
        registration.className = TextOrEmpty(className);
        registration.windowName = TextOrEmpty(windowName);
        registration.message = message;
        registration.flags = flags;
        // The store answers with a Win32 code: 0 becomes S_OK, anything else a failure HRESULT.
        return HRESULT_FROM_WIN32(nimbrel::notify::AddRegistration(registration));
    });
}

// Works by name rather than by handle, so the caller need not have kept anything from
// RegistryNotifyApp. A name with no registration gives ERROR_NOT_FOUND as an HRESULT.
HRESULT WINAPI RegistryStopNotification(LPCWSTR name)
{
    if (!name || !*name)
        return E_INVALIDARG;
    return nimbrel::notify::GuardedResult([&]() -> HRESULT {
        if (!nimbrel::notify::RemoveNamedRegistration(name))
            return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
        return S_OK;
    });
}
