// The device's current local time as the scheduler compares it: to the
// second, as a DateTime.
#pragma once

#include "app/DateTime.h"
#include "windows.h"

// GetLocalTime without its milliseconds; the calendar fields go to *fields
// when given.
DateTime CurrentLocalTime(SYSTEMTIME* fields = nullptr);

// The current minute: the local time with seconds and milliseconds 0.
DateTime CurrentLocalMinute();
