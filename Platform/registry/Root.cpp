/*
 * Translates between the Root enumerators, the predefined handles and their printed names.
 * RootHandle and RootOfHandle must stay inverses of each other, so a new root needs a branch in
 * both, and one in RootName.
 */
#include "registry/Root.h"

#include "winreg.h"

namespace nimbrel::registry {

HKEY RootHandle(Root root)
{
    switch (root) {
    case Root::ClassesRoot:
        return HKEY_CLASSES_ROOT;
    case Root::CurrentUser:
        return HKEY_CURRENT_USER;
    case Root::LocalMachine:
        return HKEY_LOCAL_MACHINE;
    }
    // Reached only with a value outside the enumerators.
    return nullptr;
}

std::optional<Root> RootOfHandle(HKEY key)
{
    if (key == HKEY_CLASSES_ROOT)
        return Root::ClassesRoot;
    if (key == HKEY_CURRENT_USER)
        return Root::CurrentUser;
    if (key == HKEY_LOCAL_MACHINE)
        return Root::LocalMachine;
    return std::nullopt;
}

const char* RootName(Root root)
{
    switch (root) {
    case Root::ClassesRoot:
        return "HKEY_CLASSES_ROOT";
    case Root::CurrentUser:
        return "HKEY_CURRENT_USER";
    case Root::LocalMachine:
        return "HKEY_LOCAL_MACHINE";
    }
    return "";
}

}  // namespace nimbrel::registry
