/*
 * Each function reads the clock once, so all fields of its DateTime come from the same moment.
 */
#include "scheduler/LocalClock.h"

DateTime CurrentLocalTime(SYSTEMTIME* fields)
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    if (fields)
        *fields = now;
    return DateTime(now);
}

DateTime CurrentLocalMinute()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    now.wSecond = 0;
    now.wMilliseconds = 0;
    return DateTime(now);
}
