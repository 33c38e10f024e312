// What an object of the store offers to the property calls of IMAPIProp:
// its properties, and the writing and removal of them where it allows that.
// Implementations throw device::DeviceError when device.db fails; the API
// boundary turns that into an error result.
#pragma once

#include <cstdint>
#include <vector>

#include "mapidefs.h"

#include "mapi/Property.h"

namespace nimbrel::mapi {

// A caller's value with its index in the caller's array (for problems).
struct IndexedProperty {
    ULONG index = 0;
    Property value;
};

class PropertySource {
public:
    // The object's properties: every one of them, or, with wanted, at least
    // those of the tags (so that costly ones need not be computed).
    virtual HRESULT LoadProperties(const std::vector<ULONG>* wanted, std::vector<Property>& properties) = 0;
    // Writes the values; a value that cannot be written adds a problem.
    virtual HRESULT StoreProperties(const std::vector<IndexedProperty>& values, std::vector<SPropProblem>& problems);
    // Removes the properties; one that cannot be removed adds a problem.
    virtual HRESULT RemoveProperties(const std::vector<IndexedProperty>& tags, std::vector<SPropProblem>& problems);
    virtual HRESULT SaveProperties(ULONG flags);
    // The store whose named properties the object uses.
    virtual std::uint32_t NamedPropertyStore() const = 0;

protected:
    ~PropertySource() = default;
};

// The bodies of the IMAPIProp calls, shared by every object.
namespace property_calls {

HRESULT GetLastError(HRESULT result, ULONG flags, LPMAPIERROR* error);
HRESULT SaveChanges(PropertySource& source, ULONG flags);
HRESULT GetProps(PropertySource& source, LPSPropTagArray tags, ULONG flags, ULONG* count, LPSPropValue* values);
HRESULT GetPropList(PropertySource& source, ULONG flags, LPSPropTagArray* tags);
HRESULT SetProps(PropertySource& source, ULONG count, LPSPropValue values, LPSPropProblemArray* problems);
HRESULT DeleteProps(PropertySource& source, LPSPropTagArray tags, LPSPropProblemArray* problems);
HRESULT GetNamesFromIDs(PropertySource& source, LPSPropTagArray* tags, LPGUID set, ULONG flags, ULONG* count,
    LPMAPINAMEID** names);
HRESULT GetIDsFromNames(PropertySource& source, ULONG count, LPMAPINAMEID* names, ULONG flags,
    LPSPropTagArray* tags);

// A tag array in MAPI memory.
HRESULT PackTags(const std::vector<ULONG>& tags, LPSPropTagArray* out);
// Problems in MAPI memory; null when there are none.
HRESULT PackProblems(const std::vector<SPropProblem>& problems, LPSPropProblemArray* out);

}  // namespace property_calls
}  // namespace nimbrel::mapi
