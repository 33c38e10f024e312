// Kernel functions: files and folders of the device file system. Included by
// winbase.h. Paths are device paths ("\My Documents\Nimbrel Backup.nbk").
#pragma once

#include "windef.h"

// Declares the calls, flags and structures for working with files and folders by path or handle.
// CreateFileW yields the handle that ReadFile, WriteFile and SetFilePointer then share, along with
// its file position. Listing a folder is a separate sequence: FindFirstFileW gives the first match
// and a search handle, FindNextFileW refills the same find data, and FindClose ends the search.
typedef struct _SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *PSECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

// Declared for the signatures; the device's files do not take overlapped I/O.
typedef struct _OVERLAPPED {
    ULONG_PTR Internal;
    ULONG_PTR InternalHigh;
    DWORD Offset;
    DWORD OffsetHigh;
    HANDLE hEvent;
} OVERLAPPED, *LPOVERLAPPED;

#define GENERIC_READ ((DWORD)0x80000000)
#define GENERIC_WRITE ((DWORD)0x40000000)
#define GENERIC_EXECUTE ((DWORD)0x20000000)
#define GENERIC_ALL ((DWORD)0x10000000)

#define FILE_SHARE_READ 0x00000001
#define FILE_SHARE_WRITE 0x00000002
#define FILE_SHARE_DELETE 0x00000004

// These are numbers, not flags, so pass exactly one: CREATE_NEW combined with CREATE_ALWAYS would
// be 3, which is OPEN_EXISTING.
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5

#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#define FILE_ATTRIBUTE_SYSTEM 0x00000004
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100
// Every bit is set, so compare with this value before testing an attribute; otherwise a failed
// query looks like a directory.
#define INVALID_FILE_ATTRIBUTES ((DWORD)0xFFFFFFFF)

// These share CreateFileW's flagsAndAttributes with the attributes above; they use high bits, so
// both can be combined.
#define FILE_FLAG_WRITE_THROUGH ((DWORD)0x80000000)
#define FILE_FLAG_OVERLAPPED ((DWORD)0x40000000)
#define FILE_FLAG_RANDOM_ACCESS ((DWORD)0x10000000)
#define FILE_FLAG_SEQUENTIAL_SCAN ((DWORD)0x08000000)

#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2
// This can also be the low half of a valid position in a large file. When the high half is used,
// GetLastError has to tell the two apart.
#define INVALID_SET_FILE_POINTER ((DWORD)0xFFFFFFFF)
#define INVALID_FILE_SIZE ((DWORD)0xFFFFFFFF)

// The device's find data: an object id stands where desktop systems keep
// reserved words, and there is no short name.
typedef struct _WIN32_FIND_DATAW {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    // The size is split with the high half first: high 1 and low 0 mean 4 GiB. Combine them by
    // shifting, not by reading both as one 64-bit value.
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwOID;
    WCHAR cFileName[MAX_PATH];
} WIN32_FIND_DATAW, *PWIN32_FIND_DATAW, *LPWIN32_FIND_DATAW;
typedef WIN32_FIND_DATAW WIN32_FIND_DATA;
typedef LPWIN32_FIND_DATAW LPWIN32_FIND_DATA;

WINBASEAPI HANDLE WINAPI CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode,
    LPSECURITY_ATTRIBUTES securityAttributes, DWORD creationDisposition, DWORD flagsAndAttributes,
    HANDLE templateFile);
WINBASEAPI BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead,
    LPOVERLAPPED overlapped);
WINBASEAPI BOOL WINAPI WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten,
    LPOVERLAPPED overlapped);
WINBASEAPI DWORD WINAPI SetFilePointer(HANDLE file, LONG distanceToMove, PLONG distanceToMoveHigh,
    DWORD moveMethod);
// Cuts or extends the file at its current position, so SetFilePointer comes first.
WINBASEAPI BOOL WINAPI SetEndOfFile(HANDLE file);
WINBASEAPI DWORD WINAPI GetFileSize(HANDLE file, LPDWORD fileSizeHigh);
WINBASEAPI BOOL WINAPI FlushFileBuffers(HANDLE file);

WINBASEAPI BOOL WINAPI DeleteFileW(LPCWSTR fileName);
WINBASEAPI BOOL WINAPI MoveFileW(LPCWSTR existingFileName, LPCWSTR newFileName);
WINBASEAPI BOOL WINAPI CopyFileW(LPCWSTR existingFileName, LPCWSTR newFileName, BOOL failIfExists);
WINBASEAPI DWORD WINAPI GetFileAttributesW(LPCWSTR fileName);
WINBASEAPI BOOL WINAPI CreateDirectoryW(LPCWSTR pathName, LPSECURITY_ATTRIBUTES securityAttributes);
WINBASEAPI BOOL WINAPI RemoveDirectoryW(LPCWSTR pathName);

WINBASEAPI HANDLE WINAPI FindFirstFileW(LPCWSTR fileName, LPWIN32_FIND_DATAW findData);
WINBASEAPI BOOL WINAPI FindNextFileW(HANDLE findFile, LPWIN32_FIND_DATAW findData);
WINBASEAPI BOOL WINAPI FindClose(HANDLE findFile);

// Being macros, these rename every later use of the word, including a class's own method called
// CreateFile.
#define CreateFile CreateFileW
#define DeleteFile DeleteFileW
#define MoveFile MoveFileW
#define CopyFile CopyFileW
#define GetFileAttributes GetFileAttributesW
#define CreateDirectory CreateDirectoryW
#define RemoveDirectory RemoveDirectoryW
#define FindFirstFile FindFirstFileW
#define FindNextFile FindNextFileW
