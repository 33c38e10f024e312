/*
 * Picks the scheduled text that is due, sends it and registers the program's next start with the
 * platform. ProcessScheduledRun drives the sequence: FindDueMessage reloads the list and selects a
 * text, SendNow opens the contacts session and the store and serves the recipients, and
 * ScheduleNextWakeUp reloads the list and registers the earliest text ahead. Each step runs only
 * if the one before succeeded. Pointers to messages refer into the list and end with its next
 * reload.
 */
#include "scheduler/Scheduler.h"

#include <memory>

#include "notify.h"

#include "app/AppGlobals.h"
#include "app/UtilityLibrary.h"
#include "app/framework/WaitCursor.h"
#include "scheduler/LocalClock.h"
#include "scheduler/ScheduledMessage.h"
#include "scheduler/ScheduledMessageList.h"

namespace {

// Holds the program's quoted path for the wake-up registration.
constexpr UINT PathCapacity = 260;

bool HasCalendarTime(const ScheduledMessage& message)
{
    SYSTEMTIME fields{};
    return message.Time().GetAsSystemTime(fields);
}

bool IsPending(const ScheduledMessage& message, bool withGrace)
{
    return HasCalendarTime(message) && !IsPast(message, withGrace);
}

}  // namespace

bool IsPast(const ScheduledMessage& message, bool withGrace)
{
    const DateTime now = CurrentLocalTime();
    if (!(now > message.Time()))
        return false;
    if (!withGrace)
        return true;
    // With the grace of 10 seconds, a text for 14:30:00 is not yet past at 14:30:10 but is past at
    // 14:30:11.
    return (now - message.Time()).TotalSeconds() > SchedulerGraceSeconds;
}

HRESULT FindEarliestPending(const ScheduledMessageList& list, bool withGrace, ScheduledMessage** found)
{
    if (!found)
        return E_INVALIDARG;
    *found = nullptr;
    for (std::size_t i = 0; i < list.Count(); ++i) {
        ScheduledMessage& message = list.At(i);
        if (!IsPending(message, withGrace))
            continue;
        if (!*found || message.Time() < (*found)->Time())
            *found = &message;
    }
    return *found ? S_OK : E_FAIL;
}

HRESULT FindDueMessage(ScheduledMessageList& list, ScheduledMessage** found)
{
    if (!found)
        return E_INVALIDARG;
    *found = nullptr;
    list.Reload();
    if (list.Empty())
        return E_FAIL;
    ScheduledMessage* candidate = nullptr;
    // The grace matters here: without it a text for 14:30:00 would already be past at 14:30:01,
    // and a later text would be chosen in its place.
    if (const HRESULT result = FindEarliestPending(list, true, &candidate); FAILED(result))
        return result;

    const DateTime minute = CurrentLocalMinute();
    if (!(minute == candidate->Time())) {
        // Negative means the text is still ahead. If the current minute is 14:30:00, a text for
        // 14:31:00 gives -60 and is refused, while one for 14:29:50 gives 10 and is accepted.
        const LONG late = (minute - candidate->Time()).TotalSeconds();
        if (late < 0 || late > SchedulerGraceSeconds)
            return E_FAIL;
    }
    *found = candidate;
    return S_OK;
}

HRESULT SendToContact(ScheduledMessage& message, DWORD contactId)
{
    InterfaceRef<IContact> contact;
    if (const HRESULT result = message.SendSession.FindContact(contactId, contact); FAILED(result))
        return result;
    OwnedBstr name;
    if (const HRESULT result = ContactsSession::DisplayName(contact.Get(), name); FAILED(result))
        return result;
    OwnedBstr number;
    if (const HRESULT result = ContactsSession::TextNumber(contact.Get(), number); FAILED(result))
        return result;
    // Store must exist by now; SendNow creates and opens it before the first recipient.
    return message.Store->Send(name.get(), number.get(), message.Text());
}

HRESULT SendNow(ScheduledMessage& message)
{
    const WaitCursor waiting;
    if (const HRESULT opened = message.SendSession.Open(App.MainWindow.Window); FAILED(opened))
        return opened;
    if (!message.Store)
        message.Store = std::make_unique<SmsStore>(App.MainWindow.Settings);
    const HRESULT result = message.Store->Open();
    if (FAILED(result))
        return result;
    // Individual results are dropped, so the run goes on to register the next wake-up even if some
    // recipients could not be served.
    for (std::size_t i = 0; i < message.ContactCount(); ++i)
        SendToContact(message, message.ContactAt(i));
    return result;
}

HRESULT ScheduleNextWakeUp(ScheduledMessageList& list)
{
    const WaitCursor waiting;
    WCHAR path[PathCapacity] = {};
    list.Reload();
    HRESULT result = GetQuotedModulePath(path, PathCapacity);
    ScheduledMessage* next = nullptr;
    // No grace this time, or the text just sent would be registered again: five seconds after
    // 14:30:00 it still lies within the grace, but without grace it is past.
    if (SUCCEEDED(result) && !list.Empty() && SUCCEEDED(FindEarliestPending(list, false, &next))) {
        SYSTEMTIME at{};
        if (next->Time().GetAsSystemTime(at) && CeRunAppAtTime(path, &at))
            return S_OK;
        result = E_FAIL;
    }
    // A new registration replaces the old one, so the old one is removed
    // only when there is nothing to replace it with.
    CeRunAppAtTime(path, nullptr);
    return result;
}

HRESULT ProcessScheduledRun()
{
    ScheduledMessageList list;
    // Decided before the run, so that whatever happens during it the hidden
    // process still ends.
    const bool closeAfterwards = App.RunHidden || App.MainWindow.Settings.AutoExit;

    ScheduledMessage* due = nullptr;
    HRESULT result = FindDueMessage(list, &due);
    if (SUCCEEDED(result)) {
        result = SendNow(*due);
        if (SUCCEEDED(result)) {
            // The pause puts the text just sent behind the current time, so
            // that the registration moves on to the next one.
            Sleep(SchedulerPauseMilliseconds);
            // The reload inside destroys the message that due points to, along with its session
            // and store, so due must not be used after this call.
            result = ScheduleNextWakeUp(list);
        }
    }

    // Posted, not sent, so the window handles the close only after this function has returned to
    // its caller.
    if (closeAfterwards)
        PostMessageW(App.MainWindow.Window, WM_CLOSE, 0, 0);
    return result;
}
