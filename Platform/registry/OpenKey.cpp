/*
 * Connects registry handles with keys in the store and the rights they were opened with. LookupKey
 * answers for the predefined roots directly and finds other keys in the kernel's handle table,
 * which InsertKey fills and CloseKey empties. Each OpenKey records the device generation at
 * opening, which LookupKey compares with the current one.
 */
#include "registry/OpenKey.h"

#include "winreg.h"

#include "device/DeviceDirectory.h"

namespace nimbrel::registry {
namespace {

constexpr DWORD GenericRead = 0x80000000;
constexpr DWORD GenericWrite = 0x40000000;
constexpr DWORD GenericExecute = 0x20000000;
constexpr DWORD GenericAll = 0x10000000;
constexpr DWORD MaximumAllowed = 0x02000000;

}  // namespace

OpenKey::OpenKey(KeyRef key, DWORD access)
    : key_(std::move(key)), access_(KeyRights(access)), generation_(device::Generation())
{
}

bool OpenKey::OnCurrentDevice() const
{
    return generation_ == device::Generation();
}

DWORD OpenKey::KeyRights(DWORD access)
{
    // Specific rights pass through and generic bits are replaced: GenericRead with KEY_SET_VALUE
    // becomes KEY_READ with KEY_SET_VALUE.
    DWORD rights = access & ~(GenericRead | GenericWrite | GenericExecute | GenericAll | MaximumAllowed);
    if (access & (GenericRead | GenericExecute))
        rights |= KEY_READ;
    if (access & GenericWrite)
        rights |= KEY_WRITE;
    if (access & (GenericAll | MaximumAllowed))
        rights |= KEY_ALL_ACCESS;
    return rights;
}

LONG LookupKey(HKEY handle, std::shared_ptr<const OpenKey>& key)
{
    if (const auto root = RootOfHandle(handle)) {
        // Made anew for each lookup, so a root belongs to the current device.
        key = std::make_shared<const OpenKey>(RootKey(*root), KEY_ALL_ACCESS);
        return ERROR_SUCCESS;
    }
    auto found = kernel::LookupHandleAs<OpenKey>(handle);
    if (!found)
        return ERROR_INVALID_HANDLE;
    // A row id from another device could match an unrelated key in this one's store.
    if (!found->OnCurrentDevice())
        return ERROR_KEY_DELETED;
    key = std::move(found);
    return ERROR_SUCCESS;
}

HKEY InsertKey(KeyRef key, DWORD access)
{
    return static_cast<HKEY>(kernel::InsertHandle(std::make_shared<OpenKey>(std::move(key), access)));
}

LONG CloseKey(HKEY handle)
{
    if (RootOfHandle(handle))
        return ERROR_SUCCESS;
    // Only an open key may be closed here; a file or thread handle stays.
    if (!kernel::LookupHandleAs<OpenKey>(handle) || !kernel::RemoveHandle(handle))
        return ERROR_INVALID_HANDLE;
    return ERROR_SUCCESS;
}

}  // namespace nimbrel::registry
