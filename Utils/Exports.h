// The sixteen exports of the utility library as the library defines them.
// Each definition must have the signature the program calls it through
// (UtilsExports.h); the checks below stop the build when one drifts.
#pragma once

#include <type_traits>

#include "UtilsExports.h"

extern "C" {

// capacity counts characters with the terminator: 39 are needed, and fewer give E_OUTOFMEMORY.
HRESULT WINAPI CreateGuidString(LPWSTR buffer, UINT capacity);
// The quotes and terminator count towards MAX_PATH too, so a path longer than 257 characters fails
// whatever capacity is.
HRESULT WINAPI GetQuotedModulePath(LPWSTR buffer, UINT capacity);
HRESULT WINAPI ComposeSupportMail(LPCWSTR subject);
HRESULT WINAPI ComposeMailWithText(LPCWSTR subject, LPCWSTR body);
HRESULT WINAPI ComposeSms(LPCWSTR recipient);
HRESULT WINAPI ComposeMail(
    LPCWSTR recipient, LPCWSTR subject, LPCWSTR body, LPCWSTR* attachmentPaths, UINT attachmentCount);
void WINAPI FillListFromStringTable(
    HWND listBox, HINSTANCE module, UINT firstStringId, UINT lastStringId, int selectIndex);
// Class name and title are read at the call and must have 1 to 79 characters; a title changed
// afterwards is not followed.
HRESULT WINAPI RegisterMissedCallNotification(LPCWSTR name, HWND window, UINT message);
HRESULT WINAPI UnregisterMissedCallNotification(LPCWSTR name);
HRESULT WINAPI CreateUnicodeFile(LPCWSTR path, HANDLE* file);
HRESULT WINAPI ChooseContactId(HWND owner, DWORD* contactId);
HRESULT WINAPI GetContentCount(IMAPIFolder* folder, ULONG* count);
HRESULT WINAPI EmptyFolders(HWND owner, BOOL emptyFirst, IMAPIFolder* first, BOOL emptySecond, IMAPIFolder* second);
// Once the argument checks pass, any failure leaves buffer an empty text.
HRESULT WINAPI GetOwnPhoneNumber(LPWSTR buffer, UINT capacity, DWORD addressNumber);
// The format is set before the time, so a failure in between leaves the picker with the new
// format.
HRESULT WINAPI InitDateTimePicker(HWND picker, const SYSTEMTIME* time);
// The text with its slash has room for 19 characters; a longer one fails before the window is
// touched.
HRESULT WINAPI SetCounterText(HWND window, int count, int limit);

}  // extern "C"

// is_same_v compares return type and parameters exactly, so UINT in place of int already fails.
// The checks matter because extern "C" names carry no parameter types, and a mismatch could
// otherwise go unnoticed until the call. A new export needs its own line here.
static_assert(std::is_same_v<decltype(&CreateGuidString), CreateGuidStringFunction>);
static_assert(std::is_same_v<decltype(&GetQuotedModulePath), GetQuotedModulePathFunction>);
static_assert(std::is_same_v<decltype(&ComposeSupportMail), ComposeSupportMailFunction>);
static_assert(std::is_same_v<decltype(&ComposeMailWithText), ComposeMailWithTextFunction>);
static_assert(std::is_same_v<decltype(&ComposeSms), ComposeSmsFunction>);
static_assert(std::is_same_v<decltype(&ComposeMail), ComposeMailFunction>);
static_assert(std::is_same_v<decltype(&FillListFromStringTable), FillListFromStringTableFunction>);
static_assert(std::is_same_v<decltype(&RegisterMissedCallNotification), RegisterMissedCallNotificationFunction>);
static_assert(std::is_same_v<decltype(&UnregisterMissedCallNotification), UnregisterMissedCallNotificationFunction>);
static_assert(std::is_same_v<decltype(&CreateUnicodeFile), CreateUnicodeFileFunction>);
static_assert(std::is_same_v<decltype(&ChooseContactId), ChooseContactIdFunction>);
static_assert(std::is_same_v<decltype(&GetContentCount), GetContentCountFunction>);
static_assert(std::is_same_v<decltype(&EmptyFolders), EmptyFoldersFunction>);
static_assert(std::is_same_v<decltype(&GetOwnPhoneNumber), GetOwnPhoneNumberFunction>);
static_assert(std::is_same_v<decltype(&InitDateTimePicker), InitDateTimePickerFunction>);
static_assert(std::is_same_v<decltype(&SetCounterText), SetCounterTextFunction>);
