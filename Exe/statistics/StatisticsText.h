// The value texts of the statistics lists: resource strings used as formats,
// filled with the values they name.
#pragma once

#include "app/OwnedText.h"
#include "windows.h"

class DateTime;

// String `formatId` of the resource library filled with the arguments (the
// conversions the string's comment names), as an owned copy. A text longer
// than a row can show is cut short; null when the string is missing or memory
// runs out.
OwnedText FormatString(UINT formatId, ...);

// The date of the moment alone, in the user's short date format; null when it
// cannot be formatted.
OwnedText DateText(const DateTime& moment);
