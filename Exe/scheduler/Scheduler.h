// Sending the scheduled texts that are due, and the platform wake-up that
// starts the program for the next one. The scheduler keeps no state between
// runs: every operation works on a list it is given, reloaded from the
// registry.
#pragma once

#include "windows.h"

class ScheduledMessage;
class ScheduledMessageList;

// How late a text may be noticed and still count as due, in seconds.
constexpr LONG SchedulerGraceSeconds = 10;
// The wait between sending a text and registering the next wake-up; it puts
// the text just sent behind the current time.
constexpr DWORD SchedulerPauseMilliseconds = 5000;

// Whether the text's time is behind the current local time (to the second);
// with grace only when it is more than the grace behind. A text due this very
// second is not past.
bool IsPast(const ScheduledMessage& message, bool withGrace);

// The earliest text that is not past, the first in list order among equal
// times; E_FAIL when there is none. A text whose time is no calendar moment
// never qualifies: it could neither be sent nor registered, and it would
// hold back the wake-up of every other text.
HRESULT FindEarliestPending(const ScheduledMessageList& list, bool withGrace, ScheduledMessage** found);

// Reloads the list and finds the text due in the current minute (within the
// grace); E_FAIL when none is.
HRESULT FindDueMessage(ScheduledMessageList& list, ScheduledMessage** found);

// Sends the text to one recipient: name and number from the contacts
// application through the message's send session, then its store's Send.
HRESULT SendToContact(ScheduledMessage& message, DWORD contactId);

// Sends the text to every recipient in list order; one failing recipient
// does not stop the others. The error of opening the contacts session or the
// store; otherwise the store's result.
HRESULT SendNow(ScheduledMessage& message);

// Reloads the list and registers the wake-up for the earliest text ahead, or
// removes the registration when there is none (S_OK) or it cannot be made
// (E_FAIL, or the error of finding the program's path).
HRESULT ScheduleNextWakeUp(ScheduledMessageList& list);

// The scheduled run: sends the text due now, registers the wake-up for the
// next one and closes the program afterwards when it runs hidden or AutoExit
// is set. Called while the main window is created in a start for a scheduled
// run, and when the running instance receives the scheduled-run message.
// Only one text is sent per run; a run that sends nothing registers nothing.
HRESULT ProcessScheduledRun();
