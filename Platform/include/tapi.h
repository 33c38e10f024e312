// Telephony: the device's line devices, their capabilities and addresses.
// The device speaks telephony version 2.0 only, in the event model.
//
// The capability structures have a fixed part followed by a variable part
// (texts, in UTF-16 with their terminator) that the fixed part points into by
// offset and size from the start of the structure. The caller enters the
// buffer's size in dwTotalSize; the platform sets dwNeededSize to the size
// the whole structure needs and dwUsedSize to what it wrote. A buffer that
// holds the fixed part but not the variable part gets the fixed part alone
// (every variable size and offset 0) and the call still succeeds; the caller
// grows the buffer to dwNeededSize and asks again. A buffer smaller than the
// fixed part is refused with LINEERR_STRUCTURETOOSMALL; dwNeededSize is then
// still set when the buffer holds that field.
#pragma once

#include "windef.h"
#include "winerror.h"

DECLARE_HANDLE(HLINEAPP);
typedef HLINEAPP* LPHLINEAPP;

// The version this device implements; lineInitializeEx and the capability
// calls accept no other.
#define TAPI_CURRENT_VERSION 0x00020000

// Error results; every function returns 0 on success.
#define LINEERR_BADDEVICEID ((LONG)0x80000002)
#define LINEERR_INCOMPATIBLEAPIVERSION ((LONG)0x8000000C)
#define LINEERR_INCOMPATIBLEEXTVERSION ((LONG)0x8000000D)
#define LINEERR_INVALADDRESSID ((LONG)0x80000011)
#define LINEERR_INVALAPPHANDLE ((LONG)0x80000014)
#define LINEERR_INVALPARAM ((LONG)0x80000032)
#define LINEERR_INVALPOINTER ((LONG)0x80000035)
#define LINEERR_NOMEM ((LONG)0x80000044)
#define LINEERR_OPERATIONFAILED ((LONG)0x80000048)
#define LINEERR_STRUCTURETOOSMALL ((LONG)0x8000004D)

// lineInitializeEx options. The device delivers line messages through an
// event only.
#define LINEINITIALIZEEXOPTION_USEHIDDENWINDOW 0x00000001
#define LINEINITIALIZEEXOPTION_USEEVENT 0x00000002
#define LINEINITIALIZEEXOPTION_USECOMPLETIONPORT 0x00000003

// Text encodings of the variable parts.
#define STRINGFORMAT_ASCII 0x00000001
#define STRINGFORMAT_DBCS 0x00000002
#define STRINGFORMAT_UNICODE 0x00000003
#define STRINGFORMAT_BINARY 0x00000004

#define LINEADDRESSMODE_ADDRESSID 0x00000001

#define LINEBEARERMODE_VOICE 0x00000001
#define LINEBEARERMODE_DATA 0x00000010

#define LINEMEDIAMODE_INTERACTIVEVOICE 0x00000004
#define LINEMEDIAMODE_DATAMODEM 0x00000010

#define LINEADDRESSSHARING_PRIVATE 0x00000001

#define LINECALLSTATE_IDLE 0x00000001
#define LINECALLSTATE_OFFERING 0x00000002
#define LINECALLSTATE_DIALTONE 0x00000008
#define LINECALLSTATE_DIALING 0x00000010
#define LINECALLSTATE_RINGBACK 0x00000020
#define LINECALLSTATE_CONNECTED 0x00000100
#define LINECALLSTATE_DISCONNECTED 0x00004000

#define LINECALLPARTYID_BLOCKED 0x00000001
#define LINECALLPARTYID_ADDRESS 0x00000008
#define LINECALLPARTYID_UNKNOWN 0x00000040
#define LINECALLPARTYID_UNAVAIL 0x00000080

typedef void(CALLBACK* LINECALLBACK)(DWORD device, DWORD message, DWORD_PTR callbackInstance, DWORD_PTR param1,
    DWORD_PTR param2, DWORD_PTR param3);

typedef struct lineinitializeexparams_tag {
    DWORD dwTotalSize;
    DWORD dwNeededSize;
    DWORD dwUsedSize;
    DWORD dwOptions;
    union {
        HANDLE hEvent;
        HANDLE hCompletionPort;
    } Handles;
    DWORD dwCompletionKey;
} LINEINITIALIZEEXPARAMS, *LPLINEINITIALIZEEXPARAMS;

