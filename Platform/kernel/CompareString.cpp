// CompareStringW: the locale's collation (ICU's collator for the locale).
#include "winnls.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

#include <unicode/coll.h>
#include <unicode/normalizer2.h>

#include "kernel/DeviceLocale.h"
#include "kernel/LocaleData.h"
#include "kernel/Unicode.h"
#include "winbase.h"

using namespace nimbrel;
using namespace nimbrel::kernel;

namespace {

// The flags CompareStringW accepts; a call with another bit set fails with ERROR_INVALID_FLAGS.
constexpr DWORD CompareFlags = NORM_IGNORECASE | NORM_IGNORENONSPACE | NORM_IGNORESYMBOLS | NORM_IGNOREKANATYPE |
                               NORM_IGNOREWIDTH | SORT_STRINGSORT;

// The collator's strength carries case and accents: case differences are
// tertiary, accent differences secondary. Ignoring accents but not case
// needs the separate case level.
std::unique_ptr<icu::Collator> MakeCollator(const icu::Locale& locale, DWORD flags)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(locale, status));
    if (U_FAILURE(status) || !collator)
        return nullptr;
    const bool ignoreCase = flags & NORM_IGNORECASE;
    const bool ignoreAccents = flags & NORM_IGNORENONSPACE;
    if (ignoreAccents)
        collator->setStrength(icu::Collator::PRIMARY);
    else if (ignoreCase)
        collator->setStrength(icu::Collator::SECONDARY);
    else
        collator->setStrength(icu::Collator::TERTIARY);
    // At strength PRIMARY "a", "á" and "A" are all equal. The case level brings back the case
    // difference alone, so "a" and "á" still match but "a" and "A" do not.
    if (ignoreAccents && !ignoreCase)
        collator->setAttribute(UCOL_CASE_LEVEL, UCOL_ON, status);
    if (flags & NORM_IGNORESYMBOLS) {
        // Shifted handling makes variable characters weightless at the three strengths used here,
        // and the raised maximum widens that group from spaces and punctuation to symbols, so
        // "a+b" equals "ab".
        collator->setAttribute(UCOL_ALTERNATE_HANDLING, UCOL_SHIFTED, status);
        collator->setMaxVariable(UCOL_REORDER_CODE_SYMBOL, status);
    }
    // ICU calls do nothing once status holds a failure, so this one check covers the attribute
    // calls above.
    return U_SUCCESS(status) ? std::move(collator) : nullptr;
}

// Collators are costly to make and not to be shared between threads, so each
// thread keeps its own per locale and flags.
icu::Collator* CollatorFor(const LocaleData& data, DWORD flags)
{
    thread_local std::map<std::pair<std::string, DWORD>, std::unique_ptr<icu::Collator>> collators;
    // The key holds just the flags MakeCollator reads. Kana type and width are dealt with in
    // Prepare, so calls that differ in those alone share a collator.
    auto& entry = collators[{data.tag, flags & (NORM_IGNORECASE | NORM_IGNORENONSPACE | NORM_IGNORESYMBOLS)}];
    // A failed creation leaves the entry null, so the next call with this key tries again.
    if (!entry)
        entry = MakeCollator(data.locale, flags);
    // The thread's map keeps ownership; callers must not delete the pointer or hand it to another
    // thread.
    return entry.get();
}

bool IsWidthForm(char16_t c)
{
    return c == u'\u3000' || (c >= u'\uFF00' && c <= u'\uFFEF');
}

// Brings full- and half-width forms to their ordinary form and katakana to
// hiragana, for the flags that ignore those differences.
std::u16string Prepare(std::u16string_view text, DWORD flags)
{
    std::u16string prepared;
    prepared.reserve(text.size());
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfkc =
        (flags & NORM_IGNOREWIDTH) ? icu::Normalizer2::getNFKCInstance(status) : nullptr;
    for (std::size_t i = 0; i < text.size();) {
        if (nfkc && U_SUCCESS(status) && IsWidthForm(text[i])) {
            // The whole run is normalized at once because a half-width kana and its voiced mark
            // are two units that compose into one: U+FF76 U+FF9E becomes U+30AC.
            std::size_t end = i;
            while (end < text.size() && IsWidthForm(text[end]))
                ++end;
            const icu::UnicodeString run(false, text.data() + i, static_cast<int32_t>(end - i));
            const icu::UnicodeString folded = nfkc->normalize(run, status);
            prepared.append(folded.getBuffer(), static_cast<std::size_t>(folded.length()));
            i = end;
            continue;
        }
        char16_t c = text[i++];
        // The two blocks lie 0x60 apart, so U+30A2 becomes U+3042. The iteration marks U+30FD and
        // U+30FE shift likewise, to U+309D and U+309E.
        if ((flags & NORM_IGNOREKANATYPE) && ((c >= u'\u30A1' && c <= u'\u30F6') || c == u'\u30FD' || c == u'\u30FE'))
            c = static_cast<char16_t>(c - 0x60);
        prepared.push_back(c);
    }
    return prepared;
}

// Zero is none of the CSTR_ results, so it marks failure, and the reason goes to the last error.
int Fail(DWORD error)
{
    SetLastError(error);
    return 0;
}

}  // namespace

int WINAPI CompareStringW(LCID locale, DWORD flags, LPCWSTR text1, int length1, LPCWSTR text2, int length2)
{
    if (!text1 || !text2 || length1 < -1 || length2 < -1)
        return Fail(ERROR_INVALID_PARAMETER);
    if (flags & ~CompareFlags)
        return Fail(ERROR_INVALID_FLAGS);
    try {
        const auto data = LocaleForLcid(locale);
        if (!data)
            return Fail(ERROR_INVALID_PARAMETER);
        icu::Collator* collator = CollatorFor(*data, flags);
        if (!collator)
            return Fail(ERROR_GEN_FAILURE);
        // A length of -1 means the text ends at its zero; 0 is a valid length and stands for empty
        // text.
        const std::u16string first =
            Prepare(std::u16string_view(text1, length1 < 0 ? Length(text1) : static_cast<std::size_t>(length1)), flags);
        const std::u16string second =
            Prepare(std::u16string_view(text2, length2 < 0 ? Length(text2) : static_cast<std::size_t>(length2)), flags);
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult result =
            collator->compare(first.data(), static_cast<int32_t>(first.size()), second.data(),
                              static_cast<int32_t>(second.size()), status);
        if (U_FAILURE(status))
            return Fail(ERROR_GEN_FAILURE);
        if (result == UCOL_LESS)
            return CSTR_LESS_THAN;
        return result == UCOL_EQUAL ? CSTR_EQUAL : CSTR_GREATER_THAN;
    } catch (const std::exception&) {
        return Fail(ERROR_GEN_FAILURE);
    }
}
