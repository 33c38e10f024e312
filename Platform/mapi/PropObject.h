// The IMAPIProp calls of an object of the store, over its PropertySource.
// Copying properties between objects and opening properties as objects are
// not offered by this store.
#pragma once

#include "mapicode.h"

#include "mapi/ApiGuard.h"
#include "mapi/PropertySource.h"
#include "ole/UnknownObject.h"

namespace nimbrel::mapi {

// Implements the IMAPIProp calls once for the different object interfaces, with the COM part from
// ole::UnknownObject and the data behind the protected PropertySource base. A working call passes
// the object itself as the source to a property_calls function, through which the derived class's
// overrides, such as LoadProperties, are reached. Calls that use the source run inside Guarded,
// since device.db can fail with an exception that must not cross a COM method.
template <typename Interface>
class PropObject : public ole::UnknownObject<Interface>, protected PropertySource {
public:
    // Takes no source and runs outside Guarded, because nothing about the last error is kept in
    // the object.
    STDMETHODIMP GetLastError(HRESULT hResult, ULONG ulFlags, LPMAPIERROR* lppMAPIError) override
    {
        return property_calls::GetLastError(hResult, ulFlags, lppMAPIError);
    }
    STDMETHODIMP SaveChanges(ULONG ulFlags) override
    {
        // PropertySource is a protected base, so this conversion works here but not for outside
        // callers, who reach the data only through the COM calls.
        return Guarded([&] { return property_calls::SaveChanges(*this, ulFlags); });
    }
    STDMETHODIMP GetProps(LPSPropTagArray lpPropTagArray, ULONG ulFlags, ULONG* lpcValues,
        LPSPropValue* lppPropArray) override
    {
        return Guarded([&] { return property_calls::GetProps(*this, lpPropTagArray, ulFlags, lpcValues, lppPropArray); });
    }
    STDMETHODIMP GetPropList(ULONG ulFlags, LPSPropTagArray* lppPropTagArray) override
    {
        return Guarded([&] { return property_calls::GetPropList(*this, ulFlags, lppPropTagArray); });
    }
    STDMETHODIMP OpenProperty(ULONG, LPCIID, ULONG, ULONG, LPUNKNOWN* lppUnk) override
    {
        // Cleared even though the call is refused, for callers that test the pointer instead of
        // the result.
        if (lppUnk)
            *lppUnk = nullptr;
        return MAPI_E_NO_SUPPORT;
    }
    // By MAPI convention single properties that could not be set are reported in lppProblems while
    // the call itself succeeds, so a caller has to look at both.
    STDMETHODIMP SetProps(ULONG cValues, LPSPropValue lpPropArray, LPSPropProblemArray* lppProblems) override
    {
        return Guarded([&] { return property_calls::SetProps(*this, cValues, lpPropArray, lppProblems); });
    }
    STDMETHODIMP DeleteProps(LPSPropTagArray lpPropTagArray, LPSPropProblemArray* lppProblems) override
    {
        return Guarded([&] { return property_calls::DeleteProps(*this, lpPropTagArray, lppProblems); });
    }
    STDMETHODIMP CopyTo(ULONG, LPCIID, LPSPropTagArray, ULONG_PTR, LPMAPIPROGRESS, LPCIID, LPVOID, ULONG,
        LPSPropProblemArray* lppProblems) override
    {
        // MAPI callers free a problem array that is not null, so a leftover pointer here could be
        // freed wrongly.
        if (lppProblems)
            *lppProblems = nullptr;
        return MAPI_E_NO_SUPPORT;
    }
    STDMETHODIMP CopyProps(LPSPropTagArray, ULONG_PTR, LPMAPIPROGRESS, LPCIID, LPVOID, ULONG,
        LPSPropProblemArray* lppProblems) override
    {
        if (lppProblems)
            *lppProblems = nullptr;
        return MAPI_E_NO_SUPPORT;
    }
    // Ids of named properties count per store, so the source is passed along to say which store is
    // meant, by its NamedPropertyStore.
    STDMETHODIMP GetNamesFromIDs(LPSPropTagArray* lppPropTags, LPGUID lpPropSetGuid, ULONG ulFlags,
        ULONG* lpcPropNames, LPMAPINAMEID** lpppPropNames) override
    {
        return Guarded([&] {
            return property_calls::GetNamesFromIDs(*this, lppPropTags, lpPropSetGuid, ulFlags, lpcPropNames,
                lpppPropNames);
        });
    }
    STDMETHODIMP GetIDsFromNames(ULONG cPropNames, LPMAPINAMEID* lppPropNames, ULONG ulFlags,
        LPSPropTagArray* lppPropTags) override
    {
        return Guarded(
            [&] { return property_calls::GetIDsFromNames(*this, cPropNames, lppPropNames, ulFlags, lppPropTags); });
    }
};

}  // namespace nimbrel::mapi
