// Accelerator tables: keys that become commands of a window.
#include <cstdint>
#include <map>
#include <vector>

#include "winbase.h"
#include "winuser.h"

#include "resources/Templates.h"
#include "user/ApiGuard.h"
#include "user/UserLock.h"
#include "user/Window.h"
#include "user/WindowTable.h"

using namespace nimbrel;
using namespace nimbrel::user;

namespace {

// Maps each handle's numeric value to its entries; next feeds the low half of new handles. Both
// are reached only through Tables() and only while UserMutex is held.
struct AcceleratorTables {
    std::map<std::uint64_t, std::vector<ACCEL>> tables;
    std::uint32_t next = 0;
};

// Accelerator handles are numbers of their own range.
constexpr std::uint64_t AcceleratorHandleBase = 0x4143434C00000000ULL;

AcceleratorTables& Tables()
{
    // Made on first use and never deleted, so the tables stay usable while static objects are
    // destroyed at exit.
    static auto* tables = new AcceleratorTables;
    return *tables;
}

// The caller holds UserMutex. The first handle made is 0x4143434C00000001, and since the base is
// not zero, no handle is null.
HACCEL Insert(std::vector<ACCEL> entries)
{
    auto& tables = Tables();
    std::uint64_t value;
    // The counter has 32 bits and can wrap, so values still in use by a live table are skipped.
    do {
        value = AcceleratorHandleBase | ++tables.next;
    } while (tables.tables.count(value));
    tables.tables[value] = std::move(entries);
    return reinterpret_cast<HACCEL>(value);
}

struct Modifiers {
    bool shift, control, alt;
};

bool Held(int key)
{
    // The high bit tells that the key is down; the low bit is a toggle state and must not count.
    return (GetKeyState(key) & 0x8000) != 0;
}

bool Matches(const ACCEL& entry, const MSG& message, const Modifiers& held)
{
    if (entry.fVirt & FVIRTKEY) {
        if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN)
            return false;
        if (entry.key != static_cast<WORD>(message.wParam))
            return false;
        // Modifiers have to agree exactly: an entry with only FCONTROL does not match while Shift
        // is held too.
        return held.shift == ((entry.fVirt & FSHIFT) != 0) && held.control == ((entry.fVirt & FCONTROL) != 0) &&
               held.alt == ((entry.fVirt & FALT) != 0);
    }
    // A character entry matches the typed character.
    if (message.message != WM_CHAR && message.message != WM_SYSCHAR)
        return false;
    // Shift and Control are not compared for characters. Alt is told by the message: an FALT entry
    // needs WM_SYSCHAR, the others WM_CHAR.
    return entry.key == static_cast<WORD>(message.wParam) && ((entry.fVirt & FALT) != 0) == (message.message == WM_SYSCHAR);
}

}  // namespace

HACCEL WINAPI LoadAcceleratorsW(HINSTANCE instance, LPCWSTR name)
{
    return Guarded<HACCEL>(nullptr, [&]() -> HACCEL {
        const HRSRC resource = FindResourceW(instance, name, RT_ACCELERATOR);
        if (!resource)
            return nullptr;
        const HGLOBAL loaded = LoadResource(instance, resource);
        const void* bytes = loaded ? LockResource(loaded) : nullptr;
        // A resource that cannot be loaded or locked ends like a malformed one, with
        // ERROR_INVALID_DATA.
        const auto parsed =
            bytes ? resources::ParseAcceleratorTable(bytes, SizeofResource(instance, resource)) : std::nullopt;
        if (!parsed) {
            SetLastError(ERROR_INVALID_DATA);
            return nullptr;
        }
        std::vector<ACCEL> entries;
        // The mask keeps the low seven flag bits, so 0x89 becomes 0x09, which is FVIRTKEY with
        // FCONTROL.
        for (const auto& accelerator : *parsed)
            entries.push_back(ACCEL{static_cast<BYTE>(accelerator.virt & 0x7F), accelerator.key, accelerator.cmd});
        Lock lock(UserMutex());
        return Insert(std::move(entries));
    });
}

HACCEL WINAPI CreateAcceleratorTableW(LPACCEL accelerators, int count)
{
    return Guarded<HACCEL>(nullptr, [&]() -> HACCEL {
        if (!accelerators || count <= 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        // The entries are copied, so the caller may free its array afterwards.
        std::vector<ACCEL> entries(accelerators, accelerators + count);
        Lock lock(UserMutex());
        return Insert(std::move(entries));
    });
}

BOOL WINAPI DestroyAcceleratorTable(HACCEL table)
{
    Lock lock(UserMutex());
    if (Tables().tables.erase(reinterpret_cast<std::uint64_t>(table)) == 0) {
        SetLastError(ERROR_INVALID_ACCEL_HANDLE);
        return FALSE;
    }
    return TRUE;
}

int WINAPI TranslateAcceleratorW(HWND window, HACCEL table, LPMSG message)
{
    return Guarded<int>(0, [&]() -> int {
        if (!message)
            return 0;
        WORD command = 0;
        const Modifiers held{Held(VK_SHIFT), Held(VK_CONTROL), Held(VK_MENU)};
        {
            // The lock covers only the search. It must be gone before SendMessageW, whose handler
            // may call back into these functions and even destroy the table.
            Lock lock(UserMutex());
            const auto found = WindowTable::Get().Find(window, true);
            if (!found)
                return 0;
            const auto it = Tables().tables.find(reinterpret_cast<std::uint64_t>(table));
            if (it == Tables().tables.end()) {
                SetLastError(ERROR_INVALID_ACCEL_HANDLE);
                return 0;
            }
            // A disabled window (under a modal dialog) takes no commands.
            if (!found->IsEnabledSelf())
                return 0;
            // The first matching entry wins, so the order of the table matters.
            for (const ACCEL& entry : it->second) {
                if (Matches(entry, *message, held)) {
                    command = entry.cmd;
                    break;
                }
            }
        }
        // Zero stands for no match, so an entry with command 0 sends nothing and the caller
        // handles the message as usual.
        if (!command)
            return 0;
        // The high word 1 marks an accelerator as the source: command 100 gives wParam 0x00010064.
        // The handler's result is ignored, as the key counts as used.
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(command, 1), 0);
        return 1;
    });
}
