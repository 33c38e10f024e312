/*
 * Wraps a dlopen handle or a block of file bytes as a module and answers lookups of its exports,
 * entry point and resources. For a handle, ReadSymbols runs once at creation and stores what the
 * module publishes through well-known symbols; the export lookups then search that table.
 * OwnSymbol is the gate for every symbol, and it needs both the handle and the link map to be set
 * first. The module owns its handle or bytes until it is destroyed.
 */
#include "kernel/LoadedModule.h"

#include <dlfcn.h>
#include <link.h>

#include "nimbrel/ordinal_exports.h"

namespace nimbrel::kernel {

std::unique_ptr<LoadedModule> LoadedModule::OpenProgram(const std::filesystem::path& path)
{
    // A null name asks for the running program itself; this handle too is closed by the
    // destructor.
    void* library = dlopen(nullptr, RTLD_NOW);
    if (!library)
        return nullptr;
    auto module = std::unique_ptr<LoadedModule>(new LoadedModule(Kind::Program, path));
    module->library_ = library;
    module->ReadSymbols();
    return module;
}

std::unique_ptr<LoadedModule> LoadedModule::FromLibrary(void* library, const std::filesystem::path& path)
{
    auto module = std::unique_ptr<LoadedModule>(new LoadedModule(Kind::Code, path));
    module->library_ = library;
    module->ReadSymbols();
    return module;
}

std::unique_ptr<LoadedModule> LoadedModule::FromData(std::vector<std::uint8_t> bytes, const std::filesystem::path& path)
{
    auto module = std::unique_ptr<LoadedModule>(new LoadedModule(Kind::DataFile, path));
    module->data_ = std::move(bytes);
    // The span points into data_, so the bytes must be moved in first.
    module->resources_ = module->data_;
    return module;
}

LoadedModule::~LoadedModule()
{
    if (library_)
        dlclose(library_);
}

void LoadedModule::ReadSymbols()
{
    link_map* map = nullptr;
    // Without a link map OwnSymbol cannot tell whose symbol it found, so table, entry and
    // resources stay empty.
    if (dlinfo(library_, RTLD_DI_LINKMAP, &map) != 0)
        return;
    linkMap_ = map;
    const auto* table = static_cast<const NimbrelOrdinalExport*>(OwnSymbol(NIMBREL_ORDINAL_TABLE_SYMBOL));
    const auto* count = static_cast<const std::size_t*>(OwnSymbol(NIMBREL_ORDINAL_COUNT_SYMBOL));
    if (table && count)
        ordinals_ = std::span<const NimbrelOrdinalExport>(table, *count);
    // The symbol is a variable holding a function pointer, so it is read through once, and that
    // pointer may itself be null.
    if (const auto* entry = static_cast<void (* const*)()>(OwnSymbol(NIMBREL_MODULE_ENTRY_SYMBOL)); entry && *entry)
        entry_ = reinterpret_cast<EntryPoint>(*entry);
    const auto* data = static_cast<const std::uint8_t*>(OwnSymbol("nimbrel_resource_data"));
    const auto* size = static_cast<const std::size_t*>(OwnSymbol("nimbrel_resource_size"));
    if (data && size)
        resources_ = std::span<const std::uint8_t>(data, *size);
}

void* LoadedModule::OwnSymbol(const char* name) const
{
    if (!library_ || !linkMap_)
        return nullptr;
    void* address = dlsym(library_, name);
    if (!address)
        return nullptr;
    // dlsym also searches the libraries this one depends on; a symbol found
    // there is not this module's.
    Dl_info info{};
    link_map* owner = nullptr;
    if (!dladdr1(address, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) || owner != linkMap_)
        return nullptr;
    return address;
}

FARPROC LoadedModule::ExportByOrdinal(WORD ordinal) const
{
    for (const auto& entry : ordinals_) {
        if (entry.ordinal == ordinal)
            return reinterpret_cast<FARPROC>(entry.function);
    }
    return nullptr;
}

FARPROC LoadedModule::ExportByName(const std::string& name) const
{
    for (const auto& entry : ordinals_) {
        // Entries may carry an ordinal but no name; comparing with a null name would crash.
        if (entry.name && name == entry.name)
            return reinterpret_cast<FARPROC>(entry.function);
    }
    // A library without an ordinal table exports what the host's loader shows.
    if (kind_ == Kind::DataFile || !ordinals_.empty())
        return nullptr;
    return reinterpret_cast<FARPROC>(OwnSymbol(name.c_str()));
}

LoadedModule::EntryPoint LoadedModule::Entry() const
{
    return entry_;
}

}  // namespace nimbrel::kernel
