// One property value as the store handles it, apart from the caller's
// memory: its tag (whose type says which member holds the value), read from
// a caller's SPropValue, answered to a caller in the type it asked for, and
// packed into one MAPIAllocateBuffer block.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mapidefs.h"

namespace nimbrel::device {
class Statement;
}

namespace nimbrel::mapi {

using Bytes = std::vector<std::uint8_t>;

struct Property {
    ULONG tag = PR_NULL;
    // PT_I2, PT_LONG, PT_BOOLEAN, PT_I8, PT_CURRENCY, PT_SYSTIME (FILETIME
    // ticks), PT_ERROR (the error code).
    std::int64_t integer = 0;
    double real = 0;       // PT_R4, PT_DOUBLE, PT_APPTIME
    std::u16string text;   // PT_UNICODE
    std::string narrow;    // PT_STRING8 (UTF-8, the platform's narrow texts)
    Bytes bytes;           // PT_BINARY, PT_CLSID (16 bytes)
};

Property LongProperty(ULONG tag, std::int64_t value);
Property TextProperty(ULONG tag, std::u16string value);
Property BinaryProperty(ULONG tag, Bytes value);
Property TimeProperty(ULONG tag, std::int64_t ticks);
// PT_ERROR with the id of the tag.
Property ErrorProperty(ULONG tag, SCODE error);

// True for the single-valued types the store keeps.
bool IsStorableType(ULONG type);

// Copies a caller's value. MAPI_E_INVALID_PARAMETER for a text or bytes
// pointer that is missing, MAPI_E_TYPE_NO_SUPPORT for multi-valued and object
// values, MAPI_E_INVALID_TYPE for a type that is no value type.
HRESULT ReadCallerValue(const SPropValue& value, Property& out);

// The stored property in the type the caller asked for: PT_UNSPECIFIED gives
// the stored type, texts convert between PT_UNICODE and PT_STRING8. A property
// that is absent or has another type is a PT_ERROR of MAPI_E_NOT_FOUND.
Property Answer(ULONG requestedTag, const Property* stored);

// The property of the array with the id of the tag, or null.
const Property* FindProperty(const std::vector<Property>& properties, ULONG tag);

// Orders two values of the same property for sorting (absent ones first).
int CompareValues(const Property* a, const Property* b);

// Packs the values into one block of MAPIAllocateBuffer (the array followed
// by the texts and bytes it points to).
HRESULT PackProperties(const std::vector<Property>& properties, LPSPropValue* out);

// device.db columns: a value binds as INTEGER, REAL, TEXT or BLOB after its
// type; a column reads back in the type of the tag (nullopt for NULL).
void BindValue(device::Statement& statement, int index, const Property& property);
std::optional<Property> ColumnValue(const device::Statement& statement, int column, ULONG tag);

}  // namespace nimbrel::mapi
