// The registry: keys below the predefined roots, each with named values of a
// type and a byte string. Names compare without regard to letter case and keep
// the case they were created with.
#pragma once

#include "windef.h"
#include "winerror.h"

typedef DWORD REGSAM;
typedef DWORD ACCESS_MASK;

// Security attributes are accepted and ignored by the registry; the kernel's
// file functions declare the structure itself.
struct _SECURITY_ATTRIBUTES;
typedef struct _SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

// Predefined root keys. They are constants, valid in every process, and need
// not be opened or closed.
#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)((LONG)0x80000000))
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)((LONG)0x80000001))
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)((LONG)0x80000002))

// Value types.
#define REG_NONE ((DWORD)0)
#define REG_SZ ((DWORD)1)
#define REG_EXPAND_SZ ((DWORD)2)
#define REG_BINARY ((DWORD)3)
#define REG_DWORD ((DWORD)4)
#define REG_DWORD_LITTLE_ENDIAN ((DWORD)4)
#define REG_DWORD_BIG_ENDIAN ((DWORD)5)
#define REG_LINK ((DWORD)6)
#define REG_MULTI_SZ ((DWORD)7)
#define REG_RESOURCE_LIST ((DWORD)8)
#define REG_QWORD ((DWORD)11)
#define REG_QWORD_LITTLE_ENDIAN ((DWORD)11)

// RegCreateKeyExW options and dispositions.
#define REG_OPTION_RESERVED ((DWORD)0)
#define REG_OPTION_NON_VOLATILE ((DWORD)0)
#define REG_OPTION_VOLATILE ((DWORD)1)
#define REG_CREATED_NEW_KEY ((DWORD)1)
#define REG_OPENED_EXISTING_KEY ((DWORD)2)

// Access rights.
#ifndef DELETE
#define DELETE 0x00010000L
#endif
#ifndef READ_CONTROL
#define READ_CONTROL 0x00020000L
#endif
#ifndef SYNCHRONIZE
#define SYNCHRONIZE 0x00100000L
#endif
#ifndef STANDARD_RIGHTS_READ
#define STANDARD_RIGHTS_READ READ_CONTROL
#define STANDARD_RIGHTS_WRITE READ_CONTROL
#define STANDARD_RIGHTS_ALL 0x001F0000L
#endif

#define KEY_QUERY_VALUE ((DWORD)0x0001)
#define KEY_SET_VALUE ((DWORD)0x0002)
#define KEY_CREATE_SUB_KEY ((DWORD)0x0004)
#define KEY_ENUMERATE_SUB_KEYS ((DWORD)0x0008)
#define KEY_NOTIFY ((DWORD)0x0010)
#define KEY_CREATE_LINK ((DWORD)0x0020)
#define KEY_READ ((DWORD)((STANDARD_RIGHTS_READ | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY) & (~SYNCHRONIZE)))
#define KEY_WRITE ((DWORD)((STANDARD_RIGHTS_WRITE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY) & (~SYNCHRONIZE)))
#define KEY_EXECUTE ((DWORD)((KEY_READ) & (~SYNCHRONIZE)))
#define KEY_ALL_ACCESS \
    ((DWORD)((STANDARD_RIGHTS_ALL | KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_ENUMERATE_SUB_KEYS | \
                 KEY_NOTIFY | KEY_CREATE_LINK) & (~SYNCHRONIZE)))

WINBASEAPI LONG WINAPI RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, HKEY* result);
WINBASEAPI LONG WINAPI RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR className, DWORD options,
    REGSAM access, LPSECURITY_ATTRIBUTES security, HKEY* result, LPDWORD disposition);
WINBASEAPI LONG WINAPI RegCloseKey(HKEY key);
WINBASEAPI LONG WINAPI RegFlushKey(HKEY key);
// Deletes the subkey together with all of its subkeys.
WINBASEAPI LONG WINAPI RegDeleteKeyW(HKEY key, LPCWSTR subKey);

// Sizes are in bytes: with no data buffer the size is reported; with a buffer
// too small ERROR_MORE_DATA and the size needed. The data comes back exactly as
// it was written, a string without its terminator or of odd length included.
WINBASEAPI LONG WINAPI RegQueryValueExW(
    HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize);
WINBASEAPI LONG WINAPI RegSetValueExW(
    HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD dataSize);
WINBASEAPI LONG WINAPI RegDeleteValueW(HKEY key, LPCWSTR valueName);

// Enumeration by index from 0 until ERROR_NO_MORE_ITEMS. A name (or class)
// that does not fit its buffer with its terminator gives ERROR_MORE_DATA and
// leaves the buffers and lengths as they were; on success the lengths are in
// characters without the terminator.
WINBASEAPI LONG WINAPI RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD reserved,
    LPWSTR className, LPDWORD classLength, PFILETIME lastWriteTime);
WINBASEAPI LONG WINAPI RegEnumValueW(HKEY key, DWORD index, LPWSTR valueName, LPDWORD valueNameLength,
    LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize);
WINBASEAPI LONG WINAPI RegQueryInfoKeyW(HKEY key, LPWSTR className, LPDWORD classLength, LPDWORD reserved,
    LPDWORD subKeys, LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values, LPDWORD maxValueNameLength,
    LPDWORD maxValueSize, LPDWORD securityDescriptorSize, PFILETIME lastWriteTime);

#define RegOpenKeyEx RegOpenKeyExW
#define RegCreateKeyEx RegCreateKeyExW
#define RegDeleteKey RegDeleteKeyW
#define RegQueryValueEx RegQueryValueExW
#define RegSetValueEx RegSetValueExW
#define RegDeleteValue RegDeleteValueW
#define RegEnumKeyEx RegEnumKeyExW
#define RegEnumValue RegEnumValueW
#define RegQueryInfoKey RegQueryInfoKeyW
