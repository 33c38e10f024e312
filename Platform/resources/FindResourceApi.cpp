// FindResourceW and its companions. An HRSRC is the address of the
// resource's directory entry in the module's resource file; every function
// that takes one checks that it is an entry of that module's file before
// reading through it.
#include "resources/ApiGuard.h"
#include "resources/ModuleResourceFile.h"
#include "windows.h"

namespace {

using nimbrel::resources::Guarded;
using nimbrel::resources::KeyFromName;
using nimbrel::resources::ModuleResourceFile;
using nimbrel::resources::ResourceFile;

// Finds the entry, or works out which error fits by asking ever broader questions: the language
// first, then the name, then the type. Type comes before name here, the reverse of FindResourceW.
HRSRC Find(HMODULE module, LPCWSTR type, LPCWSTR name, std::optional<WORD> language)
{
    const auto typeKey = KeyFromName(type);
    const auto nameKey = KeyFromName(name);
    if (!typeKey || !nameKey) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const auto file = ModuleResourceFile(module);
    if (!file)
        return nullptr;
    // The handle is the entry's own address, which EntryOf later turns back into an index; the
    // const_cast only fits it to the handle type.
    if (const auto index = file->Find(*typeKey, *nameKey, language))
        return reinterpret_cast<HRSRC>(const_cast<std::uint8_t*>(file->EntryAddress(*index)));
    // The same lookup without a language: a hit means that type and name exist, just not in the
    // language asked for.
    if (language && file->Find(*typeKey, *nameKey)) {
        SetLastError(ERROR_RESOURCE_LANG_NOT_FOUND);
        return nullptr;
    }
    // One entry of the type is enough to show that only the name is missing.
    for (std::size_t i = 0; i < file->Count(); ++i) {
        if (file->Matches(file->Entry(i).type, *typeKey)) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return nullptr;
        }
    }
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
}

// The entry an HRSRC stands for, in the module's file.
std::optional<nimbrel::resources::ResourceEntry> EntryOf(HMODULE module, HRSRC resource)
{
    const auto file = ModuleResourceFile(module);
    if (!file)
        return std::nullopt;
    const auto index = file->EntryAt(resource);
    if (!index) {
        SetLastError(ERROR_INVALID_HANDLE);
        return std::nullopt;
    }
    return file->Entry(*index);
}

}  // namespace

HRSRC WINAPI FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type)
{
    return Guarded<HRSRC>(nullptr, [&] { return Find(module, type, name, std::nullopt); });
}

HRSRC WINAPI FindResourceExW(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language)
{
    // Language 0 still counts as a given language, since the optional then holds a value; only
    // FindResourceW passes none.
    return Guarded<HRSRC>(nullptr, [&] { return Find(module, type, name, language); });
}

HGLOBAL WINAPI LoadResource(HMODULE module, HRSRC resource)
{
    return Guarded<HGLOBAL>(nullptr, [&]() -> HGLOBAL {
        const auto entry = EntryOf(module, resource);
        if (!entry)
            return nullptr;
        // The HGLOBAL is simply the address of the resource's bytes, which is why LockResource can
        // return its argument unchanged.
        return const_cast<std::uint8_t*>(entry->data.data());
    });
}

LPVOID WINAPI LockResource(HGLOBAL resourceData)
{
    return resourceData;
}

DWORD WINAPI SizeofResource(HMODULE module, HRSRC resource)
{
    return Guarded<DWORD>(0, [&]() -> DWORD {
        const auto entry = EntryOf(module, resource);
        if (!entry)
            return 0;
        // An empty resource gives 0 as well, the same result as a failure.
        return static_cast<DWORD>(entry->data.size());
    });
}
