// LoadLibraryW, LoadLibraryExW, FreeLibrary, GetProcAddressW, GetModuleHandleW
// and GetModuleFileNameW over the module table, and the loader contract the
// resources area reads resource bytes through.
#include "winbase.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>

#include "kernel/LoadedModule.h"
#include "kernel/Module.h"
#include "kernel/ModulePath.h"
#include "kernel/ModuleTable.h"
#include "kernel/Unicode.h"

using nimbrel::kernel::LoadedModule;
using nimbrel::kernel::ModuleTable;

namespace {

// A resource file larger than this is not a resource file of the device.
constexpr std::uintmax_t MaximumDataFileSize = 256u << 20;

// Atomic because the validator may be installed while another thread loads a data file. While it
// is null, data files are entered without a content check.
std::atomic<nimbrel::kernel::ResourceValidator> resourceValidator{nullptr};

// The host file name of a code library: without an extension it gets ".so".
std::string LibraryFileName(LPCWSTR name)
{
    // "core" becomes "core.so", while "core.dll" keeps its name because any extension counts.
    std::string fileName = nimbrel::kernel::ToUtf8(name);
    if (!std::filesystem::path(fileName).has_extension())
        fileName += ".so";
    return fileName;
}

// Puts a freshly opened module into the table and runs its entry function only when the table
// really added it. A repeated load just gains a reference and returns the existing handle, so the
// library is not attached twice.
HMODULE Enter(std::unique_ptr<LoadedModule> module)
{
    bool added = false;
    HMODULE handle = ModuleTable::Instance().Add(std::move(module), added);
    if (!added)
        return handle;
    const auto loaded = ModuleTable::Instance().Find(handle);
    const auto entry = loaded ? loaded->Entry() : nullptr;
    // The entry function runs after Add, so the handle it receives is already known to the table.
    // When it returns false, the reference is released again and the load fails; `removed` keeps
    // the module alive until this block ends.
    if (entry && !entry(reinterpret_cast<HANDLE>(handle), DLL_PROCESS_ATTACH, nullptr)) {
        std::shared_ptr<LoadedModule> removed;
        ModuleTable::Instance().Release(handle, removed);
        SetLastError(ERROR_DLL_INIT_FAILED);
        return nullptr;
    }
    return handle;
}

HMODULE LoadCodeLibrary(LPCWSTR name)
{
    const std::string fileName = LibraryFileName(name);
    const auto found = nimbrel::kernel::FindModuleFile(fileName);
    // Not beside the program or the platform: the host's loader searches.
    const std::string opened = found ? found->string() : fileName;
    // RTLD_NOW makes an unresolved function fail the load here instead of at its first call.
    // RTLD_LOCAL keeps the library's symbols from satisfying references of libraries loaded later.
    void* library = dlopen(opened.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        // A file that exists but cannot be opened as a library is reported differently from a name
        // that nothing could find.
        SetLastError(found ? ERROR_BAD_EXE_FORMAT : ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    std::filesystem::path path = found ? *found : std::filesystem::path(fileName);
    // When the host's loader did the searching, its link map tells which file it picked. That path
    // is stored, so GetModuleFileNameW can report more than the bare name; if the map has none,
    // the name stays.
    link_map* map = nullptr;
    if (!found && dlinfo(library, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && *map->l_name)
        path = map->l_name;
    return Enter(LoadedModule::FromLibrary(library, path));
}

// Reads the whole file into memory, and the bytes are checked before the module gets a handle.
// Unlike for code libraries, no extension is added to the name.
HMODULE LoadDataFile(LPCWSTR name)
{
    const std::string fileName = nimbrel::kernel::ToUtf8(name);
    auto found = nimbrel::kernel::FindModuleFile(fileName);
    std::error_code error;
    // Reached by a bare name that is in neither the program's nor the platform's folder; it is
    // then tried against the working folder. The path is made canonical because the table
    // recognises an already loaded data file by its path.
    if (!found && std::filesystem::is_regular_file(fileName, error))
        found = std::filesystem::canonical(std::filesystem::absolute(fileName), error);
    if (!found || error) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    const auto size = std::filesystem::file_size(*found, error);
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    if (error || size > MaximumDataFileSize) {
        SetLastError(error ? ERROR_MOD_NOT_FOUND : ERROR_BAD_FORMAT);
        return nullptr;
    }
    std::ifstream file(*found, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!file || !file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    const auto validator = resourceValidator.load();
    if (validator && !validator(bytes)) {
        SetLastError(ERROR_BAD_FORMAT);
        return nullptr;
    }
    return Enter(LoadedModule::FromData(std::move(bytes), *found));
}

// The module a handle names; null (and ERROR_MOD_NOT_FOUND) for anything else.
std::shared_ptr<LoadedModule> ModuleOf(HMODULE module)
{
    auto loaded = ModuleTable::Instance().Find(module);
    if (!loaded)
        SetLastError(ERROR_MOD_NOT_FOUND);
    return loaded;
}

}  // namespace

HMODULE WINAPI LoadLibraryW(LPCWSTR libFileName)
{
    if (!libFileName || !*libFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    try {
        return LoadCodeLibrary(libFileName);
    } catch (const std::exception&) {
        // Exceptions must not leave a WINAPI function, so each std::exception from the load
        // becomes an error code and a null handle.
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
}

HMODULE WINAPI LoadLibraryExW(LPCWSTR libFileName, HANDLE file, DWORD flags)
{
    // Only two modes exist: flags 0 loads code, LOAD_LIBRARY_AS_DATAFILE loads bytes. Other flags,
    // or a non-null `file`, are refused rather than ignored.
    if (!libFileName || !*libFileName || file || (flags != 0 && flags != LOAD_LIBRARY_AS_DATAFILE)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (flags == 0)
        return LoadLibraryW(libFileName);
    try {
        return LoadDataFile(libFileName);
    } catch (const std::exception&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
}

BOOL WINAPI FreeLibrary(HMODULE module)
{
    std::shared_ptr<LoadedModule> removed;
    if (!ModuleTable::Instance().Release(module, removed)) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
    }
    // `removed` is set only when the last reference went. The table has already forgotten the
    // handle and released its lock, so the entry function can call back into the loader; the
    // shared pointer keeps the code loaded during the call.
    if (removed && removed->Entry())
        removed->Entry()(reinterpret_cast<HANDLE>(module), DLL_PROCESS_DETACH, nullptr);
    return TRUE;
}

FARPROC WINAPI GetProcAddressW(HMODULE module, LPCWSTR procName)
{
    const auto loaded = ModuleOf(module);
    if (!loaded)
        return nullptr;
    // A pointer value that fits in 16 bits is an ordinal, not an address: the value 12 asks for
    // ordinal 12. It must be tested first, since reading such a value as a string would fault.
    FARPROC function = IS_INTRESOURCE(procName)
        ? loaded->ExportByOrdinal(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(procName)))
        : loaded->ExportByName(nimbrel::kernel::ToUtf8(procName));
    if (!function)
        SetLastError(ERROR_PROC_NOT_FOUND);
    return function;
}

HMODULE WINAPI GetModuleHandleW(LPCWSTR moduleName)
{
    if (!moduleName) {
        HMODULE program = ModuleTable::Instance().Program();
        if (!program)
            SetLastError(ERROR_MOD_NOT_FOUND);
        return program;
    }
    // Called for its side effect: the program is entered on first use, and must be in the table
    // before the search by name can find it.
    ModuleTable::Instance().Program();
    HMODULE module = ModuleTable::Instance().FindByFileName(LibraryFileName(moduleName));
    // The name as given is tried second, so a program file without an extension is found although
    // "name.so" was searched first.
    if (!module)
        module = ModuleTable::Instance().FindByFileName(nimbrel::kernel::ToUtf8(moduleName));
    if (!module)
        SetLastError(ERROR_MOD_NOT_FOUND);
    return module;
}

DWORD WINAPI GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size)
{
    if (!fileName && size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const auto loaded = ModuleOf(module ? module : ModuleTable::Instance().Program());
    if (!loaded)
        return 0;
    const std::u16string path = nimbrel::kernel::FromUtf8(loaded->Path().string());
    // Handled apart because size - 1 below would wrap around for 0.
    if (size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // A path that does not fit is cut and still terminated; the result is
    // then the buffer's size, with ERROR_INSUFFICIENT_BUFFER.
    if (path.size() >= size) {
        // With size 10 and a path of 10 characters, 9 are copied, the terminator takes the tenth
        // place and 10 is returned. Sizes count UTF-16 units.
        std::copy_n(path.begin(), size - 1, fileName);
        fileName[size - 1] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::copy(path.begin(), path.end(), fileName);
    fileName[path.size()] = 0;
    return static_cast<DWORD>(path.size());
}

namespace nimbrel::kernel {

std::span<const std::uint8_t> ModuleResources(HMODULE module)
{
    // Uses Find directly, so an unknown handle yields an empty span and this lookup sets no error.
    // The local pointer ends with the call; afterwards the table's reference keeps the bytes
    // alive.
    const auto loaded = ModuleTable::Instance().Find(module ? module : ModuleTable::Instance().Program());
    return loaded ? loaded->Resources() : std::span<const std::uint8_t>();
}

void SetResourceValidator(ResourceValidator validator)
{
    resourceValidator.store(validator);
}

bool IsModule(HMODULE module)
{
    // Null is not a module here, although ModuleResources takes it for the program.
    return ModuleTable::Instance().Find(module) != nullptr;
}

}  // namespace nimbrel::kernel
