// One module as the loader holds it: the running program, a code library
// opened with the host's dynamic loader, or a file loaded as data. Symbols
// are looked up in the module itself only, never in the libraries it uses.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "windef.h"

struct NimbrelOrdinalExport;

namespace nimbrel::kernel {

class LoadedModule {
public:
    enum class Kind { Program, Code, DataFile };
    using EntryPoint = BOOL (*)(HANDLE module, DWORD reason, LPVOID reserved);

    // The running program. Null when the host loader does not describe it.
    static std::unique_ptr<LoadedModule> OpenProgram(const std::filesystem::path& path);
    // Takes over a handle of dlopen (closed with the module).
    static std::unique_ptr<LoadedModule> FromLibrary(void* library, const std::filesystem::path& path);
    static std::unique_ptr<LoadedModule> FromData(std::vector<std::uint8_t> bytes, const std::filesystem::path& path);

    ~LoadedModule();
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    Kind GetKind() const { return kind_; }
    const std::filesystem::path& Path() const { return path_; }
    void* Library() const { return library_; }

    // Null when the module has no such export.
    FARPROC ExportByOrdinal(WORD ordinal) const;
    FARPROC ExportByName(const std::string& name) const;
    // The library's entry point named in its ordinal table, or null.
    EntryPoint Entry() const;
    std::span<const std::uint8_t> Resources() const { return resources_; }

private:
    LoadedModule(Kind kind, const std::filesystem::path& path) : kind_(kind), path_(path) {}
    // Reads the ordinal table and the resource bytes of a code module or the program.
    void ReadSymbols();
    void* OwnSymbol(const char* name) const;

    Kind kind_;
    std::filesystem::path path_;
    void* library_ = nullptr;
    void* linkMap_ = nullptr;
    std::vector<std::uint8_t> data_;
    std::span<const NimbrelOrdinalExport> ordinals_;
    EntryPoint entry_ = nullptr;
    std::span<const std::uint8_t> resources_;
};

}  // namespace nimbrel::kernel
