/*
 * Carries out the property calls of a store object against a PropertySource, which loads, stores
 * and removes the actual values. The calls check their arguments, turn the caller's arrays into
 * the store's own types, ask the source and pack the answer into MAPI memory. Trouble with one
 * property becomes a problem entry or a PT_ERROR value, while bad arguments and failures of the
 * source end the whole call. The name calls take only the store number from the source and look
 * the names up by it.
 */
#include "mapi/PropertySource.h"

#include <algorithm>
#include <cstring>

#include "mapicode.h"
#include "mapix.h"

#include "mapi/NamedProperties.h"

namespace nimbrel::mapi {

// A source that does not override this cannot be written: once SetProps has a value to store, it
// returns this error for the whole call, without a list of problems.
HRESULT PropertySource::StoreProperties(const std::vector<IndexedProperty>&, std::vector<SPropProblem>&)
{
    return MAPI_E_NO_SUPPORT;
}

HRESULT PropertySource::RemoveProperties(const std::vector<IndexedProperty>&, std::vector<SPropProblem>&)
{
    return MAPI_E_NO_SUPPORT;
}

HRESULT PropertySource::SaveProperties(ULONG)
{
    return S_OK;
}

namespace property_calls {
namespace {

constexpr ULONG SaveFlags = KEEP_OPEN_READONLY | KEEP_OPEN_READWRITE | FORCE_SAVE | MAPI_DEFERRED_ERRORS;

std::vector<ULONG> TagsOf(const SPropTagArray& tags)
{
    return std::vector<ULONG>(tags.aulPropTag, tags.aulPropTag + tags.cValues);
}

// The text of a name in MAPI memory linked to the block.
HRESULT CopyName(const PropertyName& name, void* block, MAPINAMEID& out)
{
    // MAPIAllocateMore ties the GUID and the text to the block, so one MAPIFreeBuffer releases
    // them all. After a failure here the caller frees the block, and the pieces already made go
    // with it.
    void* guid = nullptr;
    if (const SCODE code = MAPIAllocateMore(sizeof(GUID), block, &guid); FAILED(code))
        return code;
    std::memcpy(guid, &name.set, sizeof(GUID));
    out.lpguid = static_cast<LPGUID>(guid);
    out.ulKind = name.kind;
    if (name.kind == MNID_ID) {
        out.Kind.lID = name.number;
        return S_OK;
    }
    void* text = nullptr;
    // The size counts the terminating null: with a two-byte WCHAR, "abc" takes (3 + 1) * 2 = 8
    // bytes.
    const auto bytes = static_cast<ULONG>((name.text.size() + 1) * sizeof(WCHAR));
    if (const SCODE code = MAPIAllocateMore(bytes, block, &text); FAILED(code))
        return code;
    std::memcpy(text, name.text.c_str(), bytes);
    out.Kind.lpwstrName = static_cast<LPWSTR>(text);
    return S_OK;
}

// Copies the set and the number or text, so the name does not depend on the caller's memory. A
// null entry, a missing GUID, a string kind without text and an unknown kind are refused.
HRESULT ReadName(const MAPINAMEID* name, PropertyName& out)
{
    if (!name || !name->lpguid)
        return MAPI_E_INVALID_PARAMETER;
    out.set = *name->lpguid;
    out.kind = name->ulKind;
    if (name->ulKind == MNID_ID) {
        out.number = name->Kind.lID;
        return S_OK;
    }
    if (name->ulKind != MNID_STRING || !name->Kind.lpwstrName)
        return MAPI_E_INVALID_PARAMETER;
    out.text = name->Kind.lpwstrName;
    return S_OK;
}

}  // namespace

HRESULT PackTags(const std::vector<ULONG>& tags, LPSPropTagArray* out)
{
    void* block = nullptr;
    // An empty list still gets a block with room for one tag, so the caller receives an array with
    // cValues 0 and not a null pointer.
    if (const SCODE code = MAPIAllocateBuffer(static_cast<ULONG>(CbNewSPropTagArray(tags.size() ? tags.size() : 1)), &block);
        FAILED(code))
        return code;
    auto* array = static_cast<SPropTagArray*>(block);
    array->cValues = static_cast<ULONG>(tags.size());
    for (std::size_t i = 0; i < tags.size(); ++i)
        array->aulPropTag[i] = tags[i];
    *out = array;
    return S_OK;
}

HRESULT PackProblems(const std::vector<SPropProblem>& problems, LPSPropProblemArray* out)
{
    *out = nullptr;
    if (problems.empty())
        return S_OK;
    void* block = nullptr;
    if (const SCODE code = MAPIAllocateBuffer(static_cast<ULONG>(CbNewSPropProblemArray(problems.size())), &block);
        FAILED(code))
        return code;
    auto* array = static_cast<SPropProblemArray*>(block);
    array->cProblem = static_cast<ULONG>(problems.size());
    for (std::size_t i = 0; i < problems.size(); ++i)
        array->aProblem[i] = problems[i];
    *out = array;
    return S_OK;
}

HRESULT GetLastError(HRESULT, ULONG flags, LPMAPIERROR* error)
{
    if (!error)
        return MAPI_E_INVALID_PARAMETER;
    *error = nullptr;
    if (flags & ~MAPI_UNICODE)
        return MAPI_E_UNKNOWN_FLAGS;
    // The store keeps no further detail of its errors than their codes.
    return S_OK;
}

HRESULT SaveChanges(PropertySource& source, ULONG flags)
{
    if (flags & ~SaveFlags)
        return MAPI_E_UNKNOWN_FLAGS;
    return source.SaveProperties(flags);
}

HRESULT GetProps(PropertySource& source, LPSPropTagArray tags, ULONG flags, ULONG* count, LPSPropValue* values)
{
    if (!count || !values)
        return MAPI_E_INVALID_PARAMETER;
    *count = 0;
    *values = nullptr;
    if (flags & ~MAPI_UNICODE)
        return MAPI_E_UNKNOWN_FLAGS;
    // A null tags asks for every property, but an array without tags in it is an error.
    if (tags && tags->cValues == 0)
        return MAPI_E_INVALID_PARAMETER;
    std::vector<Property> stored;
    std::vector<ULONG> wanted;
    if (tags)
        wanted = TagsOf(*tags);
    if (const HRESULT result = source.LoadProperties(tags ? &wanted : nullptr, stored); FAILED(result))
        return result;
    if (!tags) {
        if (const HRESULT result = PackProperties(stored, values); FAILED(result))
            return result;
        *count = static_cast<ULONG>(stored.size());
        return S_OK;
    }
    std::vector<Property> answers;
    answers.reserve(wanted.size());
    bool missing = false;
    for (const ULONG tag : wanted) {
        // Each requested tag gets one answer, in the caller's order and with repeats, so values[i]
        // belongs to tags[i]. A tag without a match is answered as PT_ERROR, and the call then
        // returns MAPI_W_ERRORS_RETURNED with the other values still filled in.
        answers.push_back(Answer(tag, FindProperty(stored, tag)));
        missing |= PROP_TYPE(answers.back().tag) == PT_ERROR;
    }
    if (const HRESULT result = PackProperties(answers, values); FAILED(result))
        return result;
    *count = static_cast<ULONG>(answers.size());
    return missing ? MAPI_W_ERRORS_RETURNED : S_OK;
}

HRESULT GetPropList(PropertySource& source, ULONG flags, LPSPropTagArray* tags)
{
    if (!tags)
        return MAPI_E_INVALID_PARAMETER;
    *tags = nullptr;
    if (flags & ~MAPI_UNICODE)
        return MAPI_E_UNKNOWN_FLAGS;
    std::vector<Property> stored;
    if (const HRESULT result = source.LoadProperties(nullptr, stored); FAILED(result))
        return result;
    std::vector<ULONG> list;
    list.reserve(stored.size());
    for (const auto& property : stored)
        list.push_back(property.tag);
    return PackTags(list, tags);
}

HRESULT SetProps(PropertySource& source, ULONG count, LPSPropValue values, LPSPropProblemArray* problemsOut)
{
    if (problemsOut)
        *problemsOut = nullptr;
    if (!values || count == 0)
        return MAPI_E_INVALID_PARAMETER;
    std::vector<IndexedProperty> accepted;
    std::vector<SPropProblem> problems;
    for (ULONG i = 0; i < count; ++i) {
        const ULONG type = PROP_TYPE(values[i].ulPropTag);
        // Values that carry no value are passed over, as a caller may hand
        // back a row it read with errors in it.
        if (type == PT_ERROR || type == PT_NULL)
            continue;
        // The index is the place in the caller's array, not in accepted: if entry 0 is PT_NULL and
        // entry 1 is kept, accepted[0] carries index 1, so a problem the source reports can name
        // the right entry.
        IndexedProperty value{i, {}};
        const HRESULT read = ReadCallerValue(values[i], value.value);
        // A missing text or bytes pointer ends the call before StoreProperties has run, so nothing
        // of the array is written. Other read failures cost only their own value.
        if (read == MAPI_E_INVALID_PARAMETER)
            return read;
        if (FAILED(read)) {
            problems.push_back({i, values[i].ulPropTag, read});
            continue;
        }
        if (PROP_ID(values[i].ulPropTag) == PROP_ID_NULL || PROP_ID(values[i].ulPropTag) == PROP_ID_INVALID) {
            problems.push_back({i, values[i].ulPropTag, MAPI_E_INVALID_PARAMETER});
            continue;
        }
        accepted.push_back(std::move(value));
    }
    if (!accepted.empty()) {
        if (const HRESULT result = source.StoreProperties(accepted, problems); FAILED(result))
            return result;
    }
    if (!problemsOut)
        return S_OK;
    // Problems found while reading come before those the source adds, so they are sorted back into
    // array order: indexes 3, 1 become 1, 3.
    std::stable_sort(problems.begin(), problems.end(),
        [](const SPropProblem& a, const SPropProblem& b) { return a.ulIndex < b.ulIndex; });
    return PackProblems(problems, problemsOut);
}

HRESULT DeleteProps(PropertySource& source, LPSPropTagArray tags, LPSPropProblemArray* problemsOut)
{
    if (problemsOut)
        *problemsOut = nullptr;
    if (!tags || tags->cValues == 0)
        return MAPI_E_INVALID_PARAMETER;
    std::vector<IndexedProperty> removals;
    // Removals travel as IndexedProperty too; LongProperty only carries the tag, and its 0 means
    // nothing.
    for (ULONG i = 0; i < tags->cValues; ++i)
        removals.push_back({i, LongProperty(tags->aulPropTag[i], 0)});
    std::vector<SPropProblem> problems;
    if (const HRESULT result = source.RemoveProperties(removals, problems); FAILED(result))
        return result;
    if (problemsOut)
        return PackProblems(problems, problemsOut);
    return S_OK;
}

HRESULT GetNamesFromIDs(PropertySource& source, LPSPropTagArray* tags, LPGUID set, ULONG flags, ULONG* count,
    LPMAPINAMEID** names)
{
    if (!tags || !count || !names)
        return MAPI_E_INVALID_PARAMETER;
    *count = 0;
    *names = nullptr;
    if (flags & ~(MAPI_NO_STRINGS | MAPI_NO_IDS | MAPI_UNICODE))
        return MAPI_E_UNKNOWN_FLAGS;
    const std::uint32_t store = source.NamedPropertyStore();
    std::vector<ULONG> ids;
    if (*tags) {
        ids = TagsOf(**tags);
    } else {
        // Ids are taken to run without gaps from MAPI_NAMED_PROP_FIRST, so the first one without a
        // name ends the list; a gap would hide every later name. PROP_ID_INVALID, 0xFFFF, stays
        // outside the range.
        for (ULONG id = MAPI_NAMED_PROP_FIRST; id <= 0xFFFE; ++id) {
            if (!NameOfPropertyId(store, id))
                break;
            ids.push_back(PROP_TAG(PT_UNSPECIFIED, id));
        }
    }
    std::vector<std::optional<PropertyName>> found;
    bool missing = false;
    for (const ULONG tag : ids) {
        // Ids below the named range are not looked up and count as missing. The filters that
        // follow drop a name but keep its place, so found[i] still goes with ids[i].
        auto name = PROP_ID(tag) >= MAPI_NAMED_PROP_FIRST ? NameOfPropertyId(store, PROP_ID(tag)) : std::nullopt;
        if (name && set && name->set != *set)
            name.reset();
        if (name && (flags & MAPI_NO_STRINGS) && name->kind == MNID_STRING)
            name.reset();
        if (name && (flags & MAPI_NO_IDS) && name->kind == MNID_ID)
            name.reset();
        missing |= !name;
        found.push_back(std::move(name));
    }
    void* block = nullptr;
    // One block holds the pointers followed by the entries: three names with 8-byte pointers and
    // 24-byte entries take 3 * (8 + 24) = 96 bytes, the entries starting at byte 24. An empty list
    // still allocates one pair, so the size is not zero.
    const auto size = static_cast<ULONG>((found.size() ? found.size() : 1) * (sizeof(LPMAPINAMEID) + sizeof(MAPINAMEID)));
    if (const SCODE code = MAPIAllocateBuffer(size, &block); FAILED(code))
        return code;
    auto* pointers = static_cast<LPMAPINAMEID*>(block);
    auto* entries = reinterpret_cast<MAPINAMEID*>(pointers + found.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (!found[i])
            continue;
        if (const HRESULT result = CopyName(*found[i], block, entries[i]); FAILED(result)) {
            MAPIFreeBuffer(block);
            return result;
        }
        pointers[i] = &entries[i];
    }
    // The ids go back only when the caller gave none. This is the last step that can fail, and the
    // outputs are set after it, so an error leaves count 0 and names null.
    if (!*tags) {
        if (const HRESULT result = PackTags(ids, tags); FAILED(result)) {
            MAPIFreeBuffer(block);
            return result;
        }
    }
    *names = pointers;
    *count = static_cast<ULONG>(found.size());
    return missing ? MAPI_W_ERRORS_RETURNED : S_OK;
}

HRESULT GetIDsFromNames(PropertySource& source, ULONG count, LPMAPINAMEID* names, ULONG flags, LPSPropTagArray* tags)
{
    if (!tags)
        return MAPI_E_INVALID_PARAMETER;
    *tags = nullptr;
    if (flags & ~MAPI_CREATE)
        return MAPI_E_UNKNOWN_FLAGS;
    const std::uint32_t store = source.NamedPropertyStore();
    // No names asks for every name the store has given an id.
    if (!names) {
        if (count != 0 || (flags & MAPI_CREATE))
            return MAPI_E_INVALID_PARAMETER;
        std::vector<ULONG> all;
        for (ULONG id = MAPI_NAMED_PROP_FIRST; id <= 0xFFFE && NameOfPropertyId(store, id); ++id)
            all.push_back(PROP_TAG(PT_UNSPECIFIED, id));
        return PackTags(all, tags);
    }
    if (count == 0)
        return MAPI_E_INVALID_PARAMETER;
    std::vector<PropertyName> wanted(count);
    for (ULONG i = 0; i < count; ++i) {
        // All names are read before the first is looked up, so a bad entry fails the call before
        // MAPI_CREATE can have added a name.
        if (const HRESULT result = ReadName(names[i], wanted[i]); FAILED(result))
            return result;
    }
    std::vector<ULONG> ids;
    bool missing = false;
    for (const auto& name : wanted) {
        const auto id = NamedPropertyId(store, name, (flags & MAPI_CREATE) != 0);
        missing |= !id;
        // A found id 0x8003 becomes tag 0x80030000, its type left open. A name without an id
        // becomes 0x0000000A, PT_ERROR with id 0, so tags[i] still matches names[i].
        ids.push_back(id ? PROP_TAG(PT_UNSPECIFIED, *id) : PROP_TAG(PT_ERROR, PROP_ID_NULL));
    }
    if (const HRESULT result = PackTags(ids, tags); FAILED(result))
        return result;
    return missing ? MAPI_W_ERRORS_RETURNED : S_OK;
}

}  // namespace property_calls
}  // namespace nimbrel::mapi
