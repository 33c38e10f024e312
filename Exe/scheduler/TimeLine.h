// The first line of a scheduled text in the list: when it goes out, said
// the way a person would ("Today, 14:30", "Tomorrow, 08:00", "Friday, 09:15")
// and with the date once it is more than a week away or already behind.
#pragma once

#include "app/DateTime.h"
#include "app/OwnedText.h"
#include "windows.h"

// The line for a sending time, measured from the device's current local
// time. The error of the time formatting when the time cannot be shown;
// E_FAIL for a time that is no calendar moment or a missing format string;
// the line is null on every failure.
HRESULT BuildTimeLine(const DateTime& time, OwnedText& line);
