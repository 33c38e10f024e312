/*
 * Resolves an LCID to a locale tag and the tag to its loaded data. LCIDs that mean the device's
 * own locale go through DeviceLocaleTag, which brings the configured text to a canonical tag;
 * other numbers are looked up in the locale table. Both ways end in DataOfTag, which keeps one
 * shared, read-only copy per tag. The tag cache and the data cache each have a mutex of their own.
 */
#include "kernel/DeviceLocale.h"

#include <map>
#include <mutex>
#include <set>

#include "device/Config.h"
#include "device/DeviceError.h"
#include "kernel/LocaleData.h"
#include "kernel/LocaleTable.h"
#include "winnls.h"

namespace nimbrel::kernel {
namespace {

constexpr const char* FallbackTag = "en-US";

// True when ICU has data of its own for the locale's language (it would
// otherwise answer with its root locale's English-like data).
bool HasIcuData(const icu::Locale& locale)
{
    static const std::set<std::string> languages = [] {
        std::set<std::string> result;
        int32_t count = 0;
        const icu::Locale* available = icu::Locale::getAvailableLocales(count);
        for (int32_t i = 0; i < count; ++i)
            result.insert(available[i].getLanguage());
        return result;
    }();
    return languages.count(locale.getLanguage()) != 0;
}

// The canonical tag of a configured text, or the fallback.
std::string CanonicalTag(std::string text)
{
    for (auto& c : text)
        c = c == '_' ? '-' : c;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::forLanguageTag(text, status);
    if (U_FAILURE(status) || locale.isBogus() || !HasIcuData(locale))
        return FallbackTag;
    status = U_ZERO_ERROR;
    const std::string tag = locale.toLanguageTag<std::string>(status);
    return U_SUCCESS(status) && !tag.empty() ? tag : FallbackTag;
}

bool NamesDeviceLocale(LCID lcid)
{
    // The low 16 bits are the language identifier; the sort order above them is dropped, so
    // 0x00010400 counts as LOCALE_USER_DEFAULT (0x0400).
    const LCID language = lcid & 0xFFFF;
    return language == LOCALE_USER_DEFAULT || language == LOCALE_SYSTEM_DEFAULT || language == LOCALE_NEUTRAL ||
           language == LOCALE_CUSTOM_DEFAULT;
}

std::shared_ptr<const LocaleData> DataOfTag(const std::string& tag)
{
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const LocaleData>> loaded;
    // The lock is held while loading, so threads that ask for one tag at once load it a single
    // time. If loading throws, the entry stays null and a later call tries again.
    std::lock_guard lock(mutex);
    auto& entry = loaded[tag];
    if (!entry)
        entry = LoadLocaleData(tag, LcidOfTag(tag));
    return entry;
}

}  // namespace

std::string DeviceLocaleTag()
{
    static std::mutex mutex;
    static std::string cachedText;
    static std::string cachedTag;

    const std::string text = device::GetConfig("locale");
    std::lock_guard lock(mutex);
    // The configuration is read on each call, so a changed text is noticed and the tag worked out
    // anew. CanonicalTag never returns an empty tag, so an empty cachedTag means that none has
    // been worked out yet.
    if (cachedTag.empty() || text != cachedText) {
        cachedTag = CanonicalTag(text);
        cachedText = text;
    }
    return cachedTag;
}

icu::Locale DeviceIcuLocale()
{
    std::string tag = FallbackTag;
    try {
        tag = DeviceLocaleTag();
    } catch (const device::DeviceError&) {
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::forLanguageTag(tag, status);
    return U_SUCCESS(status) ? locale : icu::Locale::getUS();
}

LCID LcidOfTag(std::string_view tag)
{
    const LocaleEntry* entry = FindLocaleByTag(tag);
    return entry ? entry->lcid : LOCALE_CUSTOM_DEFAULT;
}

std::shared_ptr<const LocaleData> LocaleForLcid(LCID lcid)
{
    if (NamesDeviceLocale(lcid))
        return DataOfTag(DeviceLocaleTag());
    const LocaleEntry* entry = FindLocaleByLcid(lcid);
    if (!entry)
        return nullptr;
    return DataOfTag(entry->tag);
}

}  // namespace nimbrel::kernel
