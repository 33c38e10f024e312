// The boundary of the platform's API functions, shared by every area: no
// exception crosses it. An API function runs its body through one of the
// guards below, and its area names what each kind of failure becomes in the
// area's own error results (an HRESULT, a registry or telephony code, or a
// failure value with the thread's last error).
#pragma once

#include <new>

#include "winbase.h"
#include "winerror.h"

#include "device/DeviceError.h"

namespace nimbrel::kernel {

// What an area reports for each kind of exception that reaches its boundary.
template <typename Code>
struct FailureCodes {
    Code outOfMemory;    // std::bad_alloc
    Code deviceFailure;  // device::DeviceError: device.db or the device's files failed
    Code otherFailure;   // anything else
};

// The usual answer of a COM-style function.
inline constexpr FailureCodes<HRESULT> ComFailures{E_OUTOFMEMORY, E_FAIL, E_FAIL};

// The code for the exception being handled. Call it only inside a catch
// block: it tells the kinds apart by throwing the exception again.
template <typename Code>
Code CurrentFailure(const FailureCodes<Code>& codes) noexcept
{
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return codes.outOfMemory;
    } catch (const device::DeviceError&) {
        return codes.deviceFailure;
    } catch (...) {
        return codes.otherFailure;
    }
}

// For a function whose result is its error code: the body's result, or the
// code of the failure that ended it.
template <typename Code, typename Body>
Code GuardedCode(const FailureCodes<Code>& codes, Body&& body) noexcept
{
    try {
        return body();
    } catch (...) {
        return CurrentFailure(codes);
    }
}

// For a function that returns a failure value and tells why in the thread's
// last error: the body's result, or `failure` with the last error set.
template <typename Result, typename Body>
Result GuardedLastError(Result failure, const FailureCodes<DWORD>& errors, Body&& body) noexcept
{
    try {
        return body();
    } catch (...) {
        SetLastError(CurrentFailure(errors));
        return failure;
    }
}

}  // namespace nimbrel::kernel
