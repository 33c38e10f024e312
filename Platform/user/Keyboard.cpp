/*
 * Turns injected keys into queued messages or hot key posts, and keeps the key state twice: as
 * injected and as taken from a queue. InjectKey picks the receiving queue, offers the key to the
 * hot keys, and queues it only if none took it. NoteKeyTaken later updates the second state, and
 * FilterKey offers a taken key to the filters. All of this state belongs to the process and is
 * guarded by the user lock, which is released before filters run.
 */
#include "user/Keyboard.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "user/MessageDelivery.h"
#include "user/ThreadQueue.h"
#include "user/WindowTable.h"

namespace nimbrel::user {
namespace {

struct HotKey {
    HWND hwnd;
    int id;
    UINT modifiers;
    UINT virtualKey;
};

struct KeyboardState {
    std::array<bool, 256> asyncDown{};  // as injected
    std::array<bool, 256> down{};       // as taken from the queues
    std::array<bool, 256> toggled{};
    std::vector<HotKey> hotKeys;
    std::vector<std::pair<int, std::shared_ptr<const KeyFilter>>> filters;
    int nextFilter = 1;
};

KeyboardState& State()
{
    static auto* state = new KeyboardState;
    return *state;
}

// A key is recorded only under the code it was injected with, so the generic, left and right codes
// are checked together.
bool IsModifierDown(const std::array<bool, 256>& keys, UINT generic, UINT left, UINT right)
{
    return keys[generic] || keys[left] || keys[right];
}

// Uses the injected state because hot keys are matched at injection, when the receiving thread may
// not have taken the earlier keys yet.
UINT CurrentModifiers(const KeyboardState& state)
{
    UINT modifiers = 0;
    if (IsModifierDown(state.asyncDown, VK_MENU, VK_LMENU, VK_RMENU))
        modifiers |= MOD_ALT;
    if (IsModifierDown(state.asyncDown, VK_CONTROL, VK_LCONTROL, VK_RCONTROL))
        modifiers |= MOD_CONTROL;
    if (IsModifierDown(state.asyncDown, VK_SHIFT, VK_LSHIFT, VK_RSHIFT))
        modifiers |= MOD_SHIFT;
    if (state.asyncDown[VK_LWIN] || state.asyncDown[VK_RWIN])
        modifiers |= MOD_WIN;
    return modifiers;
}

// A hot key turns the key into WM_HOTKEY for its window; true when one did.
bool DeliverHotKey(Lock& lock, KeyboardState& state, UINT virtualKey, bool down)
{
    const UINT modifiers = CurrentModifiers(state);
    for (const auto& hotKey : state.hotKeys) {
        if (hotKey.virtualKey != virtualKey)
            continue;
        // The key itself may be a modifier (the Home key is the Windows key).
        const UINT wanted = hotKey.modifiers & (MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN);
        UINT held = modifiers;
        // When the Windows key is released it is still recorded as down, so its own bit is
        // dropped. Otherwise a hot key on it without modifiers would match the press but not the
        // release.
        if (virtualKey == VK_LWIN || virtualKey == VK_RWIN)
            held &= ~MOD_WIN;
        if (wanted != held)
            continue;
        // A release without MOD_KEYUP posts nothing, yet it still counts as consumed and stays out
        // of the input queue.
        if (down || (hotKey.modifiers & MOD_KEYUP)) {
            // The low word reports the modifiers and the high word the key: releasing Ctrl+A
            // (MOD_CONTROL 2, MOD_KEYUP 0x1000, key 0x41) gives 0x00411002.
            const UINT reported = wanted | (down ? 0 : MOD_KEYUP);
            PostLocked(lock, hotKey.hwnd, WM_HOTKEY, static_cast<WPARAM>(hotKey.id),
                MAKELPARAM(reported, virtualKey));
        }
        return true;
    }
    return false;
}

LPARAM KeyData(UINT virtualKey, bool down)
{
    // The virtual key stands in the scan code bits, 16 to 23, and bit 0 is a repeat count of 1. A
    // release also sets bits 30 and 31: key 0x41 gives 0x00410001 down and 0xC0410001 up.
    const auto scan = static_cast<LPARAM>(virtualKey & 0xFF) << 16;
    LPARAM data = 1 | scan;
    if (!down)
        data |= (LPARAM(1) << 30) | (LPARAM(1) << 31);
    return data;
}

}  // namespace

std::shared_ptr<ThreadQueue> InputQueue(Lock& lock)
{
    (void)lock;
    auto& table = WindowTable::Get();
    // A front window whose queue is no longer alive is passed over, so the keys go to the first
    // top-level window with a live one.
    if (auto front = table.Find(table.foreground); front && front->queue->alive)
        return front->queue;
    for (HWND hwnd : table.TopLevel()) {
        if (auto window = table.Find(hwnd); window && window->queue->alive)
            return window->queue;
    }
    return nullptr;
}

bool InjectKey(UINT virtualKey, bool down)
{
    if (virtualKey == 0 || virtualKey > 0xFE)
        return false;
    Lock lock(UserMutex());
    auto& state = State();
    const auto queue = InputQueue(lock);
    // Nothing is recorded for a key that no thread can receive, so asyncDown stays as it was.
    if (!queue)
        return false;
    const bool consumed = DeliverHotKey(lock, state, virtualKey, down);
    // Recorded after the hot key match, which needs the modifiers held before this key, and even
    // when a hot key took it, so that later matches and GetAsyncKeyState see it.
    state.asyncDown[virtualKey] = down;
    if (consumed)
        return true;
    queue->input.push_back(MSG{nullptr, static_cast<UINT>(down ? WM_KEYDOWN : WM_KEYUP), virtualKey,
        KeyData(virtualKey, down), TickCount(), POINT{0, 0}});
    queue->Wake();
    return true;
}

bool PressKey(UINT virtualKey)
{
    // Each half takes the lock and picks its queue anew; a press that fails sends no release.
    return InjectKey(virtualKey, true) && InjectKey(virtualKey, false);
}

bool InjectText(std::u16string_view text)
{
    Lock lock(UserMutex());
    const auto queue = InputQueue(lock);
    if (!queue)
        return false;
    // The lock is held for the whole text, so no other injected key lands between its characters.
    // A character outside the basic plane becomes two messages, one for each UTF-16 unit.
    for (char16_t c : text)
        queue->input.push_back(MSG{nullptr, WM_CHAR, c, 1, TickCount(), POINT{0, 0}});
    queue->Wake();
    return true;
}

int AddKeyFilter(KeyFilter filter)
{
    Lock lock(UserMutex());
    auto& state = State();
    const int cookie = state.nextFilter++;
    state.filters.emplace_back(cookie, std::make_shared<const KeyFilter>(std::move(filter)));
    return cookie;
}

void RemoveKeyFilter(int cookie)
{
    Lock lock(UserMutex());
    std::erase_if(State().filters, [cookie](const auto& entry) { return entry.first == cookie; });
}

bool FilterKey(const MSG& message)
{
    // The filters are copied so that they can run without the lock. A filter may remove itself
    // while it runs, since the shared pointer keeps it alive; one removed by another thread
    // meanwhile may still run once.
    std::vector<std::shared_ptr<const KeyFilter>> filters;
    {
        Lock lock(UserMutex());
        for (const auto& [cookie, filter] : State().filters)
            filters.push_back(filter);
    }
    // Stops at the first filter that returns true; those added later do not see a consumed key.
    return std::any_of(filters.begin(), filters.end(), [&](const auto& filter) { return (*filter)(message); });
}

void NoteKeyTaken(Lock& lock, const MSG& message)
{
    (void)lock;
    auto& state = State();
    const auto key = static_cast<std::size_t>(message.wParam & 0xFF);
    if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) {
        // Repeated presses of a held key do not flip the toggle: down, down, up, down flips it
        // twice and leaves it as it began.
        if (!state.down[key])
            state.toggled[key] = !state.toggled[key];
        state.down[key] = true;
    } else if (message.message == WM_KEYUP || message.message == WM_SYSKEYUP) {
        state.down[key] = false;
    }
}

