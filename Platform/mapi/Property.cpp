/*
 * Converts property values between the caller's SPropValue, the Property struct and a column of
 * device.db. ReadCallerValue takes a value in, BindValue and ColumnValue store it and read it
 * back, Answer fits it to the type requested, and PackProperties lays results out in one MAPI
 * buffer. StorageOf decides which field of Property holds a type's value. A new type therefore
 * needs an entry there, cases in ReadCallerValue and WriteValue, and one in DataSize if its data
 * does not fit in the SPropValue itself.
 */
#include "mapi/Property.h"

#include <algorithm>
#include <cstring>

#include "mapix.h"
#include "mapicode.h"

#include "device/Database.h"
#include "kernel/CivilTime.h"
#include "kernel/Unicode.h"
#include "mapi/StoredText.h"

namespace nimbrel::mapi {
namespace {

// Names the field of Property that carries the value: integer, real, text (UTF-16), narrow or
// bytes. None marks types that cannot be kept.
enum class Storage { Integer, Real, Text, Narrow, Bytes, None };

Storage StorageOf(ULONG type)
{
    switch (type) {
    case PT_I2:
    case PT_LONG:
    case PT_BOOLEAN:
    case PT_I8:
    case PT_CURRENCY:
    case PT_SYSTIME:
    // Errors travel as integers so that they can be packed and compared, though IsStorableType
    // keeps them out of device.db.
    case PT_ERROR:
        return Storage::Integer;
    case PT_R4:
    case PT_DOUBLE:
    case PT_APPTIME:
        return Storage::Real;
    case PT_UNICODE:
        return Storage::Text;
    case PT_STRING8:
        return Storage::Narrow;
    case PT_BINARY:
    case PT_CLSID:
        return Storage::Bytes;
    // Multi-valued types land here too, since PROP_TYPE keeps their MV_FLAG bit and they match no
    // case above.
    default:
        return Storage::None;
    }
}

constexpr std::size_t Align(std::size_t size)
{
    // Rounds up to a multiple of 8: 0 stays 0, 1 gives 8, 9 gives 16. Data placed behind other
    // data in a buffer thus stays aligned.
    return (size + 7) & ~static_cast<std::size_t>(7);
}

// The room a value needs behind the SPropValue array, terminator included: the UTF-16 text "abc"
// takes 4 units of 2 bytes, so 8. It must cover what WriteValue copies, because the buffer is
// sized by it.
std::size_t DataSize(const Property& property)
{
    switch (PROP_TYPE(property.tag)) {
    case PT_UNICODE:
        return Align((property.text.size() + 1) * sizeof(WCHAR));
    case PT_STRING8:
        return Align(property.narrow.size() + 1);
    case PT_BINARY:
        return Align(property.bytes.size());
    case PT_CLSID:
        return Align(sizeof(GUID));
    default:
        return 0;
    }
}

// Fills one SPropValue and copies its variable data to cursor, then moves cursor to the free room
// for the next value. The pointers stored lead into the same buffer, so they live as long as it
// does.
void WriteValue(const Property& property, SPropValue& out, char*& cursor)
{
    out.ulPropTag = property.tag;
    out.dwAlignPad = 0;
    auto& value = out.Value;
    switch (PROP_TYPE(property.tag)) {
    case PT_I2:
        value.i = static_cast<short>(property.integer);
        break;
    case PT_LONG:
        value.l = static_cast<LONG>(property.integer);
        break;
    case PT_BOOLEAN:
        value.b = static_cast<unsigned short>(property.integer);
        break;
    case PT_I8:
        value.li.QuadPart = property.integer;
        break;
    case PT_CURRENCY:
        value.cur.int64 = property.integer;
        break;
    case PT_SYSTIME:
        value.ft = kernel::FileTimeOf(property.integer);
        break;
    case PT_ERROR:
        value.err = static_cast<SCODE>(property.integer);
        break;
    case PT_R4:
        value.flt = static_cast<float>(property.real);
        break;
    case PT_DOUBLE:
        value.dbl = property.real;
        break;
    case PT_APPTIME:
        value.at = property.real;
        break;
    case PT_UNICODE: {
        auto* text = reinterpret_cast<WCHAR*>(cursor);
        std::copy(property.text.begin(), property.text.end(), text);
        text[property.text.size()] = 0;
        value.lpszW = text;
        break;
    }
    case PT_STRING8: {
        std::memcpy(cursor, property.narrow.data(), property.narrow.size());
        cursor[property.narrow.size()] = 0;
        value.lpszA = cursor;
        break;
    }
    case PT_BINARY:
        // An empty vector may have a null data pointer, which memcpy must not be given even for 0
        // bytes. The pointer set below may then lie at the end of the buffer, which does no harm
        // with a count of 0.
        if (!property.bytes.empty())
            std::memcpy(cursor, property.bytes.data(), property.bytes.size());
        value.bin.cb = static_cast<ULONG>(property.bytes.size());
        value.bin.lpb = reinterpret_cast<LPBYTE>(cursor);
        break;
    case PT_CLSID:
        std::memcpy(cursor, property.bytes.data(), std::min(property.bytes.size(), sizeof(GUID)));
        value.lpguid = reinterpret_cast<LPGUID>(cursor);
        break;
    default:
        value.x = 0;
        break;
    }
    cursor += DataSize(property);
}

}  // namespace

Property LongProperty(ULONG tag, std::int64_t value)
{
    Property property;
    property.tag = tag;
    property.integer = value;
    return property;
}

Property TextProperty(ULONG tag, std::u16string value)
{
    Property property;
    property.tag = tag;
    property.text = std::move(value);
    return property;
}

Property BinaryProperty(ULONG tag, Bytes value)
{
    Property property;
    property.tag = tag;
    property.bytes = std::move(value);
    return property;
}

// The ticks stay a plain integer here; WriteValue turns them into a FILETIME.
Property TimeProperty(ULONG tag, std::int64_t ticks)
{
    return LongProperty(tag, ticks);
}

// Keeps the property id and puts PT_ERROR in place of the type: 0x0037001F becomes 0x0037000A. The
// caller can still tell which property the error belongs to.
Property ErrorProperty(ULONG tag, SCODE error)
{
    return LongProperty(PROP_TAG(PT_ERROR, PROP_ID(tag)), error);
}

bool IsStorableType(ULONG type)
{
    return type != PT_ERROR && StorageOf(type) != Storage::None;
}

// Copies the caller's value into a Property, so that nothing points into the caller's memory
// afterwards.
HRESULT ReadCallerValue(const SPropValue& value, Property& out)
{
    const ULONG type = PROP_TYPE(value.ulPropTag);
    out = Property{};
    // Set before the type is checked, so the tag is known even when the value is refused.
    out.tag = value.ulPropTag;
    // Multi-valued and object properties are real MAPI types that are not supported here, so they
    // get a different error from types that are not valid as a value.
    if (type & MV_FLAG || type == PT_OBJECT)
        return MAPI_E_TYPE_NO_SUPPORT;
    if (!IsStorableType(type))
        return MAPI_E_INVALID_TYPE;
    const auto& v = value.Value;
    switch (type) {
    case PT_I2:
        out.integer = v.i;
        return S_OK;
    case PT_LONG:
        out.integer = v.l;
        return S_OK;
    case PT_BOOLEAN:
        out.integer = v.b;
        return S_OK;
    case PT_I8:
        out.integer = v.li.QuadPart;
        return S_OK;
    case PT_CURRENCY:
        out.integer = v.cur.int64;
        return S_OK;
    case PT_SYSTIME:
        out.integer = kernel::TicksOf(v.ft);
        return S_OK;
    case PT_R4:
        out.real = v.flt;
        return S_OK;
    case PT_DOUBLE:
        out.real = v.dbl;
        return S_OK;
    case PT_APPTIME:
        out.real = v.at;
        return S_OK;
    case PT_UNICODE:
        if (!v.lpszW)
            return MAPI_E_INVALID_PARAMETER;
        // Copies up to the first zero character, as the caller gives no length.
        out.text = v.lpszW;
        return S_OK;
    case PT_STRING8:
        if (!v.lpszA)
            return MAPI_E_INVALID_PARAMETER;
        out.narrow = v.lpszA;
        return S_OK;
    case PT_BINARY:
        // A count of 0 with a null pointer is a valid empty value; a count without data is
        // refused.
        if (v.bin.cb && !v.bin.lpb)
            return MAPI_E_INVALID_PARAMETER;
        if (v.bin.cb)
            out.bytes.assign(v.bin.lpb, v.bin.lpb + v.bin.cb);
        return S_OK;
    case PT_CLSID: {
        if (!v.lpguid)
            return MAPI_E_INVALID_PARAMETER;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(v.lpguid);
        out.bytes.assign(bytes, bytes + sizeof(GUID));
        return S_OK;
    }
    default:
        return MAPI_E_INVALID_TYPE;
    }
}

// Fits a stored property to the tag a caller asked for. It gives back an error property instead of
// failing, so one missing value does not spoil the others in a list.
Property Answer(ULONG requestedTag, const Property* stored)
{
    if (!stored)
        return ErrorProperty(requestedTag, MAPI_E_NOT_FOUND);
    const ULONG wanted = PROP_TYPE(requestedTag);
    const ULONG have = PROP_TYPE(stored->tag);
    // PT_UNSPECIFIED asks for whatever type is stored.
    if (wanted == PT_UNSPECIFIED || wanted == have)
        return *stored;
    if (wanted == PT_UNICODE && have == PT_STRING8)
        return TextProperty(CHANGE_PROP_TYPE(stored->tag, PT_UNICODE), kernel::FromUtf8(stored->narrow));
    // Narrow text is UTF-8 in both directions, not the system code page.
    if (wanted == PT_STRING8 && have == PT_UNICODE) {
        Property narrow;
        narrow.tag = CHANGE_PROP_TYPE(stored->tag, PT_STRING8);
        narrow.narrow = kernel::ToUtf8(stored->text);
        return narrow;
    }
    // No other conversion is made: PT_LONG asked of a stored PT_BOOLEAN is answered as not found.
    return ErrorProperty(requestedTag, MAPI_E_NOT_FOUND);
}

// Looks at the id alone, so a property stored with another type is found too and Answer can
// convert it. The pointer leads into the vector and is valid only while that is unchanged.
const Property* FindProperty(const std::vector<Property>& properties, ULONG tag)
{
    for (const auto& property : properties) {
        if (PROP_ID(property.tag) == PROP_ID(tag))
            return &property;
    }
    return nullptr;
}

int CompareValues(const Property* a, const Property* b)
{
    // A missing value sorts before a present one, and two missing ones are equal.
    if (!a || !b)
        return (a ? 1 : 0) - (b ? 1 : 0);
    const ULONG type = PROP_TYPE(a->tag);
    // Values of different types have no common field to compare, so the type number decides their
    // order.
    if (type != PROP_TYPE(b->tag))
        return type < PROP_TYPE(b->tag) ? -1 : 1;
    auto order = [](const auto& x, const auto& y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (StorageOf(type)) {
    case Storage::Integer:
        return order(a->integer, b->integer);
    case Storage::Real:
        return order(a->real, b->real);
    case Storage::Text:
        // Compares code units, so case counts and no language rules apply.
        return order(a->text, b->text);
    case Storage::Narrow:
        return order(a->narrow, b->narrow);
    case Storage::Bytes:
        return order(a->bytes, b->bytes);
    default:
        return 0;
    }
}

// Puts the array and the data it points to into one buffer, so the caller frees everything with a
// single MAPIFreeBuffer on the array.
HRESULT PackProperties(const std::vector<Property>& properties, LPSPropValue* out)
{
    *out = nullptr;
    // Room for at least one value, so that an empty list still gives a real buffer. With an
    // SPropValue of 16 bytes, two values, one of them the text "abc", take 32 + 8 = 40 bytes.
    std::size_t size = Align(std::max<std::size_t>(properties.size(), 1) * sizeof(SPropValue));
    for (const auto& property : properties)
        size += DataSize(property);
    // MAPIAllocateBuffer takes a 32-bit size; a larger one would be cut short by the cast and the
    // buffer overrun.
    if (size > 0xFFFFFFFFu)
        return MAPI_E_NOT_ENOUGH_MEMORY;
    void* block = nullptr;
    if (const SCODE code = MAPIAllocateBuffer(static_cast<ULONG>(size), &block); FAILED(code))
        return code;
    auto* values = static_cast<SPropValue*>(block);
    // Must be the same offset as the one counted into size above, or the data would overlap the
    // array or run past the end.
    char* cursor = static_cast<char*>(block) + Align(std::max<std::size_t>(properties.size(), 1) * sizeof(SPropValue));
    for (std::size_t i = 0; i < properties.size(); ++i)
        WriteValue(properties[i], values[i], cursor);
    *out = values;
    return S_OK;
}

void BindValue(device::Statement& statement, int index, const Property& property)
{
    switch (StorageOf(PROP_TYPE(property.tag))) {
    case Storage::Integer:
        statement.Bind(index, property.integer);
        return;
    case Storage::Real:
        statement.Bind(index, property.real);
        return;
    case Storage::Text:
        // Stored in encoded form; ColumnValue undoes it with DecodeText, so the two must change
        // together.
        statement.Bind(index, EncodeText(property.text));
        return;
    case Storage::Narrow:
        statement.Bind(index, property.narrow);
        return;
    case Storage::Bytes:
        statement.BindBlob(index, property.bytes.data(), property.bytes.size());
        return;
    // Binds NULL for a type that cannot be kept, which ColumnValue reads back as no property.
    case Storage::None:
        statement.BindNull(index);
        return;
    }
}

// The column does not say which MAPI type it holds, so the tag must have the type the value was
// written with. NULL means that the property is not set, which differs from an empty text or a
// zero.
std::optional<Property> ColumnValue(const device::Statement& statement, int column, ULONG tag)
{
    if (statement.IsNull(column))
        return std::nullopt;
    Property property;
    property.tag = tag;
    switch (StorageOf(PROP_TYPE(tag))) {
    case Storage::Integer:
        property.integer = statement.Int(column);
        break;
    case Storage::Real:
        property.real = statement.Double(column);
        break;
    case Storage::Text:
        property.text = DecodeText(statement.Text(column));
        break;
    case Storage::Narrow:
        property.narrow = statement.Text(column);
        break;
    case Storage::Bytes:
        property.bytes = statement.Blob(column);
        break;
    case Storage::None:
        return std::nullopt;
    }
    return property;
}

}  // namespace nimbrel::mapi