// The part of LINEINITIALIZEEXPARAMS the platform reads and writes: the
// structure up to the completion key, 24 bytes as on the device. A caller
// that enters either 24 or sizeof(LINEINITIALIZEEXPARAMS) is accepted.
#define LINEINITIALIZEEXPARAMS_MINSIZE 24

typedef struct lineextensionid_tag {
    DWORD dwExtensionID0;
    DWORD dwExtensionID1;
    DWORD dwExtensionID2;
    DWORD dwExtensionID3;
} LINEEXTENSIONID, *LPLINEEXTENSIONID;

typedef struct linedialparams_tag {
    DWORD dwDialPause;
    DWORD dwDialSpeed;
    DWORD dwDigitDuration;
    DWORD dwWaitForDialtone;
} LINEDIALPARAMS, *LPLINEDIALPARAMS;

typedef struct linedevcaps_tag {
    DWORD dwTotalSize;
    DWORD dwNeededSize;
    DWORD dwUsedSize;

    DWORD dwProviderInfoSize;
    DWORD dwProviderInfoOffset;
    DWORD dwSwitchInfoSize;
    DWORD dwSwitchInfoOffset;

    DWORD dwPermanentLineID;
    DWORD dwLineNameSize;
    DWORD dwLineNameOffset;
    DWORD dwStringFormat;
    DWORD dwAddressModes;
    DWORD dwNumAddresses;
    DWORD dwBearerModes;
    DWORD dwMaxRate;
    DWORD dwMediaModes;

    DWORD dwGenerateToneModes;
    DWORD dwGenerateToneMaxNumFreq;
    DWORD dwGenerateDigitModes;
    DWORD dwMonitorToneMaxNumFreq;
    DWORD dwMonitorToneMaxNumEntries;
    DWORD dwMonitorDigitModes;
    DWORD dwGatherDigitsMinTimeout;
    DWORD dwGatherDigitsMaxTimeout;

    DWORD dwMedCtlDigitMaxListSize;
    DWORD dwMedCtlMediaMaxListSize;
    DWORD dwMedCtlToneMaxListSize;
    DWORD dwMedCtlCallStateMaxListSize;

    DWORD dwDevCapFlags;
    DWORD dwMaxNumActiveCalls;
    DWORD dwAnswerMode;
    DWORD dwRingModes;
    DWORD dwLineStates;

    DWORD dwUUIAcceptSize;
    DWORD dwUUIAnswerSize;
    DWORD dwUUIMakeCallSize;
    DWORD dwUUIDropSize;
    DWORD dwUUISendUserUserInfoSize;
    DWORD dwUUICallInfoSize;

    LINEDIALPARAMS MinDialParams;
    LINEDIALPARAMS MaxDialParams;
    LINEDIALPARAMS DefaultDialParams;

    DWORD dwNumTerminals;
    DWORD dwTerminalCapsSize;
    DWORD dwTerminalCapsOffset;
    DWORD dwTerminalTextEntrySize;
    DWORD dwTerminalTextSize;
    DWORD dwTerminalTextOffset;

    DWORD dwDevSpecificSize;
    DWORD dwDevSpecificOffset;

    DWORD dwLineFeatures;

    DWORD dwSettableDevStatus;
    DWORD dwDeviceClassesSize;
    DWORD dwDeviceClassesOffset;
} LINEDEVCAPS, *LPLINEDEVCAPS;

