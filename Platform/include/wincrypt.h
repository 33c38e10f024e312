// Data protection: texts and keys kept on the device encrypted under the
// device's own key, so that they are not in the clear in any file.
#pragma once

#include "windef.h"

typedef struct _CRYPTOAPI_BLOB {
    DWORD cbData;
    BYTE* pbData;
} CRYPT_INTEGER_BLOB, *PCRYPT_INTEGER_BLOB, CRYPT_DATA_BLOB, *PCRYPT_DATA_BLOB, CRYPT_HASH_BLOB, *PCRYPT_HASH_BLOB,
    CRYPTOAPI_BLOB, DATA_BLOB, *PDATA_BLOB;

typedef struct _CRYPTPROTECT_PROMPTSTRUCT {
    DWORD cbSize;
    DWORD dwPromptFlags;
    HWND hwndApp;
    LPCWSTR szPrompt;
} CRYPTPROTECT_PROMPTSTRUCT, *PCRYPTPROTECT_PROMPTSTRUCT;

#define CRYPTPROTECT_UI_FORBIDDEN 0x1
#define CRYPTPROTECT_LOCAL_MACHINE 0x4
#define CRYPTPROTECT_AUDIT 0x10

#define CRYPTPROTECT_PROMPT_ON_UNPROTECT 0x1
#define CRYPTPROTECT_PROMPT_ON_PROTECT 0x2

// Encrypts and authenticates dataIn under the device key (and the optional
// entropy, which unprotecting must repeat). The output's pbData is allocated
// with LocalAlloc and freed by the caller with LocalFree. The device has no
// prompt: the prompt structure is accepted and not shown.
WINBASEAPI BOOL WINAPI CryptProtectData(DATA_BLOB* dataIn, LPCWSTR description, DATA_BLOB* optionalEntropy,
    PVOID reserved, CRYPTPROTECT_PROMPTSTRUCT* prompt, DWORD flags, DATA_BLOB* dataOut);

// Reverses CryptProtectData. An altered blob, one protected on another
// device or with other entropy fails with ERROR_INVALID_DATA. The data (and
// the description, when asked for) are allocated with LocalAlloc.
WINBASEAPI BOOL WINAPI CryptUnprotectData(DATA_BLOB* dataIn, LPWSTR* description, DATA_BLOB* optionalEntropy,
    PVOID reserved, CRYPTPROTECT_PROMPTSTRUCT* prompt, DWORD flags, DATA_BLOB* dataOut);
