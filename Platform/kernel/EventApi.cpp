// Events, named or not. Names are shared within the process: a second
// CreateEventW with the same name opens the first event.
#include "winbase.h"

#include <map>
#include <mutex>
#include <string>

#include "kernel/EventObject.h"
#include "kernel/KernelObject.h"
#include "kernel/Unicode.h"

using nimbrel::kernel::EventObject;

namespace {

// The table holds weak references, so a name does not keep its event alive: the event ends with
// its last owner, and the name is then free for a new one.
struct NamedEvents {
    std::mutex mutex;
    std::map<std::u16string, std::weak_ptr<EventObject>> events;
};

NamedEvents& Names()
{
    static NamedEvents* names = new NamedEvents;  // used by threads still running at exit
    return *names;
}

// For an event that already exists, manualReset and initialState are ignored and the event keeps
// its state.
std::shared_ptr<EventObject> OpenOrCreate(LPCWSTR name, bool manualReset, bool initialState, bool& existed)
{
    existed = false;
    if (!name)
        return std::make_shared<EventObject>(manualReset, initialState);
    auto& names = Names();
    std::lock_guard lock(names.mutex);
    std::erase_if(names.events, [](const auto& entry) { return entry.second.expired(); });
    auto& slot = names.events[name];
    // An event's last owner can let go without taking this mutex, so an entry may expire even
    // after the cleanup above; lock() settles it and holds the event for the caller.
    if (auto event = slot.lock()) {
        existed = true;
        return event;
    }
    auto event = std::make_shared<EventObject>(manualReset, initialState);
    slot = event;
    return event;
}

BOOL ChangeEvent(HANDLE handle, bool set)
{
    const auto event = nimbrel::kernel::LookupHandleAs<EventObject>(handle);
    if (!event) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (set)
        event->Set();
    else
        event->Reset();
    return TRUE;
}

}  // namespace

HANDLE WINAPI CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCWSTR name)
{
    if (name && nimbrel::kernel::Length(name) >= MAX_PATH) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return nullptr;
    }
    bool existed = false;
    auto event = OpenOrCreate(name && *name ? name : nullptr, manualReset, initialState, existed);
    HANDLE handle = nimbrel::kernel::InsertHandle(std::move(event));
    // The handle is valid in both cases, so the last error is the caller's only sign that the
    // event existed before. It is set last so that nothing here overwrites it.
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

BOOL WINAPI SetEvent(HANDLE event)
{
    return ChangeEvent(event, true);
}

BOOL WINAPI ResetEvent(HANDLE event)
{
    return ChangeEvent(event, false);
}
