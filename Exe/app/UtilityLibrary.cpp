/*
 * Gives the program typed wrappers around the exports of the utility library. A wrapper names a
 * function type and an ordinal; CallExport gets the pointer through Export, which looks it up with
 * LateBound, and then passes the arguments on. The slots are shared by the whole program and each
 * export has its own, so one that cannot be resolved does not stand in the way of the others.
 */
#include "app/UtilityLibrary.h"

#include "app/LateBinding.h"

namespace {

// The file name without extension; the platform adds the library extension.
constexpr LPCWSTR UtilityLibraryName = u"utils";

// One library slot shared by all sixteen exports, so that the library is
// loaded once whichever wrapper is called first.
LibrarySlot utilityLibrary;
FunctionSlot exportSlots[UtilsExportCount];

template <typename Function>
Function Export(UtilsOrdinal ordinal)
{
    // Ordinals count from 1 and slots from 0: ordinal 1 uses slot 0. An ordinal must therefore lie
    // between 1 and UtilsExportCount, and the function type must be that of the same export, since
    // the pointer is called with its signature.
    return LateBound<Function>(utilityLibrary, UtilityLibraryName, exportSlots[ordinal - 1], ordinal);
}

// Calls the export when it can be had; E_FAIL while it cannot.
template <typename Function, typename... Arguments>
HRESULT CallExport(UtilsOrdinal ordinal, Arguments... arguments)
{
    const auto function = Export<Function>(ordinal);
    if (!function)
        return E_FAIL;
    // The arguments are copies, but copied pointers still lead to the caller's buffers, so output
    // parameters work. A caller cannot tell an E_FAIL returned by the export from a missing
    // export.
    return function(arguments...);
}

}  // namespace

HRESULT CreateGuidString(LPWSTR buffer, UINT capacity)
{
    return CallExport<CreateGuidStringFunction>(UtilsOrdinalCreateGuidString, buffer, capacity);
}

HRESULT GetQuotedModulePath(LPWSTR buffer, UINT capacity)
{
    return CallExport<GetQuotedModulePathFunction>(UtilsOrdinalGetQuotedModulePath, buffer, capacity);
}

HRESULT ComposeSupportMail(LPCWSTR subject)
{
    return CallExport<ComposeSupportMailFunction>(UtilsOrdinalComposeSupportMail, subject);
}

HRESULT ComposeMailWithText(LPCWSTR subject, LPCWSTR body)
{
    return CallExport<ComposeMailWithTextFunction>(UtilsOrdinalComposeMailWithText, subject, body);
}

HRESULT ComposeSms(LPCWSTR recipient)
{
    return CallExport<ComposeSmsFunction>(UtilsOrdinalComposeSms, recipient);
}

HRESULT ComposeMail(LPCWSTR recipient, LPCWSTR subject, LPCWSTR body, LPCWSTR* attachmentPaths, UINT attachmentCount)
{
    return CallExport<ComposeMailFunction>(
        UtilsOrdinalComposeMail, recipient, subject, body, attachmentPaths, attachmentCount);
}

void FillListFromStringTable(HWND listBox, HINSTANCE module, UINT firstStringId, UINT lastStringId, int selectIndex)
{
    // CallExport returns an HRESULT and this wrapper has none to give, so it fetches the pointer
    // itself.
    const auto function = Export<FillListFromStringTableFunction>(UtilsOrdinalFillListFromStringTable);
    if (!function)
        return;
    function(listBox, module, firstStringId, lastStringId, selectIndex);
}

HRESULT RegisterMissedCallNotification(LPCWSTR name, HWND window, UINT message)
{
    return CallExport<RegisterMissedCallNotificationFunction>(
        UtilsOrdinalRegisterMissedCallNotification, name, window, message);
}

HRESULT UnregisterMissedCallNotification(LPCWSTR name)
{
    return CallExport<UnregisterMissedCallNotificationFunction>(UtilsOrdinalUnregisterMissedCallNotification, name);
}

HRESULT CreateUnicodeFile(LPCWSTR path, HANDLE* file)
{
    // Without the export nothing is stored in file, so the caller must check the result before
    // using the handle.
    return CallExport<CreateUnicodeFileFunction>(UtilsOrdinalCreateUnicodeFile, path, file);
}

HRESULT ChooseContactId(HWND owner, DWORD* contactId)
{
    return CallExport<ChooseContactIdFunction>(UtilsOrdinalChooseContactId, owner, contactId);
}

HRESULT GetContentCount(IMAPIFolder* folder, ULONG* count)
{
    // Here too count keeps its old value when the export is missing.
    return CallExport<GetContentCountFunction>(UtilsOrdinalGetContentCount, folder, count);
}

HRESULT EmptyFolders(HWND owner, BOOL emptyFirst, IMAPIFolder* first, BOOL emptySecond, IMAPIFolder* second)
{
    return CallExport<EmptyFoldersFunction>(UtilsOrdinalEmptyFolders, owner, emptyFirst, first, emptySecond, second);
}

HRESULT GetOwnPhoneNumber(LPWSTR buffer, UINT capacity, DWORD addressNumber)
{
    // The buffer is not even terminated when the export is missing; its text counts only after
    // success.
    return CallExport<GetOwnPhoneNumberFunction>(UtilsOrdinalGetOwnPhoneNumber, buffer, capacity, addressNumber);
}

HRESULT InitDateTimePicker(HWND picker, const SYSTEMTIME* time)
{
    return CallExport<InitDateTimePickerFunction>(UtilsOrdinalInitDateTimePicker, picker, time);
}

HRESULT SetCounterText(HWND window, int count, int limit)
{
    return CallExport<SetCounterTextFunction>(UtilsOrdinalSetCounterText, window, count, limit);
}
