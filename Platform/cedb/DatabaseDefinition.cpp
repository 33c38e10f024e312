/*
 * Converts a database definition between the CEDB structures of the API, the in-memory struct and
 * the byte record kept in the volume. DefinitionFromInfo and Decode build the struct and check it;
 * FillInfo and Encode read it back out without checks, relying on the limits those two enforce.
 * Both builders finish the property list, in strictly ascending order of id, before they look at a
 * sort order, because each sort key is checked through FindProperty, which is a binary search.
 */
#include "cedb/DatabaseDefinition.h"

#include <algorithm>

#include "cedb/ByteCodec.h"

namespace nimbrel::cedb {
namespace {

// Any bit outside this mask makes DefinitionFromInfo return ERROR_NOT_SUPPORTED and makes Decode
// fail, so a sort order in memory carries only these flags.
constexpr DWORD SupportedSortFlags = CEDB_SORT_DESCENDING | CEDB_SORT_CASEINSENSITIVE | CEDB_SORT_UNKNOWNFIRST;
constexpr DWORD SupportedPropertyFlags = DB_PROP_NOTNULL | DB_PROP_COMPRESSED;
// Property definitions a database may have; far more than a record can fill.
constexpr DWORD MaxProperties = 0xFFFF;

}  // namespace

// The value type is part of the property id itself, so callers extract it with TypeFromPropID and
// both builders refuse an id whose type is not listed here.
bool KnownValueType(WORD type)
{
    switch (type) {
    case CEVT_I2:
    case CEVT_UI2:
    case CEVT_I4:
    case CEVT_UI4:
    case CEVT_BOOL:
    case CEVT_R8:
    case CEVT_FILETIME:
    case CEVT_LPWSTR:
    case CEVT_BLOB:
        return true;
    default:
        return false;
    }
}

const PropertyDefinition* DatabaseDefinition::FindProperty(CEPROPID propid) const
{
    // The search stops at the first id that is not smaller, which may be a larger one or the end,
    // hence the equality test. With ids 10, 20 and 30, looking for 15 lands on 20 and gives null.
    // The returned pointer is into the vector and dies when the vector changes.
    const auto it = std::lower_bound(properties.begin(), properties.end(), propid,
                                     [](const PropertyDefinition& p, CEPROPID id) { return p.propid < id; });
    return it != properties.end() && it->propid == propid ? &*it : nullptr;
}

// A match needs the same properties in the same sequence with identical flags; an order by A then
// B does not answer for A alone, nor for B then A. The result is an index into sortOrders.
std::optional<std::size_t> DatabaseDefinition::FindSortOrder(const SORTORDERSPECEX& spec) const
{
    for (std::size_t i = 0; i < sortOrders.size(); ++i) {
        const auto& keys = sortOrders[i].keys;
        // Equal counts also keep the loop below within the spec's entries that are in use.
        if (spec.wNumProps != keys.size())
            continue;
        bool same = true;
        for (std::size_t k = 0; k < keys.size() && same; ++k)
            same = spec.rgPropID[k] == keys[k].propid && spec.rgdwFlags[k] == keys[k].flags;
        if (same)
            return i;
    }
    return std::nullopt;
}

// Field order and widths are the stored format, and Decode reads them in the same sequence, so the
// two must change together. Each list is preceded by its 16-bit count.
void DatabaseDefinition::Encode(ByteWriter& writer) const
{
    writer.U32(oid);
    writer.Text(name);
    writer.U32(type);
    writer.U32(recordCount);
    writer.U32(size);
    writer.U32(modified.dwLowDateTime);
    writer.U32(modified.dwHighDateTime);
    // The cast loses nothing, since DefinitionFromInfo stops at 0xFFFF properties and Decode reads
    // a 16-bit count.
    writer.U16(static_cast<std::uint16_t>(properties.size()));
    for (const auto& property : properties) {
        writer.U32(property.propid);
        writer.U32(property.flags);
    }
    writer.U16(static_cast<std::uint16_t>(sortOrders.size()));
    for (const auto& order : sortOrders) {
        writer.U16(static_cast<std::uint16_t>(order.keys.size()));
        for (const auto& key : order.keys) {
            writer.U32(key.propid);
            writer.U32(key.flags);
        }
    }
}

// Fills the object in place, so after a false result it may hold a mixture of old and new fields
// and must not be used.
bool DatabaseDefinition::Decode(ByteReader& reader)
{
    std::uint16_t propertyCount = 0;
    std::uint16_t orderCount = 0;
    if (!reader.U32(oid) || !reader.Text(name) || !reader.U32(type) || !reader.U32(recordCount) ||
        !reader.U32(size) || !reader.U32(modified.dwLowDateTime) || !reader.U32(modified.dwHighDateTime) ||
        !reader.U16(propertyCount))
        return false;
    // The name must be shorter than the API's array, which leaves room for the terminator when
    // FillInfo copies it there.
    if (oid == 0 || name.empty() || name.size() >= CEDB_MAXDBASENAMELEN)
        return false;
    properties.clear();
    for (std::uint16_t i = 0; i < propertyCount; ++i) {
        PropertyDefinition property;
        if (!reader.U32(property.propid) || !reader.U32(property.flags))
            return false;
        // Stored in ascending order of property id, as FindProperty needs.
        if (!KnownValueType(TypeFromPropID(property.propid)))
            return false;
        // Refuses duplicates as well as disorder: after id 20, both 10 and another 20 fail.
        if (!properties.empty() && properties.back().propid >= property.propid)
            return false;
        properties.push_back(property);
    }
    // FillInfo writes one array entry per sort order without a bounds check, so this limit
    // protects it; the key count limit below does the same for the keys.
    if (!reader.U16(orderCount) || orderCount > CEDB_MAXSORTORDER)
        return false;
    sortOrders.clear();
    for (std::uint16_t i = 0; i < orderCount; ++i) {
        std::uint16_t keyCount = 0;
        if (!reader.U16(keyCount) || keyCount == 0 || keyCount > CEDB_MAXSORTPROP)
            return false;
        SortOrder order;
        for (std::uint16_t k = 0; k < keyCount; ++k) {
            SortKey key;
            if (!reader.U32(key.propid) || !reader.U32(key.flags))
                return false;
            if (!FindProperty(key.propid) || (key.flags & ~SupportedSortFlags))
                return false;
            order.keys.push_back(key);
        }
        sortOrders.push_back(std::move(order));
    }
    return true;
}

void DatabaseDefinition::FillInfo(CEDBASEINFOEX& info) const
{
    // Clearing everything first also supplies the name's terminator, as the copy below moves only
    // the characters, and leaves unused sort specs zero.
    info = {};
    info.wVersion = CEDBASEINFOEX_VERSION;
    info.wNumSortOrder = static_cast<WORD>(sortOrders.size());
    info.dwFlags = CEDB_VALIDNAME | CEDB_VALIDTYPE | CEDB_VALIDSORTSPEC | CEDB_VALIDMODTIME;
    std::copy(name.begin(), name.end(), info.szDbaseName);
    info.dwDbaseType = type;
    info.dwNumRecords = recordCount;
    info.dwSize = size;
    info.ftLastModified = modified;
    for (std::size_t i = 0; i < sortOrders.size(); ++i) {
        auto& spec = info.rgSortSpecs[i];
        spec.wVersion = SORTORDERSPECEX_VERSION;
        spec.wNumProps = static_cast<WORD>(sortOrders[i].keys.size());
        for (std::size_t k = 0; k < sortOrders[i].keys.size(); ++k) {
            spec.rgPropID[k] = sortOrders[i].keys[k].propid;
            spec.rgdwFlags[k] = sortOrders[i].keys[k].flags;
        }
    }
}

// Works on a local result and assigns it only at the end, so the caller's definition is untouched
// on any error.
DWORD DefinitionFromInfo(const CEDBASEINFOEX& info, DWORD propertyCount, const CEPROPSPEC* properties,
                         DatabaseDefinition& definition)
{
    if (info.wVersion != CEDBASEINFOEX_VERSION || !(info.dwFlags & CEDB_VALIDNAME))
        return ERROR_INVALID_PARAMETER;
    // The search is bounded by the array, so a name without a terminator ends at the array's end
    // and is refused, as is an empty one.
    const WCHAR* nameEnd = std::find(info.szDbaseName, info.szDbaseName + CEDB_MAXDBASENAMELEN, u'\0');
    if (nameEnd == info.szDbaseName || nameEnd == info.szDbaseName + CEDB_MAXDBASENAMELEN)
        return ERROR_INVALID_PARAMETER;
    // A null array is acceptable only together with a count of zero.
    if (propertyCount > MaxProperties || (propertyCount && !properties))
        return ERROR_INVALID_PARAMETER;
    if (info.wNumSortOrder > CEDB_MAXSORTORDER)
        return ERROR_INVALID_PARAMETER;

    DatabaseDefinition result;
    result.name.assign(info.szDbaseName, nameEnd);
    // The type is optional and becomes 0 when the caller does not mark it valid.
    result.type = (info.dwFlags & CEDB_VALIDTYPE) ? info.dwDbaseType : 0;
    for (DWORD i = 0; i < propertyCount; ++i) {
        const CEPROPSPEC& spec = properties[i];
        if (spec.wVersion != CEPROPSPEC_VERSION || !KnownValueType(TypeFromPropID(spec.propid)))
            return ERROR_INVALID_PARAMETER;
        if (spec.dwFlags & ~SupportedPropertyFlags)
            return ERROR_INVALID_PARAMETER;
        result.properties.push_back({spec.propid, spec.dwFlags});
    }
    // Kept in ascending order of property id, so that FindProperty can search
    // them; a property defined twice is an error.
    std::sort(result.properties.begin(), result.properties.end(),
              [](const PropertyDefinition& a, const PropertyDefinition& b) { return a.propid < b.propid; });
    // Comparing neighbours is enough after sorting: 30, 10, 30 has become 10, 30, 30.
    const auto twice = std::adjacent_find(result.properties.begin(), result.properties.end(),
                                          [](const PropertyDefinition& a, const PropertyDefinition& b) {
                                              return a.propid == b.propid;
                                          });
    if (twice != result.properties.end())
        return ERROR_INVALID_PARAMETER;
    // The count of sort orders says how many of the specs are in use.
    for (WORD i = 0; i < info.wNumSortOrder; ++i) {
        const SORTORDERSPECEX& spec = info.rgSortSpecs[i];
        if (spec.wVersion != SORTORDERSPECEX_VERSION || spec.wNumProps == 0 || spec.wNumProps > CEDB_MAXSORTPROP)
            return ERROR_INVALID_PARAMETER;
        if (spec.wKeyFlags != 0)
            return ERROR_NOT_SUPPORTED;
        SortOrder order;
        for (WORD k = 0; k < spec.wNumProps; ++k) {
            if (!result.FindProperty(spec.rgPropID[k]))
                return ERROR_INVALID_PARAMETER;
            if (spec.rgdwFlags[k] & ~SupportedSortFlags)
                return ERROR_NOT_SUPPORTED;
            order.keys.push_back({spec.rgPropID[k], spec.rgdwFlags[k]});
        }
        result.sortOrders.push_back(std::move(order));
    }
    // The oid is still 0 here. It has to be set before the definition is encoded, because Decode
    // rejects a zero oid.
    definition = std::move(result);
    return ERROR_SUCCESS;
}

}  // namespace nimbrel::cedb
