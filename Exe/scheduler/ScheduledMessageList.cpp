#include "scheduler/ScheduledMessageList.h"

#include "app/RegKey.h"
#include "app/framework/WaitCursor.h"

ScheduledMessageList::~ScheduledMessageList() = default;

HRESULT ScheduledMessageList::Reload()
{
    const WaitCursor waiting;
    messages_.clear();
    RegKey parent;
    if (parent.Open(HKEY_CURRENT_USER, ScheduledMessage::ParentPath, KEY_READ) != ERROR_SUCCESS)
        return S_OK;
    for (DWORD index = 0;; ++index) {
        WCHAR name[ScheduledMessage::KeyNameCapacity] = {};
        DWORD length = ScheduledMessage::KeyNameCapacity;
        const LONG result = RegEnumKeyExW(parent.Handle(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
        // A name too long for a key name names no text of ours; the
        // enumeration goes on past it. Any other error ends it, since an
        // error that every further index repeats (a key deleted meanwhile)
        // would otherwise never end the loop.
        if (result == ERROR_MORE_DATA)
            continue;
        if (result != ERROR_SUCCESS)
            break;
        auto message = std::make_unique<ScheduledMessage>();
        if (FAILED(message->Load(name)))
            continue;
        messages_.push_back(std::move(message));
    }
    return S_OK;
}
