// The telephony functions. Every function checks its handle and arguments
// before it touches anything, and no exception leaves it: a failure of
// device.db becomes LINEERR_OPERATIONFAILED, a failed allocation
// LINEERR_NOMEM.
#include "tapi.h"

#include <cstring>
#include <memory>
#include <utility>

#include "winbase.h"

#include "kernel/ApiGuard.h"
#include "tapi/LineApp.h"
#include "tapi/VariablePart.h"

namespace {

using nimbrel::tapi::LineApp;
using nimbrel::tapi::LineDevice;
using nimbrel::tapi::VariablePart;

constexpr nimbrel::kernel::FailureCodes<LONG> LineErrors{
    LINEERR_NOMEM, LINEERR_OPERATIONFAILED, LINEERR_OPERATIONFAILED};

// Being noexcept, this would end the process if an exception got past GuardedCode, rather than let
// it unwind into the application.
template <typename Body>
LONG Guarded(Body&& body) noexcept
{
    return nimbrel::kernel::GuardedCode(LineErrors, std::forward<Body>(body));
}

// Each line has a single address, id 0.
constexpr DWORD AddressesPerLine = 1;

// A line of a session. The line belongs to the session, which the holder
// keeps alive while the line is used.
struct SessionLine {
    // If another thread calls lineShutdown meanwhile, the table gives up its reference, but this
    // one keeps `line` pointing at a live object.
    std::shared_ptr<LineApp> app;
    const LineDevice* line = nullptr;
};

// The line `deviceId` of the session `lineApp`, or the error that refuses
// the handle or the device id.
LONG FindSessionLine(HLINEAPP lineApp, DWORD deviceId, SessionLine& found)
{
    // The handle is judged before the device id. With two lines, ids 0 and 1 are found and 2 gives
    // LINEERR_BADDEVICEID. Zero means success, so callers can test the result directly as an
    // error.
    found.app = nimbrel::tapi::FindLineApp(lineApp);
    if (!found.app)
        return LINEERR_INVALAPPHANDLE;
    found.line = found.app->Line(deviceId);
    if (!found.line)
        return LINEERR_BADDEVICEID;
    return 0;
}

// The version must match exactly, unlike in lineInitializeEx, which also takes higher ones: by now
// the application should pass what lineNegotiateAPIVersion returned. That function hands out an
// empty extension id, so the only extension version accepted is 0.
LONG CheckVersions(DWORD apiVersion, DWORD extVersion)
{
    if (apiVersion != TAPI_CURRENT_VERSION)
        return LINEERR_INCOMPATIBLEAPIVERSION;
    if (extVersion != 0)
        return LINEERR_INCOMPATIBLEEXTVERSION;
    return 0;
}

// Clears the fixed part of a capability structure, keeping the caller's size.
template <typename Caps>
void ClearFixedPart(Caps& caps)
{
    // Saved across the memset because VariablePart::Finish compares the space needed with
    // dwTotalSize; a zeroed size would make nothing fit. The memset writes the whole fixed part,
    // so callers must have checked that the buffer is at least that large.
    const DWORD total = caps.dwTotalSize;
    std::memset(&caps, 0, sizeof(Caps));
    caps.dwTotalSize = total;
}

DWORD BearerModes(const LineDevice& line)
{
    return line.cellular ? (LINEBEARERMODE_VOICE | LINEBEARERMODE_DATA) : LINEBEARERMODE_DATA;
}

DWORD MediaModes(const LineDevice& line)
{
    return line.cellular ? (LINEMEDIAMODE_INTERACTIVEVOICE | LINEMEDIAMODE_DATAMODEM) : LINEMEDIAMODE_DATAMODEM;
}

// The clearing has to come first, as it would wipe fields set earlier. Finish comes last, since it
// writes the needed and used sizes.
void FillDevCaps(const LineDevice& line, DWORD deviceId, LINEDEVCAPS& caps)
{
    ClearFixedPart(caps);
    caps.dwPermanentLineID = deviceId;
    caps.dwStringFormat = STRINGFORMAT_UNICODE;
    caps.dwAddressModes = LINEADDRESSMODE_ADDRESSID;
    caps.dwNumAddresses = AddressesPerLine;
    caps.dwBearerModes = BearerModes(line);
    caps.dwMediaModes = MediaModes(line);
    caps.dwMaxNumActiveCalls = 1;
    // A name of four characters needs (4 + 1) * 2 = 10 bytes after the fixed part. If the buffer
    // holds the fixed part but not those 10 bytes, the call still succeeds: the name's size and
    // offset stay 0 and dwNeededSize tells the caller how much to allocate.
    VariablePart variable(&caps, sizeof(LINEDEVCAPS));
    variable.AddText(line.name, caps.dwLineNameSize, caps.dwLineNameOffset);
    variable.Finish();
}

void FillAddressCaps(const LineDevice& line, DWORD deviceId, LINEADDRESSCAPS& caps)
{
    ClearFixedPart(caps);
    caps.dwLineDeviceID = deviceId;
    caps.dwAddressSharing = LINEADDRESSSHARING_PRIVATE;
    caps.dwCallerIDFlags =
        LINECALLPARTYID_ADDRESS | LINECALLPARTYID_BLOCKED | LINECALLPARTYID_UNKNOWN | LINECALLPARTYID_UNAVAIL;
    caps.dwCallStates = LINECALLSTATE_IDLE | LINECALLSTATE_OFFERING | LINECALLSTATE_DIALTONE | LINECALLSTATE_DIALING |
        LINECALLSTATE_RINGBACK | LINECALLSTATE_CONNECTED | LINECALLSTATE_DISCONNECTED;
    caps.dwMaxNumActiveCalls = 1;
    caps.dwAvailableMediaModes = MediaModes(line);
    VariablePart variable(&caps, sizeof(LINEADDRESSCAPS));
    // A line without a number queues no text, so its address size and offset stay 0 and
    // dwNeededSize is just the fixed size.
    variable.AddText(line.number, caps.dwAddressSize, caps.dwAddressOffset);
    variable.Finish();
}

}  // namespace

