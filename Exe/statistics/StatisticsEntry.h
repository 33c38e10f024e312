// One row of a statistics table: a contact, a weekday or an hour of the day,
// and how many texts were counted for it.
#pragma once

#include "app/OwnedText.h"
#include "windows.h"

struct StatisticsEntry {
    // The contact's name, the weekday's name or the hour range ("9:00 AM-10:00
    // AM"); the table owns this copy.
    OwnedText label;
    DWORD count = 0;
};

// Which table a detail view lists; the values choose the table of
// MessageStatistics::Table.
enum class DetailMode : DWORD {
    Contacts = 0,
    Weekdays = 1,
    Hours = 2,
};
