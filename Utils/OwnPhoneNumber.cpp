// GetOwnPhoneNumber: the device's own number, which telephony gives as the
// address text of the line named "Cellular Line".
#include "Exports.h"

#include <string_view>

#include "strsafe.h"
#include "tapi.h"

#include "CapsBuffer.h"
#include "LineSession.h"

namespace {

// Enough for the capabilities of a line and of its address on most devices;
// the buffer grows once when the platform asks for more.
constexpr DWORD InitialCapsSize = 512;

constexpr std::u16string_view CellularLineName = u"Cellular Line";

struct FoundLine {
    bool found = false;
    DWORD deviceId = 0;
    DWORD version = TAPI_CURRENT_VERSION;
};

// Reads a capability structure into the buffer with `read` (a telephony
// call taking the structure), growing the buffer once to the size the
// platform says it needs. The telephony result goes to *lineResult; the
// return value is E_OUTOFMEMORY when the larger buffer could not be had.
template <typename Caps, typename Read>
HRESULT ReadCaps(CapsBuffer& buffer, Read read, LONG& lineResult)
{
    Caps* caps = buffer.ForRead<Caps>();
    if (!caps) {
        lineResult = LINEERR_STRUCTURETOOSMALL;
        return S_OK;
    }
    lineResult = read(caps);
    if (lineResult != 0 || caps->dwNeededSize <= buffer.Size())
        return S_OK;
    if (!buffer.Allocate(caps->dwNeededSize))
        return E_OUTOFMEMORY;
    lineResult = read(buffer.ForRead<Caps>());
    return S_OK;
}

bool IsCellularLine(const CapsBuffer& buffer)
{
    const auto* caps = buffer.As<LINEDEVCAPS>();
    return caps && buffer.Text(caps->dwLineNameOffset, caps->dwLineNameSize) == CellularLineName;
}

// The first line named "Cellular Line" with the version negotiated for it;
// lines whose version cannot be agreed on are passed over.
HRESULT FindCellularLine(const LineSession& session, CapsBuffer& buffer, FoundLine& line)
{
    for (DWORD device = 0; device < session.DeviceCount(); ++device) {
        DWORD version = 0;
        LINEEXTENSIONID extension{};
        if (lineNegotiateAPIVersion(session.App(), device, TAPI_CURRENT_VERSION, TAPI_CURRENT_VERSION, &version,
                &extension) != 0)
            continue;
        LONG readResult = 0;
        const HRESULT result = ReadCaps<LINEDEVCAPS>(buffer,
            [&](LINEDEVCAPS* caps) { return lineGetDevCaps(session.App(), device, version, 0, caps); }, readResult);
        if (FAILED(result))
            return result;
        if (readResult == 0 && IsCellularLine(buffer)) {
            line = FoundLine{true, device, version};
            return S_OK;
        }
    }
    return S_OK;
}

}  // namespace

HRESULT WINAPI GetOwnPhoneNumber(LPWSTR buffer, UINT capacity, DWORD addressNumber)
{
    if (!buffer || capacity == 0)
        return E_INVALIDARG;
    buffer[0] = 0;

    LineSession session;
    if (const LONG result = session.Initialize(); result != 0)
        return static_cast<HRESULT>(result);
    CapsBuffer caps;
    if (!caps.Allocate(InitialCapsSize))
        return E_OUTOFMEMORY;
    FoundLine line;
    if (const HRESULT result = FindCellularLine(session, caps, line); FAILED(result))
        return result;
    // Without the cellular line there is no own number to read.
    if (!line.found)
        return E_FAIL;

    // Addresses are numbered from 1 for the caller and from 0 for telephony.
    const DWORD addressId = addressNumber - 1;
    LONG readResult = 0;
    const HRESULT result = ReadCaps<LINEADDRESSCAPS>(caps,
        [&](LINEADDRESSCAPS* address) {
            return lineGetAddressCaps(session.App(), line.deviceId, addressId, line.version, 0, address);
        },
        readResult);
    if (FAILED(result))
        return result;
    if (readResult != 0)
        return E_FAIL;
    const auto* address = caps.As<LINEADDRESSCAPS>();
    if (!address)
        return E_FAIL;
    const std::u16string_view number = caps.Text(address->dwAddressOffset, address->dwAddressSize);
    if (number.empty())
        return E_FAIL;
    const HRESULT copied = StringCchCopyNW(buffer, capacity, number.data(), number.size());
    // A number cut short would dial somebody else: the caller gets none.
    if (FAILED(copied))
        buffer[0] = 0;
    return copied;
}