typedef struct lineaddresscaps_tag {
    DWORD dwTotalSize;
    DWORD dwNeededSize;
    DWORD dwUsedSize;

    DWORD dwLineDeviceID;

    DWORD dwAddressSize;
    DWORD dwAddressOffset;

    DWORD dwDevSpecificSize;
    DWORD dwDevSpecificOffset;

    DWORD dwAddressSharing;
    DWORD dwAddressStates;
    DWORD dwCallInfoStates;
    DWORD dwCallerIDFlags;
    DWORD dwCalledIDFlags;
    DWORD dwConnectedIDFlags;
    DWORD dwRedirectionIDFlags;
    DWORD dwRedirectingIDFlags;
    DWORD dwCallStates;
    DWORD dwDialToneModes;
    DWORD dwBusyModes;
    DWORD dwSpecialInfo;
    DWORD dwDisconnectModes;

    DWORD dwMaxNumActiveCalls;
    DWORD dwMaxNumOnHoldCalls;
    DWORD dwMaxNumOnHoldPendingCalls;
    DWORD dwMaxNumConference;
    DWORD dwMaxNumTransConf;

    DWORD dwAddrCapFlags;
    DWORD dwCallFeatures;
    DWORD dwRemoveFromConfCaps;
    DWORD dwRemoveFromConfState;
    DWORD dwTransferModes;
    DWORD dwParkModes;

    DWORD dwForwardModes;
    DWORD dwMaxForwardEntries;
    DWORD dwMaxSpecificEntries;
    DWORD dwMinFwdNumRings;
    DWORD dwMaxFwdNumRings;

    DWORD dwMaxCallCompletions;
    DWORD dwCallCompletionConds;
    DWORD dwCallCompletionModes;
    DWORD dwNumCompletionMessages;
    DWORD dwCompletionMsgTextEntrySize;
    DWORD dwCompletionMsgTextSize;
    DWORD dwCompletionMsgTextOffset;

    DWORD dwAddressFeatures;

    DWORD dwPredictiveAutoTransferStates;
    DWORD dwNumCallTreatments;
    DWORD dwCallTreatmentListSize;
    DWORD dwCallTreatmentListOffset;
    DWORD dwDeviceClassesSize;
    DWORD dwDeviceClassesOffset;
    DWORD dwMaxCallDataSize;
    DWORD dwCallFeatures2;
    DWORD dwMaxNoAnswerTimeout;
    DWORD dwConnectedModes;
    DWORD dwOfferingModes;
    DWORD dwAvailableMediaModes;
} LINEADDRESSCAPS, *LPLINEADDRESSCAPS;

// Starts a telephony session of the calling process. *apiVersion holds the
// highest version the caller speaks (at least TAPI_CURRENT_VERSION) and
// receives the version the device speaks; *deviceCount receives the number of
// line devices (0 on a device without telephony, which is still a success).
// The parameters must ask for LINEINITIALIZEEXOPTION_USEEVENT; Handles.hEvent
// receives an event that is set while line messages wait, closed by
// lineShutdown. The instance, callback and application name are not used.
EXTERN_C NIMBREL_API LONG WINAPI lineInitializeEx(LPHLINEAPP lineApp, HINSTANCE instance, LINECALLBACK callback,
    LPCWSTR friendlyAppName, LPDWORD deviceCount, LPDWORD apiVersion, LPLINEINITIALIZEEXPARAMS params);

// The highest version in [lowVersion, highVersion] that the device speaks for
// the line; the device has no provider extensions, so *extensionId is zeroed.
EXTERN_C NIMBREL_API LONG WINAPI lineNegotiateAPIVersion(HLINEAPP lineApp, DWORD deviceId, DWORD lowVersion,
    DWORD highVersion, LPDWORD apiVersion, LPLINEEXTENSIONID extensionId);

// The line's capabilities: its name (dwLineNameOffset / dwLineNameSize,
// STRINGFORMAT_UNICODE) and what it can do. extVersion must be 0.
EXTERN_C NIMBREL_API LONG WINAPI lineGetDevCaps(HLINEAPP lineApp, DWORD deviceId, DWORD apiVersion,
    DWORD extVersion, LPLINEDEVCAPS devCaps);

// The capabilities of one address of a line (each line has one, id 0): its
// address text, the line's own number (dwAddressOffset / dwAddressSize; size
// 0 for a line without a number).
EXTERN_C NIMBREL_API LONG WINAPI lineGetAddressCaps(HLINEAPP lineApp, DWORD deviceId, DWORD addressId,
    DWORD apiVersion, DWORD extVersion, LPLINEADDRESSCAPS addressCaps);

// Ends the session: the handle and its event are no longer valid.
EXTERN_C NIMBREL_API LONG WINAPI lineShutdown(HLINEAPP lineApp);
