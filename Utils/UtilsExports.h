// The exports of the utility library "utils", reached by ordinal only. The
// library defines its functions with exactly these signatures; the program
// loads the library on first use and calls them through pointers of these
// types (see Exe/app/UtilityLibrary.h).
//
// Texts are zero-terminated UTF-16; a capacity counts characters, the
// terminator included. Every result is an HRESULT except that of
// FillListFromStringTable, which has none.
#pragma once

#include "windows.h"

struct IMAPIFolder;

// The export ordinals, as utils.def assigns them.
enum UtilsOrdinal : WORD {
    UtilsOrdinalCreateGuidString = 1,
    UtilsOrdinalGetQuotedModulePath = 2,
    UtilsOrdinalComposeSupportMail = 3,
    UtilsOrdinalComposeMailWithText = 4,
    UtilsOrdinalComposeSms = 5,
    UtilsOrdinalComposeMail = 6,
    UtilsOrdinalFillListFromStringTable = 7,
    UtilsOrdinalRegisterMissedCallNotification = 8,
    UtilsOrdinalUnregisterMissedCallNotification = 9,
    UtilsOrdinalCreateUnicodeFile = 10,
    UtilsOrdinalChooseContactId = 11,
    UtilsOrdinalGetContentCount = 12,
    UtilsOrdinalEmptyFolders = 13,
    UtilsOrdinalGetOwnPhoneNumber = 14,
    UtilsOrdinalInitDateTimePicker = 15,
    UtilsOrdinalSetCounterText = 16,
};

// The number of exports; ordinals run from 1 to this.
constexpr WORD UtilsExportCount = 16;

extern "C" {

// A new GUID in its braced registry form (38 characters); E_OUTOFMEMORY for a
// capacity below 39.
typedef HRESULT(WINAPI* CreateGuidStringFunction)(LPWSTR buffer, UINT capacity);
// The running program's full path in double quotes.
typedef HRESULT(WINAPI* GetQuotedModulePathFunction)(LPWSTR buffer, UINT capacity);
// The mail composer addressed to the vendor's support contact.
typedef HRESULT(WINAPI* ComposeSupportMailFunction)(LPCWSTR subject);
// The mail composer with a subject and a body and no recipient.
typedef HRESULT(WINAPI* ComposeMailWithTextFunction)(LPCWSTR subject, LPCWSTR body);
// The text composer addressed to the recipient.
typedef HRESULT(WINAPI* ComposeSmsFunction)(LPCWSTR recipient);
// The mail composer with any of recipient, subject, body and attachments.
typedef HRESULT(WINAPI* ComposeMailFunction)(
    LPCWSTR recipient, LPCWSTR subject, LPCWSTR body, LPCWSTR* attachmentPaths, UINT attachmentCount);
// Adds the strings first..last of the module to the list box, then selects
// the index unless it is -1.
typedef void(WINAPI* FillListFromStringTableFunction)(
    HWND listBox, HINSTANCE module, UINT firstStringId, UINT lastStringId, int selectIndex);
// The platform notification on the missed-call count, delivered to the
// window (found by its class and title) as the message.
typedef HRESULT(WINAPI* RegisterMissedCallNotificationFunction)(LPCWSTR name, HWND window, UINT message);
typedef HRESULT(WINAPI* UnregisterMissedCallNotificationFunction)(LPCWSTR name);
// A new file for writing that starts with the UTF-16 byte-order mark; the
// open handle goes to the caller (INVALID_HANDLE_VALUE on failure).
typedef HRESULT(WINAPI* CreateUnicodeFileFunction)(LPCWSTR path, HANDLE* file);
// The platform's contact chooser; the chosen contact's object id.
typedef HRESULT(WINAPI* ChooseContactIdFunction)(HWND owner, DWORD* contactId);
// The number of messages in a store folder.
typedef HRESULT(WINAPI* GetContentCountFunction)(IMAPIFolder* folder, ULONG* count);
// Empties one or two store folders with the platform's progress display.
typedef HRESULT(WINAPI* EmptyFoldersFunction)(
    HWND owner, BOOL emptyFirst, IMAPIFolder* first, BOOL emptySecond, IMAPIFolder* second);
// The device's own number on the cellular line (address number from 1).
typedef HRESULT(WINAPI* GetOwnPhoneNumberFunction)(LPWSTR buffer, UINT capacity, DWORD addressNumber);
// Date and time without seconds in one picker, set to the time.
typedef HRESULT(WINAPI* InitDateTimePickerFunction)(HWND picker, const SYSTEMTIME* time);
// "count/limit" as the window's text.
typedef HRESULT(WINAPI* SetCounterTextFunction)(HWND window, int count, int limit);

}  // extern "C"
