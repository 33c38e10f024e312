// The device's state values: where the platform keeps the phone's and the
// clock's state in the registry, for RegistryGetDWORD, RegistryGetString and
// the notifications of regext.h.
#pragma once

#include "regext.h"

// The number of missed calls not yet seen (REG_DWORD).
#define SN_PHONEMISSEDCALLS_ROOT HKEY_CURRENT_USER
#define SN_PHONEMISSEDCALLS_PATH TEXT("System\\State\\Phone")
#define SN_PHONEMISSEDCALLS_VALUE TEXT("Missed Call Count")

// The last incoming call: the caller's contact (object id, REG_DWORD; 0 when
// the caller is no contact), the contact's name (REG_SZ), the contact
// property that matched the number (REG_DWORD) and the number (REG_SZ).
#define SN_PHONELASTINCOMINGCALLER_ROOT HKEY_LOCAL_MACHINE
#define SN_PHONELASTINCOMINGCALLER_PATH TEXT("System\\State\\Phone")
#define SN_PHONELASTINCOMINGCALLEROID_VALUE TEXT("Last Incoming Caller OID")
#define SN_PHONELASTINCOMINGCALLERNAME_VALUE TEXT("Last Incoming Caller Name")
#define SN_PHONELASTINCOMINGCALLERPROPID_VALUE TEXT("Last Incoming Caller PropID")
#define SN_PHONELASTINCOMINGCALLERNUMBER_VALUE TEXT("Last Incoming Caller Number")

// The device's local time, REG_BINARY: a FILETIME (8 bytes) counting local
// time. The device's services rewrite it at every new minute and whenever
// the clock is set.
#define SN_TIME_ROOT HKEY_LOCAL_MACHINE
#define SN_TIME_PATH TEXT("System\\State\\DateTime")
#define SN_TIME_VALUE TEXT("Time")
