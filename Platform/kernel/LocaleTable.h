// The locales the platform knows by number: LCID, language tag and the
// platform's three-letter language abbreviation.
#pragma once

#include <string_view>

#include "windef.h"

namespace nimbrel::kernel {

struct LocaleEntry {
    LCID lcid;
    const char* tag;
    const char* abbreviation;
};

// Looks up by the language part of an LCID (the sort bits are ignored).
const LocaleEntry* FindLocaleByLcid(LCID lcid);
// Looks up a tag such as "de-DE", ignoring case and accepting '_' for '-'.
const LocaleEntry* FindLocaleByTag(std::string_view tag);

}  // namespace nimbrel::kernel