// Opens a session: all arguments are checked before the event is created, and the device count,
// version and event handle are written only once the session is in the table. A failure after the
// pointer check leaves *lineApp null.
LONG WINAPI lineInitializeEx(LPHLINEAPP lineApp, HINSTANCE, LINECALLBACK, LPCWSTR, LPDWORD deviceCount,
    LPDWORD apiVersion, LPLINEINITIALIZEEXPARAMS params)
{
    return Guarded([&]() -> LONG {
        if (!lineApp || !deviceCount || !apiVersion || !params)
            return LINEERR_INVALPOINTER;
        *lineApp = nullptr;
        // On entry this is the highest version the application supports, so a higher one is
        // accepted and lowered to TAPI_CURRENT_VERSION on success.
        if (*apiVersion < TAPI_CURRENT_VERSION)
            return LINEERR_INCOMPATIBLEAPIVERSION;
        // Has to precede the reading of dwOptions, which a smaller structure might not contain.
        if (params->dwTotalSize < LINEINITIALIZEEXPARAMS_MINSIZE) {
            VariablePart::ReportNeeded(params, LINEINITIALIZEEXPARAMS_MINSIZE);
            return LINEERR_STRUCTURETOOSMALL;
        }
        // Only event notification is offered, which is why the callback parameter is unnamed and
        // ignored.
        if (params->dwOptions != LINEINITIALIZEEXOPTION_USEEVENT)
            return LINEERR_INVALPARAM;

        // This may throw, and comes before the event is created so that there is nothing to
        // release then.
        auto lines = nimbrel::tapi::ConfiguredLines();
        // Counted now because the vector is moved into the session below.
        const auto count = static_cast<DWORD>(lines.size());
        // The session's event is set while line messages wait. The device
        // places and offers no calls through telephony, so none is ever
        // queued and the event stays clear.
        HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        if (!event)
            return LINEERR_OPERATIONFAILED;
        try {
            *lineApp = nimbrel::tapi::InsertLineApp(std::make_shared<LineApp>(std::move(lines), event));
        } catch (...) {
            // LineApp stores the handle without closing it on destruction, and no session can be
            // shut down yet, so the event would leak here. The rethrown exception becomes an error
            // code in Guarded.
            CloseHandle(event);
            throw;
        }
        *deviceCount = count;
        *apiVersion = TAPI_CURRENT_VERSION;
        params->dwNeededSize = LINEINITIALIZEEXPARAMS_MINSIZE;
        params->dwUsedSize = LINEINITIALIZEEXPARAMS_MINSIZE;
        params->Handles.hEvent = event;
        return 0;
    });
}

