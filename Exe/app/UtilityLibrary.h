// The program's calls into the utility library "utils". Each wrapper loads
// the library and resolves its export on first use (LateBinding) and then
// calls it with its arguments unchanged; while the library or the export is
// missing it returns E_FAIL, and FillListFromStringTable does nothing. The
// arguments and results are those of the exports (Utils/UtilsExports.h).
#pragma once

#include "UtilsExports.h"

HRESULT CreateGuidString(LPWSTR buffer, UINT capacity);
HRESULT GetQuotedModulePath(LPWSTR buffer, UINT capacity);
HRESULT ComposeSupportMail(LPCWSTR subject);
HRESULT ComposeMailWithText(LPCWSTR subject, LPCWSTR body);
HRESULT ComposeSms(LPCWSTR recipient);
HRESULT ComposeMail(LPCWSTR recipient, LPCWSTR subject, LPCWSTR body, LPCWSTR* attachmentPaths, UINT attachmentCount);
void FillListFromStringTable(HWND listBox, HINSTANCE module, UINT firstStringId, UINT lastStringId, int selectIndex);
HRESULT RegisterMissedCallNotification(LPCWSTR name, HWND window, UINT message);
HRESULT UnregisterMissedCallNotification(LPCWSTR name);
HRESULT CreateUnicodeFile(LPCWSTR path, HANDLE* file);
HRESULT ChooseContactId(HWND owner, DWORD* contactId);
HRESULT GetContentCount(IMAPIFolder* folder, ULONG* count);
HRESULT EmptyFolders(HWND owner, BOOL emptyFirst, IMAPIFolder* first, BOOL emptySecond, IMAPIFolder* second);
HRESULT GetOwnPhoneNumber(LPWSTR buffer, UINT capacity, DWORD addressNumber);
HRESULT InitDateTimePicker(HWND picker, const SYSTEMTIME* time);
HRESULT SetCounterText(HWND window, int count, int limit);
