// The device's locale and the locales that LCID arguments name.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <unicode/locid.h>

#include "windef.h"

namespace nimbrel::kernel {

struct LocaleData;

// The configured locale (key `locale`) as a tag such as "de-DE"; "en-US"
// when the text names no locale or ICU has no data for its language. Throws
// device::DeviceError when the device cannot be read.
std::string DeviceLocaleTag();
// The device's locale for ICU; en-US when the device cannot be read.
icu::Locale DeviceIcuLocale();

// The LCID of a tag: the platform's number, or LOCALE_CUSTOM_DEFAULT for a
// locale it has no number for.
LCID LcidOfTag(std::string_view tag);

// The data of the locale an LCID argument names: the device's locale for
// LOCALE_USER_DEFAULT, LOCALE_SYSTEM_DEFAULT, LOCALE_NEUTRAL and
// LOCALE_CUSTOM_DEFAULT, the platform's locale for a known number; null for
// any other number. Read once per locale and kept. Throws like DeviceLocaleTag.
std::shared_ptr<const LocaleData> LocaleForLcid(LCID lcid);

}  // namespace nimbrel::kernel