LONG WINAPI lineNegotiateAPIVersion(HLINEAPP lineApp, DWORD deviceId, DWORD lowVersion, DWORD highVersion,
    LPDWORD apiVersion, LPLINEEXTENSIONID extensionId)
{
    return Guarded([&]() -> LONG {
        SessionLine session;
        if (const LONG error = FindSessionLine(lineApp, deviceId, session))
            return error;
        if (!apiVersion || !extensionId)
            return LINEERR_INVALPOINTER;
        // The range includes both ends and must contain TAPI_CURRENT_VERSION; low and high may
        // both equal it.
        if (lowVersion > TAPI_CURRENT_VERSION || highVersion < TAPI_CURRENT_VERSION)
            return LINEERR_INCOMPATIBLEAPIVERSION;
        *apiVersion = TAPI_CURRENT_VERSION;
        *extensionId = LINEEXTENSIONID{};
        return 0;
    });
}

LONG WINAPI lineGetDevCaps(HLINEAPP lineApp, DWORD deviceId, DWORD apiVersion, DWORD extVersion,
    LPLINEDEVCAPS devCaps)
{
    return Guarded([&]() -> LONG {
        SessionLine session;
        if (const LONG error = FindSessionLine(lineApp, deviceId, session))
            return error;
        if (const LONG error = CheckVersions(apiVersion, extVersion))
            return error;
        if (!devCaps)
            return LINEERR_INVALPOINTER;
        // Guards the clearing in FillDevCaps, which writes sizeof(LINEDEVCAPS) bytes whatever the
        // buffer's size.
        if (devCaps->dwTotalSize < sizeof(LINEDEVCAPS)) {
            // The name is counted in, so a second call with a buffer of the reported size gets
            // everything.
            VariablePart::ReportNeeded(devCaps, sizeof(LINEDEVCAPS) + VariablePart::TextBytes(session.line->name));
            return LINEERR_STRUCTURETOOSMALL;
        }
        FillDevCaps(*session.line, deviceId, *devCaps);
        return 0;
    });
}

LONG WINAPI lineGetAddressCaps(HLINEAPP lineApp, DWORD deviceId, DWORD addressId, DWORD apiVersion,
    DWORD extVersion, LPLINEADDRESSCAPS addressCaps)
{
    return Guarded([&]() -> LONG {
        SessionLine session;
        if (const LONG error = FindSessionLine(lineApp, deviceId, session))
            return error;
        // With one address per line, only id 0 passes.
        if (addressId >= AddressesPerLine)
            return LINEERR_INVALADDRESSID;
        if (const LONG error = CheckVersions(apiVersion, extVersion))
            return error;
        if (!addressCaps)
            return LINEERR_INVALPOINTER;
        if (addressCaps->dwTotalSize < sizeof(LINEADDRESSCAPS)) {
            VariablePart::ReportNeeded(
                addressCaps, sizeof(LINEADDRESSCAPS) + VariablePart::TextBytes(session.line->number));
            return LINEERR_STRUCTURETOOSMALL;
        }
        FillAddressCaps(*session.line, deviceId, *addressCaps);
        return 0;
    });
}

LONG WINAPI lineShutdown(HLINEAPP lineApp)
{
    return Guarded([&]() -> LONG {
        // Taking the session out makes the handle invalid at once: a second shutdown gets
        // LINEERR_INVALAPPHANDLE. Calls already under way keep their own reference to the session,
        // though its event is closed below.
        const auto app = nimbrel::tapi::RemoveLineApp(lineApp);
        if (!app)
            return LINEERR_INVALAPPHANDLE;
        // The application may have closed the event itself already; kernel
        // handles are never reused, so this cannot close another object.
        CloseHandle(app->Event());
        return 0;
    });
}
