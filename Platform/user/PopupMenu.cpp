// Pop-up menus on the phone: a window over the client area for each open
// level, run by the keypad in a loop of its own while every other window
// of the thread keeps working.
#include <algorithm>
#include <optional>

#include "winbase.h"
#include "wingdi.h"
#include "winuser.h"

#include "gdi/DeviceMetrics.h"
#include "user/ApiGuard.h"
#include "user/Frame.h"
#include "user/Menu.h"
#include "user/MessageRetrieval.h"
#include "user/PopupMenuState.h"
#include "user/ThreadQueue.h"
#include "user/UserLock.h"
#include "user/Window.h"
#include "user/WindowTable.h"

using namespace nimbrel;
using namespace nimbrel::user;

namespace {

// One open menu and the window that shows it. selected is an index into the menu's items,
// separators counted, or -1 when no item can be selected.
struct Level {
    HMENU menu = nullptr;
    HWND window = nullptr;
    int selected = -1;
};

// The state of the open menu. The last entry of levels is the innermost menu, the one the keypad
// works on. Setting done ends RunMenuLoop, and chosen stays 0 unless Choose recorded a command, so
// 0 means the menu was dismissed. queue is kept so that EndMenu can wake the thread that runs the
// loop.
struct Session {
    std::shared_ptr<ThreadQueue> queue;
    HWND owner = nullptr;
    std::vector<Level> levels;
    bool done = false;
    UINT chosen = 0;
};

// One pop-up menu is open at a time; every member needs the user lock.
std::optional<Session>& Current()
{
    // Allocated once and never freed, so the reference stays valid even while statics are
    // destroyed at process exit.
    static auto* session = new std::optional<Session>;
    return *session;
}

MenuItemView ViewOf(const MenuItem& item)
{
    MenuItemView view;
    view.separator = (item.flags & MF_SEPARATOR) != 0;
    view.popup = item.popup;
    // A pop-up item or a separator carries no command, so its id is reported as 0, the same value
    // that Session::chosen uses for nothing chosen.
    view.id = (item.popup || view.separator) ? 0 : static_cast<UINT>(item.id);
    view.text = item.text;
    view.enabled = !(item.flags & (MF_GRAYED | MF_DISABLED));
    view.checked = (item.flags & MF_CHECKED) != 0;
    return view;
}

// Copies the items, so callers can measure, draw or search them after they release the user lock,
// which must be held here. An unknown handle gives an empty list.
std::vector<MenuItemView> ItemsLocked(HMENU menu)
{
    std::vector<MenuItemView> views;
    if (const Menu* found = MenuTable::Get().Find(menu)) {
        for (const auto& item : found->items)
            views.push_back(ViewOf(item));
    }
    return views;
}

int Scaled(int pixels)
{
    return gdi::ScaleToScreen(pixels);
}

struct Metrics {
    int itemHeight;
    int separatorHeight;
    int numberWidth;
    int arrowWidth;
    int margin;
};

// The results depend on the font selected into dc. PlaceLevel, PaintLevel and ItemAt all select
// SYSTEM_FONT first; with different fonts, the window size, the drawn rows and the tapped rows
// would no longer agree.
Metrics MeasureMetrics(HDC dc)
{
    TEXTMETRICW text{};
    GetTextMetricsW(dc, &text);
    SIZE number{};
    GetTextExtentPoint32W(dc, u"9 ", 2, &number);
    return Metrics{text.tmHeight + Scaled(6), Scaled(5), number.cx, Scaled(10), Scaled(4)};
}

int ItemHeight(const Metrics& metrics, const MenuItemView& item)
{
    return item.separator ? metrics.separatorHeight : metrics.itemHeight;
}

// The position and size of a level's window, from the anchor point and the
// alignment flags, kept inside the frame's client area.
RECT PlaceLevel(const std::vector<MenuItemView>& items, int x, int y, UINT flags)
{
    const HDC dc = GetDC(nullptr);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    const Metrics metrics = MeasureMetrics(dc);
    int width = Scaled(80);
    // Room for the frame above and below the rows. The first row starts at Scaled(1) in PaintLevel
    // and ItemAt, so these three places must change together.
    int height = 2 * Scaled(1);
    for (const auto& item : items) {
        SIZE text{};
        GetTextExtentPoint32W(dc, item.text.c_str(), static_cast<int>(item.text.size()), &text);
        // The parts that PaintLevel lays out from left to right: margin, number, a gap that also
        // holds the check mark, text, and the column of the pop-up arrow. The second margin covers
        // the pixel that each side loses to the frame.
        width = std::max(
            width, 2 * metrics.margin + metrics.numberWidth + static_cast<int>(text.cx) + 2 * metrics.arrowWidth);
        height += ItemHeight(metrics, item);
    }
    ReleaseDC(nullptr, dc);
    const RECT client = FrameClientArea();
    // The size is cut to the client area before the position is worked out. This keeps the upper
    // bounds of the clamps below from falling under the lower ones, which std::clamp does not
    // allow.
    width = std::min<int>(width, client.right - client.left);
    height = std::min<int>(height, client.bottom - client.top);
    int left = x;
    // TPM_LEFTALIGN and TPM_TOPALIGN are zero, so they cannot be tested as bits; they are what
    // remains when neither other flag is set.
    if (flags & TPM_CENTERALIGN)
        left = x - width / 2;
    else if (flags & TPM_RIGHTALIGN)
        left = x - width;
    int top = y;
    if (flags & TPM_VCENTERALIGN)
        top = y - height / 2;
    else if (flags & TPM_BOTTOMALIGN)
        top = y - height;
    // Moves a window that would stick out back inside. In a client area from 0 to 240, a window
    // 100 wide anchored at 200 is limited to 140 and so ends exactly at 240.
    left = std::clamp<int>(left, client.left, client.right - width);
    top = std::clamp<int>(top, client.top, client.bottom - height);
    return RECT{left, top, left + width, top + height};
}

// Copies the items and the selection of the level that hwnd shows under the lock, then draws from
// the copies without it.
void PaintLevel(HWND hwnd)
{
    std::vector<MenuItemView> items;
    int selected = -1;
    {
        Lock lock(UserMutex());
        auto& session = Current();
        if (!session)
            return;
        for (const auto& level : session->levels) {
            if (level.window == hwnd) {
                items = ItemsLocked(level.menu);
                selected = level.selected;
            }
        }
    }
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(hwnd, &paint);
    if (!dc)
        return;
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_MENU));
    FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SetBkMode(dc, TRANSPARENT);
    const Metrics metrics = MeasureMetrics(dc);
    int y = Scaled(1);
    // Counts the items without the separators, as the digit keys in HandleKey do, so the number
    // drawn is the key that activates the item.
    int number = 0;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const auto& item = items[static_cast<std::size_t>(i)];
        const int height = ItemHeight(metrics, item);
        RECT row{client.left + 1, y, client.right - 1, y + height};
        y += height;
        if (item.separator) {
            // A line one pixel high in the middle of the row: for a row from 20 to 25 it covers 22
            // to 23.
            RECT line{row.left + metrics.margin, (row.top + row.bottom) / 2, row.right - metrics.margin,
                (row.top + row.bottom) / 2 + 1};
            FillRect(dc, &line, GetSysColorBrush(COLOR_GRAYTEXT));
            continue;
        }
        ++number;
        const bool highlighted = i == selected;
        if (highlighted)
            FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
        // Disabled wins over highlighted: a disabled item can be selected, and then keeps its grey
        // text on the highlight colour.
        SetTextColor(dc, GetSysColor(!item.enabled ? COLOR_GRAYTEXT : highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
        RECT numberRect{row.left + metrics.margin, row.top, row.left + metrics.margin + metrics.numberWidth, row.bottom};
        // Only the digits 1 to 9 work as shortcuts, so a tenth item gets no number, but its text
        // still lines up with the others.
        if (number <= 9) {
            const WCHAR digit[2] = {static_cast<WCHAR>(u'0' + number), 0};
            DrawTextW(dc, digit, 1, &numberRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        }
        RECT textRect{numberRect.right + metrics.arrowWidth, row.top, row.right - metrics.arrowWidth, row.bottom};
        if (item.checked) {
            RECT mark{numberRect.right, row.top, textRect.left, row.bottom};
            DrawTextW(dc, u"\u2713", 1, &mark, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        }
        // Without DT_NOPREFIX, unlike the other texts here, an ampersand in the item marks the
        // next character instead of being drawn. The ellipsis matters when PlaceLevel had to cut
        // the width to the client area.
        DrawTextW(dc, item.text.c_str(), static_cast<int>(item.text.size()), &textRect,
            DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
        if (item.popup) {
            RECT arrow{row.right - metrics.arrowWidth, row.top, row.right, row.bottom};
            DrawTextW(dc, u">", 1, &arrow, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        }
    }
    EndPaint(hwnd, &paint);
}

LRESULT CALLBACK PopupProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        PaintLevel(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return 1;  // the paint covers everything
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

// The static initialiser registers the class on the first call only. A class that already exists
// counts as success; after any other failure CreateWindowExW fails and OpenLevel returns false.
LPCWSTR PopupClass()
{
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = PopupProc;
        windowClass.lpszClassName = u"PopupMenu";
        return RegisterClassW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    (void)registered;
    return u"PopupMenu";
}

// Disabled items count as selectable here, as they do for the arrow keys. The result is -1 for a
// menu that is empty or holds only separators.
int FirstSelectable(const std::vector<MenuItemView>& items)
{
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        if (!items[static_cast<std::size_t>(i)].separator)
            return i;
    }
    return -1;
}

// Opens a level: the owner prepares the menu first, then its window shows
// (in front, without taking the activation).
bool OpenLevel(HMENU menu, HWND owner, int x, int y, UINT flags, int indexInParent)
{
    // Sent without the user lock and before the items are read, so that the owner's handler can
    // still change the menu and the new level shows the result.
    SendMessageW(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(indexInParent, FALSE));
    std::vector<MenuItemView> items;
    {
        Lock lock(UserMutex());
        items = ItemsLocked(menu);
    }
    const RECT rect = PlaceLevel(items, x, y, flags);
    const HWND window = CreateWindowExW(WS_EX_TOPMOST, PopupClass(), nullptr, WS_POPUP, rect.left, rect.top,
        rect.right - rect.left, rect.bottom - rect.top, owner, nullptr, nullptr, nullptr);
    if (!window)
        return false;
    {
        Lock lock(UserMutex());
        auto& session = Current();
        // Without a session no level would record this window and nothing here would close it
        // later, so it is destroyed at once, after the lock is released.
        if (!session) {
            lock.unlock();
            DestroyWindow(window);
            return false;
        }
        session->levels.push_back(Level{menu, window, FirstSelectable(items)});
    }
    ShowWindow(window, SW_SHOWNA);
    return true;
}

// Takes the level off the list under the lock and destroys its window after releasing it, so the
// list never names a window that is already gone. Closing the last level ends the menu with
// nothing chosen.
void CloseInnermost()
{
    HWND window = nullptr;
    {
        Lock lock(UserMutex());
        auto& session = Current();
        if (!session || session->levels.empty())
            return;
        window = session->levels.back().window;
        session->levels.pop_back();
        if (session->levels.empty())
            session->done = true;
    }
    DestroyWindow(window);
}

void Choose(UINT id)
{
    Lock lock(UserMutex());
    auto& session = Current();
    if (!session)
        return;
    session->chosen = id;
    session->done = true;
}

// What the keypad does in the innermost level.
void HandleKey(UINT key)
{
    // A snapshot taken under the lock. The rest of the function works on it, because opening a
    // level sends messages to the owner and must not hold the lock.
    Level level;
    std::vector<MenuItemView> items;
    HWND owner = nullptr;
    {
        Lock lock(UserMutex());
        auto& session = Current();
        if (!session || session->levels.empty())
            return;
        level = session->levels.back();
        items = ItemsLocked(level.menu);
        owner = session->owner;
    }
    const int count = static_cast<int>(items.size());
    // Stores the selection in the live session, since level is only a copy, and then has the
    // window repainted without the lock.
    auto select = [&](int index) {
        Lock lock(UserMutex());
        auto& session = Current();
        if (session && !session->levels.empty())
            session->levels.back().selected = index;
        lock.unlock();
        InvalidateRect(level.window, nullptr, FALSE);
    };
    // Opens the submenu of a pop-up item, or chooses a command when byAction is set. A disabled
    // command or a separator does nothing, and the menu stays open.
    auto activate = [&](int index, bool byAction) {
        if (index < 0 || index >= count)
            return;
        const auto& item = items[static_cast<std::size_t>(index)];
        if (item.popup) {
            RECT rect;
            GetWindowRect(level.window, &rect);
            // The submenu is anchored at the top right corner of the whole parent window, not at
            // the item's row. Where there is no room on the right, PlaceLevel moves it back over
            // the parent.
            OpenLevel(item.popup, owner, rect.right, rect.top, TPM_LEFTALIGN | TPM_TOPALIGN, index);
            return;
        }
        if (byAction && item.enabled && !item.separator)
            Choose(item.id);
    };
    switch (key) {
    case VK_UP:
    case VK_DOWN: {
        if (count == 0)
            return;
        int index = level.selected;
        for (int step = 0; step < count; ++step) {
            // Adding count - 1 steps back without going negative. With 4 items and a separator at
            // 2, Down from 1 passes 2 and stops at 3; Up from 0 gives (0 + 3) % 4 = 3. The step
            // limit ends the search when every item is a separator.
            index = (index + (key == VK_DOWN ? 1 : count - 1)) % count;
            if (!items[static_cast<std::size_t>(index)].separator)
                break;
        }
        select(index);
        return;
    }
    case VK_RETURN:
        activate(level.selected, true);
        return;
    case VK_RIGHT:
        // Right only opens submenus; on a plain command it does nothing, so moving sideways cannot
        // trigger one.
        if (level.selected >= 0 && items[static_cast<std::size_t>(level.selected)].popup)
            activate(level.selected, false);
        return;
    case VK_ESCAPE:
    // Left closes one level just as Escape does, so on the outermost level it dismisses the whole
    // menu.
    case VK_LEFT:
        CloseInnermost();
        return;
    case VK_F1:
    // Ends the menu from any depth. The levels stay listed, and TrackPopupMenuEx destroys their
    // windows once the loop has returned.
    case VK_F2: {
        Lock lock(UserMutex());
        if (auto& session = Current())
            session->done = true;
        return;
    }
    default:
        break;
    }
    if (key >= '1' && key <= '9') {
        // The items are numbered, separators left out.
        int wanted = static_cast<int>(key - '0');
        for (int i = 0; i < count; ++i) {
            if (items[static_cast<std::size_t>(i)].separator)
                continue;
            if (--wanted == 0) {
                select(i);
                activate(i, true);
                return;
            }
        }
    }
}

bool IsKey(UINT message)
{
    return message >= WM_KEYFIRST && message <= WM_KEYLAST;
}

bool IsTap(UINT message)
{
    return message == WM_LBUTTONDOWN || message == WM_LBUTTONUP;
}

// The item of a level's window at a height in its client area, as the paint
// lays the rows out; -1 for a separator, the frame or below the last row.
int ItemAt(HWND window, const std::vector<MenuItemView>& items, int y)
{
    const HDC dc = GetDC(window);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    const Metrics metrics = MeasureMetrics(dc);
    ReleaseDC(window, dc);
    int top = Scaled(1);
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const auto& item = items[static_cast<std::size_t>(i)];
        const int bottom = top + ItemHeight(metrics, item);
        // The rows are half open, so a shared edge belongs to the lower one. With a first top of 1
        // and heights of 20, 5 and 20, the rows cover 1 to 21, 21 to 26 and 26 to 46: y = 21 hits
        // the separator and gives -1, y = 26 gives 2.
        if (y >= top && y < bottom)
            return item.separator ? -1 : i;
        top = bottom;
    }
    return -1;
}

// A tap while the menu is open. Touching a level's item selects it (and
// closes the levels opened from it); lifting on the item that is selected
// activates it as the Action key does. A touch outside the menu closes it.
// The tap goes to no other window.
void HandleTap(const MSG& message)
{
    int depth = -1;
    Level level;
    std::vector<MenuItemView> items;
    {
        Lock lock(UserMutex());
        auto& session = Current();
        if (!session)
            return;
        for (std::size_t i = 0; i < session->levels.size(); ++i) {
            if (session->levels[i].window == message.hwnd) {
                depth = static_cast<int>(i);
                level = session->levels[i];
                items = ItemsLocked(level.menu);
            }
        }
        if (depth < 0) {
            // Only the touch closes the menu. A lift outside is ignored, so a finger that was
            // already down when the menu opened can be raised without dismissing it.
            if (message.message == WM_LBUTTONDOWN)
                session->done = true;
            return;
        }
    }
    // The y coordinate is the signed high word of lParam. Without the cast to short, -1 would be
    // read as 65535.
    const int index = ItemAt(message.hwnd, items, static_cast<short>(HIWORD(message.lParam)));
    if (message.message == WM_LBUTTONUP) {
        if (index >= 0 && index == level.selected)
            HandleKey(VK_RETURN);
        return;
    }
    // Closes levels until the touched one is innermost: with three open and depth 0, two are
    // closed. CloseInnermost takes the lock itself, so it is released before each call and the
    // session is looked up again afterwards.
    for (;;) {
        Lock lock(UserMutex());
        auto& session = Current();
        if (!session || static_cast<int>(session->levels.size()) <= depth + 1)
            break;
        lock.unlock();
        CloseInnermost();
    }
    // A touch on a separator or the frame has closed the deeper levels by now, but leaves the
    // selection as it was.
    if (index < 0)
        return;
    {
        Lock lock(UserMutex());
        auto& session = Current();
        if (!session || session->levels.empty())
            return;
        session->levels.back().selected = index;
    }
    InvalidateRect(message.hwnd, nullptr, FALSE);
}

// The menu's own loop; the other windows of the thread keep their messages.
void RunMenuLoop()
{
    // Held while fetching and released while a message is handled, because the handlers and window
    // procedures take the lock themselves.
    Lock lock(UserMutex());
    FetchOptions options;
    // Reads the session without locking, so FetchMessage has to call it with the user lock held.
    options.stop = [] {
        auto& session = Current();
        return !session || session->done;
    };
    for (;;) {
        MSG message;
        const FetchResult result = FetchMessage(lock, message, options);
        if (result == FetchResult::Stopped)
            return;
        // The quit message is posted again with its exit code, so that the thread's outer message
        // loop also sees it after the menu has closed.
        if (result == FetchResult::Quit || message.message == WM_QUIT) {
            if (auto& session = Current())
                session->done = true;
            lock.unlock();
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        lock.unlock();
        // Key presses and taps go to the menu. The remaining key messages, such as key releases,
        // match no branch and are dropped, so the window with the focus does not see them.
        // Everything else is dispatched, including the paint messages of the menu's own windows.
        if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN)
            HandleKey(static_cast<UINT>(message.wParam));
        else if (IsTap(message.message))
            HandleTap(message);
        else if (!IsKey(message.message))
            DispatchMessageW(&message);
        lock.lock();
    }
}

}  // namespace

namespace nimbrel::user {

std::vector<MenuItemView> MenuItems(HMENU menu)
{
    Lock lock(UserMutex());
    return ItemsLocked(menu);
}

std::vector<OpenMenu> OpenPopupMenus()
{
    Lock lock(UserMutex());
    std::vector<OpenMenu> open;
    auto& session = Current();
    if (!session)
        return open;
    for (const auto& level : session->levels)
        open.push_back(OpenMenu{level.menu, level.window, session->owner, level.selected, ItemsLocked(level.menu)});
    return open;
}

}  // namespace nimbrel::user

// Blocks until the menu closes: it sets up the session, opens the outermost level, runs the loop
// and takes the session down again. This is the only function that creates or clears the session,
// so it is still there after the loop, whichever way the loop ended.
BOOL WINAPI TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params)
{
    (void)params;  // the menu is kept inside the client area instead
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        {
            Lock lock(UserMutex());
            if (!MenuTable::Get().Find(menu, true))
                return FALSE;
            const auto window = WindowTable::Get().Find(owner, true);
            if (!window)
                return FALSE;
            auto& session = Current();
            if (session || window->queue != CurrentQueue(lock)) {
                // One menu at a time, run by the owner's thread.
                SetLastError(ERROR_INVALID_PARAMETER);
                return FALSE;
            }
            session = Session{window->queue, owner, {}, false, 0};
        }
        const bool opened = OpenLevel(menu, owner, x, y, flags, 0);
        if (opened)
            RunMenuLoop();
        Session finished;
        {
            Lock lock(UserMutex());
            // Moving the session out and clearing it under one lock makes the menu vanish for
            // OpenPopupMenus before its windows go, and lets DestroyWindow run without the lock.
            finished = std::move(*Current());
            Current().reset();
        }
        // Innermost first, the reverse of the order in which they were opened.
        for (auto it = finished.levels.rbegin(); it != finished.levels.rend(); ++it)
            DestroyWindow(it->window);
        if (!opened)
            return FALSE;
        // With TPM_RETURNCMD the caller gets the id itself, 0 if the menu was dismissed, and no
        // WM_COMMAND is posted.
        if (flags & TPM_RETURNCMD)
            return static_cast<BOOL>(finished.chosen);
        // Posted rather than sent, so the owner handles the command from its message queue.
        // Dismissing the menu posts nothing but still returns TRUE.
        if (finished.chosen)
            PostMessageW(owner, WM_COMMAND, MAKEWPARAM(finished.chosen, 0), 0);
        return TRUE;
    });
}

BOOL WINAPI TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* ignored)
{
    (void)reserved;
    (void)ignored;
    return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

BOOL WINAPI EndMenu()
{
    Lock lock(UserMutex());
    auto& session = Current();
    if (!session)
        return FALSE;
    session->done = true;
    // The loop may be waiting inside FetchMessage, possibly on another thread; waking its queue
    // lets the stop condition be tested again.
    session->queue->Wake();
    return TRUE;
}
