/*
 * Loads the utility library and resolves its exports by ordinal into one table of typed function
 * pointers that the suites call through. The first call to Utils loads the library by way of
 * UtilsLibrary and looks up each entry; later calls return the same table. A missing export ends
 * in an exception, so a table that is handed out has no null entries.
 */
#include "UtilsTesting.h"

#include <stdexcept>
#include <string>

namespace nimbrel::test {
namespace {

template <typename Function>
Function Required(UtilsOrdinal ordinal)
{
    // Null stands for a missing library as well as a missing export, so the message below appears
    // in both cases.
    const auto function = UtilsExport<Function>(ordinal);
    if (!function)
        throw std::runtime_error("utils has no export with ordinal " + std::to_string(ordinal));
    return function;
}

}  // namespace

HMODULE UtilsLibrary()
{
    // Loaded once and kept, as the program keeps it.
    static HMODULE library = LoadLibraryW(u"utils");
    // A failed load is kept too: later calls return the same null without trying again.
    return library;
}

const UtilsFunctions& Utils()
{
    // The entries are matched to the struct's fields by position, so both must keep the same
    // order. If a lookup throws, the static stays uninitialised and the next call starts over.
    static const UtilsFunctions functions{
        Required<CreateGuidStringFunction>(UtilsOrdinalCreateGuidString),
        Required<GetQuotedModulePathFunction>(UtilsOrdinalGetQuotedModulePath),
        Required<ComposeSupportMailFunction>(UtilsOrdinalComposeSupportMail),
        Required<ComposeMailWithTextFunction>(UtilsOrdinalComposeMailWithText),
        Required<ComposeSmsFunction>(UtilsOrdinalComposeSms),
        Required<ComposeMailFunction>(UtilsOrdinalComposeMail),
        Required<FillListFromStringTableFunction>(UtilsOrdinalFillListFromStringTable),
        Required<RegisterMissedCallNotificationFunction>(UtilsOrdinalRegisterMissedCallNotification),
        Required<UnregisterMissedCallNotificationFunction>(UtilsOrdinalUnregisterMissedCallNotification),
        Required<CreateUnicodeFileFunction>(UtilsOrdinalCreateUnicodeFile),
        Required<ChooseContactIdFunction>(UtilsOrdinalChooseContactId),
        Required<GetContentCountFunction>(UtilsOrdinalGetContentCount),
        Required<EmptyFoldersFunction>(UtilsOrdinalEmptyFolders),
        Required<GetOwnPhoneNumberFunction>(UtilsOrdinalGetOwnPhoneNumber),
        Required<InitDateTimePickerFunction>(UtilsOrdinalInitDateTimePicker),
        Required<SetCounterTextFunction>(UtilsOrdinalSetCounterText),
    };
    return functions;
}

}  // namespace nimbrel::test