char16_t CharacterOfKey(UINT virtualKey, bool shift)
{
    if (virtualKey >= '0' && virtualKey <= '9')
        return static_cast<char16_t>(virtualKey);
    // Shift affects letters only: key 0x41 gives 'a' (0x61) without it and 'A' with it, while a
    // digit key gives its digit either way.
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return static_cast<char16_t>(shift ? virtualKey : virtualKey - 'A' + 'a');
    if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9)
        return static_cast<char16_t>(u'0' + (virtualKey - VK_NUMPAD0));
    switch (virtualKey) {
    case VK_SPACE: return u' ';
    case VK_TSTAR:
    case VK_MULTIPLY: return u'*';
    case VK_TPOUND: return u'#';
    case VK_ADD: return u'+';
    case VK_SUBTRACT: return u'-';
    case VK_DECIMAL: return u'.';
    case VK_DIVIDE: return u'/';
    case VK_RETURN: return u'\r';
    case VK_ESCAPE: return 0x1B;
    case VK_BACK: return u'\b';
    case VK_TAB: return u'\t';
    default: return 0;
    }
}

void ForgetHotKeys(Lock& lock, HWND hwnd)
{
    (void)lock;
    // Left in the list, these would go on consuming keys and blocking their combinations for other
    // windows.
    std::erase_if(State().hotKeys, [hwnd](const HotKey& hotKey) { return hotKey.hwnd == hwnd; });
}

}  // namespace nimbrel::user

