/*
 * Prepares what the missed-call code reads and collects what it leaves behind. StoreCaller and
 * StoreRepliesOn write the last caller and the reply settings, and have to run before the code
 * that loads them. SentReplies and MissedCallRegistration look at the results, and RunUntilQuit
 * handles messages until the program quits or the time is up.
 */
#include "MissedCallTesting.h"

#include <gtest/gtest.h>

#include "MainWindowTesting.h"
#include "mapi/Transport.h"
#include "notify/RegistrationStore.h"

namespace nimbrel::test {
namespace {

constexpr LPCWSTR PhoneState = u"System\\State\\Phone";

void StoreOrRemove(HKEY key, LPCWSTR name, const std::optional<DWORD>& value)
{
    // The delete's result is ignored, since the value may not exist in the first place.
    if (!value) {
        RegDeleteValueW(key, name);
        return;
    }
    EXPECT_EQ(RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&*value), sizeof(DWORD)), 0);
}

void StoreOrRemove(HKEY key, LPCWSTR name, const std::optional<std::u16string>& value)
{
    if (!value) {
        RegDeleteValueW(key, name);
        return;
    }
    // The size is in bytes and includes the terminating null, so an empty string is stored as 2
    // bytes and stays distinct from a removed value.
    const auto bytes = static_cast<DWORD>((value->size() + 1) * sizeof(WCHAR));
    EXPECT_EQ(RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value->c_str()), bytes), 0);
}

}  // namespace

void StoreCaller(const CallerState& caller)
{
    HKEY key = nullptr;
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, PhoneState, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), 0);
    StoreOrRemove(key, u"Last Incoming Caller OID", caller.oid);
    StoreOrRemove(key, u"Last Incoming Caller Name", caller.name);
    StoreOrRemove(key, u"Last Incoming Caller PropID", caller.property);
    StoreOrRemove(key, u"Last Incoming Caller Number", caller.number);
    RegCloseKey(key);
}

std::vector<SentReply> SentReplies()
{
    std::vector<SentReply> replies;
    for (const auto& sent : mapi::ListSentTexts())
        replies.push_back(SentReply{sent.name, sent.number, sent.text});
    return replies;
}

std::optional<notify::Registration> MissedCallRegistration()
{
    for (auto& registration : notify::ListRegistrations()) {
        if (registration.name == NotificationName)
            return registration;
    }
    return std::nullopt;
}

void StoreRepliesOn(DWORD warnSeconds, DWORD mode)
{
    StoreDword(u"AREnable", 1);
    StoreDword(u"ARWarn", warnSeconds);
    StoreDword(u"ARMode", mode);
    StoreString(u"ARMsg", ReplyText);
}

std::optional<int> RunUntilQuit(std::chrono::milliseconds bound)
{
    // A thread timer bounds the wait: its message ends the loop.
    const UINT_PTR timer = SetTimer(nullptr, 0, static_cast<UINT>(bound.count()), nullptr);
    std::optional<int> quit;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // A timer set without a window posts WM_TIMER with a null hwnd and an id chosen by the
        // system; timers of windows fail this test and are dispatched.
        if (message.message == WM_TIMER && !message.hwnd && message.wParam == timer)
            break;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (message.message == WM_QUIT)
        quit = static_cast<int>(message.wParam);
    // The timer repeats, so left running it would post into a later message loop.
    KillTimer(nullptr, timer);
    return quit;
}

}  // namespace nimbrel::test
