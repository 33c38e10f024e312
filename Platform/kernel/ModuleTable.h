// The process's loaded modules by handle, with a reference count each. Module
// handles are numbers of their own, so a handle is checked before use and a
// freed or made-up one is refused.
#pragma once

#include <memory>
#include <string>

#include "windef.h"

namespace nimbrel::kernel {

class LoadedModule;

class ModuleTable {
public:
    static ModuleTable& Instance();

    // The running program's module, created on first use (null only when the
    // host loader cannot describe the program).
    HMODULE Program();

    // Enters a module with one reference, or, when the same library or data
    // file is already loaded, adds a reference to that one and drops the
    // candidate. `added` tells which happened.
    HMODULE Add(std::unique_ptr<LoadedModule> candidate, bool& added);

    // The module behind a handle, or null.
    std::shared_ptr<LoadedModule> Find(HMODULE module);

    // Drops one reference. Returns false for a handle that is not a module;
    // `removed` receives the module when this was its last reference.
    bool Release(HMODULE module, std::shared_ptr<LoadedModule>& removed);

    // A loaded code library or the program whose file name (without folder)
    // is `fileName`, compared without regard to ASCII letter case.
    HMODULE FindByFileName(const std::string& fileName);

private:
    ModuleTable();
    struct State;
    State* state_;  // never freed: modules stay usable until the process ends
};

}  // namespace nimbrel::kernel