using namespace nimbrel::user;

SHORT WINAPI GetKeyState(int virtualKey)
{
    if (virtualKey <= 0 || virtualKey > 0xFF)
        return 0;
    Lock lock(UserMutex());
    const auto& state = State();
    SHORT result = 0;
    // The top bit makes the result negative while the key is down; bit 0 is the toggle. A key
    // still waiting in the queue does not show here yet.
    if (state.down[static_cast<std::size_t>(virtualKey)])
        result = static_cast<SHORT>(0x8000);
    if (state.toggled[static_cast<std::size_t>(virtualKey)])
        result |= 1;
    return result;
}

SHORT WINAPI GetAsyncKeyState(int virtualKey)
{
    if (virtualKey <= 0 || virtualKey > 0xFF)
        return 0;
    Lock lock(UserMutex());
    // Changes at injection, even while the key's message is still queued.
    return State().asyncDown[static_cast<std::size_t>(virtualKey)] ? static_cast<SHORT>(0x8000) : 0;
}

BOOL WINAPI RegisterHotKey(HWND window, int id, UINT modifiers, UINT virtualKey)
{
    Lock lock(UserMutex());
    if (!WindowTable::Get().Find(window, true))
        return FALSE;
    if (virtualKey == 0 || virtualKey > 0xFE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto& hotKeys = State().hotKeys;
    // MOD_KEYUP is left out, so a new hot key that differs from another only in that flag is
    // refused as already registered.
    const UINT combination = modifiers & (MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN);
    for (auto& hotKey : hotKeys) {
        if (hotKey.hwnd == window && hotKey.id == id) {
            hotKey.modifiers = modifiers;
            hotKey.virtualKey = virtualKey;
            return TRUE;
        }
        if (hotKey.virtualKey == virtualKey &&
            (hotKey.modifiers & (MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN)) == combination) {
            SetLastError(ERROR_HOTKEY_ALREADY_REGISTERED);
            return FALSE;
        }
    }
    hotKeys.push_back(HotKey{window, id, modifiers, virtualKey});
    return TRUE;
}

BOOL WINAPI UnregisterHotKey(HWND window, int id)
{
    Lock lock(UserMutex());
    auto& hotKeys = State().hotKeys;
    const auto it = std::find_if(
        hotKeys.begin(), hotKeys.end(), [&](const HotKey& hotKey) { return hotKey.hwnd == window && hotKey.id == id; });
    if (it == hotKeys.end()) {
        SetLastError(ERROR_HOTKEY_NOT_REGISTERED);
        return FALSE;
    }
    hotKeys.erase(it);
    return TRUE;
}
