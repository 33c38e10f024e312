// What the utility library suites share: the library loaded by name and its
// functions reached by ordinal, exactly as the program reaches them.
#pragma once

#include "windows.h"
#include "UtilsExports.h"

namespace nimbrel::test {

// The library, loaded with LoadLibraryW("utils") on first use; null when it
// cannot be loaded.
HMODULE UtilsLibrary();

// An export by ordinal (GetProcAddressW with MAKEINTRESOURCEW); null when
// the library or the export is missing.
template <typename Function>
Function UtilsExport(UtilsOrdinal ordinal)
{
    HMODULE library = UtilsLibrary();
    if (!library)
        return nullptr;
    // Through the generic function type, which converts to any other.
    using Generic = void (*)();
    return reinterpret_cast<Function>(reinterpret_cast<Generic>(GetProcAddressW(library, MAKEINTRESOURCEW(ordinal))));
}

// The sixteen exports, resolved once; throws when any is missing, so that a
// suite fails instead of calling through null.
struct UtilsFunctions {
    CreateGuidStringFunction CreateGuidString;
    GetQuotedModulePathFunction GetQuotedModulePath;
    ComposeSupportMailFunction ComposeSupportMail;
    ComposeMailWithTextFunction ComposeMailWithText;
    ComposeSmsFunction ComposeSms;
    ComposeMailFunction ComposeMail;
    FillListFromStringTableFunction FillListFromStringTable;
    RegisterMissedCallNotificationFunction RegisterMissedCallNotification;
    UnregisterMissedCallNotificationFunction UnregisterMissedCallNotification;
    CreateUnicodeFileFunction CreateUnicodeFile;
    ChooseContactIdFunction ChooseContactId;
    GetContentCountFunction GetContentCount;
    EmptyFoldersFunction EmptyFolders;
    GetOwnPhoneNumberFunction GetOwnPhoneNumber;
    InitDateTimePickerFunction InitDateTimePicker;
    SetCounterTextFunction SetCounterText;
};
const UtilsFunctions& Utils();

}  // namespace nimbrel::test
